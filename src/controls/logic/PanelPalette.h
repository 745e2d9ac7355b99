// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The panel's 16 colours and the few fixed colours the controls use beside
// them. Every colour a control chooses is one of these, so the choices can be
// checked without a display.

#include <array>
#include <cstdint>

namespace ondrix {

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;

    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr std::array<Rgb, 16> kPanelPalette{{
    {0, 0, 0},       // 0 black
    {191, 0, 0},     // 1
    {0, 191, 0},     // 2
    {191, 191, 0},   // 3 olive: a changed value
    {0, 0, 191},     // 4
    {191, 0, 191},   // 5
    {0, 191, 191},   // 6 teal: the panel brush and the display background
    {192, 192, 192}, // 7 light grey
    {128, 128, 128}, // 8
    {255, 0, 0},     // 9
    {0, 255, 0},     // 10
    {255, 255, 0},   // 11 yellow: a changed value with the focus
    {0, 0, 255},     // 12
    {255, 0, 255},   // 13
    {0, 255, 255},   // 14 cyan: a default value with the focus
    {255, 255, 255}, // 15 white
}};

constexpr Rgb PaletteColour(int index) {
    return kPanelPalette[static_cast<std::size_t>(index & 15)];
}

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kLightGrey{192, 192, 192}; // window background of the controls
inline constexpr Rgb kCyan{0, 255, 255};        // focus frames
inline constexpr Rgb kDarkCyan{0, 128, 128};    // a bar at its default without the focus
// List rows that show a default name: blue beside the black of real names,
// readable on every row colour (contrast at least 5.2:1).
inline constexpr Rgb kDefaultNameText{0, 0, 191};
// A part the model lacks: a dark flat tab (a gradient between the two faces)
// with light grey text.
inline constexpr Rgb kMissingTabFaceTop{80, 80, 80};
inline constexpr Rgb kMissingTabFaceBottom{68, 68, 68};
inline constexpr Rgb kMissingTabText{220, 220, 220};
inline constexpr Rgb kLcdBackground{0, 191, 191};
// The selected list row: a dark fill under light text, in a bright frame
// (yellow when the row's value is changed, cyan otherwise); default names stay
// blue-ish beside the white of real names.
inline constexpr Rgb kSelectedRowFill{0, 0, 112};
inline constexpr Rgb kSelectedRowText{255, 255, 255};
inline constexpr Rgb kSelectedDefaultNameText{150, 200, 255};

// The panel font: a small sans face at this pixel height.
inline constexpr int kPanelFontPixels = 8;

} // namespace ondrix
