// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/logic/ListColours.h"

#include "model/SynthModels.h"

namespace ondrix {

ListRowColours ListRowColoursFor(const ListRowState& s, ListMode mode, int synthFamily) {
    const bool changed = HasFlag(s.itemData, ITEM_NOT_DEFAULT);
    ListRowColours c{};
    if (s.focused)
        c.background = changed ? PaletteColour(11) : kCyan;
    else
        c.background = changed ? PaletteColour(3) : PaletteColour(6);
    c.text = HasFlag(s.itemData, ITEM_DEFAULT_NAME) ? kDefaultNameText : kBlack;
    // Parts a smaller synth does not have are blanked but keep their places.
    if (mode == ListMode::Parts && s.row >= SynthFor(synthFamily, MODEL_MU).parts) {
        c.background = PaletteColour(6);
        c.text = PaletteColour(6);
    }
    c.frame = kBlack;
    if (mode == ListMode::Voices && !HasFlag(s.itemData, ITEM_GROUP_START))
        c.topLine = PaletteColour(6);
    if (s.selected && c.text != c.background) {
        // Unmistakable: filled dark, light text, a two-pixel bright frame
        // whose colour keeps the changed mark.
        c.background = kSelectedRowFill;
        c.text =
            HasFlag(s.itemData, ITEM_DEFAULT_NAME) ? kSelectedDefaultNameText : kSelectedRowText;
        c.frame = changed ? PaletteColour(11) : kCyan;
        if (c.topLine) c.topLine = c.frame;
        c.thickFrame = true;
    }
    return c;
}

int ComboRowColourIndex(const ComboRowState& s) {
    if (s.disabledOnly) return 7;
    if (HasFlag(s.itemData, ITEM_NOT_DEFAULT) && !s.droppedDown) return s.selected ? 11 : 3;
    return s.selected ? 14 : 6;
}

} // namespace ondrix
