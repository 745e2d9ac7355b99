// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/DeviceIdentity.h"

#include "midi/XgMessages.h"

#include <algorithm>
#include <string>

namespace ondrix {
namespace {

// Builds and reads the two messages that tell one XG model from another: the identity reply and
// the System Information dump. Both directions go through the table kCodes, which ties a model's
// config value to its member code and system name. The builders fall back to neutral values for a
// model without a row, while the readers check length and framing before they look at the
// contents.
constexpr uint8_t kUniversalNonRealTime = 0x7E;
constexpr uint8_t kGeneralInformation = 0x06;
constexpr uint8_t kIdentityReplySub = 0x02;
constexpr uint8_t kIdentityYamaha = 0x43;
constexpr std::array<uint8_t, 2> kFamilyCode{kModelXg, 0x00};
constexpr std::size_t kIdentityReplySize = 15;
constexpr std::size_t kMemberByte = 8;

struct ModelCodes {
    std::string_view config;
    uint8_t member;
    std::string_view systemName;
};

// Member codes and system names must stay unique. With a repeated member the last row would win in
// ReadIdentityReply, with a repeated name the first would win in ReadSystemInfo.
constexpr std::array<ModelCodes, 5> kCodes{{
    {"MU80", 0x01, "MU80"},
    {"MU50", 0x02, "MU50"},
    {"DB50", 0x03, "DB50XG"},
    {"SW60", 0x04, "SW60XG"},
    {"LVL1", 0x05, "XG"},
}};

const ModelCodes* CodesOf(const SynthModelInfo& synth) {
    for (const auto& c : kCodes)
        if (c.config == synth.configValue) return &c;
    return nullptr;
}

std::optional<SynthModelInfo> ByConfig(std::string_view config) {
    return FindSynthByConfig(config);
}

} // namespace

std::vector<uint8_t> IdentityReply(const SynthModelInfo& synth) {
    const ModelCodes* c = CodesOf(synth);
    // No row has member 0, so such a reply reads back as Yamaha without a model.
    const uint8_t member = c ? c->member : 0;
    return {0xF0,
            kUniversalNonRealTime,
            0x7F,
            kGeneralInformation,
            kIdentityReplySub,
            kIdentityYamaha,
            kFamilyCode[0],
            kFamilyCode[1],
            member,
            0x00,
            0x00,
            0x00,
            0x00,
            0x01,
            0xF7};
}

std::string_view SystemInfoName(const SynthModelInfo& synth) {
    const ModelCodes* c = CodesOf(synth);
    return c ? c->systemName : std::string_view("XG");
}

std::vector<uint8_t> SystemInfoDump(std::string_view name, int deviceNumber) {
    // The byte count leads as two 7-bit halves, 0 and 14, followed by the address and the name.
    std::vector<uint8_t> staged{0x00, static_cast<uint8_t>(kModelNameSize)};
    staged.insert(staged.end(), kSystemInfoAddress.begin(), kSystemInfoAddress.end());
    // "MU80" becomes four letters and ten spaces; a name past 14 characters is cut.
    for (std::size_t i = 0; i < kModelNameSize; ++i)
        staged.push_back(i < name.size() ? static_cast<uint8_t>(name[i] & 0x7F) : ' ');
    XgMessage m;
    FrameXgMessage(staged, true, kModelXg, deviceNumber, m);
    const auto v = m.View();
    return {v.begin(), v.end()};
}

IdentityAnswer ReadIdentityReply(std::span<const uint8_t> m) {
    IdentityAnswer a;
    // The size is tested first, so the indexed bytes exist. Byte 2, the device, is not compared.
    if (m.size() < kIdentityReplySize || m[0] != 0xF0 || m[1] != kUniversalNonRealTime ||
        m[3] != kGeneralInformation || m[4] != kIdentityReplySub || m.back() != 0xF7)
        return a;
    a.identity = true;
    a.yamaha = m[5] == kIdentityYamaha;
    if (!a.yamaha || m[6] != kFamilyCode[0] || m[7] != kFamilyCode[1]) return a;
    for (const auto& c : kCodes)
        if (c.member == m[kMemberByte]) a.synth = ByConfig(c.config);
    return a;
}

std::optional<SynthModelInfo> ReadSystemInfo(std::span<const uint8_t> m, int deviceNumber) {
    // F0 43 0n 4C bh bl 01 00 00 name.. cc F7
    constexpr std::size_t kHeader = 4;
    constexpr std::size_t kNameStart = 9;
    if (m.size() < kNameStart + kModelNameSize + 2 || m[0] != 0xF0 || m[1] != kIdentityYamaha ||
        m[2] != DeviceNibble(deviceNumber) || m[3] != kModelXg || m.back() != 0xF7)
        return std::nullopt;
    // Two 7-bit halves: 00 0E gives 14, 01 00 gives 128.
    const std::size_t count = (static_cast<std::size_t>(m[4]) << 7) | m[5];
    // A count of 14 needs 9 + 14 + 2 = 25 bytes, the last two being the checksum and F7. A larger
    // count passes too, but just the first 14 data bytes are read as the name.
    if (m[6] != kSystemInfoAddress[0] || m[7] != kSystemInfoAddress[1] ||
        m[8] != kSystemInfoAddress[2] || m.size() != kNameStart + count + 2 ||
        count < kModelNameSize)
        return std::nullopt;
    const auto staged = m.subspan(kHeader, m.size() - kHeader - 1); // up to the checksum
    // Summed together with its own checksum, an intact block comes to zero.
    if (BulkChecksum(staged) != 0) return std::nullopt;
    std::string name(m.begin() + kNameStart, m.begin() + kNameStart + kModelNameSize);
    // Drops the padding, since the names in kCodes carry none and are compared whole.
    name.erase(std::find_if(name.rbegin(), name.rend(), [](char ch) { return ch != ' '; }).base(),
               name.end());
    for (const auto& c : kCodes)
        if (c.systemName == name) return ByConfig(c.config);
    return ByConfig("LVL1");
}

} // namespace ondrix
