// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in synth in the panel's output lists: the lists offer it, and
// what the editor sends to a port goes to the synth when it is chosen there,
// to the device otherwise.

#include "panel/SynthPanelPorts.h"

#include "PanelFixture.h"
#include "model/ParamImage.h"
#include "synth/SynthRender.h"
#include "synth/XgSynth.h"

#include <gtest/gtest.h>
#include <memory>

namespace ondrix {
namespace {

using test::RecordingPanelPorts;

// Tests SynthPanelPorts laid over recording device ports, with a rendering synth as the other
// target. SelectPort decides where messages sent to Output go: with a device chosen they land in
// the recording log, with the synth chosen they change its parameter image. SetUp builds both ends
// and fills the lists the entries are chosen from, and SynthImage shows what reached the synth.
class SynthPanelPortsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ONDRIX_REQUIRE_SOUNDFONT();
        std::string error;
        synth_ = synth::test::MakeSynth(error);
        ASSERT_TRUE(synth_) << error;
        auto midi = std::make_unique<RecordingPanelPorts>(clock_);
        // Kept as a plain pointer because ports_ takes the ownership below; it is valid only while
        // ports_ lives.
        midi_ = midi.get();
        midi_->outDevices = {"NONE", "MU80 PORT 1", "MU80 PORT 2"};
        // Called when the synth is chosen: it counts the calls and hands out a pointer that synth_
        // still owns, or null to play a failed start.
        ports_ = std::make_unique<SynthPanelPorts>(std::move(midi), [this] {
            ++starts_;
            return startFails_ ? nullptr : synth_.get();
        });
        ports_->FillDeviceLists();
    }

    // Renders 64 frames before reading, so that messages sent just before have taken effect in the
    // image.
    const ParamImage& SynthImage() {
        std::vector<float> l(64), r(64);
        synth_->Render(l.data(), r.data(), l.size());
        return synth_->Image();
    }

    FakeClock clock_;
    std::unique_ptr<synth::XgSynth> synth_;
    RecordingPanelPorts* midi_ = nullptr;
    // Declared after clock_ and synth_, so it is destroyed before them.
    std::unique_ptr<SynthPanelPorts> ports_;
    int starts_ = 0;
    bool startFails_ = false;
};

TEST_F(SynthPanelPortsTest, TheOutputListsEndWithTheSynthAndTheInputListDoesNot) {
    const std::vector<std::string> out{"NONE", "MU80 PORT 1", "MU80 PORT 2", "ONDRIX SYNTH"};
    EXPECT_EQ(ports_->DeviceList(PortList::OutA), out);
    EXPECT_EQ(ports_->DeviceList(PortList::OutB), out);
    EXPECT_EQ(ports_->SynthEntry(), 3);
    midi_->inDevices = {"NONE", "KEYBOARD"};
    ports_->FillDeviceLists();
    EXPECT_EQ(ports_->DeviceList(PortList::In), midi_->inDevices);
}

TEST_F(SynthPanelPortsTest, ChosenOnAPortItTakesThatPortsMessagesAndTheDeviceIsClosed) {
    ASSERT_EQ(ports_->SelectPort(PortList::OutA, 1), 1);
    ASSERT_EQ(ports_->SelectPort(PortList::OutA, ports_->SynthEntry()), ports_->SynthEntry());
    EXPECT_EQ(midi_->selections.back().second, 0) << "the device of OUT A is closed";
    EXPECT_TRUE(ports_->Output(OutPort::A).IsOpen());
    // The address 08 02 0B names part index 2 and offset 0x0B, so the 33 is looked for at Part(2)
    // + 0x0B.
    const std::vector<uint8_t> volume{0xF0, 0x43, 0x10, 0x4C, 0x08, 0x02, 0x0B, 33, 0xF7};
    EXPECT_EQ(ports_->Output(OutPort::A).SendLong(volume), kMidiOk);
    // Status 0xB1 is a controller on the second channel, and controller 10 is pan: the 20 shows up
    // at Part(1) + 0x0E.
    EXPECT_EQ(ports_->Output(OutPort::A).SendShort(0xB1, 10, 20), kMidiOk);
    EXPECT_EQ(midi_->ports.log.Size(), 0u) << "nothing reached the device";
    EXPECT_EQ(SynthImage()[img::Part(2) + 0x0B], 33);
    EXPECT_EQ(SynthImage()[img::Part(1) + 0x0E], 20);

    // OUT B on the synth as well: its channel 1 is part 17's.
    ASSERT_EQ(ports_->SelectPort(PortList::OutB, ports_->SynthEntry()), ports_->SynthEntry());
    ports_->Output(OutPort::B).SendShort(0xB0, 7, 44);
    EXPECT_EQ(SynthImage()[img::Part(16) + 0x0B], 44);
    // Part 0 belongs to channel 1 of OUT A, so the 44 sent on OUT B must leave it at 100.
    EXPECT_EQ(SynthImage()[img::Part(0) + 0x0B], 100);
    EXPECT_EQ(starts_, 2) << "each choice asks for the one synth";

    // Back to a device: the device gets the messages again.
    ASSERT_EQ(ports_->SelectPort(PortList::OutA, 2), 2);
    ports_->Output(OutPort::A).SendShort(0xB0, 7, 1);
    EXPECT_EQ(midi_->ports.log.Size(), 1u);
    EXPECT_EQ(SynthImage()[img::Part(0) + 0x0B], 100);
}

TEST_F(SynthPanelPortsTest, OnOutAItAnswersRequestsThroughTheInput) {
    int wakes = 0;
    ports_->SetInputWakeUp([&wakes] { ++wakes; });
    EXPECT_FALSE(ports_->Input().IsOpen());
    ASSERT_EQ(ports_->SelectPort(PortList::OutA, ports_->SynthEntry()), ports_->SynthEntry());
    EXPECT_TRUE(ports_->Input().IsOpen()) << "the synth's answers come in";
    ports_->Output(OutPort::A)
        .SendLong(std::vector<uint8_t>{0xF0, 0x43, 0x30, 0x4C, 0x08, 0x00, 0x0B, 0xF7});
    midi_->queued.push_back({0x90, 60, 1}); // from the MIDI input as well
    // Called for its rendering alone: the request is answered then, with one wake-up.
    SynthImage();
    EXPECT_EQ(wakes, 1);
    const auto in = ports_->TakeInput();
    ASSERT_EQ(in.size(), 2u);
    // The device's input comes first, then the synth's answer, which carries the volume of 100.
    EXPECT_EQ(in[0].bytes, (std::vector<uint8_t>{0x90, 60, 1}));
    EXPECT_EQ(in[1].bytes,
              (std::vector<uint8_t>{0xF0, 0x43, 0x10, 0x4C, 0x08, 0x00, 0x0B, 100, 0xF7}));
    ASSERT_EQ(ports_->SelectPort(PortList::OutA, 1), 1);
    EXPECT_FALSE(ports_->Input().IsOpen());
}

TEST_F(SynthPanelPortsTest, ASynthThatCannotStartLeavesThePortClosed) {
    startFails_ = true;
    // The null synth turns the choice into entry 0, as if NONE had been chosen.
    EXPECT_EQ(ports_->SelectPort(PortList::OutA, ports_->SynthEntry()), 0);
    EXPECT_FALSE(ports_->Output(OutPort::A).IsOpen());
}

} // namespace
} // namespace ondrix
