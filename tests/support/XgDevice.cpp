// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/XgDevice.h"

#include "midi/DeviceIdentity.h"

#include <algorithm>
#include <cstdio>

namespace ondrix::test {
namespace {

// Plays the System Exclusive side of an XG tone generator against an in-memory image. Receive
// filters a message by frame, maker, model and device number, then answers a request through
// AnswerDump or AnswerParameter, or hands the message to Take, which writes it into image_. Both
// directions find their bytes through units_, the table XgUnitsOf builds from the model, so an
// address outside it is neither stored nor answered, apart from System Information. Fault settings
// are looked up by the requested address while a dump is answered.
constexpr uint8_t kYamaha = 0x43;
constexpr uint8_t kXgModel = 0x4C;
constexpr uint8_t kBulkDump = 0x00;
constexpr uint8_t kParameterChange = 0x10;
constexpr uint8_t kDumpRequest = 0x20;
constexpr uint8_t kParameterRequest = 0x30;
constexpr XgAddress kSystemInformation{0x01, 0x00, 0x00};

std::string Hex(const XgAddress& a) {
    char text[12];
    std::snprintf(text, sizeof text, "%02X %02X %02X", a[0], a[1], a[2]);
    return text;
}

std::string Named(const std::string& area, const XgAddress& top) {
    return area + " (" + Hex(top) + ")";
}

// Byte 2, the device number, is left out of the test, so a request to any number matches.
bool IsIdentityRequest(std::span<const uint8_t> m) {
    return m.size() == 6 && m[0] == 0xF0 && m[1] == 0x7E && m[3] == 0x06 && m[4] == 0x01 &&
           m[5] == 0xF7;
}

// Gives the seven-bit value that brings the sum of the covered bytes up to a multiple of 128. A
// sum of 200 leaves 72 and gives 56; a sum of 256 leaves 0, and the outer % 128 turns the
// resulting 128 into 0, which still fits a MIDI data byte.
uint8_t Checksum(std::span<const uint8_t> countToData) {
    unsigned sum = 0;
    for (uint8_t b : countToData) sum += b;
    return static_cast<uint8_t>((128 - sum % 128) % 128);
}

// The parameter sizes of the XG tables that are not one byte: Master Tune,
// the effect types, the variation's parameters 1-10, a part's Detune.
std::size_t ParameterSize(const XgAddress& a) {
    if (a == XgAddress{0x00, 0x00, 0x00}) return 4;
    if (a[0] == 0x02 && a[1] == 0x01 && (a[2] == 0x00 || a[2] == 0x20 || a[2] == 0x40)) return 2;
    // (0x54 - 0x42) / 2 + 1 = 10 parameters, each starting on an even low byte.
    if (a[0] == 0x02 && a[1] == 0x01 && a[2] >= 0x42 && a[2] <= 0x54 && a[2] % 2 == 0) return 2;
    if (a[0] == 0x03 && a[1] == 0x00 && a[2] == 0x00) return 2;
    if (a[0] == 0x08 && a[2] == 0x09) return 2;
    return 1;
}

// A byte of a unit whose range is 00-7F or narrower by the XG tables, and
// that range.
struct EditSpot {
    std::size_t at;
    int low;
    int high;
};

// The final return takes whatever no earlier test matched, so an area added to XgUnitsOf needs its
// own line here or it is edited as if it were a drum key.
EditSpot SpotOf(const XgUnit& u) {
    const XgAddress& t = u.top;
    if (t[0] == 0x00) return {0x04, 0, 127};     // Master Volume
    if (t[0] == 0x02 && t[1] == 0x01) {          // effect blocks
        if (t[2] == 0x00) return {0x0C, 0, 127}; // Reverb Return
        if (t[2] == 0x20) return {0x0C, 0, 127}; // Chorus Return
        if (t[2] == 0x40) return {0x16, 0, 127}; // Variation Return
        return {0, 0, 10};                       // parameters 11-16
    }
    if (t[0] == 0x02 && t[1] == 0x40) return {0x01, 0x34, 0x4C}; // EQ Gain 1
    if (t[0] == 0x03) return t[2] == 0x00 ? EditSpot{0x0C, 0, 15} : EditSpot{0, 0, 10};
    if (t[0] == 0x08)
        return t[2] == 0x00 ? EditSpot{0x0B, 0, 127}  // Volume
                            : EditSpot{0x11, 0, 127}; // Scale Tuning C
    if (t[0] == 0x10)
        return t[2] == 0x00 ? EditSpot{0x0B, 0, 127} // Volume
                            : EditSpot{0x29, 0, 95}; // AC1 Controller Number
    return {0x02, 0, 127};                           // drum key Level
}

} // namespace

std::vector<XgUnit> XgUnitsOf(const SynthModelInfo& synth) {
    std::vector<XgUnit> units;
    const auto add = [&](XgAddress top, std::size_t size, std::size_t image, std::string name) {
        units.push_back({top, size, image, Named(name, top)});
    };
    add({0x00, 0x00, 0x00}, 7, img::kSystem, "System");
    add({0x02, 0x01, 0x00}, 14, img::kReverb, "Reverb");
    add({0x02, 0x01, 0x10}, 6, img::kReverbExt, "Reverb");
    add({0x02, 0x01, 0x20}, 15, img::kChorus, "Chorus");
    add({0x02, 0x01, 0x30}, 6, img::kChorusExt, "Chorus");
    add({0x02, 0x01, 0x40}, 33, img::kVariation, "Variation");
    add({0x02, 0x01, 0x70}, 6, img::kVariationExt, "Variation");
    if (synth.effectBlocks >= 4) {
        add({0x03, 0x00, 0x00}, 18, img::kInsertion, "Insertion");
        add({0x03, 0x00, 0x20}, 6, img::kInsertionExt, "Insertion");
    }
    if (synth.multiEq) add({0x02, 0x40, 0x00}, 21, img::kEq, "EQ");
    for (int p = 0; p < synth.parts; ++p) {
        const auto mid = static_cast<uint8_t>(p);
        const std::string name = "Part " + std::to_string(p + 1);
        add({0x08, mid, 0x00}, 41, img::Part(p), name);
        // The two halves lie back to back in the image although their addresses do not: the first
        // ends at low byte 28 hex, the second starts at 30 hex, 41 bytes into the part.
        add({0x08, mid, 0x30}, 63, img::Part(p) + 41, name);
    }
    if (synth.adParts) {
        for (int a = 0; a < 2; ++a) {
            const auto mid = static_cast<uint8_t>(a);
            const std::string name = "A/D Part " + std::to_string(a + 1);
            add({0x10, mid, 0x00}, 21, img::AdPart(a), name);
            add({0x10, mid, 0x30}, 49, img::AdPart(a) + 21, name);
        }
    }
    for (int s = 0; s < synth.drumSetups; ++s)
        for (int key = 13; key <= 91; ++key)
            add({static_cast<uint8_t>(0x30 + s), static_cast<uint8_t>(key), 0x00}, 16,
                img::DrumKey(s, key),
                "Drum Setup " + std::to_string(s + 1) + " Key " + std::to_string(key));
    return units;
}

ParamImage ResetImage(const SynthModelInfo& synth) {
    ParamImage image{};
    InitWorkImage(image, synth.family);
    return image;
}

// Byte by byte: g++ 12 at -O3 misreads a range insert after the header as
// an overflow.
static void Append(Bytes& m, std::span<const uint8_t> bytes) {
    for (const uint8_t b : bytes) m.push_back(b);
}

Bytes XgParameterChange(int device, const XgAddress& address, std::span<const uint8_t> data) {
    Bytes m{0xF0, kYamaha, static_cast<uint8_t>(kParameterChange | (device & 0x0F)), kXgModel};
    Append(m, address);
    Append(m, data);
    m.push_back(0xF7);
    return m;
}

Bytes XgBulkDump(int device, const XgAddress& address, std::span<const uint8_t> data) {
    Bytes m{0xF0,
            kYamaha,
            static_cast<uint8_t>(kBulkDump | (device & 0x0F)),
            kXgModel,
            static_cast<uint8_t>(data.size() >> 7),
            static_cast<uint8_t>(data.size() & 0x7F)};
    Append(m, address);
    Append(m, data);
    // Starts at the two count bytes, past F0, maker, device and model, and runs to the last data
    // byte; Take checks the same stretch.
    m.push_back(Checksum(std::span(m).subspan(4)));
    m.push_back(0xF7);
    return m;
}

XgDevice::XgDevice(const SynthModelInfo& synth, int deviceNumber)
    : synth_(synth), device_(deviceNumber), image_(ResetImage(synth)), units_(XgUnitsOf(synth)) {}

// Uses up one of the faults left for the address: a count of 2 makes two calls return true and
// later ones false.
bool XgDevice::TakeOne(std::map<XgAddress, int>& faults, const XgAddress& address) {
    const auto it = faults.find(address);
    if (it == faults.end() || it->second <= 0) return false;
    --it->second;
    return true;
}

const XgUnit* XgDevice::UnitAt(const XgAddress& top) const {
    const auto it = std::ranges::find_if(units_, [&](const XgUnit& u) { return u.top == top; });
    return it == units_.end() ? nullptr : &*it;
}

// An address in a gap between units matches none. For 08 02 35 the part's first unit is passed
// over, as 53 is not below its size of 41, and the second gives `at` 5; 08 02 2A yields null and
// leaves `at` untouched.
const XgUnit* XgDevice::UnitHolding(const XgAddress& a, std::size_t& at) const {
    for (const XgUnit& u : units_) {
        if (u.top[0] != a[0] || u.top[1] != a[1] || a[2] < u.top[2]) continue;
        if (a[2] - u.top[2] >= static_cast<int>(u.size)) continue;
        at = a[2] - u.top[2];
        return &u;
    }
    return nullptr;
}

void XgDevice::EditEveryUnit(int seed) {
    int i = 0;
    for (const XgUnit& u : units_) {
        const EditSpot spot = SpotOf(u);
        const int span = spot.high - spot.low + 1;
        // The remainder keeps the value inside the spot's range as long as the seed is not
        // negative. With seed 1 the first unit, System, gets 0 + (37 + 0 + 5) % 128 = 42.
        const int value = spot.low + (seed * 37 + (i++) * 11 + 5) % span;
        image_[u.imageOffset + spot.at] = static_cast<uint8_t>(value);
    }
}

Bytes XgDevice::UnitDump(const XgUnit& unit) const {
    return XgBulkDump(device_, unit.top, std::span(image_).subspan(unit.imageOffset, unit.size));
}

std::vector<DeviceAnswer> XgDevice::Receive(std::span<const uint8_t> m) {
    // Returns before the counters, so a silent device records and stores nothing.
    if (silent) return {};
    if (IsIdentityRequest(m)) {
        if (!answersIdentity) return {};
        return {{IdentityReply(synth_)}};
    }
    if (m.size() < 5 || m[0] != 0xF0 || m[1] != kYamaha || m[3] != kXgModel || m.back() != 0xF7)
        return {};
    if ((m[2] & 0x0F) != (device_ & 0x0F)) return {};
    const uint8_t kind = m[2] & 0xF0;
    if (kind == kDumpRequest || kind == kParameterRequest) {
        if (m.size() != 8) return {};
        // Counted before the address is looked up, so requests that get no answer are included;
        // identity requests are not.
        ++requests_;
        const XgAddress a{m[4], m[5], m[6]};
        if (kind == kParameterRequest) {
            Bytes change = AnswerParameter(a);
            if (change.empty()) return {};
            return {{std::move(change)}};
        }
        dumpRequests_.push_back(a);
        return AnswerDump(a);
    }
    Take(m);
    return {};
}

void XgDevice::Take(std::span<const uint8_t> m) {
    const uint8_t kind = m[2] & 0xF0;
    if (kind == kParameterChange && m.size() >= 9) {
        const XgAddress a{m[4], m[5], m[6]};
        std::size_t at = 0;
        const XgUnit* u = UnitHolding(a, at);
        // Eight bytes are framing: F0, maker, device, model, three address bytes and F7. The rest
        // is data, which may cover several parameters but must not run past the unit's end, or
        // nothing is written.
        const std::size_t n = m.size() - 8;
        if (u == nullptr || at + n > u->size) {
            ++refused_;
            return;
        }
        std::copy_n(m.begin() + 7, n,
                    image_.begin() + static_cast<std::ptrdiff_t>(u->imageOffset + at));
        ++taken_;
        return;
    }
    if (kind == kBulkDump && m.size() >= 11) {
        const std::size_t count = std::size_t{m[4]} * 128 + m[5];
        const XgUnit* u = UnitAt({m[6], m[7], m[8]});
        // The order matters: the size comparison guarantees that the count + 5 bytes under the
        // checksum (two of count, three of address, then the data) lie inside the message. A
        // 41-byte unit needs 52 bytes in all. A dump is stored whole or refused.
        if (u == nullptr || count != u->size || m.size() != count + 11 ||
            Checksum(m.subspan(4, count + 5)) != m[m.size() - 2]) {
            ++refused_;
            return;
        }
        std::copy_n(m.begin() + 9, count,
                    image_.begin() + static_cast<std::ptrdiff_t>(u->imageOffset));
        ++taken_;
        return;
    }
    ++refused_;
}

std::vector<DeviceAnswer> XgDevice::AnswerDump(const XgAddress& address) {
    if (address == kSystemInformation) return {{SystemInfoDump(SystemInfoName(synth_), device_)}};
    const XgUnit* unit = UnitAt(address);
    // A dropped request returns here, before a checksum fault for the same address is used up.
    if (unit == nullptr || TakeOne(drop_, address)) return {};
    const bool breakIt = TakeOne(badChecksum_, address);
    const auto late = late_.find(address);
    const auto delay = late == late_.end() ? std::chrono::milliseconds{0} : late->second;

    std::vector<const XgUnit*> sent{unit};
    const bool partTop = (address[0] == 0x08 || address[0] == 0x10) && address[2] == 0x00;
    // The second unit goes out with the delay and checksum fault of the requested address;
    // settings for its own address are not consulted.
    if (wholePartAtFirstUnit && partTop)
        if (const XgUnit* second = UnitAt({address[0], address[1], 0x30})) sent.push_back(second);
    std::vector<DeviceAnswer> answers;
    for (const XgUnit* u : sent) {
        Bytes bytes = UnitDump(*u);
        // Adding 1 and masking gives a different value that is still a data byte: 7F hex becomes
        // 00.
        if (breakIt) bytes[bytes.size() - 2] = (bytes[bytes.size() - 2] + 1) & 0x7F;
        answers.push_back({std::move(bytes), delay, pieces});
    }
    return answers;
}

Bytes XgDevice::AnswerParameter(const XgAddress& address) const {
    std::size_t at = 0;
    const XgUnit* u = UnitHolding(address, at);
    if (u == nullptr) return {};
    const std::size_t size = std::min(ParameterSize(address), u->size - at);
    return XgParameterChange(device_, address,
                             std::span(image_).subspan(u->imageOffset + at, size));
}

// The address is worked back from the image offset: 46 bytes into Part 3 is byte 5 of its second
// unit, 08 02 35. One byte is sent, even if the parameter is wider.
Bytes XgDevice::TurnKnob(std::size_t offset, uint8_t value) {
    for (const XgUnit& u : units_) {
        if (offset < u.imageOffset || offset >= u.imageOffset + u.size) continue;
        image_[offset] = value;
        const XgAddress a{u.top[0], u.top[1],
                          static_cast<uint8_t>(u.top[2] + (offset - u.imageOffset))};
        const std::array<uint8_t, 1> data{value};
        return XgParameterChange(device_, a, data);
    }
    return {};
}

} // namespace ondrix::test
