// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The merge's share of the MIDI file fuzz target: a file that reads is also
// merged into an image, and every byte the merge writes must lie inside the
// image and inside the block the message addresses.

#include <cstddef>
#include <cstdint>

namespace ondrix::fuzz {

// Aborts with a message when a check fails.
void CheckMerge(const uint8_t* data, std::size_t size);

} // namespace ondrix::fuzz
