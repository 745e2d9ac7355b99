// SPDX-License-Identifier: GPL-3.0-or-later
// ondrix-cli pull and detect: asking a tone generator for its setup, and who
// it is, through an input and an output port.

#include "Cli.h"
#include "Commands.h"
#include "MidiOptions.h"
#include "OutputChoice.h"
#include "app/EditorCore.h"
#include "app/SynthPull.h"
#include "files/FileIo.h"
#include "midi/DetectSession.h"
#include "midi/PullSession.h"
#include "model/ParamNames.h"
#include "platform/RtMidiPorts.h"

#include <algorithm>
#include <array>
#include <memory>
#include <ostream>

namespace ondrix::cli {

namespace {

// Some units did not arrive, or nothing answered the detection.
constexpr int kExitIncomplete = 3;
// Starting value of --timeout for both pull and detect.
constexpr int kDefaultTimeoutMs = 500;
// Longest wait Listen asks for in one go, so it looks again at its end conditions about every 20
// ms even when the synth is silent.
constexpr std::chrono::milliseconds kInputPoll{20};

constexpr std::string_view kNoAnswer = kSynthDidNotAnswer;

// Both commands embed this struct in options held by a shared pointer, because the parser keeps
// references to these fields until parsing is over.
struct PortOptions {
    std::string in;
    std::string synthIn;
    std::string out;
    int device = 0;
    CLI::Option* deviceOption = nullptr;
    std::string api;
};

void AddPortOptions(CLI::App& cmd, PortOptions& o) {
    cmd.add_option("--in", o.in,
                   "Input device the synth answers on: its list number (see ports), its name, "
                   "or a part of the name");
    cmd.add_option("--synth-in", o.synthIn,
                   "A second input the synth answers on (the program's SYNTH IN), given the same "
                   "way; answers are taken from both. --in, --synth-in or both are needed");
    cmd.add_option("--out", o.out, "Output device the synth listens on, given the same way")
        ->required();
    // The option itself is kept besides the number: the default 0 looks the same as a typed 0, and
    // GivenOr needs the option to choose between the typed value and the configured one.
    o.deviceOption = AddDeviceOption(cmd, o.device);
    AddApiOption(cmd, o.api);
}

// At least one input given, or the usage error.
void RequireAnInput(const PortOptions& o) {
    // Neither input can be marked as required on its own, since one of the two is enough. The
    // command callbacks call this during parsing, so the error shows up as a usage error before a
    // port is opened.
    if (o.in.empty() && o.synthIn.empty()) throw CLI::RequiredError("--in or --synth-in");
}

// The output and the inputs given open, or the exit code of the failure.
int OpenPorts(platform::RtMidiPorts& ports, const PrintingErrorReporter& errors,
              const PortOptions& o, std::ostream& err) {
    // The output comes first; when it fails, the inputs are not tried and its exit code goes
    // straight back to the caller.
    if (const int opened = OpenOutputA(ports, errors, o.out, err); opened != kExitOk) return opened;
    const std::array<std::pair<const std::string*, InPort>, 2> inputs{
        {{&o.in, InPort::In}, {&o.synthIn, InPort::Synth}}};
    for (const auto& [typed, port] : inputs) {
        // An option left out is skipped. RequireAnInput has already run, so at least one of the
        // two gets past this line.
        if (typed->empty()) continue;
        if (const int opened = OpenInput(ports, *typed, err, port); opened != kExitOk)
            return opened;
    }
    return kExitOk;
}

// Asks for both inputs to be closed, even if only one was opened. Closing can itself report an
// error, so callers look at AnyReported after this call and not before it.
void ClosePorts(platform::RtMidiPorts& ports) {
    ports.CloseMidiIn(InPort::In);
    ports.CloseMidiIn(InPort::Synth);
    ports.CloseMidiOut(OutPort::A);
}

// Feeds the System Exclusive that comes in on either input to `take` until `done` says so,
// a MIDI error was reported or `until` has passed.
template <typename Take, typename Done>
void Listen(platform::RtMidiPorts& ports, const PrintingErrorReporter& errors, const Clock& clock,
            std::chrono::microseconds until, Take take, Done done) {
    // The caller is not told which condition ended the loop; pull and detect call Tick on their
    // session afterwards and test Done and AnyReported again.
    while (!done() && !errors.AnyReported() && clock.Now() < until) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - clock.Now());
        // The cast drops fractions: 0.4 ms left becomes 0, and the clamp lifts it to 1, so the
        // loop does not spin through the last moment. With 300 ms left the wait is 20 ms.
        ports.WaitForInput(std::clamp(left, std::chrono::milliseconds{1}, kInputPoll));
        // A batch is handed over to its end even if one of its messages completes the session, so
        // `take` may be called after `done` has become true. Input without System Exclusive is
        // dropped.
        for (const auto& in : ports.TakeInput())
            if (!in.sysEx.empty()) take(std::span<const uint8_t>(in.sysEx));
    }
}

