// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Who the tone generator is: the universal identity request and its reply,
// and the XG System Information block (its model name) for devices that do not
// answer the identity request.
//
// The XG documentation gives no identity codes. The ones below are Ondrix's
// own: Yamaha's manufacturer id 43, the family code 4C 00 (the XG model id),
// and one member code per model. A device whose reply carries another code is
// asked for its System Information, and its model name decides.

#include "model/SynthModels.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace ondrix {

inline constexpr std::array<uint8_t, 6> kIdentityRequest{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
inline constexpr std::array<uint8_t, 3> kSystemInfoAddress{0x01, 0x00, 0x00};
// The model name at the start of the System Information block, in ASCII.
inline constexpr std::size_t kModelNameSize = 14;

// The identity reply a device of this model sends (F0 7E 7F 06 02 43 4C 00
// member 00, version 00 00 00 01, F7).
std::vector<uint8_t> IdentityReply(const SynthModelInfo& synth);

// The model names the System Information carries ("MU80", "DB50XG").
std::string_view SystemInfoName(const SynthModelInfo& synth);

// The System Information bulk dump at 01 00 00 carrying `name`, space padded.
std::vector<uint8_t> SystemInfoDump(std::string_view name, int deviceNumber);

struct IdentityAnswer {
    bool identity = false; // an identity reply at all
    bool yamaha = false;   // with Yamaha's manufacturer id
    std::optional<SynthModelInfo> synth;
};

// Reads an identity reply; `identity` false for any other message.
IdentityAnswer ReadIdentityReply(std::span<const uint8_t> message);

// Reads a System Information bulk dump (right checksum): the model it names.
// An XG device of a name Ondrix does not know reads as XG Level 1, the model
// every XG device can stand for. std::nullopt for any other message.
std::optional<SynthModelInfo> ReadSystemInfo(std::span<const uint8_t> message, int deviceNumber);

} // namespace ondrix
