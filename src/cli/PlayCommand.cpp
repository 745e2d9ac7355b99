// SPDX-License-Identifier: GPL-3.0-or-later
// ondrix-cli play: a MIDI file played on a tone generator as the program plays
// it: Merge Midi into a fresh setup, which sends that setup to port A, then
// Play Midi of the kept song to its end, the position printed every second.
// Ctrl-C stops it with the silencing messages.

#include "Cli.h"
#include "Commands.h"
#include "InterruptCatcher.h"
#include "InterruptibleSend.h"
#include "MidiOptions.h"
#include "OutputChoice.h"
#include "SongPosition.h"
#include "app/AllSoundOff.h"
#include "app/EditorCore.h"
#include "files/FileIo.h"
#include "files/MidiMerge.h"
#include "files/PlaybackControl.h"
#include "model/SynthModels.h"
#include "platform/RtMidiPorts.h"

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace ondrix::cli {

namespace {

using std::chrono::steady_clock;

// How often the command looks for the song's end and for Ctrl-C.
constexpr unsigned int kPollMs = 10;
constexpr std::chrono::seconds kPositionEvery{1};

struct PlayOptions {
    std::string in;
    std::string out;
    std::string api;
    std::string synth;
    int device = 0;
    double tempo = 120.0;
    CLI::Option* synthOption = nullptr;
    CLI::Option* deviceOption = nullptr;
    CLI::Option* tempoOption = nullptr;
};

class PrintingPlaybackErrors final : public PlaybackErrorSink {
  public:
    explicit PrintingPlaybackErrors(std::ostream& err) : err_(err) {}
    void ShowPlaybackError(std::string_view text, std::string_view caption) override {
        err_ << caption << ": " << text << "\n";
        any = true;
    }
    bool any = false;

  private:
    std::ostream& err_;
};

// The file, and whether the reader took only part of it (its message shown):
// a trial merge into a core without ports sends nothing, so a file that
// cannot be opened, or of which no event could be read, ends the command
// before any device is touched. A file read in part is played as far as it
// was read.
struct PlayableFile {
    std::vector<uint8_t> bytes;
    bool partial = false;
};

std::optional<PlayableFile> ReadPlayableFile(const std::string& path, std::ostream& err) {
    BoundedFile file = ReadBoundedFile(path, kLargestInputFile);
    if (file.status != FileReadStatus::Ok) {
        CliFileMessages(err, path).ShowFileMessage(
            file.status == FileReadStatus::TooLarge ? kFileTooLarge : kUnableToOpen,
            kFileErrorCaption, MessageIcon::Warning);
        return std::nullopt;
    }
    EditorCore scratch;
    CountingMidiFileErrors errors(err);
    SongList list(errors);
    MidiFileSettings settings;
    KeptSongHeaders kept;
    const MergeResult merged = MergeMidiFile(scratch, {list, settings, kept}, file.bytes, path);
    if (!merged.read && !merged.partial) return std::nullopt;
    return PlayableFile{std::move(file.bytes), merged.partial};
}

// The reader's messages of the real merge: the trial merge has shown them.
class QuietMidiFileErrors final : public MidiFileErrorSink {
  public:
    void ShowMidiFileError(std::string_view /*message*/) override {}
};

// The song from the merge on, and how to say where it is.
class Player {
  public:
    Player(EditorCore& core, const InterruptCatcher& interrupt, Streams s)
        : interrupt_(interrupt), s_(s), errors_(s.err), playback_(core, timer_, errors_) {}

    // Stops a playback still running and waits for its clean-up; port A's
    // close guard calls it, so the port never closes under the player.
    void StopIfPlaying() {
        if (playback_.Playing()) playback_.StopMidi();
    }

    // Plays the kept song to its end, to Ctrl-C or until the MIDI system
    // closes the port (`portClosed`); false when it cannot start or the port
    // closed under it.
    bool Play(const SongList& list, const KeptSongHeaders& kept, double tempo,
              const InterruptedFn& portClosed) {
        const auto start = steady_clock::now();
        playback_.PlayMidi(list, tempo);
        if (errors_.any) return false;
        const uint32_t division = list.header.division;
        const SongPosition position(
            list.keptSong.head, division, TickLength(QuarterLength(tempo), division),
            Meter{kept.timeSignature.bytes[0], kept.timeSignature.bytes[1]});
        auto elapsed = [&] {
            return std::chrono::duration_cast<std::chrono::microseconds>(steady_clock::now() -
                                                                         start);
        };
        auto nextLine = start;
        while (!interrupt_.Raised()) {
            if (portClosed()) {
                playback_.StopMidi();
                return false;
            }
            if (steady_clock::now() >= nextLine) {
                s_.out << PositionText(position.At(elapsed())) << std::endl;
                nextLine += kPositionEvery;
            }
            if (timer_.WaitEnd(playback_.TimerId(), kPollMs)) {
                s_.out << "End of song" << std::endl;
                return true;
            }
        }
        playback_.StopMidi();
        s_.out << "Stopped at " << PositionText(position.At(elapsed())) << std::endl;
        return true;
    }

  private:
    const InterruptCatcher& interrupt_;
    Streams s_;
    MmPlaybackTimer timer_;
    PrintingPlaybackErrors errors_;
    PlaybackControl playback_;
};

int RunPlay(const PlayOptions& o, const Defaults& d, Streams s) {
    InterruptCatcher interrupt;
    const auto file = ReadPlayableFile(o.in, s.err);
    if (!file) return kExitFailure;

    const SynthModelInfo synth = *FindSynthByConfig(GivenOr(o.synthOption, o.synth, d.synth));
    PrintingErrorReporter errors(s.err);
    EditorCore core(synth.family, synth.model);
    core.State().deviceNumber = GivenOr(o.deviceOption, o.device, d.device);
    core.SetErrorReporter(&errors);
    Player player(core, interrupt, s);
    // Destroyed before the player: closing port A stops the playback first.
    platform::RtMidiPorts ports(ChosenApi(o.api), errors);
    ports.SetOutputCloseGuard(OutPort::A, [&player] { player.StopIfPlaying(); });
    if (const int opened = OpenOutputA(ports, errors, o.out, s.err); opened != kExitOk)
        return opened;

    // The merge sends the setup; Ctrl-C cuts that send short, and so does a
    // port the MIDI system closed (its server went away).
    const InterruptedFn portClosed = [&ports] { return !ports.IsOutputOpen(OutPort::A); };
    const InterruptedFn interrupted = [&] { return interrupt.Raised() || portClosed(); };
    SteadyClock steady;
    InterruptibleClock clock(steady, interrupted);
    InterruptiblePort sendPort(ports.Output(OutPort::A), interrupted);
    StreamProgress progress(s.err);
    core.SetClock(&clock);
    core.SetOutPort(OutPort::A, &sendPort);
    core.SetProgress(&progress);
    QuietMidiFileErrors fileErrors;
    SongList list(fileErrors);
    MidiFileSettings settings = d.midi;
    KeptSongHeaders kept;
    const MergeResult merged = MergeMidiFile(core, {list, settings, kept}, file->bytes, o.in);
    // From here on the port itself: the player and the silencing messages.
    core.SetOutPort(OutPort::A, &ports.Output(OutPort::A));
    core.SetClock(nullptr);

    PrintPortNotices(ports, s.err); // reports a lost server
    int result = kExitOk;
    if (errors.AnyReported()) {
        result = kExitFailure;
    } else if (interrupt.Raised()) {
        s.out << "Stopped while the setup was being sent" << std::endl;
        SendAllSoundOff(core);
    } else if (!merged.songKept) {
        s.out << "No song to play: nothing follows the setup in " << o.in << std::endl;
    } else {
        const double tempo = o.tempoOption->count() > 0 ? o.tempo : settings.tempo;
        if (!player.Play(list, kept, tempo, portClosed)) result = kExitFailure;
    }
    // Closing waits until the last message has left.
    if (CloseOutputA(ports, s.err) != kExitOk) result = kExitFailure;
    ports.SetOutputCloseGuard(OutPort::A, nullptr);
    if (errors.AnyReported()) return kExitFailure;
    return result == kExitOk && file->partial ? kExitFileError : result;
}

} // namespace

void AddPlayCommand(CLI::App& app, Action& action) {
    auto opts = std::make_shared<PlayOptions>();
    CLI::App* cmd = app.add_subcommand(
        "play", "Play a MIDI file on a tone generator: Merge Midi into a fresh setup, which "
                "sends it, then Play Midi; Ctrl-C stops");
    cmd->add_option("IN", opts->in, "MIDI file to play")->required();
    cmd->add_option("--out", opts->out,
                    "Output device: its list number (see ports), its name, or a part of the "
                    "name that only one device has; case does not matter")
        ->required();
    AddApiOption(*cmd, opts->api);
    opts->tempoOption =
        cmd->add_option("--tempo", opts->tempo,
                        "Tempo the song starts at, 10 .. 250 beats per minute (default: the "
                        "file's; its later tempo changes still apply)")
            ->check(CLI::Range(10.0, 250.0));
    opts->synthOption = AddSynthOption(*cmd, opts->synth);
    opts->deviceOption = AddDeviceOption(*cmd, opts->device);
    cmd->callback([&action, opts] {
        action = [opts](Streams s, const Defaults& d) { return RunPlay(*opts, d, s); };
    });
}

} // namespace ondrix::cli
