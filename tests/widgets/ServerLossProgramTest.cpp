// SPDX-License-Identifier: GPL-3.0-or-later
// The program when its MIDI system goes away and comes back, over ports that
// behave as a JACK client's do: when the server stops, JACK calls the
// client's shutdown callback and every port of the client is gone at once;
// the owner's next call into the ports reports "Driver not found!" once and
// tells the loss; while no server runs, jack_client_open fails, so every
// query of the devices and every open fails with "Driver not found!". A
// server started again has no clients until they register anew.

#include "app/StatusLine.h"
#include "controls/MyCombo.h"
#include "controls/QtText.h"
#include "widgets/ProgramFixture.h"

#include <array>

namespace ondrix::test {
namespace {

class JackLikePorts final : public PanelPorts {
  public:
    explicit JackLikePorts(MidiErrorReporter& errors) : errors_(errors) {}
    // Closing the ports is a call into them: a loss not yet told is told.
    ~JackLikePorts() override { TellLoss(); }

    // The server goes away under open ports (its shutdown notice wakes the
    // owner, as JackPorts' worker does).
    void StopServer() {
        serverUp = false;
        for (Open& o : open_) {
            lostToReport = lostToReport || o.open;
            o.open = false;
        }
        if (wake_) wake_();
    }
    void StartServer() { serverUp = true; }

    void FillDeviceLists() override {
        ++listQueries;
        TellLoss();
        lists_ = {std::vector<std::string>{"NONE"}, {"NONE"}};
        if (!serverUp) {
            errors_.ReportMidiError(MIDIERR_NO_DRIVER);
            return;
        }
        for (const std::string& d : inDevices) lists_[0].push_back(d);
        for (const std::string& d : outDevices) lists_[1].push_back(d);
    }
    bool MidiSystemPresent() override {
        ++probes;
        TellLoss();
        return serverUp;
    }
    std::vector<std::string> DeviceList(PortList list) const override {
        return lists_[list == PortList::In || list == PortList::SynthIn ? 0 : 1];
    }
    int SelectPort(PortList list, int entry) override {
        TellLoss();
        Open& o = open_[static_cast<std::size_t>(list)];
        o.open = false;
        const auto& names = DeviceList(list);
        if (entry <= 0 || entry >= static_cast<int>(names.size())) return 0;
        if (!serverUp) {
            errors_.ReportMidiError(MIDIERR_NO_DRIVER);
            return 0;
        }
        o.open = true;
        opened.push_back(names[static_cast<std::size_t>(entry)]);
        return entry;
    }
    MidiOutPort& Output(OutPort port) override { return port == OutPort::A ? outA_ : outB_; }
    MidiInPort& Input() override { return in_; }
    MidiInPort& SynthInput() override { return synthIn_; }
    void SetInputWakeUp(std::function<void()> wake) override { wake_ = std::move(wake); }
    std::vector<PanelInput> TakeInput() override {
        TellLoss();
        return {};
    }
    std::vector<PanelPortNotice> TakeNotices() override {
        TellLoss();
        return std::exchange(notices_, {});
    }

    bool IsOpen(PortList list) const { return open_[static_cast<std::size_t>(list)].open; }

    bool serverUp = true;
    bool lostToReport = false;
    std::vector<std::string> inDevices{"KEYS", "MU80 OUT"};
    std::vector<std::string> outDevices{"SYNTH"};
    std::vector<std::string> opened;
    int listQueries = 0;
    int probes = 0;

  private:
    struct Open {
        bool open = false;
    };
    struct Out final : MidiOutPort {
        explicit Out(const Open& o) : state(o) {}
        bool IsOpen() const override { return state.open; }
        int SendShort(uint8_t, uint8_t, uint8_t) override { return kMidiOk; }
        int SendLong(std::span<const uint8_t>) override { return kMidiOk; }
        const Open& state;
    };
    struct In final : MidiInPort {
        explicit In(const Open& o) : state(o) {}
        bool IsOpen() const override { return state.open; }
        const Open& state;
    };
    // The loss, once, on the owner's next call.
    void TellLoss() {
        if (!lostToReport) return;
        lostToReport = false;
        errors_.ReportMidiError(MIDIERR_NO_DRIVER);
        notices_.push_back({PanelPortNotice::Kind::ServerLost, PortList::In, {}});
    }

    MidiErrorReporter& errors_;
    std::array<Open, 4> open_{}; // PortList order
    Out outA_{open_[1]};
    Out outB_{open_[2]};
    In in_{open_[0]};
    In synthIn_{open_[3]};
    std::array<std::vector<std::string>, 2> lists_{};
    std::vector<PanelPortNotice> notices_;
    std::function<void()> wake_;
};

class ServerLossProgram : public ProgramTest {
  protected:
    void StartOnJack(bool serverUp) {
        WriteConfigText("[DEVICES]\nIn=1\nInName=KEYS\nOutA=1\nOutAName=SYNTH\n"
                        "SynthIn=2\nSynthInName=MU80 OUT\n[OPTIONS]\nSynth=MU80\n");
        makePorts = [this, serverUp](MidiErrorReporter& errors) {
            auto p = std::make_unique<JackLikePorts>(errors);
            p->serverUp = serverUp;
            jack = p.get();
            return std::unique_ptr<PanelPorts>(std::move(p));
        };
        Start();
    }
    QString Status() const { return app->Frame().StatusMessage(); }
    QString Shown(int combo) { return app->Panel().ControlAs<MyCombo>(combo)->currentText(); }

