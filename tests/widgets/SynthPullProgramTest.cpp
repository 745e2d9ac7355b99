// Get Setup From Synth and Compare With Synth in the program: the Utils
// commands against the fake XG device behind the program's ports.

#include "app/MenuCommands.h"
#include "app/SynthPull.h"
#include "support/XgDevice.h"
#include "widgets/ProgramFixture.h"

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
    EXPECT_EQ(boxes.asked.back().text, "Received 176 of 176 blocks");
    EXPECT_EQ(Core().WorkImage()[img::Part(2) + part::kVolume], 77);
    EXPECT_TRUE(Core().UnsavedEdits());
}

TEST_F(SynthPullProgram, CompareWithSynthListsTheDifferenceAndKeepsTheEditor) {
    StartWithDevice();
    device.Image() = Core().WorkImage();
    device.Image()[img::Part(2) + part::kVolume] = 77;
    DeviceOnPorts wire(device, log, ports);
    app->Command(cmd::kCompareWithSynth);
    ASSERT_FALSE(boxes.asked.empty());
    EXPECT_EQ(boxes.asked.back().title, kCompareTitle);
    EXPECT_EQ(boxes.asked.back().text,
              "Received 176 of 176 blocks\nPart 3 Volume: editor 100, synth 77");
    EXPECT_EQ(Core().WorkImage()[img::Part(2) + part::kVolume], 100);
    EXPECT_FALSE(Core().UnsavedEdits());
}

} // namespace
} // namespace ondrix::test
