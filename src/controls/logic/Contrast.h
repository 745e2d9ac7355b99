// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Legibility of a text colour on its background: the relative luminance and
// contrast ratio of the web content accessibility guidelines (WCAG 2).

#include "controls/logic/PanelPalette.h"

namespace ondrix {

// Text must reach this ratio against what is behind it.
inline constexpr double kMinTextContrast = 4.5;

double RelativeLuminance(Rgb c);
// 1 (same colour) to 21 (black on white), whichever colour is lighter.
double ContrastRatio(Rgb a, Rgb b);

} // namespace ondrix
