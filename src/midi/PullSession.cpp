// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/PullSession.h"

namespace ondrix {

PullSession::PullSession(std::vector<PullBlock> blocks, ParamImage& target,
                         const SynthModelInfo& synth, PullOptions options, const Clock& clock,
                         Sender send)
    : blocks_(std::move(blocks)), target_(target), synth_(synth), options_(options), clock_(clock),
      send_(std::move(send)), received_(blocks_.size(), false) {}

void PullSession::Start() {
    if (started_) return;
    started_ = true;
    current_ = 0;
    triesLeft_ = options_.retries;
    arrived_.reset();
    if (!Done()) Request();
}

void PullSession::Request() {
    const XgRequest request = DumpRequest(blocks_[current_].address, options_.device);
    ++requestsSent_;
    deadline_ = clock_.Now() + options_.timeout;
    send_(request);
}

void PullSession::Advance(bool received) {
    received_[current_] = received;
    ++current_;
    arrived_.reset();
    triesLeft_ = options_.retries;
    if (!Done()) Request();
}

void PullSession::Receive(std::span<const uint8_t> message) {
    XgReceivePolicy policy;
    policy.device = options_.device;
    const XgDecoded d = DecodeXg(message, policy);
    if (d.check == XgCheck::NotXg || d.check == XgCheck::OtherDevice) return;
    counts_.Add(d.check);
    if (!started_ || Done() || d.check != XgCheck::Ok || d.kind != XgKind::BulkDump) return;

    const auto dumps = blocks_[current_].Dumps();
    for (std::size_t i = 0; i < dumps.size(); ++i) {
        if (dumps[i].address != d.address || dumps[i].count != d.values.size()) continue;
        WriteXgDecoded(target_, d, synth_.family, synth_.model);
        arrived_.set(i);
    }
    if (arrived_.count() == dumps.size()) Advance(true);
}

void PullSession::Tick() {
    if (!started_ || Done() || clock_.Now() < deadline_) return;
    if (triesLeft_ > 0) {
        --triesLeft_;
        Request();
        return;
    }
    Advance(false);
}

void PullSession::Cancel() {
    cancelled_ = true;
}

PullResult PullSession::Result() const {
    PullResult r;
    r.total = static_cast<int>(blocks_.size());
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        if (received_[i])
            ++r.received;
        else
            r.missing.push_back(static_cast<int>(i));
    }
    r.counts = counts_;
    r.requestsSent = requestsSent_;
    r.cancelled = cancelled_;
    return r;
}

std::string PullSummary(const PullResult& r) {
    return "Received " + std::to_string(r.received) + " of " + std::to_string(r.total) + " blocks";
}

std::string PullMissingList(const PullResult& r, std::span<const PullBlock> blocks) {
    if (r.missing.empty()) return {};
    std::string text = "Missing:";
    const char* separator = " ";
    for (int i : r.missing) {
        text += separator;
        text += PullBlockName(blocks[static_cast<std::size_t>(i)]);
        separator = ", ";
    }
    return text;
}

} // namespace ondrix
