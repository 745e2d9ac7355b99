// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Single-byte XG changes as the core frames them (device number 0).

#include <cstdint>
#include <vector>

namespace ondrix::test {

// A multi part parameter: F0 43 10 4C 08 <part> <low> <value> F7.
inline std::vector<uint8_t> PartChange(int part, int low, int value) {
    return {0xF0,
            0x43,
            0x10,
            0x4C,
            0x08,
            static_cast<uint8_t>(part),
            static_cast<uint8_t>(low),
            static_cast<uint8_t>(value),
            0xF7};
}

// A byte of the SW mixer: F0 43 10 7A 00 00 <low> <data> F7.
inline std::vector<uint8_t> MixerByte(int low, int data) {
    return {
        0xF0, 0x43, 0x10, 0x7A, 0x00, 0x00, static_cast<uint8_t>(low), static_cast<uint8_t>(data),
        0xF7};
}

} // namespace ondrix::test
