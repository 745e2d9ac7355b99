// SPDX-License-Identifier: GPL-3.0-or-later
// Three checks on a file that reads:
// - each system exclusive event alone, applied to an image, changes only
//   bytes of the one block (system, an effect block, the multi EQ, a part,
//   an A/D part or a drum setup) that its address names, as the XG address
//   map lays them out (typed here from the map, not taken from the merge);
// - the channel and meta events alone change only the part bytes and drum
//   setup bytes that the controller, data entry and program rules write, and
//   only in parts 1-16 and drum setups;
// - the whole merge never touches the sound card and mixer bytes, and the
//   export after it is a file the reader takes.
// Writes past the image abort on their own: the fuzz build checks every index
// into the image (_GLIBCXX_ASSERTIONS).

#include "MergeFuzzChecks.h"

#include "app/EditorCore.h"
#include "files/MidiExport.h"
#include "files/MidiFileReader.h"
#include "files/MidiMerge.h"
#include "files/SmfOutput.h"
#include "files/SongList.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace ondrix::fuzz {
namespace {

class Quiet final : public MidiFileErrorSink {
  public:
    void ShowMidiFileError(std::string_view) override { ++count; }
    int count = 0;
};

[[noreturn]] void Broken(const char* what, std::size_t offset) {
    std::fprintf(stderr, "merge fuzz check failed: %s (image byte %zu)\n", what, offset);
    std::abort();
}

struct Block {
    std::size_t first;
    std::size_t end;
    bool Holds(std::size_t o) const { return o >= first && o < end; }
};

// The block an XG address belongs to, or none for addresses the image lacks.
std::optional<Block> BlockOfAddress(uint8_t high, uint8_t mid, uint8_t low) {
    if (high == 0x00 && mid == 0x00) return Block{0, 7};
    if (high == 0x02 && mid == 0x01) {
        if (low < 0x20) return Block{7, 27};  // reverb
        if (low < 0x40) return Block{27, 48}; // chorus
        return Block{48, 87};                 // variation
    }
    if (high == 0x02 && mid == 0x40) return Block{87, 108};  // multi EQ
    if (high == 0x03 && mid == 0x00) return Block{108, 132}; // insertion
    if (high == 0x08 && mid < 32) return Block{132 + 104u * mid, 132 + 104u * (mid + 1u)};
    if (high == 0x10 && mid < 2) return Block{3460 + 70u * mid, 3460 + 70u * (mid + 1u)};
    if (high >= 0x30 && high <= 0x33) {
        const std::size_t setup = 3600 + 1264u * (high - 0x30u);
        return Block{setup, setup + 1264};
    }
    return std::nullopt;
}

// The address of an XG message: parameter change or bulk dump framing.
std::optional<std::array<uint8_t, 3>> XgAddress(const SongEvent& e) {
    const uint32_t n = SongWordValue(e.eventWord);
    const uint8_t* d = e.eventData;
    if (n < 3 || d[0] != 0x43 || d[2] != 0x4C) return std::nullopt;
    const std::size_t at = (d[1] & 0x10) != 0 ? 3 : 5;
    if (n < at + 3) return std::nullopt;
    return std::array<uint8_t, 3>{d[at], d[at + 1], d[at + 2]};
}

template <typename F> void ForEachChange(const ParamImage& before, const ParamImage& after, F&& f) {
    for (std::size_t i = 0; i < kImageSize; ++i)
        if (before[i] != after[i]) f(i);
}

// One core for every input: set up again each time, as the program's own is
// at start.
EditorCore& Core() {
    static EditorCore core;
    core.SetUp(0, MODEL_MU);
    return core;
}

void CheckEachSystemExclusive(const SongList& list) {
    EditorCore& core = Core();
    for (const SongEvent* e = list.Head(); e != nullptr; e = e->nextEvent) {
        if (e->eventKind != SONG_KIND_SYSEX) continue;
        const ParamImage before = core.WorkImage();
        ApplyXgSystemExclusive(core, {e->eventData, SongWordValue(e->eventWord)});
        const auto address = XgAddress(*e);
        const auto block =
            address ? BlockOfAddress((*address)[0], (*address)[1], (*address)[2]) : std::nullopt;
        ForEachChange(before, core.WorkImage(), [&](std::size_t o) {
            if (!block) Broken("a message without an image address wrote", o);
            if (!block->Holds(o)) Broken("a message wrote outside its block", o);
        });
    }
}

// Part bytes the channel rules write, and the bytes of a drum key.
constexpr std::array<std::size_t, 20> kChannelPartBytes{1,  2,  3,  7,  11, 14, 18, 19, 20, 21,
                                                        22, 23, 24, 25, 26, 27, 28, 35, 96, 97};
constexpr std::array<std::size_t, 11> kDrumKeyBytes{0, 1, 2, 4, 5, 6, 7, 11, 12, 13, 14};

bool ChannelRuleMayWrite(std::size_t o) {
    if (o >= 132 && o < 132 + 16 * 104) {
        const std::size_t inPart = (o - 132) % 104;
        return std::find(kChannelPartBytes.begin(), kChannelPartBytes.end(), inPart) !=
               kChannelPartBytes.end();
    }
    if (o >= 3600 && o < 3600 + 4 * 1264) {
        const std::size_t d = (o - 3600) % 1264;
        return d >= 1 &&
               std::find(kDrumKeyBytes.begin(), kDrumKeyBytes.end(), d % 16) != kDrumKeyBytes.end();
    }
    return false;
}

void CheckChannelRules(const uint8_t* data, std::size_t size) {
    Quiet quiet;
    SongList list(quiet);
    MidiFileSettings settings;
    KeptSongHeaders kept;
    list.StartList(MergePoolLimits(size));
    if (!ReadMidiFile(list, {data, size}, settings.tempo)) return;
    for (SongEvent* e = list.Head(); e != nullptr;) {
        SongEvent* next = e->nextEvent;
        if (e->eventKind == SONG_KIND_SYSEX) list.Unlink(*e);
        e = next;
    }
    EditorCore& core = Core();
    const ParamImage before = core.WorkImage();
    MergeSetupEvents(core, {list, settings, kept});
    ForEachChange(before, core.WorkImage(), [](std::size_t o) {
        if (!ChannelRuleMayWrite(o)) Broken("a channel message wrote where no rule writes", o);
    });
}

void CheckWholeMergeAndExport(const uint8_t* data, std::size_t size) {
    Quiet quiet;
    SongList list(quiet);
    MidiFileSettings settings;
    KeptSongHeaders kept;
    const MidiFileContext files{list, settings, kept};
    EditorCore& core = Core();
    const ParamImage before = core.WorkImage();
    MergeMidiFile(core, files, {data, size}, "FUZZ.MID");
    for (std::size_t o = img::kSoundCard; o < kImageSize; ++o)
        if (core.WorkImage()[o] != before[o]) Broken("the merge wrote a sound card byte", o);

    MemoryOutput out;
    quiet.count = 0;
    if (!ExportMidiFile(core, files, out) || quiet.count != 0) Broken("the export failed", 0);
    Quiet backQuiet;
    SongList back(backQuiet);
    back.StartList(MergePoolLimits(out.Bytes().size()));
    double tempo = 0;
    if (!ReadMidiFile(back, out.Bytes(), tempo)) Broken("the export does not read", 0);
}

} // namespace

void CheckMerge(const uint8_t* data, std::size_t size) {
    Quiet quiet;
    SongList list(quiet);
    list.StartList(MergePoolLimits(size));
    double tempo = 0;
    if (!ReadMidiFile(list, {data, size}, tempo)) return;
    CheckEachSystemExclusive(list);
    CheckChannelRules(data, size);
    CheckWholeMergeAndExport(data, size);
}

} // namespace ondrix::fuzz
