// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colours of the panel's owner-drawn list (MyList) and drop-down lists
// (MyCombo), chosen from a row's item-data flags and its drawing state.

#include "controls/logic/PanelPalette.h"
#include "model/ListItemData.h"

#include <cstdint>
#include <optional>

namespace ondrix {

constexpr bool HasFlag(uint32_t itemData, uint32_t flag) {
    return (itemData & flag) != 0;
}

enum class ListMode : int { Parts = 0, Voices = 1 };

inline constexpr int kListTrailingBlanks = 35;    // run the opaque text background across the row

struct ListRowColours {
    Rgb background;
    Rgb text;
    Rgb frame;
    std::optional<Rgb> topLine; // drawn over the frame's top edge; none keeps it black
    bool thickFrame = false;    // a second frame line inside the first (the selected row)
};

struct ListRowState {
    int row = 0;
    uint32_t itemData = 0;
    bool focused = false; // the row holds the list's keyboard focus
    bool selected = false;
};

ListRowColours ListRowColoursFor(const ListRowState& s, ListMode mode, int synthFamily);

struct ComboRowState {
    uint32_t itemData = 0;
    bool selected = false; // highlighted row, or the closed field with the focus
    bool droppedDown = false;
    bool disabledOnly = false; // the state is exactly "disabled"
};

// Palette index of a combo row's fill and text background.
int ComboRowColourIndex(const ComboRowState& s);

} // namespace ondrix
