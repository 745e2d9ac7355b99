// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/DetectSession.h"

#include "midi/DumpRequests.h"

namespace ondrix {

// Runs a small state machine that asks a device who it is, at most twice. Start sends both
// requests, Receive takes what comes back and ends the search at the first named model, and Tick
// repeats the asking or gives up once the deadline has passed. DetectText turns the result into a
// sentence. The clock is held by reference and must outlive the session.
DetectSession::DetectSession(int deviceNumber, std::chrono::milliseconds timeout,
                             const Clock& clock, Sender send)
    : device_(deviceNumber), timeout_(timeout), clock_(clock), send_(std::move(send)) {}

void DetectSession::Start() {
    if (step_ != Step::Idle) return;
    // Set before Ask, so that a sender which delivers the answer at once can reach Done without
    // being overwritten here.
    step_ = Step::Asked;
    Ask();
}

void DetectSession::Ask() {
    deadline_ = clock_.Now() + timeout_;
    send_(kIdentityRequest);
    send_(DumpRequest(kSystemInfoAddress, device_));
}

void DetectSession::Receive(std::span<const uint8_t> message) {
    if (step_ == Step::Done) return;
    if (const IdentityAnswer a = ReadIdentityReply(message); a.identity) {
        // The first identity is kept unless a later one names a model.
        if (!identity_.identity || a.synth) identity_ = a;
        // Answered, but not as a model we know: the System Information may tell.
        if (!a.synth) return;
        model_ = a.synth;
        source_ = DetectSource::IdentityReply;
        step_ = Step::Done;
        return;
    }
    if (const auto named = ReadSystemInfo(message, device_)) {
        model_ = named;
        source_ = DetectSource::SystemInformation;
        step_ = Step::Done;
    }
}

void DetectSession::Tick() {
    if (step_ == Step::Idle || step_ == Step::Done || clock_.Now() < deadline_) return;
    if (step_ == Step::Asked) {
        step_ = Step::AskedAgain;
        Ask();
        return;
    }
    // Both waits ran out, so the session ends with no model and the source None.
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
