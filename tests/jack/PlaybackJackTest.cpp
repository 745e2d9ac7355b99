// SPDX-License-Identifier: GPL-3.0-or-later
// Play Midi on a real JACK port A: the song arrives whole and in order, the
// stop silences the device, and edits made while the song plays go out beside
// it (the player sends from the timer thread, the editor from its own).

#include "app/EditorCore.h"
#include "files/PlaybackControl.h"
#include "files/SongList.h"
#include "files/SongTestSupport.h"
#include "jack/JackTest.h"
#include "platform/RtMidiPorts.h"
#include "support/CoreFixture.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ondrix::test {
namespace {

using namespace std::chrono_literals;
using platform::FindDeviceEntry;
using platform::MidiApi;
using platform::PortList;
using platform::RtMidiPorts;

constexpr unsigned int kEndWaitMs = 20'000;

class NoPlaybackErrors final : public PlaybackErrorSink {
  public:
    void ShowPlaybackError(std::string_view text, std::string_view) override {
        ADD_FAILURE() << text;
    }
};

class PlaybackJack : public JackTest {
  protected:
    void SetUp() override {
        JackTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        synth = std::make_unique<CaptureClient>("Playback Synth");
        ports = std::make_unique<RtMidiPorts>(MidiApi::Jack, errors);
        ports->FillDeviceLists();
        ASSERT_NE(ports->SelectPort(PortList::OutA,
                                    FindDeviceEntry(ports->OutputList(), synth->DeviceName())),
                  0);
        core.SetOutPort(OutPort::A, &ports->Output(OutPort::A));
        core.SetErrorReporter(&errors);
        songs.StartList(ExportPoolLimits());
    }

    // `notes` note-ons on channel 0, `gap` ticks apart (1041 us per tick),
    // with an XG System On after the first. Returns what port A must send.
    std::vector<Bytes> KeepSong(int notes, uint32_t gap) {
        std::vector<Bytes> expected;
        for (int i = 0; i < notes; ++i) {
            const auto key = static_cast<uint8_t>(0x30 + i % 48);
            songs.AddChannelEvent(gap * static_cast<uint32_t>(i), 0, 0x90, key, 0x40, 0);
            expected.push_back(B({0x90, key, 0x40}));
            if (i == 0) {
                songs.AddSysExEvent(0, 0, kXgOnBody, 0);
                expected.push_back(B({0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}));
            }
        }
        songs.keptSong = songs.TakeList();
        return expected;
    }

    const std::vector<uint8_t> kXgOnBody = {0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
    RecordingErrors errors;
    std::unique_ptr<CaptureClient> synth;
    std::unique_ptr<RtMidiPorts> ports;
    EditorCore core;
    RecordingSink sink;
    SongList songs{sink};
    MmPlaybackTimer timer;
    NoPlaybackErrors playErrors;
};

TEST_F(PlaybackJack, SongArrivesInOrderAndTheStopSilencesTheDevice) {
    const std::vector<Bytes> expected = KeepSong(20, 10);
    PlaybackControl playback(core, timer, playErrors);
    playback.PlayMidi(songs, 120.0f);
    ASSERT_TRUE(timer.WaitEnd(playback.TimerId(), kEndWaitMs));
    EXPECT_EQ(BytesOf(synth->WaitFor(expected.size(), 3s)), expected);

    synth->Clear();
    playback.StopMidi();
    const auto silencing = BytesOf(synth->WaitFor(48, 3s));
    ASSERT_EQ(silencing.size(), 48u);
    EXPECT_EQ(silencing.front(), B({0xB0, 120, 0}));
    EXPECT_EQ(silencing.back(), B({0xBF, 123, 0}));
    EXPECT_TRUE(errors.codes.empty());
}

TEST_F(PlaybackJack, EditsWhileTheSongPlaysGoOutBesideIt) {
    const std::vector<Bytes> song = KeepSong(120, 4); // about 0.7 s
    PlaybackControl playback(core, timer, playErrors);
    playback.PlayMidi(songs, 120.0f);
    std::size_t edits = 0;
    while (playback.Playing()) {
        core.SetParam(static_cast<int>(edits % 128), 0, 0); // Master Volume, on port A
        ++edits;
        timer.WaitEnd(playback.TimerId(), 2);
    }

    const auto got = BytesOf(synth->WaitFor(song.size() + edits, 5s));
    ASSERT_EQ(got.size(), song.size() + edits);
    std::vector<Bytes> played;
    for (const Bytes& m : got) {
        // The edits: XG parameter changes of Master Volume (00 00 04).
        const bool edit = m.size() == 9 && Bytes(m.begin(), m.begin() + 7) ==
                                               B({0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x04});
        if (!edit) played.push_back(m);
    }
    EXPECT_EQ(played, song);
    EXPECT_GT(edits, 0u);
    EXPECT_TRUE(errors.codes.empty());
}

// Where the 48 silencing messages start in `got`, once all of them are there.
std::optional<std::size_t> SilencingAt(const std::vector<Bytes>& got) {
    const auto first = std::find(got.begin(), got.end(), B({0xB0, 120, 0}));
    if (got.end() - first < 48 || *(first + 47) != B({0xBF, 123, 0})) return std::nullopt;
    return static_cast<std::size_t>(first - got.begin());
}

TEST_F(PlaybackJack, ClosingPortAStopsThePlaybackFirstWhileThePortStillSends) {
    KeepSong(200, 10); // about 2 s
    PlaybackControl playback(core, timer, playErrors);
    std::vector<Bytes> beforeClose;
    ports->SetOutputCloseGuard(OutPort::A, [&] {
        playback.StopMidi();
        // What reached the device through the port, still open here. (JACK
        // may drop what a port sends in the cycle it is closed in, so the
        // check waits for the device rather than for the close.)
        const auto deadline = Clock::now() + 3s;
        while (!SilencingAt(beforeClose = BytesOf(synth->Messages())) && Clock::now() < deadline) {
            std::this_thread::sleep_for(2ms);
        }
    });
    playback.PlayMidi(songs, 120.0f);
    ASSERT_GE(synth->WaitFor(3, 3s).size(), 3u);

    ports->SelectPort(PortList::OutA, 0); // the user picks "NONE"
    ports->SetOutputCloseGuard(OutPort::A, nullptr);
    EXPECT_FALSE(playback.Playing());
    EXPECT_FALSE(ports->IsOutputOpen(OutPort::A));

    const auto at = SilencingAt(beforeClose);
    ASSERT_TRUE(at.has_value());
    // Nothing of the song after the silencing: it had stopped before.
    EXPECT_TRUE(std::none_of(beforeClose.begin() + static_cast<std::ptrdiff_t>(*at),
                             beforeClose.end(), [](const Bytes& m) { return m[0] == 0x90; }));
    EXPECT_TRUE(errors.codes.empty());
}

} // namespace
} // namespace ondrix::test
