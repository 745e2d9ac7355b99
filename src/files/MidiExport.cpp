// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/MidiExport.h"

#include "files/SetupEditor.h"
#include "model/BindingTable.h"
#include "model/SynthModels.h"
#include "files/MidiFileSettings.h"
#include "files/MidiFileWriter.h"
#include "midi/ExportSink.h"
#include "model/PartVoiceSel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <string>

namespace ondrix {
namespace {

// Turns the working image into a timed list of MIDI events and writes that list as a MIDI file.
// ExportMidiFile settles timing and tracks, then has an Exporter drive the core's normal send path
// with a ListSink as its output, so that messages land on the list at the export clock's time.
// Outside full SysEx dumps, most values equal to the default image's are left out. A kept song is
// lined up to its bar position and appended behind the setup. Sending alters the image and the
// selection, so both are copied first and put back after the write.
constexpr uint16_t kFallbackDivision = 480;
constexpr uint16_t kLargestDivision = 0x7FFF; // above: an SMPTE frame division
// The most that the three bytes of the tempo event can hold.
constexpr uint32_t kLargestQuarter = 0xFFFFFF;
constexpr double kFallbackTempo = 120.0;
constexpr int kLastTrack = 255; // eventTrack is 8 bits

// The spans are in microseconds; ExportTiming turns them into ticks for the tempo and division in
// use.
constexpr uint32_t kSpan200ms = 200000;
constexpr uint32_t kSpan51ms = 51000;
constexpr uint32_t kSpan25ms = 25000;

constexpr uint8_t kHeaderTrack = 0;
constexpr uint8_t kMetaCopyright = 0x02;
constexpr uint8_t kMetaTrackName = 0x03;
constexpr uint8_t kMetaMarker = 0x06;
constexpr uint8_t kMetaPort = 0x21; // MIDI port of the track: 0 for A, 1 for B
constexpr int kPortChannels = 16;   // receive channels 16-31 are port B's
constexpr int kThirtyTwoParts = 32;
constexpr uint8_t kMetaSmpteOffset = 0x54;
constexpr uint8_t kMetaTimeSignature = 0x58;
constexpr uint8_t kMetaKeySignature = 0x59;

constexpr std::array<uint8_t, 5> kGmSystemOn{0x7E, 0x7F, 0x09, 0x01, 0xF7}; // after F0
constexpr std::string_view kSystemTrackName = "System";
constexpr std::string_view kAdTrackName = "A To D";
constexpr std::string_view kEndMarker = "Ondrix End";

// A view of the text's own memory, not a copy: the text must live until the call that takes the
// span returns.
std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Adds what the core's send path emits to the list, on the current track,
// and counts it so that the exporter knows whether a row produced a message.
class ListSink final : public SongSink {
  public:
    explicit ListSink(SongList& list) : list_(list) {}
    void AddSysEx(uint32_t time, std::span<const uint8_t> bytesAfterF0) override {
        list_.AddSysExEvent(time, 0, bytesAfterF0, track);
        ++added;
    }
    void AddChannel(uint32_t time, uint8_t status, uint8_t data1, uint8_t data2) override {
        list_.AddChannelEvent(time, 0, status, data1, data2, track);
        ++added;
    }

    // Messages carry no track of their own; the exporter sets this before it sends, and it holds
    // until the next change.
    uint8_t track = 0;
    // Only counts up: Emitted compares the value before and after a send.
    std::size_t added = 0;

  private:
    SongList& list_;
};

// Binding rows, in the order the export sends them.
using Rows = std::initializer_list<int>;

// The controller destinations of one source, in sending order.
constexpr Rows kDestinations{49, 50, 51, 52, 54, 53};

// Walks the setup in sending order. Many binding rows address whatever the edit state has selected
// (effect block, controller source, EQ band, drum key), so each section sets the selection before
// it reads or sends such a row.
class Exporter {
  public:
    // The list's header must already hold the file format, which is read here once.
    Exporter(SetupEditor& core, MidiFileContext files, const ExportTiming& timing,
             const ExportTracks& tracks, int partCount)
        : core_(core), files_(files), list_(files.list), timing_(timing), tracks_(tracks),
          partCount_(partCount), content_(files.settings.content), format_(list_.header.smfFormat),
          sink_(list_) {
        const EditState& s = core.State();
        const SynthModelInfo& m = SynthFor(s.synthFamily, s.synthModel);
        level1_ = m.levelOneParams;
        // effectBlocks is a count and FX_INSERTION an index, so the block exists only when the
        // count is greater.
        insertion_ = m.effectBlocks > FX_INSERTION;
        multiEq_ = m.multiEq;
        masterAttenuator_ = m.masterAttenuator;
        adParts_ = tracks.adTrack >= 0;
    }

