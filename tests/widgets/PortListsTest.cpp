// SPDX-License-Identifier: GPL-3.0-or-later
// The port lists follow the MIDI system while the program runs: a list shows
// the devices present when it drops down and when the system says they
// changed; an open port keeps its device by name (nothing is opened again);
// a device that goes away is shown as missing until it is back.

#include "controls/MyCombo.h"
#include "panel/PanelLayout.h"
#include "widgets/PanelFixture.h"

#include <QAbstractItemView>

namespace ondrix::test {
namespace {

class PortLists : public PanelTest {
  protected:
    QStringList Rows(int id) {
        QStringList rows;
        auto* combo = C<MyCombo>(id);
        for (int i = 0; i < combo->count(); ++i) rows << combo->itemText(i);
        return rows;
    }
    QString Shown(int id) { return C<MyCombo>(id)->currentText(); }
    void Notice(PanelPortNotice::Kind kind, PortList list = PortList::In) {
        ports.notices.push_back({kind, list, {}});
        panel->ProcessMidiInput();
    }
};

TEST_F(PortLists, ADeviceThatAppearsIsListedAndTheChosenOnesStay) {
    Open(); // Out A on SYNTH 1, Out B on SYNTH 2
    ports.selections.clear();
    ports.outDevices = {"NONE", "NEW SYNTH", "SYNTH 1", "SYNTH 2"};
    Notice(PanelPortNotice::Kind::DevicesChanged);

    EXPECT_EQ(Rows(kComboOutA), (QStringList{"NONE", "NEW SYNTH", "SYNTH 1", "SYNTH 2"}));
    EXPECT_EQ(Shown(kComboOutA), "SYNTH 1");
    EXPECT_EQ(Shown(kComboOutB), "SYNTH 2");
    EXPECT_EQ(panel->PortEntry(PortList::OutA), 2);
    EXPECT_TRUE(ports.selections.empty()) << "no port is opened again";

    // Choosing the new device opens it by its new row.
    ChooseComboRow(kComboOutA, 1);
    EXPECT_EQ(ports.selections.back(), std::make_pair(PortList::OutA, 1));
    EXPECT_EQ(Shown(kComboOutA), "NEW SYNTH");
}

// The keyboard's input is told the thru it may pass on itself wherever the
// panel changes it; what it passed on is not sent a second time.
TEST_F(PortLists, TheKeyboardInputIsToldTheThruAndWhatItPassedOnIsNotSentAgain) {
    Open();
    ChooseComboRow(kComboInPort, 1);
    panel->Core().SetParam(1, kRowMidiThru, 0);
    panel->SelectPart(3);
    ASSERT_FALSE(ports.input.thru.empty());
    EXPECT_EQ(ports.input.thru.back(), std::make_pair(true, 3)) << "part 4 receives channel 4";
    panel->Core().SetParam(0, kRowMidiThru, 0);
    EXPECT_EQ(ports.input.thru.back(), std::make_pair(false, 3));
    panel->Core().SetParam(1, kRowMidiThru, 0);

    Log().Clear();
    ports.passedOn = {{0x90, 0x3C, 0x64}};
    ports.queued = {{0x90, 0x3E, 0x64}};
    panel->ProcessMidiInput();
    EXPECT_EQ(Sent(), std::vector<Bytes>{Bytes({0x93, 0x3E, 0x64})});
}

TEST_F(PortLists, OpeningAListAsksTheSystemForItsDevices) {
    Open();
    ports.inDevices = {"NONE", "KEYBOARD", "PAD"};
    const int fills = ports.fills;
    auto* combo = C<MyCombo>(kComboInPort);
    QTest::mouseClick(combo, Qt::LeftButton, {}, combo->rect().center());
    ASSERT_TRUE(combo->view()->isVisible());
    EXPECT_GT(ports.fills, fills);
    EXPECT_EQ(Rows(kComboInPort), (QStringList{"NONE", "KEYBOARD", "PAD"}));
    combo->hidePopup();
}

TEST_F(PortLists, AVanishedDeviceIsShownMissingUntilItIsBack) {
    Open();
    ports.selections.clear();
    // Unregistered: gone from the system's list as well.
    ports.outDevices = {"NONE", "SYNTH 2"};
    Notice(PanelPortNotice::Kind::DeviceMissing, PortList::OutA);
    EXPECT_EQ(Shown(kComboOutA), "SYNTH 1 (MISSING)");
    EXPECT_EQ(Shown(kComboOutB), "SYNTH 2");
    EXPECT_EQ(Rows(kComboOutA), (QStringList{"NONE", "SYNTH 2", "SYNTH 1 (MISSING)"}));

    // Back under its name: the system has connected it again.
    ports.outDevices = {"NONE", "SYNTH 1", "SYNTH 2"};
    Notice(PanelPortNotice::Kind::DeviceBack, PortList::OutA);
    EXPECT_EQ(Shown(kComboOutA), "SYNTH 1");
    EXPECT_EQ(Rows(kComboOutA), (QStringList{"NONE", "SYNTH 1", "SYNTH 2"}));
    EXPECT_TRUE(ports.selections.empty()) << "the port stayed open throughout";
}

TEST_F(PortLists, ADisconnectedDeviceStillListedIsMarkedMissing) {
    Open();
    Notice(PanelPortNotice::Kind::DeviceMissing, PortList::OutB);
    EXPECT_EQ(Shown(kComboOutB), "SYNTH 2 (MISSING)");
    // Choosing another device clears the mark and opens that one.
    ChooseComboRow(kComboOutB, 1);
    EXPECT_EQ(ports.selections.back(), std::make_pair(PortList::OutB, 1));
    EXPECT_EQ(Rows(kComboOutB), (QStringList{"NONE", "SYNTH 1", "SYNTH 2"}));
}

// SYNTH IN: a second input beside IN, chosen from the same devices and open
// at once with it. XG data from it is taken as from IN; thru plays only what
// comes in on IN.
TEST_F(PortLists, SynthInIsASecondInputWhoseXgDataIsTakenButNeverPlayedThru) {
    Open();
    ports.inDevices = {"NONE", "KEYBOARD", "MU80 OUT"};
    ports.FillDeviceLists();
    panel->RefreshPortLists();
    EXPECT_EQ(Rows(kComboSynthIn), (QStringList{"NONE", "KEYBOARD", "MU80 OUT"}));
    ChooseComboRow(kComboInPort, 1);
    ChooseComboRow(kComboSynthIn, 2);
    EXPECT_EQ(ports.selections.back(), std::make_pair(PortList::SynthIn, 2));
    EXPECT_TRUE(ports.input.open);
    EXPECT_TRUE(ports.synthInput.open) << "both inputs open at once";
    EXPECT_EQ(Shown(kComboSynthIn), "MU80 OUT");
    EXPECT_EQ(panel->PortDevice(PortList::SynthIn), "MU80 OUT");

    panel->Core().State().midiThru = 1;
    Log().Clear();
    ports.synthQueued = {Part(0, 0x0B, 90), {0x90, 0x40, 0x50}};
    ports.queued = {Part(1, 0x0B, 33), {0x93, 0x3C, 0x64}};
    panel->ProcessMidiInput();
    EXPECT_EQ(panel->Core().WorkImage()[img::Part(0) + part::kVolume], 90) << "from SYNTH IN";
    EXPECT_EQ(panel->Core().WorkImage()[img::Part(1) + part::kVolume], 33) << "from IN";
    EXPECT_EQ(Sent(), std::vector<Bytes>{Bytes({0x90, 0x3C, 0x64})})
        << "the keyboard's note plays the current part; the synth's own is not sent back";

    // Closed by the system (its server went away): shown missing, kept by name.
    ports.synthInput.open = false;
    ports.inDevices = {"NONE", "KEYBOARD"};
    panel->ProcessMidiInput();
    EXPECT_EQ(Shown(kComboSynthIn), "MU80 OUT (MISSING)");
    EXPECT_EQ(panel->PortDevice(PortList::SynthIn), "MU80 OUT");
    EXPECT_EQ(Shown(kComboInPort), "KEYBOARD");
    // Back: opened again by name.
    ports.selections.clear();
    ports.inDevices = {"NONE", "MU80 OUT", "KEYBOARD"};
    Notice(PanelPortNotice::Kind::DevicesChanged);
    EXPECT_EQ(ports.selections, (std::vector<std::pair<PortList, int>>{{PortList::SynthIn, 1}}));
    EXPECT_EQ(Shown(kComboSynthIn), "MU80 OUT");
    EXPECT_TRUE(ports.synthInput.open);
}

} // namespace
} // namespace ondrix::test

