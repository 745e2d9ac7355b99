// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/MidiMerge.h"

#include "files/MidiExport.h"
#include "files/MidiFileReader.h"
#include "files/SetupEditor.h"
#include "model/SynthModels.h"

#include <algorithm>
#include <array>

namespace ondrix {
namespace {

constexpr std::size_t Z(int v) {
    return static_cast<std::size_t>(v);
}

// ---- Merge state ------------------------------------------------------------

enum class Fate { Keep, Consume, End };

constexpr int kChannels = 16;
constexpr int kTracks = 256;        // eventTrack is 8 bits
constexpr uint8_t kMetaPort = 0x21; // MIDI port of the track's channel messages: 0 A, 1 B
constexpr int kPorts = 2;
constexpr uint8_t kNoNumber = 127;

// Controllers written as they come into one byte of every target part.
struct ControllerTarget {
    uint8_t controller;
    uint8_t offset;
};
constexpr std::array<ControllerTarget, 10> kPlainControllers{{{5, 97},
                                                              {7, 11},
                                                              {32, 2},
                                                              {71, 25},
                                                              {72, 28},
                                                              {73, 26},
                                                              {74, 24},
                                                              {91, 19},
                                                              {93, 18},
                                                              {94, 20}}};

// NRPN 1/LSB data entries: the part byte each one writes.
constexpr std::array<ControllerTarget, 8> kPartNrpns{
    {{8, 21}, {9, 22}, {10, 23}, {32, 24}, {33, 25}, {99, 26}, {100, 27}, {102, 28}}};

// Drum NRPN MSB 20..31 (27 has none): byte of the key's 16 it writes, or -1.
constexpr std::array<int, 12> kDrumNrpnByte{11, 12, 13, 14, 0, 1, 2, -1, 4, 5, 6, 7};
constexpr int kFirstDrumNrpn = 20;

constexpr uint8_t kPitchBendRangeOffset = 35; // bend source's pitch control
constexpr uint8_t kPortamentoSwitchOffset = 96;

class Merger {
  public:
    Merger(SetupEditor& core, MidiFileContext files)
        : core_(core), files_(files),
          parts_(SynthFor(core.State().synthFamily, core.State().synthModel).parts) {
        for (auto& port : numberMsb_) port.fill(kNoNumber);
        for (auto& port : numberLsb_) port.fill(kNoNumber);
    }

    Fate Apply(const SongEvent& e) {
        switch (e.eventKind) {
        case SONG_KIND_META:
            return Meta(e);
        case SONG_KIND_SYSEX:
            ApplyXgSystemExclusive(core_, Data(e));
            return Fate::Consume;
        case SONG_KIND_CHANNEL:
            return Channel(e);
        default:
            return Fate::Keep;
        }
    }

  private:
    static std::span<const uint8_t> Data(const SongEvent& e) {
        if (SongWordTag(e.eventWord) != SONG_WORD_DATA || e.eventData == nullptr) return {};
        return {e.eventData, SongWordValue(e.eventWord)};
    }

    // A copy is kept only when the event carries all of its bytes.
    template <std::size_t N> static void KeepWhole(MetaCopy<N>& copy, std::span<const uint8_t> d) {
        if (d.size() >= N) copy.Keep(d, N);
    }

    Fate Meta(const SongEvent& e) {
        const auto d = Data(e);
        KeptSongHeaders& kept = files_.kept;
        switch (e.eventStatus) {
        case 0x02: // copyright: as many bytes as the low byte of its length
            kept.copyright.Keep(d, d.size() & 0xFF);
            return Fate::Consume;
        case 0x03: // track name
        case 0x06: // marker
            return Fate::Consume;
        case kMetaPort:
            // The track's later channel messages are for this port; a port
            // the model has no parts on takes none of them.
            if (!d.empty()) trackPort_[e.eventTrack] = d[0];
            return Fate::Consume;
        case SONG_META_TEMPO: {
            const uint32_t quarter = SongWordValue(e.eventWord);
            // A tempo of 0 microseconds has no beats per minute.
            if (quarter > 0) files_.settings.tempo = 60000000.0 / quarter;
            return Fate::Consume;
        }
        case 0x54:
            KeepWhole(kept.smpteOffset, d);
            return Fate::Consume;
        case 0x58:
            KeepWhole(kept.timeSignature, d);
            return Fate::Consume;
        case 0x59:
            KeepWhole(kept.keySignature, d);
            return Fate::Consume;
        default:
            return Fate::Keep;
        }
    }

