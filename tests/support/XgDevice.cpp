// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/XgDevice.h"

#include "midi/DeviceIdentity.h"
#include "midi/XgMessages.h"
#include "midi/XgReceive.h"
#include "model/ParamNames.h"

#include <algorithm>

namespace ondrix::test {
namespace {

Bytes Frame(std::span<const uint8_t> staged, bool bulk, int device) {
    XgMessage m;
    FrameXgMessage(staged, bulk, kModelXg, device, m);
    const auto v = m.View();
    return {v.begin(), v.end()};
}

bool IsIdentityRequest(std::span<const uint8_t> m) {
    return m.size() == kIdentityRequest.size() && m[0] == 0xF0 && m[1] == 0x7E && m[3] == 0x06 &&
           m[4] == 0x01 && m[5] == 0xF7;
}

} // namespace

ParamImage ResetImage(const SynthModelInfo& synth) {
    ParamImage image{};
    InitWorkImage(image, synth.family);
    return image;
}

void EditEveryBlock(ParamImage& image, std::span<const PullBlock> blocks, int seed) {
    int n = seed;
    for (const PullBlock& b : blocks) {
        for (const BlockItem& d : b.Dumps()) {
            // The last byte of a dump is never a type byte.
            n = (n * 37 + 11) % 128;
            image[d.imageOffset + d.count - 1u] = static_cast<uint8_t>(n);
        }
    }
}

XgDevice::XgDevice(const SynthModelInfo& synth, int deviceNumber)
    : synth_(synth), device_(deviceNumber), image_(ResetImage(synth)), blocks_(PlanPull(synth)) {}

bool XgDevice::TakeOne(std::map<XgAddress, int>& faults, const XgAddress& address) {
    const auto it = faults.find(address);
    if (it == faults.end() || it->second <= 0) return false;
    --it->second;
    return true;
}

std::vector<DeviceAnswer> XgDevice::Receive(std::span<const uint8_t> message) {
    if (silent) return {};
    if (IsIdentityRequest(message)) {
        if (!answersIdentity) return {};
        return {{IdentityReply(synth_), {}}};
    }
    XgReceivePolicy policy;
    policy.device = device_;
    const XgDecoded decoded = DecodeXg(message, policy);
    if (decoded.kind == XgKind::DumpRequest || decoded.kind == XgKind::ParameterRequest) {
        if (decoded.check != XgCheck::Request) return {}; // another device's, or malformed
        ++requests_;
        return decoded.kind == XgKind::DumpRequest ? AnswerDump(decoded.address)
                                                   : AnswerParameter(decoded.address);
    }
    ReceiveXg(image_, message, policy, synth_.family, synth_.model, counts_);
    return {};
}

std::vector<DeviceAnswer> XgDevice::AnswerDump(const XgAddress& address) {
    if (address == kSystemInfoAddress) return {{SystemInfoDump(SystemInfoName(synth_), device_)}};
    const PullBlock* block = FindPullBlock(blocks_, address);
    if (block == nullptr || TakeOne(drop_, address)) return {};
    const bool breakIt = TakeOne(badChecksum_, address);
    const auto late = late_.find(address);
    const auto delay = late == late_.end() ? std::chrono::milliseconds{0} : late->second;

    std::vector<DeviceAnswer> answers;
    std::array<uint8_t, kMaxStaging> staging{};
    for (const BlockItem& item : block->Dumps()) {
        const std::size_t n = StageBlockItem(item, image_, staging);
        Bytes bytes = Frame(std::span(staging.data(), n), true, device_);
        if (breakIt) bytes[bytes.size() - 2] = (bytes[bytes.size() - 2] + 1) & 0x7F;
        answers.push_back({std::move(bytes), delay});
    }
    return answers;
}

std::vector<DeviceAnswer> XgDevice::AnswerParameter(const XgAddress& address) {
    const auto area = MapXgAddress(address[0], address[1], address[2]);
    if (!area) return {};
    const auto field = FieldAt(area->offset);
    const std::size_t size = field && field->offset == area->offset ? field->size : 1;
    Bytes staged(address.begin(), address.end());
    for (std::size_t i = 0; i < size; ++i) staged.push_back(image_[area->offset + i]);
    return {{Frame(staged, false, device_)}};
}

Bytes XgDevice::TurnKnob(std::size_t offset, uint8_t value) {
    image_[offset] = value;
    // The address of the byte: the dump holding it, moved on by the distance.
    for (const PullBlock& b : blocks_) {
        for (const BlockItem& d : b.Dumps()) {
            if (offset < d.imageOffset || offset >= d.imageOffset + d.count) continue;
            const std::size_t low = d.address[2] + (offset - d.imageOffset);
            Bytes staged{d.address[0], d.address[1], static_cast<uint8_t>(low), value};
            return Frame(staged, false, device_);
        }
    }
    return {};
}

} // namespace ondrix::test
