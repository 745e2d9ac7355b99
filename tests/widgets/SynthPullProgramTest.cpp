// SPDX-License-Identifier: GPL-3.0-or-later
// Listening to the synth in the program: the Utils commands Get Setup From
// Synth and Compare With Synth against the fake XG device behind the
// program's ports, and the MIDI monitor.

#include "app/MenuCommands.h"
#include "app/SynthPull.h"
#include "program/MidiMonitorWindow.h"
#include "support/XgDevice.h"
#include "widgets/ProgramFixture.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace ondrix::test {
namespace {

// Plays the device: whatever the program sends on output A reaches the
// device, and its answers come in at the input, as from the MIDI thread.
class DeviceOnPorts {
  public:
    DeviceOnPorts(XgDevice& device, MessageLog& log, TestPorts*& ports)
        : device_(device), log_(log), ports_(ports) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(1);
    }

  private:
    void Poll() {
        for (; seen_ < log_.Size(); ++seen_)
            for (auto& a : device_.Receive(log_[seen_].bytes)) ports_->Receive(std::move(a.bytes));
    }

    XgDevice& device_;
    MessageLog& log_;
    TestPorts*& ports_;
    QTimer timer_;
    std::size_t seen_ = 0;
};

class SynthPullProgram : public ProgramTest {
  protected:
    void StartWithDevice() {
        WriteConfigText("[DEVICES]\nIn=1\nOutA=1\n[OPTIONS]\nSynth=MU50\n");
        Start();
        log.Clear();
    }
    XgDevice device{*FindSynthByConfig("MU50"), 0};
};

TEST_F(SynthPullProgram, GetSetupFromSynthTakesTheDevicesSetup) {
    StartWithDevice();
    device.Image() = Core().WorkImage();
    device.Image()[img::Part(2) + part::kVolume] = 77;
    DeviceOnPorts wire(device, log, ports);
    app->Command(cmd::kGetSetupFromSynth);
    ASSERT_FALSE(boxes.asked.empty());
    EXPECT_EQ(boxes.asked.back().title, kGetSetupTitle);
    EXPECT_EQ(boxes.asked.back().text, "Received 197 of 197 units");
    EXPECT_EQ(Core().WorkImage()[img::Part(2) + part::kVolume], 77);
    EXPECT_TRUE(Core().UnsavedEdits());
}

TEST_F(SynthPullProgram, CompareWithSynthListsTheDifferenceAndKeepsTheEditor) {
    StartWithDevice();
    device.Image() = Core().WorkImage();
    device.Image()[img::Part(2) + part::kVolume] = 77;
    DeviceOnPorts wire(device, log, ports);
    app->Command(cmd::kCompareWithSynth); // answered Cancel: nothing taken, nothing sent
    ASSERT_FALSE(boxes.asked.empty());
    EXPECT_EQ(boxes.asked.back().title, kCompareTitle);
    EXPECT_EQ(boxes.asked.back().text,
              "Received 197 of 197 units\nPart 3 Volume: editor 100, synth 77\n\n" +
                  std::string(kCompareChoice));
    EXPECT_EQ(boxes.asked.back().buttons, BoxButtons::YesNoCancel);
    EXPECT_EQ(Core().WorkImage()[img::Part(2) + part::kVolume], 100);
    EXPECT_FALSE(Core().UnsavedEdits());

    // Yes: the synth's value taken, as one step to undo.
    boxes.answers.push_back(BoxAnswer::Yes);
    app->Command(cmd::kCompareWithSynth);
    EXPECT_EQ(Core().WorkImage()[img::Part(2) + part::kVolume], 77);
    EXPECT_TRUE(Core().UnsavedEdits());
    app->Command(cmd::kUndo);
    EXPECT_EQ(Core().WorkImage()[img::Part(2) + part::kVolume], 100);
}

} // namespace
} // namespace ondrix::test

namespace ondrix::test {
namespace {

// View > MIDI Monitor lists what went out and came in while it is open.
TEST_F(ProgramTest, MidiMonitorListsSentAndReceivedMessages) {
    WriteConfigText("[DEVICES]\nIn=1\nOutA=1\n[OPTIONS]\nSynth=MU80\n");
    Start();
    MakeEdit(); // before the monitor opens: not listed
    app->Command(cmd::kMidiMonitor);
    MidiMonitorWindow* monitor = app->Monitor();
    ASSERT_NE(monitor, nullptr);
    ASSERT_TRUE(monitor->isVisible());
    ports->Receive({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x02, 0x0B, 0x4D, 0xF7});
    QApplication::processEvents();
    Core().SetParam(80, kRowMasterVolume, 0); // master volume 80
    monitor->Update();
    const QStringList lines = monitor->Text()->toPlainText().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << monitor->Text()->toPlainText().toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("IN     F0 43 10 4C 08 02 0B 4D F7  "
                                                 "Part 3 Volume = 77")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("OUT A  F0 43 10 4C 00 00 04 50 F7  "
                                                 "Master Volume = 80")));

    // Paused, nothing more is kept; Clear empties the list.
    QTest::mouseClick(monitor->PauseButton(), Qt::LeftButton);
    Core().SetParam(70, kRowMasterVolume, 0);
    monitor->Update();
    EXPECT_EQ(monitor->Text()->toPlainText().split('\n', Qt::SkipEmptyParts).size(), 2);
    QTest::mouseClick(monitor->ClearButton(), Qt::LeftButton);
    EXPECT_TRUE(monitor->Text()->toPlainText().isEmpty());
}

} // namespace
} // namespace ondrix::test