    Fate Channel(const SongEvent& e) {
        const auto data1 = static_cast<uint8_t>(e.eventWord >> 8);
        const auto data2 = static_cast<uint8_t>(e.eventWord >> 16);
        if (e.eventStatus == 0x80 || e.eventStatus == 0x90) return Fate::End;
        // Port B's channels are the receive channels 17-32, which only the
        // parts of a 32-part model have; elsewhere they stay in the song.
        const int port = trackPort_[e.eventTrack];
        if (port >= kPorts || (port > 0 && parts_ <= kChannels) || e.eventChannel >= kChannels)
            return Fate::Keep;
        const Target t{port, e.eventChannel};
        switch (e.eventStatus) {
        case 0xB0:
            return Controller(t, data1, data2);
        case 0xC0:
            WriteTargets(t, part::kProgram, data1);
            return Fate::Consume;
        default:
            return Fate::Keep;
        }
    }

    // A channel of one port: the receive channel port * 16 + channel.
    struct Target {
        int port;
        int channel;
        int ReceiveChannel() const { return port * kChannels + channel; }
    };

    // Each part the model plays whose receive channel is the target's.
    template <typename F> void ForEachTarget(Target t, F&& f) {
        ParamImage& image = core_.WorkImage();
        for (int p = 0; p < parts_; ++p)
            if (image[img::Part(p) + part::kRcvChannel] == t.ReceiveChannel()) f(p);
    }

    void WriteTargets(Target t, std::size_t offset, uint8_t value) {
        ParamImage& image = core_.WorkImage();
        ForEachTarget(t, [&](int p) { image[img::Part(p) + offset] = value; });
    }

    uint8_t& NumberMsb(Target t) { return numberMsb_[Z(t.port)][Z(t.channel)]; }
    uint8_t& NumberLsb(Target t) { return numberLsb_[Z(t.port)][Z(t.channel)]; }

    Fate Controller(Target t, uint8_t controller, uint8_t v) {
        for (const auto& c : kPlainControllers)
            if (c.controller == controller) {
                WriteTargets(t, c.offset, v);
                return Fate::Consume;
            }
        switch (controller) {
        case 0:
            BankSelectMsb(t, v);
            return Fate::Consume;
        case 6:
            return DataEntry(t, v);
        case 10: // pan: 0 would be random pan, which a pan controller never means
            WriteTargets(t, part::kPan, v == 0 ? 1 : v);
            return Fate::Consume;
        case 11: // expression: not a part parameter
            return Fate::Consume;
        case 65: // the switch parameter is 0..1; the device reads the controller as on from 64
            WriteTargets(t, kPortamentoSwitchOffset, v >= 64 ? 1 : 0);
            return Fate::Consume;
        case 98:
        case 100:
            NumberLsb(t) = v;
            return Fate::Consume;
        case 99:
        case 101:
            NumberMsb(t) = v;
            return Fate::Consume;
        default:
            return Fate::Keep;
        }
    }

    void BankSelectMsb(Target t, uint8_t v) {
        ParamImage& image = core_.WorkImage();
        ForEachTarget(t, [&](int p) {
            image[img::Part(p) + part::kBankMsb] = v;
            // MSB 126 and 127 select drum kits: part 10 plays them on drum
            // setup 1, every other part on drum setup 2.
            uint8_t mode = 0;
            if (v > 125) mode = p == 9 ? 2 : 3;
            image[img::Part(p) + part::kPartMode] = mode;
        });
    }

    Fate DataEntry(Target t, uint8_t v) {
        const uint8_t msb = NumberMsb(t);
        const uint8_t lsb = NumberLsb(t);
        if (msb == kNoNumber || lsb == kNoNumber) return Fate::Keep;
        if (msb == 0) {
            // RPN 0/0, pitch bend sensitivity; other RPNs are taken out unused.
            if (lsb == 0) WriteTargets(t, kPitchBendRangeOffset, static_cast<uint8_t>(v + 64));
            return Fate::Consume;
        }
        if (msb == 1) {
            for (const auto& n : kPartNrpns)
                if (n.controller == lsb) {
                    WriteTargets(t, n.offset, v);
                    return Fate::Consume;
                }
            return Fate::Keep;
        }
        const int drumIndex = msb - kFirstDrumNrpn;
        if (drumIndex < 0 || drumIndex >= static_cast<int>(kDrumNrpnByte.size()) ||
            kDrumNrpnByte[Z(drumIndex)] < 0)
            return Fate::Keep;
        DrumDataEntry(t, lsb, kDrumNrpnByte[Z(drumIndex)], v);
        return Fate::Consume;
    }

