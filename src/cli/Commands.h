// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The subcommands of ondrix-cli. Each Add* registers its options on the
// application and returns the action that runs once parsing succeeded.

#include "files/FileMessages.h"
#include "files/MidiFileErrors.h"
#include "files/MidiFileSettings.h"
#include "model/ParamImage.h"

#include <CLI/CLI.hpp>
#include <functional>
#include <iosfwd>
#include <string>

namespace ondrix {
class EditorCore;
}

namespace ondrix::cli {

struct Streams {
    std::ostream& out;
    std::ostream& err;
};

// What a command takes for an option that is not given: the built-in values
// below, or those of the configuration file named with --config.
struct Defaults {
    std::string synth = "MU80"; // a model name of --synth
    int device = 0;             // XG device number; a configuration may hold up to 255
    MidiFileSettings midi;      // format, content, parts, timebase and tempo
};

using Action = std::function<int(Streams, const Defaults&)>;

// The value given on the command line, else `fallback`.
template <typename T> T GivenOr(const CLI::Option* option, const T& value, const T& fallback) {
    return option->count() > 0 ? value : fallback;
}

// Adds --synth with the five model names; `value` receives the choice.
CLI::Option* AddSynthOption(CLI::App& cmd, std::string& value);
// Adds --device 0..15; `value` receives the choice.
CLI::Option* AddDeviceOption(CLI::App& cmd, int& value);

void AddNewCommand(CLI::App& app, Action& action);
void AddPortsCommand(CLI::App& app, Action& action);
void AddSendCommand(CLI::App& app, Action& action);
void AddSyxCommand(CLI::App& app, Action& action);
void AddInfoCommand(CLI::App& app, Action& action);
void AddMidCommand(CLI::App& app, Action& action);
void AddMergeCommand(CLI::App& app, Action& action);
void AddPlayCommand(CLI::App& app, Action& action);
void AddRenderCommand(CLI::App& app, Action& action);
void AddDiffCommand(CLI::App& app, Action& action);
void AddPullCommand(CLI::App& app, Action& action);
void AddDetectCommand(CLI::App& app, Action& action);

// Every named parameter of an image with its value, grouped by area.
void PrintNamedParams(const ParamImage& image, int synthFamily, int synthModel, std::ostream& out);

// The file operations' messages on stderr, one line each; a "File Error"
// message is followed by ": " and the path of the file at hand.
class CliFileMessages final : public FileMessages {
  public:
    CliFileMessages(std::ostream& err, std::string path) : err_(err), path_(std::move(path)) {}
    void ShowFileMessage(std::string_view text, std::string_view caption,
                         MessageIcon icon) override;

  private:
    std::ostream& err_;
    std::string path_;
};

// The MIDI file reader's messages on stderr ("Midi File Error: ..."),
// counted: any of them ends the command.
class CountingMidiFileErrors final : public MidiFileErrorSink {
  public:
    explicit CountingMidiFileErrors(std::ostream& err) : stream_(err) {}
    void ShowMidiFileError(std::string_view message) override {
        stream_.ShowMidiFileError(message);
        ++count;
    }
    int count = 0;

  private:
    StreamMidiFileErrorSink stream_;
};

// Reads a whole-setup file (8672 bytes, or 8656 for an older one) into the
// core, whatever its extension; false, with the message on `err`, when it
// cannot be read or has another length.
bool ReadSetupInput(EditorCore& core, const std::string& path, std::ostream& err);

} // namespace ondrix::cli
