// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportOptions.h"

#include "app/EditorCore.h"
#include "model/NameLists.h"

namespace ondrix::cli {
namespace {

// Declares the MIDI export options and lays the given ones over settings that come from the
// defaults or from a merged file. The option pointers stored while declaring tell later whether
// each was given, so a value that merely equals the built-in default still counts when typed.
// Applying must therefore wait until parsing is done. Without a merge the settings are first
// replaced by the defaults; after one they are kept as they stand.
int ContentByName(const std::string& name) {
    if (name == "xf") return CONTENT_XF;
    if (name == "sysex") return CONTENT_SYSEX;
    return CONTENT_EDITS_ONLY;
}

bool Given(const CLI::Option* option) {
    return option->count() > 0;
}

// The options given, over the settings as they are.
void ApplyGiven(const ExportOptions& o, MidiFileSettings& s, bool formatFixed) {
    if (Given(o.formatOption) && !formatFixed) {
        // Both fields change together, so the stored format does not keep the value from before
        // the option.
        s.format = o.format;
        s.storedFormat = o.format;
    }
    if (Given(o.contentOption)) s.content = ContentByName(o.content);
    // The setting holds a choice, not a count: 32 parts is stored as 1 and 16 as 0.
    if (Given(o.partsOption)) s.parts = o.parts == 32 ? 1 : 0;
    // The option holds ticks, such as 480, while the settings select by position in the timebase
    // list.
    if (Given(o.timebaseOption)) SelectTimebase(s, TimebaseIndex(o.timebase));
    if (Given(o.tempoOption)) s.tempo = o.tempo;
}

} // namespace

// The parser keeps references to the fields of o, so o must stay in place until parsing is over.
void AddExportOptions(CLI::App& cmd, ExportOptions& o) {
    o.formatOption = cmd.add_option("--format", o.format, "Midi Format: 0 or 1 (default 1)")
                         ->check(CLI::IsMember({0, 1}));
    o.contentOption =
        cmd.add_option("--content", o.content, "Midi Content: edits (default), xf or sysex")
            ->check(CLI::IsMember({"edits", "xf", "sysex"}));
    o.partsOption =
        cmd.add_option("--parts", o.parts,
                       "Number Of Parts: 16 (default) or 32 (the MU80 only; other models write 16)")
            ->check(CLI::IsMember({16, 32}));
    std::vector<int> timebases;
    for (int i = 0; i < static_cast<int>(TimebaseNames().size()); ++i)
        timebases.push_back(TimebaseValue(i));
    o.timebaseOption = cmd.add_option("--timebase", o.timebase,
                                      "Ticks per quarter note, one of 48 .. 480 "
                                      "(default 480)")
                           ->check(CLI::IsMember(timebases));
    o.tempoOption = cmd.add_option("--tempo", o.tempo,
                                   "Tempo, 10 .. 250 beats per minute "
                                   "(default 120)")
                        ->check(CLI::Range(10.0, 250.0));
    o.deviceOption = AddDeviceOption(cmd, o.device);
}

void ApplyExportOptions(const ExportOptions& o, const Defaults& d, MidiFileSettings& s,
                        EditorCore& core) {
    // Overwrites whatever s held, so it has to come before the given options.
    s = d.midi;
    ApplyGiven(o, s, false);
    core.State().deviceNumber = GivenOr(o.deviceOption, o.device, d.device);
}

void ApplyExportOptionsAfterMerge(const ExportOptions& o, const Defaults& d, MidiFileSettings& s,
                                  EditorCore& core, bool keptSong) {
    // Only a kept song in format 0 locks the format: --format 1 is then ignored, while the other
    // options still apply. A kept song in format 1 can be changed to 0.
    ApplyGiven(o, s, keptSong && s.format == 0);
    core.State().deviceNumber = GivenOr(o.deviceOption, o.device, d.device);
}

} // namespace ondrix::cli