    // The reset messages in Header come first, since a reset sent later would undo the setup.
    // System-wide data follows, then the parts one by one, then the A/D parts.
    void Build() {
        core_.Output().BeginSongExport(sink_, timing_.Ticks(kSpan25ms));
        sink_.track = tracks_.systemTrack;
        Header();
        // The dumps carry the setup in this content, so Part and AdParts later add at most track
        // names and ports.
        if (content_ == CONTENT_SYSEX) {
            core_.SendSetupBlocks(); // each dump followed by the 25 ms step
        } else {
            // Effects, Eq and System do not choose a message form themselves and rely on this
            // call.
            Form(false);
            Effects();
            Eq();
            System();
        }
        for (int i = 0; i < partCount_; ++i) Part(i);
        if (adParts_) AdParts();
        // Keeps the end marker 200 ms clear of the last setup message. The kept song is later
        // placed from the time of the list's last event.
        core_.Output().AdvanceExportTime(timing_.Ticks(kSpan200ms));
        list_.AddMetaEvent(core_.Output().ExportTime(), 0, kMetaMarker, Bytes(kEndMarker), kHeaderTrack);
        core_.Output().EndExport();
    }

  private:
    EditState& State() { return core_.State(); }
    uint32_t Now() const { return core_.Output().ExportTime(); }
    void Advance(uint32_t ticks) { core_.Output().AdvanceExportTime(ticks); }
    // The choice lives in the edit state and stays in force until the next call, so code that
    // switches it for one row has to switch it back.
    void Form(bool controllers) { State().ctrlMessages = controllers ? 1 : 0; }
    bool Xf() const { return content_ == CONTENT_XF; }

    void Header() {
        const uint32_t q = timing_.quarter;
        // Microseconds per quarter, high byte first: 120 beats per minute is 500000, sent as 07 A1
        // 20.
        const std::array<uint8_t, 3> tempo{static_cast<uint8_t>(q >> 16),
                                           static_cast<uint8_t>(q >> 8), static_cast<uint8_t>(q)};
        list_.AddMetaEvent(0, 0, SONG_META_TEMPO, tempo, kHeaderTrack);
        const KeptSongHeaders& kept = files_.kept;
        if (kept.smpteOffset.Kept())
            list_.AddMetaEvent(0, 0, kMetaSmpteOffset, kept.smpteOffset.View(), kHeaderTrack);
        if (kept.copyright.Kept())
            list_.AddMetaEvent(0, 0, kMetaCopyright, kept.copyright.View(), kHeaderTrack);
        if (kept.timeSignature.Kept())
            list_.AddMetaEvent(0, 0, kMetaTimeSignature, kept.timeSignature.View(), kHeaderTrack);
        if (kept.keySignature.Kept())
            list_.AddMetaEvent(0, 0, kMetaKeySignature, kept.keySignature.View(), kHeaderTrack);
        list_.AddMetaEvent(0, 0, kMetaTrackName, Bytes(kSystemTrackName), tracks_.systemTrack);
        list_.AddSysExEvent(0, 0, kGmSystemOn, tracks_.systemTrack);
        // Both resets are followed by a pause, so that the instrument can finish one before the
        // next message reaches it.
        Advance(timing_.Ticks(kSpan200ms));
        core_.SendXgSystemOn();
        Advance(timing_.Ticks(kSpan51ms));
    }

    // One parameter, sent exactly as the panel sends it. With `compare` a
    // value equal to the default image's is not sent. The clock moves one
    // tick after a parameter that produced a message.
    bool Send(int row, int part, bool compare = true) {
        // The same binding reads both images under the current selection, so the two values belong
        // to the same effect block, source or key.
        const ParamBinding b = LookupBinding(row);
        const int16_t value = core_.GetParam(core_.WorkImage(), b, part);
        // The XG System On in the header has already put the instrument at its defaults, so an
        // equal value need not be sent.
        if (compare && value == core_.GetParam(DefaultImage(), b, part)) return false;
        return Emitted([&] { core_.SetParam(value, b, part); });
    }
    // Sent always in XF content, compared otherwise.
    bool SendXfAlways(int row, int part) { return Send(row, part, !Xf()); }
    void SendAll(Rows rows, int part) {
        for (int row : rows) Send(row, part);
    }
    void SendRange(int first, int last, int part) {
        for (int row = first; row <= last; ++row) Send(row, part);
    }

