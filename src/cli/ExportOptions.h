// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Midi File Settings of the commands that write a MIDI file export, as
// options: --format, --content, --parts, --timebase, --tempo and --device.
// An option that is not given leaves its setting as the defaults (built in,
// or the --config file's) or the merged file made it.

#include "Commands.h"
#include "files/MidiFileSettings.h"

namespace ondrix::cli {

struct ExportOptions {
    int format = 1;
    std::string content;
    int parts = 16;
    int timebase = 480;
    double tempo = 120.0;
    int device = 0;
    // Set by AddExportOptions; count() tells whether each was given.
    CLI::Option* formatOption = nullptr;
    CLI::Option* contentOption = nullptr;
    CLI::Option* partsOption = nullptr;
    CLI::Option* timebaseOption = nullptr;
    CLI::Option* tempoOption = nullptr;
    CLI::Option* deviceOption = nullptr;
};

void AddExportOptions(CLI::App& cmd, ExportOptions& options);

// The settings of an export without a merge: the defaults' settings, then
// every option given; the device number given or the default one.
void ApplyExportOptions(const ExportOptions& options, const Defaults& defaults,
                        MidiFileSettings& settings, EditorCore& core);

// After a merge, which started from the defaults' settings and set format,
// timebase and tempo from the file: the options given change them as the
// Midi File Settings dialog would (the format of a format 0 kept song is
// fixed); the device number given or the default one.
void ApplyExportOptionsAfterMerge(const ExportOptions& options, const Defaults& defaults,
                                  MidiFileSettings& settings, EditorCore& core, bool keptSong);

} // namespace ondrix::cli
