// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The SW mixer's one-byte change as the core frames it (device number 0).

#include <cstdint>
#include <vector>

namespace ondrix::test {

inline std::vector<uint8_t> MixerByte(int low, int data) {
    return {
        0xF0, 0x43, 0x10, 0x7A, 0x00, 0x00, static_cast<uint8_t>(low), static_cast<uint8_t>(data),
        0xF7};
}

} // namespace ondrix::test