    // The key's byte in the drum setup of every target part on a drum setup.
    // Keys outside 13..91 have no bytes; d = 0 (pitch coarse of key 13) is
    // not written either, as the tone generator's own table has it.
    void DrumDataEntry(Target t, int key, int keyByte, uint8_t v) {
        if (key < kFirstDrumKey || key > kLastDrumKey) return;
        const int d = (key - kFirstDrumKey) * static_cast<int>(img::kDrumKeySize) + keyByte;
        if (d < 1) return;
        ParamImage& image = core_.WorkImage();
        ForEachTarget(t, [&](int p) {
            const int mode = image[img::Part(p) + part::kPartMode];
            if (mode < 2 || mode > 5) return;
            image[img::DrumSetup(mode - 2) + Z(d)] = v;
        });
    }

    SetupEditor& core_;
    MidiFileContext files_;
    int parts_; // parts the model plays: 16, or 32 with port B's channels
    std::array<uint8_t, kTracks> trackPort_{}; // from each track's port meta; port A before one
    std::array<std::array<uint8_t, kChannels>, kPorts> numberMsb_{};
    std::array<std::array<uint8_t, kChannels>, kPorts> numberLsb_{};
};

// The panel and the tone generator brought up to date: the parts derived from
// the image with the file's own drum data kept, then everything the load of
// an editor file updates. Nothing is sent, and nothing waited for, without an
// output port.
void UpdateAfterMerge(SetupEditor& core, const std::string& path) {
    core.SetFramePath(path);
    const MidiOutPort* portA = core.Output().Port(OutPort::A);
    core.AdoptImage(ImageCause::Merge, portA != nullptr && portA->IsOpen());
}

} // namespace

// ---- XG system exclusive ----------------------------------------------------

XgCheck ApplyXgSystemExclusive(SetupEditor& core, std::span<const uint8_t> afterF0) {
    constexpr XgReceivePolicy kMergePolicy{kAnyDevice, false};
    const XgDecoded d = DecodeXg(afterF0, kMergePolicy);
    const EditState& state = core.State();
    WriteXgDecoded(core.WorkImage(), d, state.synthFamily, state.synthModel);
    // The merge has always loaded a type's defaults for a message at a type
    // address even when its bytes then run past the area; kept, so a file
    // merges into the same image as before.
    if (d.check == XgCheck::OutsideArea && d.area.effectBlock >= 0 && d.values.size() >= 2)
        core.LoadTypeDefaults(d.area.effectBlock, d.values[0] * 256 + d.values[1]);
    if (d.check == XgCheck::OutsideArea && d.area.eqType && !d.values.empty()) {
        const auto preset = EqPreset(d.values[0]);
        std::ranges::copy(preset, core.WorkImage().begin() + img::kEq + 1);
    }
    return d.check;
}

// ---- The walk and the command -----------------------------------------------

void MergeSetupEvents(SetupEditor& core, MidiFileContext files) {
    Merger merger(core, files);
    SongList& list = files.list;
    for (SongEvent* e = list.Head(); e != nullptr;) {
        SongEvent* next = e->nextEvent;
        const Fate fate = merger.Apply(*e);
        if (fate == Fate::End) break;
        if (fate == Fate::Consume) list.Unlink(*e);
        e = next;
    }
}

void ClearMidi(MidiFileContext files) {
    files.list.keptSong = KeptSong{};
    files.kept = KeptSongHeaders{};
}

MergeResult MergeMidiFile(SetupEditor& core, MidiFileContext files, std::span<const uint8_t> file,
                          const std::string& path) {
    SongList& list = files.list;
    MidiFileSettings& settings = files.settings;
    list.channelTrackMap = EmptyChannelTrackMap();
    ClearMidi(files);

    list.StartList(MergePoolLimits(file.size()));
    // A file refused before its header chunk leaves the settings as they were.
    list.header.smfFormat = static_cast<uint16_t>(settings.format);
    list.header.division = static_cast<uint16_t>(settings.division);
    list.header.trackCount = 0;
    MergeResult result;
    result.read = ReadMidiFile(list, file, settings.tempo);
    // The export writes format 0 or 1 only; any other format is exported as 1.
    settings.format = list.header.smfFormat == 0 ? 0 : 1;
    settings.division = list.header.division;
    files.kept.fileTrackCount = list.header.trackCount;
    files.kept.songDivision = list.header.division;
    result.partial = !result.read && !list.Empty();
    result.unusableDivision =
        (result.read || result.partial) && !UsableDivision(list.header.division);

    if (result.read && !list.Empty()) MergeSetupEvents(core, files);

    if (list.Head() != nullptr && list.Head() != list.Tail()) {
        list.keptSong = list.TakeList();
        result.songKept = true;
    } else {
        list.FreePools();
    }
    UpdateAfterMerge(core, path);
    return result;
}

} // namespace ondrix
