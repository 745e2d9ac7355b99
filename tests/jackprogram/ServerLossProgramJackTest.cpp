// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program on the harness's own JACK server (scripts/with-jack),
// stopped and started again under it (scripts/jack-server): the loss is told
// on the status line, the configuration keeps the ports, and they are open
// again by themselves once the server is back.

// clang-format off
// The fixture first: the JACK helpers name a Clock of their own.
#include "widgets/ProgramFixture.h"
#include "support/MidiTestClients.h"
// clang-format on
#include "app/StatusLine.h"
#include "controls/QtText.h"
#include "panel/RtMidiPanelPorts.h"

namespace ondrix::test {
namespace {

using namespace std::chrono_literals;

constexpr int kBackWithinMs = 8000; // the server's start and a few watch periods

class ServerLossProgramJack : public ProgramTest {
  protected:
    void SetUp() override {
        if (!InsideJackHarness())
            GTEST_SKIP() << "needs a JACK server: run through scripts/with-jack";
        if (!JackServer("pid >/dev/null")) JackServer("start");
    }
    void TearDown() override {
        if (InsideJackHarness() && !JackServer("pid >/dev/null")) JackServer("start");
    }
    bool OutAOpen() {
        const MidiOutPort* out = Core().OutPortHandle(OutPort::A);
        return out != nullptr && out->IsOpen();
    }
};

TEST_F(ServerLossProgramJack, AfterAServerStopAndStartThePortsReopenByThemselves) {
    auto synth = std::make_unique<CaptureClient>("Synth A");
    WriteConfigText("[DEVICES]\nOutA=1\nOutAName=" + synth->DeviceName() +
                    "\n[OPTIONS]\nSynth=MU80\n");
    makePorts = [](MidiErrorReporter& errors) -> std::unique_ptr<PanelPorts> {
        return std::make_unique<RtMidiPanelPorts>(platform::MidiApi::Jack, errors);
    };
    Start();
    ASSERT_TRUE(OutAOpen());

    ASSERT_TRUE(JackServer("stop"));
    // libjack frees a lost server's clients at the next open: ours go first.
    synth.reset();
    QTRY_COMPARE(app->Frame().StatusMessage(), QtText(kMidiServerStopped));
    EXPECT_FALSE(OutAOpen());
    EXPECT_TRUE(boxes.asked.empty()) << boxes.asked.front().text;

    ASSERT_TRUE(JackServer("start"));
    synth = std::make_unique<CaptureClient>("Synth A");
    QTRY_VERIFY_WITH_TIMEOUT(OutAOpen(), kBackWithinMs);
    EXPECT_EQ(app->Frame().StatusMessage(), QtText(kMidiServerBack));
    EXPECT_TRUE(boxes.asked.empty()) << boxes.asked.front().text;
    // Connected to the device again, not only open.
    Core().SendShort(OutPort::A, 0xB0, 7, 99);
    EXPECT_FALSE(synth->WaitFor(1, 3s).empty());

    EXPECT_TRUE(app->Frame().close());
    EXPECT_EQ(ConfigKey("DEVICES", "OutAName"), synth->DeviceName());
}

} // namespace
} // namespace ondrix::test