namespace ondrix::test {
namespace {

class RememberedPorts : public PortLists {};

// A device the configuration names but the system does not list: shown
// missing, kept by name, and opened by itself once it appears.
TEST_F(RememberedPorts, AnAbsentRememberedDeviceIsShownMissingAndOpenedWhenItAppears) {
    Open(); // Out A on SYNTH 1, Out B on SYNTH 2, In on NONE
    ports.selections.clear();
    panel->RememberPortDevice(PortList::In, "USB KEYS");
    EXPECT_EQ(Shown(kComboInPort), "USB KEYS (MISSING)");
    EXPECT_EQ(panel->PortEntry(PortList::In), 0) << "nothing open";
    EXPECT_EQ(panel->PortDevice(PortList::In), "USB KEYS");
    EXPECT_TRUE(ports.selections.empty());
    panel->RememberPortDevice(PortList::OutA, "OTHER");
    EXPECT_EQ(Shown(kComboOutA), "SYNTH 1") << "a chosen device stays";

    ports.inDevices = {"NONE", "KEYBOARD", "USB KEYS"};
    Notice(PanelPortNotice::Kind::DevicesChanged);
    ASSERT_FALSE(ports.selections.empty());
    EXPECT_EQ(ports.selections.back(), std::make_pair(PortList::In, 2));
    EXPECT_EQ(Shown(kComboInPort), "USB KEYS");
    EXPECT_EQ(panel->PortEntry(PortList::In), 2);
}

} // namespace
} // namespace ondrix::test
