// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/XgReceive.h"

#include "midi/XgMessages.h"
#include "model/EditState.h"
#include "model/EffectTypeResolution.h"
#include "model/ParamNames.h"

#include <algorithm>

namespace ondrix {
namespace {

constexpr std::size_t Z(int v) {
    return static_cast<std::size_t>(v);
}

// A run of low addresses of one (high, mid) pair that lands on consecutive
// image bytes from `image` on, at most `count` of them.
struct AddressRun {
    uint8_t high;
    uint8_t mid;
    uint8_t lowFirst;
    uint8_t lowLast;
    uint16_t image;
    uint8_t count;
    int8_t effectBlock; // block whose type sits at lowFirst, or -1
    bool eqType;        // the EQ type sits at lowFirst
};

// System, effects, multi EQ and insertion. Each run ends where the next
// area of the image begins, so no message can spill into a neighbour.
constexpr std::array<AddressRun, 10> kFixedRuns{{
    {0x00, 0x00, 0x00, 0x06, img::kSystem, img::kSystemSize, -1, false},
    {0x02, 0x01, 0x00, 0x0F, img::kReverb, img::kReverbSize, FX_REVERB, false},
    {0x02, 0x01, 0x10, 0x1F, img::kReverbExt, img::kEffectExtSize, -1, false},
    {0x02, 0x01, 0x20, 0x2F, img::kChorus, img::kChorusSize, FX_CHORUS, false},
    {0x02, 0x01, 0x30, 0x3F, img::kChorusExt, img::kEffectExtSize, -1, false},
    {0x02, 0x01, 0x40, 0x6F, img::kVariation, img::kVariationSize, FX_VARIATION, false},
    {0x02, 0x01, 0x70, 0x75, img::kVariationExt, img::kEffectExtSize, -1, false},
    {0x02, 0x40, 0x00, 0x14, img::kEq, img::kEqSize, -1, true},
    {0x03, 0x00, 0x00, 0x1F, img::kInsertion, img::kInsertionSize, FX_INSERTION, false},
    {0x03, 0x00, 0x20, 0x25, img::kInsertionExt, img::kEffectExtSize, -1, false},
}};

constexpr uint8_t kMultiPartHigh = 0x08;
constexpr uint8_t kAdPartHigh = 0x10;
constexpr uint8_t kFirstDrumHigh = 0x30;
constexpr uint8_t kLastDrumHigh = 0x33;
constexpr uint8_t kSecondRunLow = 0x30;
constexpr uint8_t kLastPartLow = 0x6E;
constexpr uint8_t kLastAdLow = 0x60;
constexpr int kAdParts = 2;

XgImageArea AreaOf(std::size_t areaStart, std::size_t count, int low, int lowFirst,
                   int effectBlock = -1, bool eqType = false) {
    const bool atStart = low == lowFirst;
    return {areaStart + Z(low - lowFirst), areaStart + count, count,
            atStart ? effectBlock : -1,    atStart && eqType, atStart};
}

constexpr uint8_t kSysEx = 0xF0;
constexpr uint8_t kEndOfSysEx = 0xF7;
constexpr uint8_t kYamaha = 0x43;
constexpr uint8_t kSubStatusDump = 0x00;
constexpr uint8_t kSubStatusChange = 0x10;
constexpr uint8_t kSubStatusDumpRequest = 0x20;
constexpr uint8_t kSubStatusParameterRequest = 0x30;
// After F0: 43 1n 4C hh mm ll dd.. F7.
constexpr std::size_t kChangeFrame = 7;
constexpr std::size_t kChangeAddress = 3;
// After F0: 43 0n 4C bh bl hh mm ll dd.. cc F7.
constexpr std::size_t kDumpFrame = 10;
constexpr std::size_t kDumpCount = 3;
constexpr std::size_t kDumpAddress = 5;
// After F0: 43 2n/3n 4C hh mm ll F7.
constexpr std::size_t kRequestFrame = 7;

constexpr uint8_t kDataMask = 0x7F;

// The commands at 00 00 7E (XG System On) and 00 00 7F (All Parameter
// Reset), each with the data byte 00.
constexpr uint8_t kSystemOnLow = 0x7E;
constexpr uint8_t kAllResetLow = 0x7F;

bool IsResetCommand(std::span<const uint8_t> d) {
    // After F0: 43 1n 4C 00 00 7E|7F 00 F7.
    return d.size() == kChangeFrame + 1 && d[3] == 0x00 && d[4] == 0x00 &&
           (d[5] == kSystemOnLow || d[5] == kAllResetLow) && d[6] == 0x00 && d[7] == kEndOfSysEx;
}

// The image byte of the first value outside its parameter's range.
std::optional<std::size_t> FirstOutOfRange(std::size_t offset, std::span<const uint8_t> values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const ByteRange r = FieldByteRange(offset + i);
        if (values[i] < r.low || values[i] > r.high) return offset + i;
    }
    return std::nullopt;
}

// A parameter change carries its parameter's bytes from its first one on.
bool IsParameterSize(std::size_t offset, std::size_t count) {
    const auto field = FieldAt(offset);
    if (!field) return count == 1;
    return field->offset == offset && field->size == count;
}

bool AllDataBytes(std::span<const uint8_t> bytes) {
    return std::ranges::all_of(bytes, [](uint8_t b) { return b <= kDataMask; });
}

// Count, address, data and checksum add up to a multiple of 128.
bool ChecksumAddsUp(std::span<const uint8_t> countToChecksum) {
    unsigned sum = 0;
    for (uint8_t b : countToChecksum) sum += b;
    return (sum & kDataMask) == 0;
}

XgDecoded Failed(XgDecoded d, XgCheck check) {
    d.check = check;
    return d;
}

// Framing checks of a parameter change: the data bytes, or nullopt.
std::optional<std::span<const uint8_t>> ChangeValues(std::span<const uint8_t> d, bool strict) {
    if (d.size() < kChangeFrame) return std::nullopt;
    const std::size_t count = d.size() - kChangeFrame;
    if (strict &&
        (count == 0 || d.back() != kEndOfSysEx || !AllDataBytes(d.subspan(1, d.size() - 2))))
        return std::nullopt;
    return d.subspan(kChangeFrame - 1, count);
}

std::optional<std::span<const uint8_t>> DumpValues(std::span<const uint8_t> d, bool strict) {
    if (d.size() < kDumpFrame) return std::nullopt;
    const std::size_t count = Z(d[kDumpCount]) * 128 + d[kDumpCount + 1];
    // A count beyond the bytes the message carries: the dump is broken.
    if (count > d.size() - kDumpFrame) return std::nullopt;
    if (strict && (d.size() != kDumpFrame + count || d.back() != kEndOfSysEx ||
                   !AllDataBytes(d.subspan(1, d.size() - 2))))
        return std::nullopt;
    return d.subspan(kDumpFrame - 2, count);
}

} // namespace