void PrintFailures(const XgReceiveCounts& counts, std::ostream& out) {
    // Relies on the XgCheck values running from 0 to kXgCheckCount - 1 without gaps.
    for (std::size_t c = 0; c < kXgCheckCount; ++c) {
        const auto check = static_cast<XgCheck>(c);
        // Outcomes that are not failures, and failures that did not occur, print nothing, so a
        // reception without errors adds no lines.
        if (!IsXgFailure(check) || counts.Of(check) == 0) continue;
        out << counts.Of(check) << " message(s): " << XgCheckText(check) << "\n";
    }
}

void PrintDifferences(const ParamImage& editor, const ParamImage& synthImage,
                      const SynthModelInfo& synth, std::ostream& out) {
    const auto diffs = DiffImages(editor, synthImage, synth.family, synth.model);
    for (const auto& d : diffs) out << CompareLine(d) << "\n";
    // The count is printed even when nothing differs: "0 differences", "1 difference", "2
    // differences".
    out << diffs.size() << (diffs.size() == 1 ? " difference" : " differences") << "\n";
}

} // namespace

void AddPullCommand(CLI::App& app, Action& action) {
    struct Options {
        PortOptions ports;
        std::string out;
        std::string synth;
        CLI::Option* synthOption = nullptr;
        bool partial = false;
        std::string compare;
        int timeoutMs = kDefaultTimeoutMs;
    };
    auto opts = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand(
        "pull", "Get the whole setup from a tone generator with dump requests (.XGS)");
    AddPortOptions(*cmd, opts->ports);
    auto* outOption = cmd->add_option("-o,--output", opts->out, "Setup file to write");
    opts->synthOption = AddSynthOption(*cmd, opts->synth);
    cmd->add_flag("--partial", opts->partial,
                  "Write the file even when some units are missing (they keep the defaults, or "
                  "the --compare file's values)");
    auto* compareOption =
        cmd->add_option("--compare", opts->compare,
                        "List the differences between this setup file and the synth's setup");
    cmd->add_option("--timeout", opts->timeoutMs, "Wait for each unit, in milliseconds")
        ->check(CLI::Range(10, 60000));
    // Together with the count test in the callback this leaves exactly one of -o and --compare:
    // both at once fail in the parser, neither fails in the callback.
    outOption->excludes(compareOption);
    cmd->callback([&action, opts, outOption, compareOption] {
        RequireAnInput(opts->ports);
        if (outOption->count() == 0 && compareOption->count() == 0)
            throw CLI::RequiredError("-o or --compare");
        action = [opts](Streams s, const Defaults& d) {
            const SynthModelInfo synth =
                *FindSynthByConfig(GivenOr(opts->synthOption, opts->synth, d.synth));
            const int device = GivenOr(opts->ports.deviceOption, opts->ports.device, d.device);

            // With --compare the synth's units land on a copy of the file's
            // setup, so what was not asked for cannot differ.
            ParamImage editor{};
            InitWorkImage(editor, synth.family);
            if (!opts->compare.empty()) {
                EditorCore core;
                if (!ReadSetupInput(core, opts->compare, s.err)) return kExitFailure;
                editor = core.WorkImage();
            }
            // From here on `editor` stays unchanged as the reference side of the comparison, while
            // the session fills `pulled`.
            ParamImage pulled = editor;

            PrintingErrorReporter errors(s.err);
            platform::RtMidiPorts ports(ChosenApi(opts->ports.api), errors);
            if (const int opened = OpenPorts(ports, errors, opts->ports, s.err); opened != kExitOk)
                return opened;

            SteadyClock clock;
            PullOptions po;
            po.device = device;
            po.timeout = std::chrono::milliseconds(opts->timeoutMs);
            // The session works with `pulled`, the clock and the ports during the whole exchange,
            // so these are declared before it and outlive it.
            PullSession session(PlanPull(synth), pulled, po, clock,
                                [&](std::span<const uint8_t> m) { ports.SendLong(OutPort::A, m); });
            StreamProgress progress(s.err);
            const int total = static_cast<int>(session.Units().size());
            progress.Show("Getting setup from synth", total);
            session.Start();
            // A MIDI error (the server gone, say) ends the wait at once.
            while (!session.Done() && !errors.AnyReported()) {
                // The deadline is read once per pass. If an answer moves it, the running Listen
                // still ends at the old time, and the next pass picks up the new one.
                Listen(
                    ports, errors, clock, session.Deadline(),
                    [&](std::span<const uint8_t> m) {
                        session.Receive(m);
                        progress.SetPosition(static_cast<int>(session.Position()));
                    },
                    [&] { return session.Done(); });
                // Runs after every pass, whether the time ran out, the session finished or an
                // error came up. This is where the session gets to act on a deadline that has
                // passed.
                session.Tick();
            }
            progress.Hide();
            // Must come before the error test, because an error reported while closing also has to
            // end the command. In that case neither a summary nor a file is produced, whatever had
            // arrived.
            ClosePorts(ports);
            if (errors.AnyReported()) return kExitFailure;

            const PullResult r = session.Result();
            s.out << PullSummary(r) << "\n";
            if (const std::string missing = PullMissingList(r, session.Units()); !missing.empty())
                s.out << missing << "\n";
            PrintFailures(r.counts, s.out);
            // The summary and the failure counts are already out at this point, so the user sees
            // why nothing usable came. No file is written and no comparison made, not even with
            // --partial.
            if (r.received == 0 || r.noAnswer) {
                s.err << kNoAnswer << "\n";
                return kExitIncomplete;
            }
            // Also runs when units are missing; those still hold the compared file's values and
            // therefore show no difference.
            if (!opts->compare.empty()) PrintDifferences(editor, pulled, synth, s.out);
            const bool whole = r.received == r.total;
            // The write is the last operand, so the file is touched only if a path was given and
            // the setup is whole or --partial allows gaps. With 9 of 10 units and no --partial,
            // nothing is written.
            if (!opts->out.empty() && (whole || opts->partial) &&
                !WriteFileAtomic(opts->out, pulled)) {
                CliFileMessages(s.err, opts->out)
                    .ShowFileMessage(kUnableToOpenForSaving, kFileErrorCaption,
                                     MessageIcon::Warning);
                return kExitFailure;
            }
            if (!whole && !opts->out.empty() && !opts->partial)
                s.err << "Some units are missing: " << opts->out
                      << " was not written (use --partial to write it)\n";
            // Writing an incomplete file with --partial does not turn the result into a success: 9
            // of 10 units still exit with kExitIncomplete, so scripts can tell.
            return whole ? kExitOk : kExitIncomplete;
        };
    });
}

