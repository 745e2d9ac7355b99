// SPDX-License-Identifier: GPL-3.0-or-later
// Writes seeds for the merge checks of the fuzz target: the editor's own
// exports (each content, 16 and 32 parts, an edited setup) and a file with a
// setup of controllers, parameter numbers, drum data entries, bulk dumps and
// header meta events before its first note.

#include "app/EditorCore.h"
#include "files/MidiExport.h"
#include "files/SmfOutput.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class Quiet final : public ondrix::MidiFileErrorSink {
  public:
    // An export that reports an error leaves no trace here, since the message is dropped.
    void ShowMidiFileError(std::string_view) override {}
};

bool WriteSeed(const std::string& folder, const std::string& name, const Bytes& bytes) {
    const std::string path = folder + "/" + name + ".mid";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close comes first in the condition, so the file is closed even after a short write. It
    // also flushes buffered bytes, so a failure there makes the seed count as not written.
    return std::fclose(f) == 0 && written;
}

// Each call starts from a fresh list, default settings and no kept headers, so one seed differs
// from the next only by content, parts and the state of the core. The sink is declared before the
// list that refers to it and so outlives it.
Bytes Export(ondrix::EditorCore& core, int content, int parts) {
    Quiet quiet;
    ondrix::SongList list(quiet);
    ondrix::MidiFileSettings settings;
    ondrix::KeptSongHeaders kept;
    settings.content = content;
    settings.parts = parts;
    ondrix::MemoryOutput out;
    ondrix::ExportMidiFile(core, {list, settings, kept}, out);
    return out.Bytes();
}

// Changes the core in place. SetParam is given no controller source, drum key or effect block, so
// these are chosen in State() just before the calls they are meant for; keep that order when
// adding edits.
void EditSome(ondrix::EditorCore& core) {
    core.SetParam(90, 29, 0);
    core.SetParam(0, 32, 2);
    core.SetParam(70, 35, 1);
    core.State().ctrlSource = ondrix::SRC_BEND;
    core.SetParam(76, 49, 3);
    core.State().drumSetup = 0;
    core.State().drumKey = 36;
    core.SetParam(33, 168, 9);
    core.SetParam(1, 185, 9);
    core.State().drumKey = 0;
    core.State().effectBlock = ondrix::FX_VARIATION;
    core.SetParam(3000, 221, 0);
    core.State().effectBlock = ondrix::FX_REVERB;
    core.SetParam(2, 156, 0);
    core.RefreshParts();
}

// Format 0, 96 ticks per quarter: the events (delta 0 each), a note, its end.
Bytes SetupFile(std::initializer_list<Bytes> events) {
    // The events must bring their own status byte, as no running status is applied here.
    Bytes body;
    for (const auto& e : events) {
        body.push_back(0);
        body.insert(body.end(), e.begin(), e.end());
    }
    // Note 0x3C starts at delta 0 and ends 0x60 = 96 ticks later, one quarter at this division;
    // the end-of-track event closes the chunk.
    body.insert(body.end(),
                {0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00});
    Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 0x60, 'M', 'T', 'r', 'k'};
    const auto n = static_cast<uint32_t>(body.size());
    // The chunk length is big-endian and counts the deltas and the closing events too: the
    // merge-setup body of 125 bytes gives 00 00 00 7D.
    for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<uint8_t>(n >> shift));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_merge_seeds FOLDER\n");
        return 1;
    }
    const std::string folder = argv[1];
    int written = 0;
    ondrix::EditorCore core;
    written += WriteSeed(folder, "export-edits", Export(core, 0, 0));
    written += WriteSeed(folder, "export-xf", Export(core, 1, 0));
    written += WriteSeed(folder, "export-sysex", Export(core, 2, 0));
    written += WriteSeed(folder, "export-xf-32", Export(core, 1, 1));
    // The exports above must come before this call, because all seeds share one core and the edits
    // stay in it.
    EditSome(core);
    written += WriteSeed(folder, "export-edited", Export(core, 0, 0));
    // The byte after each F0 counts what follows it, F7 included, so it must change with the
    // message. Controllers 0x63 and 0x62 select a parameter number (here with key 0x24 = 36)
    // before 0x06 sets its value, and 0x65 and 0x64 do the same on the first channel. The tempo 09
    // 27 C0 is 600000 microseconds per quarter, 100 beats per minute.
    written += WriteSeed(
        folder, "merge-setup",
        SetupFile({
            {0xFF, 0x02, 0x03, '(', 'c', ')'},
            {0xFF, 0x58, 0x04, 0x03, 0x02, 0x18, 0x08},
            {0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0},
            {0xF0, 0x08, 0x43, 0x10, 0x4C, 0x08, 0x03, 0x0B, 0x64, 0xF7},
            {0xF0, 0x0B, 0x43, 0x00, 0x4C, 0x00, 0x01, 0x30, 0x24, 0x05, 0x11, 0x0E, 0xF7},
            {0xF0, 0x09, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x02, 0x00, 0xF7},
            {0xF0, 0x08, 0x43, 0x10, 0x4C, 0x02, 0x40, 0x00, 0x03, 0xF7},
            {0xB9, 0x00, 0x7F},
            {0xC9, 0x00},
            {0xB9, 0x63, 0x18},
            {0xB9, 0x62, 0x24},
            {0xB9, 0x06, 0x30},
            {0xB0, 0x65, 0x00},
            {0xB0, 0x64, 0x00},
            {0xB0, 0x06, 0x02},
            {0xB0, 0x41, 0x7F},
            {0xB0, 0x0A, 0x00},
            {0xE0, 0x00, 0x40},
        }));
    std::printf("%d merge seeds in %s\n", written, folder.c_str());
    return 0;
}
