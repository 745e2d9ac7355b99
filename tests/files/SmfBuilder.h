// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Standard MIDI Files written out byte by byte for the merge and export
// tests: events are given as delta time and message bytes, each track gets
// its end-of-track event and its length.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace ondrix::test {

using SmfBytes = std::vector<uint8_t>;

inline void PutVarLen(SmfBytes& out, uint32_t value) {
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (n > 1) out.push_back(static_cast<uint8_t>(groups[--n] | 0x80));
    out.push_back(groups[0]);
}

// One event: the delta, then the bytes as given.
inline SmfBytes Ev(uint32_t delta, std::initializer_list<int> bytes) {
    SmfBytes out;
    PutVarLen(out, delta);
    for (int b : bytes) out.push_back(static_cast<uint8_t>(b));
    return out;
}

// A system exclusive event from the bytes after F0 (the closing F7 included).
inline SmfBytes SysExEv(uint32_t delta, std::span<const uint8_t> afterF0) {
    SmfBytes out;
    PutVarLen(out, delta);
    out.push_back(0xF0);
    PutVarLen(out, static_cast<uint32_t>(afterF0.size()));
    out.insert(out.end(), afterF0.begin(), afterF0.end());
    return out;
}
inline SmfBytes SysExEv(uint32_t delta, std::initializer_list<int> afterF0) {
    SmfBytes bytes;
    for (int b : afterF0) bytes.push_back(static_cast<uint8_t>(b));
    return SysExEv(delta, bytes);
}

// A meta event of `type` with these data bytes.
inline SmfBytes MetaEv(uint32_t delta, int type, std::span<const uint8_t> data) {
    SmfBytes out;
    PutVarLen(out, delta);
    out.push_back(0xFF);
    out.push_back(static_cast<uint8_t>(type));
    PutVarLen(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}
inline SmfBytes MetaEv(uint32_t delta, int type, std::initializer_list<int> data) {
    SmfBytes bytes;
    for (int b : data) bytes.push_back(static_cast<uint8_t>(b));
    return MetaEv(delta, type, bytes);
}

class SmfBuilder {
  public:
    SmfBuilder(uint16_t format, uint16_t division) : format_(format), division_(division) {}

    // A track from its events, in order.
    SmfBuilder& Track(const std::vector<SmfBytes>& events) {
        SmfBytes body;
        for (const auto& e : events) body.insert(body.end(), e.begin(), e.end());
        tracks_.push_back(std::move(body));
        return *this;
    }

    SmfBytes Build() const {
        SmfBytes out{'M', 'T', 'h', 'd', 0, 0, 0, 6};
        Put16(out, format_);
        Put16(out, static_cast<uint16_t>(tracks_.size()));
        Put16(out, division_);
        for (const auto& body : tracks_) {
            out.insert(out.end(), {'M', 'T', 'r', 'k'});
            const auto length = static_cast<uint32_t>(body.size() + 4);
            for (int shift = 24; shift >= 0; shift -= 8)
                out.push_back(static_cast<uint8_t>(length >> shift));
            out.insert(out.end(), body.begin(), body.end());
            out.insert(out.end(), {0x00, 0xFF, 0x2F, 0x00});
        }
        return out;
    }

  private:
    static void Put16(SmfBytes& out, uint16_t v) {
        out.push_back(static_cast<uint8_t>(v >> 8));
        out.push_back(static_cast<uint8_t>(v));
    }
    uint16_t format_;
    uint16_t division_;
    std::vector<SmfBytes> tracks_;
};

} // namespace ondrix::test
