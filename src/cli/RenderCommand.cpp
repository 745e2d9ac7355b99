// SPDX-License-Identifier: GPL-3.0-or-later
// ondrix-cli render: a MIDI file rendered on the built-in synth to an audio
// file, offline and faster than real time. The song goes through Merge Midi
// as `play` sends it (into the setup file first, when one is given), then
// every event of the kept song at its time, then the tail until it is quiet.

#include "Cli.h"
#include "Commands.h"
#include "MidiOptions.h"
#include "app/EditorCore.h"
#include "app/SongRender.h"
#include "files/FileIo.h"
#include "files/MidiMerge.h"
#include "midi/Clock.h"
#include "model/SynthModels.h"
#include "synth/AudioFile.h"
#include "synth/SoundFontChoice.h"
#include "synth/XgSynth.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>

namespace ondrix::cli {

namespace {

// Turns the song into audio in one pass through RunRender, which the stored action calls with the
// parsed options. The MIDI file is read before the synth is created, and the core's two output
// ports are connected to that synth before the merge, so whatever the core sends lands there
// directly. The merge leaves the song in the list, and RenderKeptSong then plays it and passes
// blocks of samples through FileSink to the audio file. Each stage that fails prints its reason
// and ends the command with a failure code.
constexpr int kLowestRate = 8000;
constexpr int kHighestRate = 192000;

struct RenderOptions {
    std::string in;
    std::string out;
    std::string setup;
    std::string soundFont;
    std::string synth;
    int rate = 44100;
    CLI::Option* synthOption = nullptr;
};

// Lets the renderer write to an audio file without knowing about files. It only refers to the
// writer, which must outlive it; closing the writer stays with RunRender. The writer's false is
// passed on to the renderer unchanged.
class FileSink final : public AudioBlockSink {
  public:
    explicit FileSink(synth::AudioFileWriter& w) : w_(w) {}
    bool WriteBlock(const float* left, const float* right, std::size_t frames) override {
        return w_.Write(left, right, frames);
    }

