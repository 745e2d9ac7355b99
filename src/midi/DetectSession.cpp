// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/DetectSession.h"

#include "midi/DumpRequests.h"

namespace ondrix {

DetectSession::DetectSession(int deviceNumber, std::chrono::milliseconds timeout,
                             const Clock& clock, Sender send)
    : device_(deviceNumber), timeout_(timeout), clock_(clock), send_(std::move(send)) {}

void DetectSession::Start() {
    if (step_ != Step::Idle) return;
    step_ = Step::Identity;
    deadline_ = clock_.Now() + timeout_;
    send_(kIdentityRequest);
}

void DetectSession::AskSystemInfo() {
    step_ = Step::SystemInfo;
    deadline_ = clock_.Now() + timeout_;
    send_(DumpRequest(kSystemInfoAddress, device_));
}

void DetectSession::Receive(std::span<const uint8_t> message) {
    if (step_ == Step::Identity) {
        const IdentityAnswer a = ReadIdentityReply(message);
        if (!a.identity) return;
        identity_ = a;
        if (a.synth) {
            model_ = a.synth;
            source_ = DetectSource::IdentityReply;
            step_ = Step::Done;
            return;
        }
        AskSystemInfo(); // answered, but not as a model we know
        return;
    }
    if (step_ != Step::SystemInfo) return;
    if (const auto named = ReadSystemInfo(message, device_)) {
        model_ = named;
        source_ = DetectSource::SystemInformation;
        step_ = Step::Done;
    }
}

void DetectSession::Tick() {
    if (step_ == Step::Idle || step_ == Step::Done || clock_.Now() < deadline_) return;
    if (step_ == Step::Identity)
        AskSystemInfo();
    else
        step_ = Step::Done;
}

std::string DetectText(const DetectSession& s) {
    if (const auto m = s.Model()) {
        return "Detected " + std::string(m->buttonText) + " (--synth " +
               std::string(m->configValue) + "), from its " +
               (s.Source() == DetectSource::IdentityReply ? "identity reply"
                                                          : "System Information");
    }
    if (!s.Identity().identity) return "Nothing answered";
    return s.Identity().yamaha ? "A Yamaha device answered, but not as an XG model Ondrix knows"
                               : "A device of another maker answered";
}

} // namespace ondrix
