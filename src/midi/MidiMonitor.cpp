// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/MidiMonitor.h"

#include "midi/DeviceIdentity.h"
#include "midi/XgReceive.h"
#include "model/ParamNames.h"

#include <array>
#include <cstdio>

namespace ondrix {
namespace {

// Turns MIDI messages into readable log lines and keeps the recent ones. MonitoredOutPort passes
// sends on to an open target and then hands the same bytes to MidiMonitorLog, which has
// DescribeMidi explain them against the parameter image and stores the result as an entry.
// MonitorLine formats an entry for display. One mutex guards the entries, the pause flag and the
// generation counter.
constexpr uint8_t kDrumSetupHigh = 0x30;
constexpr uint8_t kDrumSetupMask = 0xF0;

std::string Hex(std::span<const uint8_t> bytes) {
    std::string s;
    // Two digits, a space and the closing null fill the four bytes exactly.
    char b[4];
    for (uint8_t v : bytes) {
        std::snprintf(b, sizeof b, "%02X ", v);
        s += b;
    }
    if (!s.empty()) s.pop_back();
    return s;
}

std::string Capitalised(std::string_view text) {
    std::string s(text);
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

std::string DescribeChannel(std::span<const uint8_t> m) {
    static constexpr std::array<std::string_view, 7> kNames{
        "Note Off",       "Note On",          "Key Pressure", "Control Change",
        "Program Change", "Channel Pressure", "Pitch Bend"};
    const uint8_t status = m[0];
    if (status >= 0xF0) return "System message";
    // The high nibble less 8 picks the name: 0x91 gives index 1, "Note On", and its low nibble 1
    // is shown as channel 2.
    std::string s(kNames[static_cast<std::size_t>((status >> 4) - 8)]);
    s += " ch " + std::to_string((status & 0x0F) + 1);
    for (std::size_t i = 1; i < m.size(); ++i) s += " " + std::to_string(m[i]);
    return s;
}

// The order of the tests matters: requests and foreign messages are sorted out first, then failed
// checks, so that the code at the end can take the decoded area and values as good.
std::string DescribeXg(std::span<const uint8_t> m, const ParamImage& image, int family) {
    XgReceivePolicy policy; // any device, every check
    const XgDecoded d = DecodeXg(m, policy);
    if (d.check == XgCheck::Request)
        return std::string(d.kind == XgKind::DumpRequest ? "Dump request " : "Parameter request ") +
               Hex(d.address);
    if (d.check == XgCheck::NotXg) {
        if (ReadIdentityReply(m).identity) return "Identity reply";
        if (std::equal(m.begin(), m.end(), kIdentityRequest.begin(), kIdentityRequest.end()))
            return "Identity request";
        return "System Exclusive";
    }
    // Tested ahead of the remaining check results, so this name wins over their texts.
    if (d.kind == XgKind::BulkDump && d.address == kSystemInfoAddress)
        return "Bulk dump: System Information";
    // badValue and area.offset count in the same image, so their difference is the place in the
    // message's values: offset 200 and bad value 203 mean values[3].
    if (d.check == XgCheck::OutOfRange)
        return Capitalised(XgCheckText(d.check)) + ": " + ParamName(d.badValue, image, family) +
               " = " + std::to_string(d.values[d.badValue - d.area.offset]);
    if (d.check != XgCheck::Ok) return Capitalised(XgCheckText(d.check));
    if (d.kind == XgKind::Reset)
        return d.address[2] == 0x7E ? "XG System On" : "XG All Parameter Reset";
    if (d.kind == XgKind::BulkDump) {
        std::string s = "Bulk dump: " + ParamArea(d.area.offset);
        // A high address byte from 0x30 to 0x3F is a drum setup, where the middle byte is the key.
        if ((d.address[0] & kDrumSetupMask) == kDrumSetupHigh)
            s += ", key " + std::to_string(d.address[1]);
        return s;
    }
    unsigned value = 0;
    // Joins 7-bit bytes, highest first: 01 00 gives 128, a single 64 gives 100.
    for (uint8_t v : d.values) value = (value << 7) | v;
    return ParamName(d.area.offset, image, family) + " = " + std::to_string(value);
}

} // namespace

std::string DescribeMidi(std::span<const uint8_t> message, const ParamImage& image,
                         int synthFamily) {
    if (message.empty()) return {};
    if (message[0] == 0xF0) return DescribeXg(message, image, synthFamily);
    return DescribeChannel(message);
}

std::string MonitorLine(const MonitorEntry& e) {
    // Indexed by MonitorPort, so the order must follow that enum.
    static constexpr std::array<std::string_view, 4> kPorts{"OUT A", "OUT B", "IN   ", "SYNTH IN"};
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(e.at).count();
    char time[32];
    // The remainder is padded to three digits: 12005 ms prints as 12.005, not 12.5.
    std::snprintf(time, sizeof time, "%lld.%03lld", static_cast<long long>(ms / 1000),
                  static_cast<long long>(ms % 1000));
    return std::string(time) + " " + std::string(kPorts[static_cast<std::size_t>(e.port)]) + "  " +
           Hex(e.bytes) + "  " + e.meaning;
}

void MidiMonitorLog::Add(MonitorPort port, std::span<const uint8_t> message,
                         const ParamImage& image, int synthFamily) {
    {
        // The lock is held just for the flag and let go before the message is described, so that
        // the slower text work holds up no other thread. A pause set in between still lets this
        // one entry in.
        std::lock_guard lock(mutex_);
        if (paused_) return;
    }
    MonitorEntry e{clock_.Now(),
                   port,
                   {message.begin(), message.end()},
                   DescribeMidi(message, image, synthFamily)};
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(e));
    // One entry comes in per call, so dropping one is enough to stay at kCapacity.
    if (entries_.size() > kCapacity) entries_.pop_front();
    ++generation_;
}

void MidiMonitorLog::SetPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

bool MidiMonitorLog::Paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

void MidiMonitorLog::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    // An emptied log counts as a change too, so a window watching the generation redraws.
    ++generation_;
}

