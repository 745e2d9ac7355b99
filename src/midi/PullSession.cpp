// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/PullSession.h"

#include <algorithm>

namespace ondrix {

// Drives a dump transfer as a state machine with no thread or wait of its own: Start sends the
// first request, then Receive and Tick move current_ forward until Done. received_ is the shared
// record: Receive marks units in any order, and Start and NextUnit skip the marked ones. The
// target and the clock are held by reference and must outlive the session. received_ takes its
// size from units_, not from the moved-from parameter, which works because units_ is declared
// first in the class.
PullSession::PullSession(std::vector<PullUnit> units, ParamImage& target, PullOptions options,
                         const Clock& clock, Sender send)
    : units_(std::move(units)), target_(target), options_(options), clock_(clock),
      send_(std::move(send)), received_(units_.size(), false) {}

void PullSession::Start() {
    // A second call does nothing, so a session runs once.
    if (started_) return;
    started_ = true;
    current_ = 0;
    // Units that came before the first request count as well.
    while (current_ < units_.size() && received_[current_]) ++current_;
    // Retries come on top of the first request: 1 allows two requests for the unit.
    triesLeft_ = options_.retries;
    if (!Done()) Request();
}

void PullSession::Request() {
    const XgRequest request = DumpRequest(units_[current_].Address(), options_.device);
    ++requestsSent_;
    // Set before sending: if the sender delivers the answer from inside the call, Receive may
    // already start the next request, and its deadline must not be overwritten.
    deadline_ = clock_.Now() + options_.timeout;
    send_(request);
}

void PullSession::NextUnit() {
    ++current_;
    while (current_ < units_.size() && received_[current_]) ++current_;
    triesLeft_ = options_.retries;
    if (!Done()) Request();
}

void PullSession::GiveUpOrRetry() {
    if (triesLeft_ > 0) {
        --triesLeft_;
        Request();
        return;
    }
    // Not one XG message from the device so far: it does not hear us, or
    // we do not hear it. Waiting out every other unit would tell nothing more.
    if (counts_.Xg() == 0 && ++unanswered_ >= options_.unansweredToGiveUp) {
        // With the default options this comes after two units, each asked for twice with a 500 ms
        // wait: four requests and about two seconds.
        noAnswer_ = true;
        return;
    }
    // The unit given up stays unmarked, so Receive still takes its dump if it comes late, even
    // after the last unit.
    NextUnit();
}

void PullSession::Receive(std::span<const uint8_t> message) {
    XgReceivePolicy policy;
    policy.device = options_.device;
    const XgDecoded d = DecodeXg(message, policy);
    // Left uncounted, so foreign traffic does not pass for an answer from the device.
    if (d.check == XgCheck::NotXg || d.check == XgCheck::OtherDevice) return;
    counts_.Add(d.check);
    if (cancelled_ || noAnswer_ || d.kind != XgKind::BulkDump) return;
    // Before Start a dump is stored but triggers no request.
    const bool asked = started_ && !Done();
    if (d.check != XgCheck::Ok) {
        // The dump asked for came broken: ask again now rather than at the timeout.
        if (asked && d.address == units_[current_].Address()) GiveUpOrRetry();
        return;
    }
    for (std::size_t i = 0; i < units_.size(); ++i) {
        const BlockItem& unit = units_[i].dump;
        // Address and length must both match; the length check also keeps the copy within the
        // unit's own bytes in the image.
        if (received_[i] || unit.address != d.address || unit.count != d.values.size()) continue;
        std::ranges::copy(d.values, target_.begin() + unit.imageOffset);
        received_[i] = true;
        // A dump of another unit is only marked. If unit 1 arrives while unit 0 is asked for, the
        // arrival of unit 0 then moves on to unit 2.
        if (asked && i == current_) NextUnit();
        return;
    }
}

void PullSession::Tick() {
    // A clock reading equal to the deadline already counts as timed out.
    if (!started_ || Done() || clock_.Now() < deadline_) return;
    GiveUpOrRetry();
}

void PullSession::Cancel() {
    cancelled_ = true;
}

PullResult PullSession::Result() const {
    PullResult r;
    r.total = static_cast<int>(units_.size());
    r.arrived = received_;
    for (std::size_t i = 0; i < units_.size(); ++i) {
        if (received_[i])
            ++r.received;
        else
            r.missing.push_back(static_cast<int>(i));
    }
    r.counts = counts_;
    r.requestsSent = requestsSent_;
    r.cancelled = cancelled_;
    r.noAnswer = noAnswer_;
    return r;
}

std::string PullSummary(const PullResult& r) {
    return "Received " + std::to_string(r.received) + " of " + std::to_string(r.total) + " units";
}

std::string PullMissingList(const PullResult& r, std::span<const PullUnit> units) {
    std::string missing;
    std::string partly;
    const auto append = [](std::string& list, const std::string& item) {
        list += list.empty() ? "" : ", ";
        list += item;
    };
    // Units of one area are neighbours in the plan.
    for (std::size_t first = 0; first < units.size();) {
        const std::string area = PullAreaName(units[first]);
        std::size_t end = first;
        std::vector<std::string> lost;
        while (end < units.size() && PullAreaName(units[end]) == area) {
            // A unit past the end of r.arrived counts as missing.
            if (end >= r.arrived.size() || !r.arrived[end]) {
                const std::string name = PullUnitName(units[end]);
                // Cuts off the area, the two characters after it and the last one: "Part 3 (08 02
                // 30)" leaves "08 02 30". The name must be at least three characters longer than
                // the area.
                lost.push_back(name.substr(area.size() + 2, name.size() - area.size() - 3));
            }
            ++end;
        }
        // Every unit of the area is lost, so the area is named without its addresses.
        if (lost.size() == end - first) {
            append(missing, area);
        } else if (!lost.empty()) {
            std::string addresses;
            for (const auto& a : lost) addresses += (addresses.empty() ? "" : ", ") + a;
            append(partly, area + " (" + addresses + " missing)");
        }
        first = end;
    }
    std::string text;
    if (!missing.empty()) text = "Missing: " + missing;
    if (!partly.empty())
        text += (text.empty() ? "" : "\n") + std::string("Partly received: ") + partly;
    return text;
}

} // namespace ondrix