    template <typename F> bool Emitted(F&& send) {
        // The step is one tick however many messages the call added; a call that added none leaves
        // the clock alone and returns false.
        const std::size_t before = sink_.added;
        send();
        if (sink_.added == before) return false;
        Advance(1);
        return true;
    }

    void Effects() {
        // kRowEffectType is shared by the blocks and acts on the selected one, so the selection
        // has to change before the type is sent.
        State().effectBlock = FX_REVERB;
        SendXfAlways(kRowEffectType, 0);
        SendRange(13, 22, 0);
        SendAll({6, 7}, 0);
        if (!level1_) SendRange(23, 28, 0);

        State().effectBlock = FX_CHORUS;
        SendXfAlways(kRowEffectType, 0);
        SendRange(198, 207, 0);
        SendRange(191, 193, 0);
        if (!level1_) SendRange(208, 213, 0);

        State().effectBlock = FX_VARIATION;
        SendXfAlways(kRowEffectType, 0);
        SendRange(221, 230, 0);
        SendRange(214, 219, 0);
        // The depth is held per controller source, so the one row is sent once for each source
        // that differs from its default.
        EachSource([&] { Send(kRowVariationDepth, 0); });
        if (!level1_) SendRange(231, 236, 0);

        // Unlike the other three, this block's type is compared with the default in XF content
        // too.
        if (insertion_) {
            State().effectBlock = FX_INSERTION;
            Send(kRowEffectType, 0);
            SendRange(244, 253, 0);
            Send(242, 0);
            EachSource([&] { Send(kRowInsertionDepth, 0); });
            SendRange(254, 259, 0);
        }
    }

    // Leaves the last source selected: later code that uses a source row must select its own
    // source, as PartParametersX does.
    template <typename F> void EachSource(F&& f) {
        for (int s = 0; s < kCtrlSources; ++s) {
            State().ctrlSource = s;
            f();
        }
    }

    void Eq() {
        if (!multiEq_) return;
        Send(kRowEqType, 0);
        for (int band = 0; band < 5; ++band) {
            // Rows 158 to 161 act on the selected band, so the same four rows serve all five.
            State().eqBand = band;
            SendRange(158, 161, 0);
        }
    }

    void System() {
        Send(2, 0);
        Send(0, 0);
        if (masterAttenuator_) Send(1, 0);
        Send(3, 0);
    }

    // The raw byte of the working image: 0 to 31 is a channel, and a larger value means that the
    // part receives on none.
    int ReceiveChannel(int part) const {
        return core_.WorkImage()[img::Part(part) + part::kRcvChannel];
    }

    void Part(int i) {
        // The track follows the receive channel, not the part number: parts on the same channel
        // share a track, and a part without a channel goes to the system track.
        sink_.track = PartTrack(tracks_, ReceiveChannel(i));
        // Format 0 has a single track, so part names are written only in format 1. Part 1 with the
        // list text "Piano" becomes "P1-Piano"; a text too long for the buffer is cut at 63
        // characters in all.
        if (format_ == 1) {
            const std::string_view text = core_.Parts().rows[static_cast<std::size_t>(i)].text;
            char name[64];
            std::snprintf(name, sizeof name, "%s%i%s%.*s", "P", i + 1, "-",
                          static_cast<int>(text.size()), text.data());
            list_.AddMetaEvent(Now(), 0, kMetaTrackName, Bytes(name), sink_.track);
            if (partCount_ == kThirtyTwoParts) Port(ReceiveChannel(i));
            Advance(1);
        }
        if (content_ == CONTENT_SYSEX) return;
        PartParametersX(i);
        PartParametersC(i);
    }

