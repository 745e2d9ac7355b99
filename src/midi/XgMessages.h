// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// XG System Exclusive framing and the bulk-dump blocks of the parameter image.
// Pure functions: the editor core sends what they build, the SYX export can
// write the same bytes to a file.

#include "model/ParamImage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace ondrix {

// Model identifiers.
inline constexpr uint8_t kModelXg = 0x4C;        // XG parameters
inline constexpr uint8_t kModelSoundCard = 0x49; // two sound-card parameters
inline constexpr uint8_t kModelMixer = 0x7A;     // the sound-card mixer block

// The message buffer: every framed message fits in it.
inline constexpr std::size_t kMessageBufferSize = 256;
// Most staging bytes (what follows the model identifier) a bulk dump can carry.
inline constexpr std::size_t kMaxStaging = kMessageBufferSize - 6;

struct XgMessage {
    std::array<uint8_t, kMessageBufferSize> bytes{};
    std::size_t length = 0;

    std::span<const uint8_t> View() const { return {bytes.data(), length}; }
};

// The device number as the messages carry it: its low four bits.
constexpr uint8_t DeviceNibble(int deviceNumber) {
    return static_cast<uint8_t>(deviceNumber & 0x0F);
}

// (128 - (sum mod 128)) mod 128: count, address, data and checksum add up to
// a multiple of 128.
uint8_t BulkChecksum(std::span<const uint8_t> staged);

// Frames the staged bytes. Parameter change: F0 43 1n model staged.. F7;
// bulk dump: F0 43 0n model staged.. checksum F7. Every staged byte goes out
// as a 7-bit data byte (bit 7 cleared), so a stray value can never end the
// message early. Returns false, with `out` left empty, when the staged bytes
// do not fit the buffer.
bool FrameXgMessage(std::span<const uint8_t> staged, bool bulk, uint8_t model, int deviceNumber,
                    XgMessage& out);

// The staging of the editor's own system messages.
inline constexpr std::array<uint8_t, 4> kXgSystemOn{0x00, 0x00, 0x7E, 0x00};
inline constexpr std::array<uint8_t, 4> kXgAllParameterReset{0x00, 0x00, 0x7F, 0x00};

// Block kinds of SendBlock.
inline constexpr int BLOCK_SYSTEM = 0;
inline constexpr int BLOCK_EFFECTS = 1;
inline constexpr int BLOCK_EQ = 2;
inline constexpr int BLOCK_PART = 3; // index: part 0..31
inline constexpr int BLOCK_DRUM = 4; // index: drum setup 0..3
inline constexpr int BLOCK_AD_PARTS = 5;
inline constexpr int BLOCK_AD_SOUND = 6;   // A/D system, mixer block, sound card 01 00 01
inline constexpr int BLOCK_SOUND_CARD = 7; // sound card 01 00 00

// One message of a block: a bulk dump of `count` image bytes from
// `imageOffset`, or a parameter change carrying the one byte at `imageOffset`.
struct BlockItem {
    uint8_t model;
    bool bulk;
    std::array<uint8_t, 3> address;
    uint16_t imageOffset;
    uint16_t count;

    friend constexpr bool operator==(const BlockItem&, const BlockItem&) = default;
};

inline constexpr int kMaxBlockItems = 79; // a drum setup: one dump per key

struct BlockPlan {
    std::array<BlockItem, kMaxBlockItems> items{};
    int count = 0;
    // Drum setups wait after every key dump, the last included; other blocks
    // wait between messages only.
    bool waitAfterEach = false;

    std::span<const BlockItem> Items() const& {
        return {items.data(), static_cast<std::size_t>(count)};
    }
    // A view into a temporary plan would dangle.
    std::span<const BlockItem> Items() const&& = delete;
};

// The messages of one block, in sending order. An unknown kind, or a part or
// drum setup out of range, gives an empty plan.
BlockPlan PlanBlock(int kind, int index);

// Stages one block item from an image into `staging` (bulk: count high and
// low, address, data; parameter change: address, data byte) and returns the
// number of staged bytes.
std::size_t StageBlockItem(const BlockItem& item, const ParamImage& image,
                           std::span<uint8_t, kMaxStaging> staging);

} // namespace ondrix