std::optional<XgImageArea> MapXgAddress(uint8_t high, uint8_t mid, uint8_t low) {
    for (const auto& r : kFixedRuns)
        if (r.high == high && r.mid == mid && low >= r.lowFirst && low <= r.lowLast)
            return AreaOf(r.image, r.count, low, r.lowFirst, r.effectBlock, r.eqType);
    if (high == kMultiPartHigh && mid < kParts) {
        const std::size_t base = img::Part(mid);
        if (low < kSecondRunLow) return AreaOf(base, img::kPartRun1Size, low, 0x00);
        if (low <= kLastPartLow)
            return AreaOf(base + img::kPartRun2, img::kPartRun2Size, low, kSecondRunLow);
        return std::nullopt;
    }
    if (high == kAdPartHigh && mid < kAdParts) {
        const std::size_t base = img::AdPart(mid);
        if (low < kSecondRunLow) return AreaOf(base, img::kAdRun1Size, low, 0x00);
        if (low <= kLastAdLow)
            return AreaOf(base + img::kAdRun2, img::kAdRun2Size, low, kSecondRunLow);
        return std::nullopt;
    }
    if (high >= kFirstDrumHigh && high <= kLastDrumHigh && mid >= kFirstDrumKey &&
        mid <= kLastDrumKey && low < img::kDrumKeySize)
        return AreaOf(img::DrumKey(high - kFirstDrumHigh, mid), img::kDrumKeySize, low, 0x00);
    return std::nullopt;
}

std::string_view XgCheckText(XgCheck check) {
    switch (check) {
    case XgCheck::Ok:
        return "applied";
    case XgCheck::NotXg:
        return "not XG — skipped";
    case XgCheck::OtherDevice:
        return "other device number — skipped";
    case XgCheck::Request:
        return "request";
    case XgCheck::BadFrame:
        return "length or framing wrong — ignored";
    case XgCheck::UnknownAddress:
        return "unknown address — ignored";
    case XgCheck::OutsideArea:
        return "runs past its block — ignored";
    case XgCheck::WrongSize:
        return "not its parameter's size — ignored";
    case XgCheck::NotAUnit:
        return "not one whole dump unit — ignored";
    case XgCheck::BadChecksum:
        return "Checksum wrong — ignored";
    case XgCheck::OutOfRange:
        return "value out of range — ignored";
    }
    return "";
}

int XgReceiveCounts::Failed() const {
    int n = 0;
    for (std::size_t i = 0; i < kXgCheckCount; ++i)
        if (IsXgFailure(static_cast<XgCheck>(i))) n += byCheck[i];
    return n;
}

