// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a merge keeps of the merged file's header meta events, for the export
// to write in front of its own setup: copyright, SMPTE offset, time and key
// signature, each as a length and its bytes, and the file's track count, from
// which the export numbers the tracks it adds.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace ondrix {

// A meta event's bytes, up to N of them; length 0 = none kept.
template <std::size_t N> struct MetaCopy {
    uint8_t length = 0;
    std::array<uint8_t, N> bytes{};

    bool Kept() const { return length > 0; }
    std::span<const uint8_t> View() const { return {bytes.data(), length}; }
    // Keeps the first `count` bytes of `source` (count <= N and <= its size).
    void Keep(std::span<const uint8_t> source, std::size_t count) {
        length = static_cast<uint8_t>(count);
        for (std::size_t i = 0; i < count; ++i) bytes[i] = source[i];
    }
};

// The time signature a song without one is counted in: 4/4, 24 clocks per
// click, 8 32nds per quarter.
inline constexpr std::array<uint8_t, 4> kDefaultTimeSignature{4, 2, 24, 8};

struct KeptSongHeaders {
    MetaCopy<255> copyright;
    MetaCopy<5> smpteOffset;
    MetaCopy<4> timeSignature{0, kDefaultTimeSignature}; // numerator, denominator power, ..
    MetaCopy<2> keySignature;
    // Tracks the merged file announced: the export's own tracks follow them.
    uint16_t fileTrackCount = 0;
    // Ticks per quarter note of the kept song's times: the merged file's
    // division, then the timebase of the last export that rescaled them.
    uint16_t songDivision = 0;
};

} // namespace ondrix
