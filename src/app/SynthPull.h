// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Get Setup From Synth and Compare With Synth: a pull session run for the
// editor core. The synth's units land on a copy of the working image; when
// the session ends, Get Setup takes that copy as the working image (the panel
// follows as after a file was read) and Compare lists where the copy differs
// from the working image, which stays untouched.

#include "app/EditorCore.h"
#include "midi/PullSession.h"
#include "model/ParamNames.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ondrix {

enum class PullPurpose { GetSetup, Compare };

inline constexpr std::string_view kGetSetupCaption = "Getting setup from synth";
inline constexpr std::string_view kGetSetupTitle = "Get Setup From Synth";
inline constexpr std::string_view kCompareTitle = "Compare With Synth";
// The most differences a message box lists; the rest are counted.
inline constexpr std::size_t kMaxListedDifferences = 40;
inline constexpr std::string_view kSynthDidNotAnswer =
    "The synth did not answer: check the IN port, the device number and that the synth "
    "receives System Exclusive";
inline constexpr std::string_view kSameAsSynth = "The editor's setup is the same as the synth's";
// The choice offered under a compare's list of differences.
inline constexpr std::string_view kCompareChoice =
    "Yes: take the synth's values. No: send the editor's values to the synth. "
    "Cancel: change nothing.";
inline constexpr std::string_view kTakeSynthValuesStep = "Take Synth's Values";

struct PullOutcome {
    PullResult result;
    // "Received 392 of 394 units", the missing and the partly received
    // areas on the next lines; or kSynthDidNotAnswer.
    std::string message;
    std::vector<NamedDifference> differences; // Compare: editor before, synth after
};

// "Part 3 Volume: editor 100, synth 77"
std::string CompareLine(const NamedDifference& d);

// What the program shows when a pull ends: the summary, and for a compare
// the differences (at most `maxLines`, then "… and N more"), or kSameAsSynth.
std::string OutcomeText(const PullOutcome& out, PullPurpose purpose,
                        std::size_t maxLines = kMaxListedDifferences);

class SynthPull {
  public:
    // Requests go out on output port A with the core's device number, and
    // whatever System Exclusive the core receives meanwhile goes to the
    // session.
    SynthPull(EditorCore& core, PullPurpose purpose, const Clock& clock,
              std::chrono::milliseconds timeout = PullOptions{}.timeout);
    ~SynthPull();
    SynthPull(const SynthPull&) = delete;
    SynthPull& operator=(const SynthPull&) = delete;

    void Start();
    // Call often (a timer): times out the unit being waited for.
    void Tick();
    void Cancel();
    bool Done() const { return session_.Done(); }
    std::size_t Position() const { return session_.Position(); }
    std::size_t Total() const { return session_.Units().size(); }

    // Once done (or cancelled): applies the units that arrived (Get Setup) or
    // compares them; the areas that did not arrive keep the editor's values
    // and are named.
    PullOutcome Finish();

    // After a compare, what the user chose from its list: the synth's values
    // into the working image (the panel follows; nothing is sent, the synth
    // has them), or the editor's values sent where the synth differs.
    // Units that did not arrive are left as they are either way.
    void TakeSynthValues();
    void SendEditorValues();

  private:
    void ApplyPulled();

    EditorCore& core_;
    PullPurpose purpose_;
    ParamImage pulled_;
    SynthModelInfo synth_;
    PullSession session_;
};

} // namespace ondrix