    // In a 32-part export each part track says its port, so that sequencers
    // route parts 17-32 to port B; once per track, and none for a part on
    // the system track (receive channel off).
    void Port(int receiveChannel) {
        if (receiveChannel < 0 || receiveChannel >= static_cast<int>(kTrackMapChannels)) return;
        const uint8_t track = sink_.track;
        // Parts that share a channel share a track, so the flag is kept per track and not per
        // part.
        if (track == tracks_.systemTrack || portTold_[track]) return;
        portTold_[track] = true;
        // Receive channel 15 gives port 0, and channel 20 gives port 1.
        const std::array<uint8_t, 1> port{static_cast<uint8_t>(receiveChannel / kPortChannels)};
        list_.AddMetaEvent(Now(), 0, kMetaPort, port, track);
    }

    // Sends the rows that go out in the non-controller form. Level-one models stop after the bend
    // source, and they also skip row 53 for the modulation source.
    void PartParametersX(int i) {
        Form(false);
        // These two settings have a separate row for each part, hence the part number added to the
        // row as well as passed beside it.
        Send(kRowElementReserve + i, i);
        Send(kRowRcvChannel + i, i);
        SendAll({77, 46, 149, 31, 30, 33, 34, 78, 43}, i);
        // The destination rows act on the selected source, so the source is set before each group
        // of them.
        State().ctrlSource = SRC_MW;
        SendAll({49, 50, 51, 52, 54}, i);
        if (!level1_) Send(53, i);
        State().ctrlSource = SRC_BEND;
        // Row 49 is left out for this source; PartParametersC sends kRowPitchControl with the same
        // source selected.
        SendAll({50, 51, 52, 54}, i);
        if (level1_) return;
        Send(53, i);
        SendRange(60, 76, i);
        for (int note = 0; note < 12; ++note) {
            // One row serves the twelve notes of the scale; the selected note decides which tuning
            // is read and sent.
            State().scaleNote = note;
            Send(kRowScaleTuning, i);
        }
        for (int source : {SRC_CAT, SRC_PAT}) {
            State().ctrlSource = source;
            SendAll(kDestinations, i);
        }
        Send(55, i);
        State().ctrlSource = SRC_AC1;
        SendAll(kDestinations, i);
        Send(56, i);
        State().ctrlSource = SRC_AC2;
        SendAll(kDestinations, i);
        SendAll({150, 151, 152, 153, 155, 154}, i);
    }

    // The test that Send makes, without sending, for rows that must go out together.
    bool Differs(int row, int part) {
        const ParamBinding b = LookupBinding(row);
        return core_.GetParam(core_.WorkImage(), b, part) !=
               core_.GetParam(DefaultImage(), b, part);
    }

    // Sends the rows that have a controller form, after PartParametersX. Rows that need the other
    // form switch it for themselves and switch it back.
    void PartParametersC(int i) {
        Form(true);
        const PartVoiceSel& voice = core_.Parts().sel[static_cast<std::size_t>(i)];
        const bool drum = voice.kind == VOICE_DRUM;
        // Bank and program form one voice choice: if one of the three values differs, the whole
        // choice is sent.
        if (Xf() || Differs(kRowBankMsb, i) || Differs(kRowBank, i) || Differs(kRowProgram, i)) {
            // A drum part carries its raw MSB (127 or 126): the bank table
            // has no drum banks.
            const int bank = drum ? 256 + core_.GetParam(kRowBankMsb, i) : voice.bank;
            // A drum part with MSB 127 passes 256 + 127 = 383, which keeps it apart from the bank
            // table's indexes.
            Emitted([&] { core_.SetParam(bank, kRowBank, i); });
            // A bank select takes effect with the next program change, so the program follows the
            // bank and is sent even when it equals the default.
            Send(kRowProgram, i, false);
        }

        SendXfAlways(kRowVolume, i);
        if (core_.GetParam(kRowPan, i) == 0) {
            // Random pan has no pan controller value.
            Form(false);
            SendXfAlways(kRowPan, i);
            Form(true);
        } else {
            SendXfAlways(kRowPan, i);
        }
        // Controller 11 is expression, set to full here. It is added to the list directly, not
        // through a binding row.
        if (Xf()) ChannelController(i, 11, 127);

        for (int row : {40, 41, 42, 144, 146, 38, 39}) SendXfAlways(row, i);
        SendAll({48, 47}, i);

        State().ctrlSource = SRC_BEND;
        // The counter shows whether a send used a parameter number. Only then is the null number
        // needed, so a part at its defaults gets no stray controllers.
        uint32_t groups = core_.Output().ParameterNumberGroups();
        Send(kRowPitchControl, i);
        if (core_.Output().ParameterNumberGroups() != groups) RpnNull(i);
        // Read again so that one null number closes the whole run below, drum keys included, and
        // not each row.
        groups = core_.Output().ParameterNumberGroups();

        SendAll({35, 36, 37, 145}, i);
        // Voice banks 2 to 5 select drum setups 0 to 3, so bank 3 sends setup 1. A drum part on
        // another bank has no setup to send.
        if (drum && voice.bank >= 2 && voice.bank <= 5) DrumKeys(i, voice.bank - 2);
        if (core_.Output().ParameterNumberGroups() != groups) RpnNull(i);
    }

