#include "ExportOptions.h"

#include "app/EditorCore.h"
#include "model/NameLists.h"

namespace ondrix::cli {
namespace {

int ContentByName(const std::string& name) {
    if (name == "xf") return CONTENT_XF;
    if (name == "sysex") return CONTENT_SYSEX;
    return CONTENT_EDITS_ONLY;
}

void ApplyFormat(const ExportOptions& o, MidiFileSettings& s) {
    s.format = o.format;
    s.storedFormat = o.format;
}

void ApplyTimebase(const ExportOptions& o, MidiFileSettings& s) {
    SelectTimebase(s, TimebaseIndex(o.timebase));
}

void ApplyTempo(const ExportOptions& o, MidiFileSettings& s) {
    s.tempo = static_cast<float>(o.tempo);
}

void ApplyRest(const ExportOptions& o, MidiFileSettings& s, EditorCore& core) {
    s.content = ContentByName(o.content);
    s.parts = o.parts == 32 ? 1 : 0;
    core.State().deviceNumber = o.device;
}

} // namespace

void AddExportOptions(CLI::App& cmd, ExportOptions& o) {
    o.formatOption = cmd.add_option("--format", o.format, "Midi Format: 0 or 1 (default 1)")
                         ->check(CLI::IsMember({0, 1}));
    cmd.add_option("--content", o.content, "Midi Content: edits (default), xf or sysex")
        ->check(CLI::IsMember({"edits", "xf", "sysex"}));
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
    cmd.add_option("--device", o.device, "Device number 0..15 (default 0)")
        ->check(CLI::Range(0, 15));
}

void ApplyExportOptions(const ExportOptions& o, MidiFileSettings& s, EditorCore& core) {
    ApplyFormat(o, s);
    ApplyTimebase(o, s);
    ApplyTempo(o, s);
    ApplyRest(o, s, core);
}

void ApplyExportOptionsAfterMerge(const ExportOptions& o, MidiFileSettings& s, EditorCore& core,
                                  bool keptSong) {
    ApplyRest(o, s, core);
    if (o.formatOption->count() > 0 && !(keptSong && s.format == 0)) ApplyFormat(o, s);
    if (o.timebaseOption->count() > 0) ApplyTimebase(o, s);
    if (o.tempoOption->count() > 0) ApplyTempo(o, s);
}

} // namespace ondrix::cli