void AddDetectCommand(CLI::App& app, Action& action) {
    struct Options {
        PortOptions ports;
        int timeoutMs = kDefaultTimeoutMs;
    };
    auto opts = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand(
        "detect", "Ask a tone generator which model it is (identity request, System Information)");
    AddPortOptions(*cmd, opts->ports);
    // The value applies to each asking separately, so a synth that stays silent costs about twice
    // the time given: around a second with the default of 500.
    cmd->add_option("--timeout", opts->timeoutMs,
                    "Wait after each of the two askings, in milliseconds")
        ->check(CLI::Range(10, 60000));
    cmd->callback([&action, opts] {
        RequireAnInput(opts->ports);
        action = [opts](Streams s, const Defaults& d) {
            const int device = GivenOr(opts->ports.deviceOption, opts->ports.device, d.device);
            PrintingErrorReporter errors(s.err);
            platform::RtMidiPorts ports(ChosenApi(opts->ports.api), errors);
            if (const int opened = OpenPorts(ports, errors, opts->ports, s.err); opened != kExitOk)
                return opened;
            SteadyClock clock;
            DetectSession session(
                device, std::chrono::milliseconds(opts->timeoutMs), clock,
                [&](std::span<const uint8_t> m) { ports.SendLong(OutPort::A, m); });
            session.Start();
            // Same scheme as in pull: listen up to the session's deadline, then let Tick move it
            // on, until it is done or a MIDI error was reported.
            while (!session.Done() && !errors.AnyReported()) {
                Listen(
                    ports, errors, clock, session.Deadline(),
                    [&](std::span<const uint8_t> m) { session.Receive(m); },
                    [&] { return session.Done(); });
                session.Tick();
            }
            // The close also tells of a server that went quiet meanwhile.
            ClosePorts(ports);
            if (errors.AnyReported()) return kExitFailure;
            s.out << DetectText(session) << "\n";
            // The text is printed in both cases; the exit code depends only on whether the session
            // settled on a model.
            if (session.Model()) return kExitOk;
            s.err << kNoAnswer << "\n";
            return kExitIncomplete;
        };
    });
}

} // namespace ondrix::cli
