// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Getting a whole setup from a tone generator: one dump request per dump
// unit, at the unit's top address, in order; each waited for with a timeout
// and asked once more when it times out or its dump fails its checks. Every
// dump that arrives is checked by the XG decoder; a whole, valid dump of any
// unit of the setup is taken, asked for or not (some devices answer a part's
// first unit with all of the part's units), and a unit that arrived is never
// asked for again. Only the bytes of units that arrived are written into the
// target image. When the first units get no answer at all the session stops
// at once: the device is not listening.
//
// The session never waits itself: its owner feeds it the messages that come
// in (from before the first request on) and calls Tick when time may have
// passed, and the session reads the time from the clock it was given.

#include "midi/Clock.h"
#include "midi/DumpRequests.h"
#include "midi/XgReceive.h"
#include "model/ParamImage.h"

#include <bitset>
#include <chrono>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace ondrix {

struct PullOptions {
    int device = 0; // the device number the requests carry and the answers must carry
    // A device sends a part's 80 bytes in about 30 ms at 31250 baud; a drum
    // setup key far less. The wait covers a slow device and a busy MIDI path.
    std::chrono::milliseconds timeout{500};
    int retries = 1;
    // Units asked for (each with its retries) without any answer at all
    // before the session gives up on the device.
    int unansweredToGiveUp = 2;
};

struct PullResult {
    int received = 0; // units
    int total = 0;
    std::vector<int> missing;  // indices into the units, in order
    std::vector<bool> arrived; // per unit
    XgReceiveCounts counts;    // every XG message seen, by outcome of its checks
    int requestsSent = 0;
    bool cancelled = false;
    bool noAnswer = false; // stopped early: the first units got no answer at all
};

class PullSession {
  public:
    using Sender = std::function<void(std::span<const uint8_t>)>;

    // `target` receives the units that arrive; nothing else of it changes.
    PullSession(std::vector<PullUnit> units, ParamImage& target, PullOptions options,
                const Clock& clock, Sender send);

    // Sends the first request.
    void Start();
    // A message from the device: a valid bulk dump of a unit not yet received
    // is written into the target; anything else is counted and dropped. Asks
    // for the next missing unit once the one asked for arrived.
    void Receive(std::span<const uint8_t> message);
    // Times out the unit being asked for when its wait is over: asks again,
    // or gives it up and moves on.
    void Tick();
    // Stops; the units that arrived stay in the target.
    void Cancel();

    bool Done() const { return current_ >= units_.size() || cancelled_ || noAnswer_; }
    // The unit being asked for (the number done so far), for a gauge.
    std::size_t Position() const { return current_; }
    std::chrono::microseconds Deadline() const { return deadline_; }
    const std::vector<PullUnit>& Units() const { return units_; }
    PullResult Result() const;

  private:
    void Request();
    void NextUnit();
    void GiveUpOrRetry();

    std::vector<PullUnit> units_;
    ParamImage& target_;
    PullOptions options_;
    const Clock& clock_;
    Sender send_;

    std::size_t current_ = 0;
    int triesLeft_ = 0;
    int unanswered_ = 0;
    std::chrono::microseconds deadline_{0};
    bool started_ = false;
    bool cancelled_ = false;
    bool noAnswer_ = false;
    std::vector<bool> received_;
    XgReceiveCounts counts_;
    int requestsSent_ = 0;
};

// "Received 392 of 394 units"
std::string PullSummary(const PullResult& r);
// The areas that did not arrive whole, one line each kind: "Missing: Part 4,
// Drum Setup 1 Key 36" (none of their units arrived) and "Partly received:
// Part 3 (08 02 30 missing)". Empty when every unit arrived.
std::string PullMissingList(const PullResult& r, std::span<const PullUnit> units);

} // namespace ondrix
