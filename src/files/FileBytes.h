// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a whole file into memory, for the parsers that work on a byte span.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ondrix {

// The whole content of the file, or nothing when it cannot be opened or read.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path);

} // namespace ondrix