    JackLikePorts* jack = nullptr;
};

constexpr int kBackWithinMs = 5000; // a few watch periods

TEST_F(ServerLossProgram, ALostServerIsToldOnceThePortsAreKeptAndReopenedWhenItIsBack) {
    StartOnJack(true);
    ASSERT_TRUE(jack->IsOpen(PortList::OutA));
    ASSERT_TRUE(jack->IsOpen(PortList::In));
    ASSERT_TRUE(jack->IsOpen(PortList::SynthIn));
    jack->opened.clear();

    jack->StopServer();
    QTRY_COMPARE(Status(), QtText(kMidiServerStopped));
    EXPECT_TRUE(boxes.asked.empty()) << boxes.asked.front().text;
    EXPECT_EQ(Shown(kComboOutA), "SYNTH (MISSING)");
    EXPECT_EQ(Shown(kComboInPort), "KEYS (MISSING)");
    EXPECT_EQ(Shown(kComboSynthIn), "MU80 OUT (MISSING)");
    // A list dropped down while it is gone asks again, and says nothing new.
    app->Panel().RefreshPortLists();
    EXPECT_TRUE(boxes.asked.empty());
    EXPECT_EQ(Status(), QtText(kMidiServerStopped));

    // Watched for with a timer, not a loop: a few looks in three seconds.
    const int probesBefore = jack->probes;
    QTest::qWait(3200);
    EXPECT_GE(jack->probes - probesBefore, 1);
    EXPECT_LE(jack->probes - probesBefore, 3);

    // The configuration written now still names the devices.
    jack->StartServer();
    QTRY_VERIFY_WITH_TIMEOUT(jack->IsOpen(PortList::OutA), kBackWithinMs);
    EXPECT_TRUE(jack->IsOpen(PortList::In));
    EXPECT_TRUE(jack->IsOpen(PortList::SynthIn));
    EXPECT_EQ(jack->opened, (std::vector<std::string>{"KEYS", "MU80 OUT", "SYNTH"}));
    EXPECT_EQ(Status(), QtText(kMidiServerBack));
    EXPECT_EQ(Shown(kComboOutA), "SYNTH");
    EXPECT_TRUE(boxes.asked.empty());
    EXPECT_TRUE(app->Frame().close());
    EXPECT_EQ(ConfigKey("DEVICES", "OutAName"), "SYNTH");
    EXPECT_EQ(ConfigKey("DEVICES", "InName"), "KEYS");
    EXPECT_EQ(ConfigKey("DEVICES", "SynthInName"), "MU80 OUT");
}

TEST_F(ServerLossProgram, ConfigurationKeepsThePortNamesWhileTheServerIsGone) {
    StartOnJack(true);
    jack->StopServer();
    QTRY_COMPARE(Status(), QtText(kMidiServerStopped));
    EXPECT_TRUE(app->Frame().close());
    EXPECT_EQ(ConfigKey("DEVICES", "OutAName"), "SYNTH");
    EXPECT_EQ(ConfigKey("DEVICES", "InName"), "KEYS");
    EXPECT_EQ(ConfigKey("DEVICES", "SynthInName"), "MU80 OUT");
    EXPECT_TRUE(boxes.asked.empty());
}

// A loss the program has not taken in yet when it ends is no news: no box,
// nothing touched of the window that has gone.
TEST_F(ServerLossProgram, ALossAtTheEndIsNotTold) {
    StartOnJack(true);
    jack->StopServer(); // the wake-up's event is never run
    app.reset();
    EXPECT_TRUE(boxes.asked.empty());
}

// A device that registers only after the server is back is opened when it
// does, without a list dropped down.
TEST_F(ServerLossProgram, ADeviceRegisteringAfterTheServerIsOpenedWhenItAppears) {
    StartOnJack(true);
    jack->StopServer();
    QTRY_COMPARE(Status(), QtText(kMidiServerStopped));
    jack->outDevices.clear();
    jack->StartServer();
    QTRY_COMPARE_WITH_TIMEOUT(Status(), QtText(kMidiServerBack), kBackWithinMs);
    EXPECT_TRUE(jack->IsOpen(PortList::In));
    EXPECT_FALSE(jack->IsOpen(PortList::OutA));
    EXPECT_EQ(Shown(kComboOutA), "SYNTH (MISSING)");
    jack->outDevices = {"SYNTH"};
    QTRY_VERIFY_WITH_TIMEOUT(jack->IsOpen(PortList::OutA), kBackWithinMs);
    EXPECT_EQ(Shown(kComboOutA), "SYNTH");
}

// No MIDI system at start: the status line says so, and the remembered ports
// open by themselves once one runs.
TEST_F(ServerLossProgram, WithNoSystemAtStartThePortsOpenWhenOneAppears) {
    StartOnJack(false);
    EXPECT_TRUE(boxes.asked.empty());
    EXPECT_EQ(Status(), QtText(kNoMidiSystem));
    EXPECT_EQ(Shown(kComboOutA), "SYNTH (MISSING)");
    jack->StartServer();
    QTRY_VERIFY_WITH_TIMEOUT(jack->IsOpen(PortList::OutA), kBackWithinMs);
    EXPECT_TRUE(jack->IsOpen(PortList::In));
    EXPECT_EQ(Status(), QtText(kMidiSystemFound));
    EXPECT_TRUE(boxes.asked.empty());
}

} // namespace
} // namespace ondrix::test