std::vector<MonitorEntry> MidiMonitorLog::Entries() const {
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, which the caller can read while other threads go on
    // adding.
    return {entries_.begin(), entries_.end()};
}

uint64_t MidiMonitorLog::Generation() const {
    std::lock_guard lock(mutex_);
    return generation_;
}

// A closed port returns 0 and logs nothing. Otherwise the message goes out first, so that
// describing it does not delay it, and it is logged whatever code the target returns.
int MonitoredOutPort::SendShort(uint8_t status, uint8_t data1, uint8_t data2) {
    if (!IsOpen()) return 0;
    const int code = target_->SendShort(status, data1, data2);
    Log(status, data1, data2);
    return code;
}

int MonitoredOutPort::SendShortAt(uint8_t status, uint8_t data1, uint8_t data2,
                                  uint64_t dueMicros) {
    if (!IsOpen()) return 0;
    const int code = target_->SendShortAt(status, data1, data2, dueMicros);
    // The entry gets the time of this call, not dueMicros.
    Log(status, data1, data2);
    return code;
}

void MonitoredOutPort::Log(uint8_t status, uint8_t data1, uint8_t data2) {
    const std::array<uint8_t, 3> m{status, data1, data2};
    // The mask takes in 0xC0 to 0xDF: 0xC5 is logged with two bytes, 0x91 with three.
    const std::size_t size = (status & 0xE0) == 0xC0 ? 2 : 3; // program change, pressure
    log_.Add(which_, std::span(m.data(), size), image_, family_);
}

int MonitoredOutPort::SendLong(std::span<const uint8_t> message) {
    if (!IsOpen()) return 0;
    const int code = target_->SendLong(message);
    log_.Add(which_, message, image_, family_);
    return code;
}

int MonitoredOutPort::SendLongAt(std::span<const uint8_t> message, uint64_t dueMicros) {
    if (!IsOpen()) return 0;
    const int code = target_->SendLongAt(message, dueMicros);
    log_.Add(which_, message, image_, family_);
    return code;
}

} // namespace ondrix
