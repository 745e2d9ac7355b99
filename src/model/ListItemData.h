#pragma once
// The 32-bit item data of list rows: an index in the low word, marks in the
// high word. The part list, the voice list and the effect type list use them,
// and the list control draws the marks.

#include <cstdint>

namespace ondrix {

inline constexpr uint32_t ITEM_DEFAULT_NAME = 0x0200; // a substitute name: no voice or kit matched
inline constexpr uint32_t ITEM_GROUP_START = 0x0400;  // first row of a group of eight programs
inline constexpr uint32_t ITEM_NOT_DEFAULT = 0x0800;  // differs from the default

constexpr uint32_t ItemData(uint32_t flags, uint32_t index) {
    return (flags << 16) | (index & 0xFFFFu);
}
constexpr uint32_t ItemFlags(uint32_t itemData) {
    return itemData >> 16;
}
constexpr uint32_t ItemIndex(uint32_t itemData) {
    return itemData & 0xFFFFu;
}

} // namespace ondrix
