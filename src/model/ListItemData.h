// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 32-bit item data of list rows: an index in the low word, marks in the
// high word. The part list, the voice list and the effect type list build
// them, and the list controls draw the marks.

#include <cstdint>

namespace ondrix {

// The marks as masks of the whole item data (high-word flags 0x0200, 0x0400
// and 0x0800).
inline constexpr uint32_t ITEM_DEFAULT_NAME = 0x0200u << 16; // a substitute name
inline constexpr uint32_t ITEM_GROUP_START = 0x0400u << 16;  // first of eight programs
inline constexpr uint32_t ITEM_NOT_DEFAULT = 0x0800u << 16;  // differs from the default

// Marks (any of the masks above) with an index.
constexpr uint32_t ItemData(uint32_t marks, uint32_t index) {
    return (marks & 0xFFFF0000u) | (index & 0xFFFFu);
}
constexpr uint32_t ItemMarks(uint32_t itemData) {
    return itemData & 0xFFFF0000u;
}
constexpr uint32_t ItemIndex(uint32_t itemData) {
    return itemData & 0xFFFFu;
}

} // namespace ondrix
