// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where two images of the device's memory differ.

#include "model/ParamImage.h"

#include <cstddef>
#include <vector>

namespace ondrix::test {

// The offsets of the bytes that differ, in order.
inline std::vector<std::size_t> ImageDifferences(const ParamImage& a, const ParamImage& b) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < kImageSize; ++i)
        if (a[i] != b[i]) out.push_back(i);
    return out;
}

} // namespace ondrix::test
