// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard's way through the panel: every control once, section by
// section as a player reads the panel: master (ports, master knobs, the
// buttons at the top, EQ), effect, controllers, the display (pages, envelope,
// bars, A/D page), the current part, the drum-key switch, then the parts
// (part buttons, part matrix, part and voice list, bank and voice kind).

#include <vector>

namespace ondrix {

// Control ids in tab order; the radio groups and the gauge are not in it.
const std::vector<int>& PanelTabOrder();

} // namespace ondrix