  private:
    synth::AudioFileWriter& w_;
};

// Minutes, seconds and tenths: 3:05.2.
std::string Clock(double seconds) {
    // Rounding happens once, before the split, so a carry reaches the minutes: 59.96 s becomes 600
    // tenths and prints as 1:00.0, not 0:60.0. For 185.2 s the 1852 tenths give 3, 05 and 2.
    const auto tenths = static_cast<long>(std::lround(seconds * 10));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld.%ld", tenths / 600, tenths / 10 % 60, tenths % 10);
    return text;
}

int RunRender(const RenderOptions& o, const Defaults& d, Streams s) {
    const SynthModelInfo model = *FindSynthByConfig(GivenOr(o.synthOption, o.synth, d.synth));
    // A SoundFont that was typed wins; the default is looked up only without one, and an empty
    // result means that none was found.
    const std::string soundFont = o.soundFont.empty() ? synth::DefaultSoundFont() : o.soundFont;
    if (soundFont.empty()) {
        s.err << synth::SoundFontMissingText("", "") << "\n";
        return kExitFailure;
    }
    BoundedFile file = ReadBoundedFile(o.in, kLargestInputFile);
    if (file.status != FileReadStatus::Ok) {
        CliFileMessages(s.err, o.in)
            .ShowFileMessage(file.status == FileReadStatus::TooLarge ? kFileTooLarge
                                                                     : kUnableToOpen,
                             kFileErrorCaption, MessageIcon::Warning);
        return kExitFailure;
    }
    std::string error;
    synth::SynthOptions options;
    options.soundFont = soundFont;
    options.sampleRate = o.rate;
    options.synthFamily = model.family;
    options.synthModel = model.model;
    const auto synth = synth::XgSynth::Create(options, error);
    if (!synth) {
        s.err << synth::SoundFontMissingText(soundFont, error) << "\n";
        return kExitFailure;
    }

    // Built with the same family and model as the synth, so that both sides agree on what is being
    // driven.
    EditorCore core(model.family, model.model);
    PrintingErrorReporter errors(s.err);
    core.SetErrorReporter(&errors);
    synth::SynthOutPort portA(*synth, OutPort::A);
    synth::SynthOutPort portB(*synth, OutPort::B);
    // The synth takes each message at once: the pauses a module needs
    // between bulk dumps cost no time here.
    FakeClock noWaits;
    // Set before the setup is read and the song merged, so that no pause in either step is taken
    // in real time.
    core.SetClock(&noWaits);
    core.SetOutPort(OutPort::A, &portA);
    core.SetOutPort(OutPort::B, &portB);
    if (!o.setup.empty() && !ReadSetupInput(core, o.setup, s.err)) return kExitFailure;

    CountingMidiFileErrors fileErrors(s.err);
    SongList list(fileErrors);
    // A copy, because the merge works on it and its tempo is needed again for rendering; the
    // defaults stay as they were.
    MidiFileSettings settings = d.midi;
    KeptSongHeaders kept;
    const MergeResult merged = MergeMidiFile(core, {list, settings, kept}, file.bytes, o.in);
    // A file that could be read only in part goes on and is rendered as far as it goes; the last
    // line of this function then returns kExitFileError instead of kExitOk.
    if (!merged.read && !merged.partial) return kExitFailure;
    if (merged.unusableDivision) {
        s.err << "Cannot render " << o.in
              << ": its time division is not in ticks per quarter note\n";
        return kExitFailure;
    }

    // Opened only once the song has been read and merged, so unusable input does not touch an
    // existing output file.
    const auto writer = synth::AudioFileWriter::Open(o.out, o.rate, error);
    if (!writer) {
        s.err << error << "\n";
        return kExitFailure;
    }
    FileSink sink(*writer);
    // Stands in when the merge kept no song: the renderer still runs, and an audio file is still
    // written.
    KeptSong none;
    if (!merged.songKept)
        s.out << "No song to play: nothing follows the setup in " << o.in << std::endl;
    const SongRenderResult r = RenderKeptSong(*synth, merged.songKept ? list.keptSong : none,
                                              list.header.division, settings.tempo, sink);
    // Close runs only if all blocks were written. After a failed write `error` can be empty, and
    // the message then ends at the file name.
    if (!r.written || !writer->Close(error)) {
        s.err << "Cannot write " << o.out << (error.empty() ? "" : ": " + error) << "\n";
        return kExitFailure;
    }
    s.out << "Rendered " << Clock(r.songSeconds) << " of " << o.in << " (" << Clock(r.totalSeconds)
          << " with the tail) to " << o.out << " at " << o.rate << " Hz" << std::endl;
    // Reported errors take precedence over a partial read in the exit code. The audio file is
    // already closed by now and stays in place.
    if (errors.AnyReported()) return kExitFailure;
    return merged.partial ? kExitFileError : kExitOk;
}

} // namespace

void AddRenderCommand(CLI::App& app, Action& action) {
    auto opts = std::make_shared<RenderOptions>();
    CLI::App* cmd = app.add_subcommand(
        "render", "Render a MIDI file on the built-in synth to an audio file (WAV; FLAC or OGG "
                  "by the extension), offline: the song's setup and events as play sends them, "
                  "then the reverb tail");
    cmd->add_option("IN", opts->in, "MIDI file to render")->required();
    cmd->add_option("-o,--output", opts->out, "Audio file to write: .wav, .flac or .ogg")
        ->required();
    cmd->add_option("--setup", opts->setup,
                    "Setup file (.XGS) the song's own setup is merged into before it plays");
    cmd->add_option("--soundfont", opts->soundFont,
                    "SoundFont to play (default: /usr/share/sounds/sf2/default-GM.sf2, else the "
                    "TimGM6mb or FluidR3 SoundFont)");
    cmd->add_option("--rate", opts->rate, "Sample rate in hertz, 8000 .. 192000 (default 44100)")
        ->check(CLI::Range(kLowestRate, kHighestRate));
    opts->synthOption = AddSynthOption(*cmd, opts->synth);
    cmd->callback([&action, opts] {
        action = [opts](Streams s, const Defaults& d) { return RunRender(*opts, d, s); };
    });
}

} // namespace ondrix::cli