    // Setup and key together select the cell the rows act on. For each key the controller rows go
    // first, then the four that need the other form; the controller form is restored at the end
    // for the caller.
    void DrumKeys(int i, int setup) {
        State().drumSetup = setup;
        for (int key = kFirstDrumKey; key <= kLastDrumKey; ++key) {
            State().drumKey = key;
            Form(true);
            SendAll({178, 177, 188, 189, 170, 169, 168, 171, 179, 180, 181}, i);
            Form(false);
            SendAll({186, 185, 173, 172}, i);
        }
        Form(true);
    }

    // A control change on the part's receive channel, when it has one.
    void ChannelController(int part, uint8_t controller, uint8_t value) {
        const int r = ReceiveChannel(part);
        if (r >= 32) return;
        // A status byte has four channel bits, so receive channel 20 is sent as B4; the port is no
        // part of the message.
        list_.AddChannelEvent(Now(), 0, static_cast<uint8_t>(0xB0 | (r & 0x0F)), controller, value,
                              sink_.track);
        Advance(1);
    }

    // Parameter number 127/127: later data entries on the channel change nothing.
    void RpnNull(int part) {
        ChannelController(part, 101, 127);
        ChannelController(part, 100, 127);
    }

    void AdParts() {
        if (format_ == 1) {
            // The cast holds because adParts_ is true only when adTrack is not negative.
            sink_.track = static_cast<uint8_t>(tracks_.adTrack);
            list_.AddMetaEvent(Now(), 0, kMetaTrackName, Bytes(kAdTrackName), sink_.track);
            Advance(1);
        }
        if (content_ == CONTENT_SYSEX) return;
        Form(false);
        // Both A/D parts use the same rows; adPart selects the one they act on.
        for (int a = 0; a < 2; ++a) {
            State().adPart = a;
            SendRange(260, 269, 0);
        }
    }

