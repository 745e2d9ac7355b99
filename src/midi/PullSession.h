// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Getting a whole setup from a tone generator: one dump request per block, in
// order, each waited for with a timeout and asked once more when it times
// out; the dumps that arrive are checked by the XG decoder and written into an
// image of their own. The session never waits itself: its owner feeds it the
// messages that come in and calls Tick when time may have passed, and the
// session reads the time from the clock it was given.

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
};

struct PullResult {
    int received = 0;
    int total = 0;
    std::vector<int> missing; // indices into the blocks, in order
    XgReceiveCounts counts;   // every XG message seen, by outcome of its checks
    int requestsSent = 0;
    bool cancelled = false;
};

class PullSession {
  public:
    using Sender = std::function<void(std::span<const uint8_t>)>;

    // `target` receives the blocks that arrive; nothing else of it changes.
    PullSession(std::vector<PullBlock> blocks, ParamImage& target, const SynthModelInfo& synth,
                PullOptions options, const Clock& clock, Sender send);

    // Sends the first request.
    void Start();
    // A message from the device: a bulk dump of the block being asked for is
    // written into the target; anything else is counted and dropped. Moves
    // on, and sends the next request, once the block is complete.
    void Receive(std::span<const uint8_t> message);
    // Times out the block being asked for when its wait is over: asks again,
    // or gives it up and moves on.
    void Tick();
    // Stops; the blocks that arrived stay in the target.
    void Cancel();

    bool Done() const { return current_ >= blocks_.size() || cancelled_; }
    // The block being asked for (the number done so far), for a gauge.
    std::size_t Position() const { return current_; }
    std::chrono::microseconds Deadline() const { return deadline_; }
    const std::vector<PullBlock>& Blocks() const { return blocks_; }
    PullResult Result() const;

  private:
    void Request();
    void Advance(bool received);

    std::vector<PullBlock> blocks_;
    ParamImage& target_;
    SynthModelInfo synth_;
    PullOptions options_;
    const Clock& clock_;
    Sender send_;

    std::size_t current_ = 0;
    std::bitset<kMaxPullDumps> arrived_;
    int triesLeft_ = 0;
    std::chrono::microseconds deadline_{0};
    bool started_ = false;
    bool cancelled_ = false;
    std::vector<bool> received_;
    XgReceiveCounts counts_;
    int requestsSent_ = 0;
};

// "Received 352 of 354 blocks"
std::string PullSummary(const PullResult& r);
// "Missing: Part 3, Drum Setup 1 Key 36"; empty when nothing is missing.
std::string PullMissingList(const PullResult& r, std::span<const PullBlock> blocks);

} // namespace ondrix
