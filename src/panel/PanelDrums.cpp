// SPDX-License-Identifier: GPL-3.0-or-later
// Drum-key edit: the key picked on the keyboard and the name the drum-key
// switch shows for it.

#include "controls/TStateb.h"
#include "model/DrumKits.h"
#include "panel/TMainDialog.h"

namespace ondrix {

void TMainDialog::SelectDrumKey(int note) {
    EditState& s = core_.State();
    if (s.drumKeyMode == 0) return;
    const int key = note & 0xFF;
    s.drumKey = key;
    std::string name(kNoDrumKeyText);
    if (key >= kFirstDrumKey && key <= kLastDrumKey) {
        const int kit = core_.Parts().sel[static_cast<std::size_t>(s.currentPart)].entry;
        name = DrumKeyDisplayName(kit, key, s.synthFamily);
    }
    // The knobs read the new key at once.
    for (int id = kFirstDrumKeySlot; id <= kLastDrumKeySlot; ++id) Redraw(id);
    TStateb* keySwitch = Switch(kDrumKeySwitch);
    keySwitch->setText(QString::fromStdString(name));
    keySwitch->repaint();
    Redraw(kKeyboard);
    if (displayPage_ == PAGE_AMP_EG) Redraw(kLcd);
}

} // namespace ondrix
