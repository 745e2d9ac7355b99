// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SynthPull.h"

#include "app/EditHistory.h"

#include <algorithm>

namespace ondrix {
namespace {

// Runs a pull session against the synth and turns its result into an edit or a comparison.
// Incoming System Exclusive is routed to the session, which works on pulled_, a copy of the
// working image. Finish detaches that route, then either adopts the copy or lists the differences;
// after a comparison the caller may still take the copy or send the editor's values against it.
PullOptions OptionsFor(const EditorCore& core, std::chrono::milliseconds timeout) {
    PullOptions o;
    o.device = core.State().deviceNumber;
    o.timeout = timeout;
    return o;
}

} // namespace

std::string CompareLine(const NamedDifference& d) {
    return d.name + ": editor " + d.before + ", synth " + d.after;
}

std::string OutcomeText(const PullOutcome& out, PullPurpose purpose, std::size_t maxLines) {
    std::string text = out.message;
    // With nothing received there is no comparison to report, so the "same as the synth" line must
    // not appear.
    if (purpose != PullPurpose::Compare || out.result.received == 0) return text;
    if (out.differences.empty()) return text + "\n" + std::string(kSameAsSynth);
    const std::size_t shown = std::min(maxLines, out.differences.size());
    for (std::size_t i = 0; i < shown; ++i) text += "\n" + CompareLine(out.differences[i]);
    // With 45 differences and a limit of 40, the last line counts the other 5.
    if (shown < out.differences.size())
        text += "\n… and " + std::to_string(out.differences.size() - shown) + " more";
    return text;
}

// session_ is built from synth_ and pulled_, so both must stay declared before it in the class.
SynthPull::SynthPull(EditorCore& core, PullPurpose purpose, const Clock& clock,
                     std::chrono::milliseconds timeout)
    : core_(core), purpose_(purpose), pulled_(core.WorkImage()),
      synth_(SynthFor(core.State().synthFamily, core.State().synthModel)),
      session_(PlanPull(synth_), pulled_, OptionsFor(core, timeout), clock,
               [&core](std::span<const uint8_t> m) {
                   // The port is looked up for each message, so one that is closed or gone during
                   // the pull just drops the request.
                   if (MidiOutPort* port = core.OutPortHandle(OutPort::A); port && port->IsOpen())
                       port->SendLong(m);
               }) {
    core_.SetSysExListener([this](std::span<const uint8_t> m) { session_.Receive(m); });
}

SynthPull::~SynthPull() {
    // The listener captures this, so it must not outlive the object.
    core_.SetSysExListener(nullptr);
}

void SynthPull::Start() {
    session_.Start();
}

void SynthPull::Tick() {
    session_.Tick();
}

void SynthPull::Cancel() {
    session_.Cancel();
}

PullOutcome SynthPull::Finish() {
    core_.SetSysExListener(nullptr);
    PullOutcome out;
    out.result = session_.Result();
    // Returning here leaves the working image untouched, even if some units came in before the
    // synth fell silent.
    if (out.result.received == 0 || out.result.noAnswer) {
        out.message = kSynthDidNotAnswer;
        return out;
    }
    out.message = PullSummary(out.result);
    if (const std::string missing = PullMissingList(out.result, session_.Units()); !missing.empty())
        out.message += "\n" + missing;
    if (purpose_ == PullPurpose::Compare) {
        out.differences = DiffImages(core_.WorkImage(), pulled_, synth_.family, synth_.model);
        return out;
    }
    ApplyPulled();
    return out;
}

void SynthPull::ApplyPulled() {
    core_.WorkImage() = pulled_;
    // The synth's own drum data stays, as after a merge; nothing is sent back.
    core_.AdoptImage(ImageCause::Pull);
}

void SynthPull::TakeSynthValues() {
    if (session_.Result().received == 0) return;
    ApplyPulled();
}

void SynthPull::SendEditorValues() {
    if (session_.Result().received == 0) return;
    // What the synth holds is the image the editor's values replace.
    SendImageChanges(core_, pulled_);
}

} // namespace ondrix
