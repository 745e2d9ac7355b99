#pragma once
// The Midi File Settings of the commands that write a MIDI file export, as
// options: --format, --content, --parts, --timebase, --tempo and --device.

#include "Commands.h"
#include "files/MidiFileSettings.h"

namespace ondrix::cli {

struct ExportOptions {
    int format = 1;
    std::string content = "edits";
    int parts = 16;
    int timebase = 480;
    double tempo = 120.0;
    int device = 0;
    // The options given on the command line; the merge keeps what the file
    // set for the others.
    CLI::Option* formatOption = nullptr;
    CLI::Option* timebaseOption = nullptr;
    CLI::Option* tempoOption = nullptr;
};

void AddExportOptions(CLI::App& cmd, ExportOptions& options);

// Every option into the settings and the device number.
void ApplyExportOptions(const ExportOptions& options, MidiFileSettings& settings, EditorCore& core);

// After a merge, which set format, timebase and tempo from the file: the
// content, parts and device, and of the others only those given, as the Midi
// File Settings dialog would change them (the format of a format 0 file is
// fixed).
void ApplyExportOptionsAfterMerge(const ExportOptions& options, MidiFileSettings& settings,
                                  EditorCore& core, bool keptSong);

} // namespace ondrix::cli