XgDecoded DecodeXg(std::span<const uint8_t> message, const XgReceivePolicy& policy) {
    std::span<const uint8_t> d = message;
    if (!d.empty() && d.front() == kSysEx) d = d.subspan(1);
    XgDecoded out;
    if (d.empty() || d[0] != kYamaha) return out;
    // Yamaha with an XG sub-status, cut off before or at the model byte: a
    // truncated XG message rather than someone else's.
    if (d.size() >= 2 && (d[1] & 0xC0) == 0 && (d.size() < 3 || d[2] == kEndOfSysEx) &&
        (policy.device == kAnyDevice || (d[1] & 0x0F) == DeviceNibble(policy.device))) {
        out.kind = XgKind::Other;
        return Failed(out, XgCheck::BadFrame);
    }
    if (d.size() < 3 || d[2] != kModelXg) return out;
    switch (d[1] & 0xF0) {
    case kSubStatusChange:
        out.kind = XgKind::ParameterChange;
        break;
    case kSubStatusDump:
        out.kind = XgKind::BulkDump;
        break;
    case kSubStatusParameterRequest:
        out.kind = XgKind::ParameterRequest;
        break;
    case kSubStatusDumpRequest:
        out.kind = XgKind::DumpRequest;
        break;
    default:
        return out;
    }
    if (policy.device != kAnyDevice && (d[1] & 0x0F) != DeviceNibble(policy.device))
        return Failed(out, XgCheck::OtherDevice);

    if (out.kind == XgKind::ParameterRequest || out.kind == XgKind::DumpRequest) {
        if (d.size() != kRequestFrame || (policy.strict && d.back() != kEndOfSysEx))
            return Failed(out, XgCheck::BadFrame);
        std::copy_n(d.begin() + kChangeAddress, 3, out.address.begin());
        // An address byte is 7-bit data, as in every other message.
        if (policy.strict && ((out.address[0] | out.address[1] | out.address[2]) & 0x80))
            return Failed(out, XgCheck::BadFrame);
        return Failed(out, XgCheck::Request);
    }

    if (policy.strict && out.kind == XgKind::ParameterChange && IsResetCommand(d)) {
        out.kind = XgKind::Reset;
        std::copy_n(d.begin() + kChangeAddress, 3, out.address.begin());
        out.check = XgCheck::Ok;
        return out;
    }

    const bool dump = out.kind == XgKind::BulkDump;
    const auto values = dump ? DumpValues(d, policy.strict) : ChangeValues(d, policy.strict);
    if (!values) return Failed(out, XgCheck::BadFrame);
    const std::size_t at = dump ? kDumpAddress : kChangeAddress;
    std::copy_n(d.begin() + static_cast<std::ptrdiff_t>(at), 3, out.address.begin());
    out.values = *values;

    const auto area = MapXgAddress(out.address[0], out.address[1], out.address[2]);
    if (!area) return Failed(out, XgCheck::UnknownAddress);
    out.area = *area;
    if (area->offset + out.values.size() > area->areaEnd) return Failed(out, XgCheck::OutsideArea);
    if (policy.strict && !dump && !IsParameterSize(area->offset, out.values.size()))
        return Failed(out, XgCheck::WrongSize);
    if (policy.strict && dump && (!area->unitTop || out.values.size() != area->maxCount))
        return Failed(out, XgCheck::NotAUnit);
    // From the byte count to the checksum: everything but the header and F7.
    if (dump && policy.strict && !ChecksumAddsUp(d.subspan(kDumpCount, d.size() - kDumpCount - 1)))
        return Failed(out, XgCheck::BadChecksum);
    if (policy.checkRanges) {
        if (const auto bad = FirstOutOfRange(area->offset, out.values)) {
            out.badValue = *bad;
            return Failed(out, XgCheck::OutOfRange);
        }
    }
    out.check = XgCheck::Ok;
    return out;
}

void WriteXgDecoded(ParamImage& image, const XgDecoded& d, int synthFamily, int synthModel) {
    if (d.check != XgCheck::Ok) return;
    if (d.kind == XgKind::Reset) {
        ResetWorkImage(image, synthFamily);
        return;
    }
    const auto values = d.values;
    // A new type resets its parameters on the device; the message's own
    // parameters, copied next, then override those defaults.
    if (d.area.effectBlock >= 0 && values.size() >= 2)
        LoadTypeDefaults(image, d.area.effectBlock, values[0] * 256 + values[1], synthFamily,
                         synthModel);
    if (d.area.eqType && !values.empty()) {
        const auto preset = EqPreset(values[0]);
        std::copy(preset.begin(), preset.end(), image.begin() + img::kEq + 1);
    }
    std::ranges::copy(values, std::span<uint8_t>(image).subspan(d.area.offset).begin());
}

XgDecoded ReceiveXgDecoded(ParamImage& image, std::span<const uint8_t> message,
                           const XgReceivePolicy& policy, int synthFamily, int synthModel,
                           XgReceiveCounts& counts) {
    const XgDecoded d = DecodeXg(message, policy);
    WriteXgDecoded(image, d, synthFamily, synthModel);
    counts.Add(d.check);
    if (d.check == XgCheck::Ok && d.kind == XgKind::Reset) ++counts.resets;
    return d;
}

XgCheck ReceiveXg(ParamImage& image, std::span<const uint8_t> message,
                  const XgReceivePolicy& policy, int synthFamily, int synthModel,
                  XgReceiveCounts& counts) {
    return ReceiveXgDecoded(image, message, policy, synthFamily, synthModel, counts).check;
}

} // namespace ondrix
