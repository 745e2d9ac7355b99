// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding out which model the tone generator is: the universal identity
// request and a dump request for the System Information block (some XG
// modules answer only one of them), both at once, and both once more a wait
// later, since a first answer can be lost while a port still connects. The
// first answer that names a model Ondrix knows decides. Driven like the pull
// session: its owner feeds it what comes in, from before the first request
// on, and calls Tick; the time comes from the clock it was given.

#include "midi/Clock.h"
#include "midi/DeviceIdentity.h"

#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace ondrix {

enum class DetectSource : uint8_t { None, IdentityReply, SystemInformation };

class DetectSession {
  public:
    using Sender = std::function<void(std::span<const uint8_t>)>;

    // `timeout`: the wait after each asking; all is over after two.
    DetectSession(int deviceNumber, std::chrono::milliseconds timeout, const Clock& clock,
                  Sender send);

    void Start();
    void Receive(std::span<const uint8_t> message);
    void Tick();
    bool Done() const { return step_ == Step::Done; }
    std::chrono::microseconds Deadline() const { return deadline_; }

    std::optional<SynthModelInfo> Model() const { return model_; }
    DetectSource Source() const { return source_; }
    // What answered the identity request, if anything did.
    const IdentityAnswer& Identity() const { return identity_; }

  private:
    enum class Step { Idle, Asked, AskedAgain, Done };
    void Ask();

    int device_;
    std::chrono::milliseconds timeout_;
    const Clock& clock_;
    Sender send_;
    Step step_ = Step::Idle;
    std::chrono::microseconds deadline_{0};
    IdentityAnswer identity_;
    std::optional<SynthModelInfo> model_;
    DetectSource source_ = DetectSource::None;
};

// "Detected MU80 External Module (--synth MU80), from its identity reply", or
// what answered when no model could be named.
std::string DetectText(const DetectSession& s);

} // namespace ondrix