    SetupEditor& core_;
    MidiFileContext files_;
    // Members are initialised in the order they are declared, and format_ and sink_ are built from
    // this one, so it has to stay above them.
    SongList& list_;
    ExportTiming timing_;
    ExportTracks tracks_;
    int partCount_;
    std::array<bool, 256> portTold_{}; // tracks that carry their port event
    int content_;
    int format_;
    ListSink sink_;
    bool level1_ = false;
    bool insertion_ = false;
    bool multiEq_ = false;
    bool masterAttenuator_ = false;
    bool adParts_ = false;
};

bool HasAdParts(const EditState& s) {
    return SynthFor(s.synthFamily, s.synthModel).adParts;
}

} // namespace

// Gives timing that can always be written: out-of-range input is replaced or limited, not refused.
// Tempo 120 with division 480 gives a quarter of 500000 microseconds and a tick of 1041, the
// fraction dropped.
ExportTiming ExportTimingFor(double tempo, int division) {
    // Written as a negated test so that NaN, which fails every comparison, also gets the fallback.
    if (!(tempo > 0.0) || !std::isfinite(tempo)) tempo = kFallbackTempo;
    const double q = WholeMicroseconds(60000000.0 / tempo);
    ExportTiming t;
    // Tempo 3 would need 20000000 microseconds, more than the tempo event holds, and is limited to
    // 16777215. The lower bound keeps the quarter from becoming zero.
    t.quarter = q > kLargestQuarter ? kLargestQuarter : static_cast<uint32_t>(std::max(q, 1.0));
    t.division = division >= 1 && division <= kLargestDivision ? static_cast<uint16_t>(division)
                                                               : kFallbackDivision;
    t.tick = t.quarter / t.division;
    // A tick of zero would make later time sums useless. At 3000 beats per minute the quarter is
    // 20000 microseconds, less than a division of 32767, so the division falls back to 480 and the
    // tick becomes 41.
    if (t.tick < 1) {
        t.division = kFallbackDivision;
        t.tick = std::max<uint32_t>(t.quarter / t.division, 1);
    }
    return t;
}

// Gives receive channels their tracks, then numbers the system and A/D tracks after them. Without
// a kept song, 16 parts take tracks 1 to 16, the system track is 17, the A/D track 18, and a
// format 1 header announces 19 tracks.
ExportTracks AssignExportTracks(const ChannelTrackMap& keptMap, bool keptSong,
                                uint16_t fileTrackCount, int partCount, bool adParts, int format) {
    ExportTracks t;
    // Room for the system and A/D tracks above every part track.
    const int lastPartTrack = kLastTrack - 2;
    // The next free track number; track 0 stays the header's.
    int count = 1;
    int headerCount = 0;
    if (keptSong) {
        // Channels the kept song already uses keep their track, so a part's setup lands beside its
        // notes. New tracks are numbered after the file's own.
        t.channelTracks = keptMap;
        const int fileTracks = std::min<int>(fileTrackCount, kLastTrack + 1);
        headerCount = fileTracks;
        count = std::max(fileTracks, 1);
    }
    for (int c = 0; c < partCount && c < static_cast<int>(kTrackMapChannels); ++c) {
        uint8_t& track = t.channelTracks[static_cast<std::size_t>(c)];
        if (keptSong && track != kNoTrack) continue;
        // Channels left over here keep no track of their own, and PartTrack sends their parts to
        // the system track.
        if (count > lastPartTrack) break;
        track = static_cast<uint8_t>(count++);
    }
    // A kept file of 256 tracks would push the system track past eight bits. The limit puts it at
    // 254 and the A/D track at 255, numbers such a file also uses.
    count = std::min(count, lastPartTrack + 1);
    t.systemTrack = static_cast<uint8_t>(count++);
    if (adParts) t.adTrack = count++;
    headerCount = std::max(headerCount, count);
    t.trackCount = static_cast<uint16_t>(format == 0 ? 1 : headerCount);
    return t;
}

// Falls back to the system track for a part whose receive channel is off or was given no track, so
// the result can always be used.
uint8_t PartTrack(const ExportTracks& tracks, int receiveChannel) {
    if (receiveChannel < 0 || receiveChannel >= static_cast<int>(kTrackMapChannels))
        return tracks.systemTrack;
    const uint8_t track = tracks.channelTracks[static_cast<std::size_t>(receiveChannel)];
    return track == kNoTrack ? tracks.systemTrack : track;
}

uint32_t BarTicks(const MetaCopy<4>& timeSignature, uint16_t division) {
    // The bytes are used even when no signature was kept, since they then still hold the 4/4
    // default.
    const uint64_t numerator = timeSignature.bytes[0];
    const unsigned power = timeSignature.bytes[1];
    // A whole note is four quarters, and the power halves it into beats: 6/8 at division 480 is 6
    // * 480 * 4 = 11520, shifted right by 3, or 1440 ticks.
    const uint64_t quarters4 = numerator * division * 4;
    // The power comes from a file and can be up to 255; a shift by the full width of the type or
    // more is undefined. A bar of zero then falls back to 4/4 below.
    const uint64_t bar = power < 32 ? quarters4 >> power : 0;
    if (bar < 1 || bar > std::numeric_limits<uint32_t>::max()) return 4u * division;
    return static_cast<uint32_t>(bar);
}

// Moves the song behind the list's last event so that its first event keeps its place in the bar.
// On false neither the list nor the song has changed.
bool AppendKeptSong(SongList& list, KeptSong& song, uint32_t barTicks) {
    SongEvent* tail = list.Tail();
    if (song.Empty() || tail == nullptr || barTicks == 0) return false;
    const uint32_t head = song.head->eventTime;
    const uint32_t end = tail->eventTime;
    // With bars of 1920 ticks, a first event at 480 and a list end at 2000, the gap is 480 - 80 =
    // 400 and the song starts at 2400, again 480 into a bar. A first event at 0 gives -80, raised
    // by a bar to 1840, and starts at 3840.
    int64_t s = static_cast<int64_t>(head % barTicks) - static_cast<int64_t>(end % barTicks);
    if (s < 0) s += barTicks;
    const uint64_t start = uint64_t{end} + static_cast<uint64_t>(s);
    // Tested before the loop below, because a time past 32 bits found halfway would leave the song
    // partly moved.
    if (start + (song.tail->eventTime - head) > std::numeric_limits<uint32_t>::max()) return false;
    for (SongEvent* e = song.head; e != nullptr; e = e->nextEvent)
        e->eventTime = static_cast<uint32_t>(start + (e->eventTime - head));
    // Links the song's own records into the list without copying them, so the caller has to part
    // the two again before the list's records are freed.
    list.AppendChain(song.head, song.tail);
    return true;
}

bool RescaleSong(KeptSong& song, int from, int to) {
    if (!UsableDivision(from) || !UsableDivision(to)) return false;
    if (from == to || song.Empty()) return true;
    const auto scaled = [from, to](uint32_t t) {
        // Adding half the divisor rounds to the nearest tick: from 480 to 96, time 103 is 20.6 and
        // becomes 21. The product needs 64 bits.
        return (uint64_t{t} * static_cast<uint64_t>(to) + static_cast<uint64_t>(from) / 2) /
               static_cast<uint64_t>(from);
    };
    // A first pass only checks, so that a time that does not fit leaves the whole song unscaled.
    for (const SongEvent* e = song.head; e != nullptr; e = e->nextEvent)
        if (scaled(e->eventTime) > std::numeric_limits<uint32_t>::max()) return false;
    for (SongEvent* e = song.head; e != nullptr; e = e->nextEvent)
        e->eventTime = static_cast<uint32_t>(scaled(e->eventTime));
    return true;
}

bool ExportMidiFile(SetupEditor& core, MidiFileContext files, SmfOutput& out) {
    SongList& list = files.list;
    const MidiFileSettings& settings = files.settings;
    const ExportTiming timing = ExportTimingFor(settings.tempo, settings.division);
    const int format = settings.format == 0 ? 0 : 1;
    const int partCount = ExportPartCount(settings, core.State().synthFamily);
    KeptSong& kept = list.keptSong;
    // Copied before the list is started anew, because the kept song's channel map is needed for
    // the track numbers and is put back at the end.
    const ChannelTrackMap keptMap = list.channelTrackMap;
    const ExportTracks tracks =
        AssignExportTracks(keptMap, !kept.Empty(), files.kept.fileTrackCount, partCount,
                           HasAdParts(core.State()), format);

    // The export drives the panel's send path, which stores every value it
    // sends and moves the selection; the image and selection come back as
    // they were.
    const ParamImage savedImage = core.WorkImage();
    const EditState savedState = core.State();
    core.State().drumKeyMode = 0; // the note limits, not a drum key, on the keyboard row

    list.StartList(ExportPoolLimits());
    // Filled in before the Exporter is built, since its constructor reads the format from here.
    list.header.smfFormat = static_cast<uint16_t>(format);
    list.header.trackCount = tracks.trackCount;
    list.header.division = timing.division;
    // Cleared so that the test after Build sees only errors from this export.
    list.ClearMidiFileError();

    Exporter exporter(core, files, timing, tracks, partCount);
    exporter.Build();

    bool written = false;
    const bool built = !list.MidiFileError();
    // A list of no events or a single one is not worth a file: nothing is written and the result
    // is false.
    if (list.Head() != nullptr && list.Head() != list.Tail()) {
        // A song read at another division is brought to the export's, so it
        // plays at the same speed.
        if (!kept.Empty() && RescaleSong(kept, files.kept.songDivision, timing.division))
            files.kept.songDivision = timing.division;
        // When the moved song would run past 32-bit time it is left out, and the setup is written
        // alone.
        const bool appended =
            !kept.Empty() &&
            AppendKeptSong(list, kept, BarTicks(files.kept.timeSignature, timing.division));
        written = WriteMidiFile(list, out) && built;
        // The kept song outlives the export's records.
        if (appended) kept.head->prevEvent = nullptr;
    }

    // Reached whether or not a file was written, so a failed export also gives back the user's
    // values and selection.
    core.WorkImage() = savedImage;
    core.State() = savedState;
    core.SetUnsavedEdits(false);
    list.FreePools();
    // The map is the merged file's; the export's own assignment is not kept.
    list.channelTrackMap = keptMap;
    return written;
}

} // namespace ondrix
