// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole panel on recording ports, with a scripted prompt, shown offscreen
// and driven with real mouse and key events.

#include "MouseDrag.h"
#include "midi/Clock.h"
#include "midi/RecordingPort.h"
#include "panel/TMainDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace ondrix::test {

using Bytes = std::vector<uint8_t>;

// Two recording outputs and an input the panel's lists offer as devices.
// Choosing a device opens its port; entry 0 closes it. An entry listed in
// `failing` fails to open.
class RecordingPanelPorts final : public PanelPorts {
  public:
    // The outputs start open, so that anything sent during the panel's
    // set-up would be seen.
    explicit RecordingPanelPorts(const Clock& clock) : ports(clock) {}

    // The lists read what the "system" has at the last fill.
    void FillDeviceLists() override {
        ++fills;
        inList = inDevices;
        outList = outDevices;
    }
    std::vector<std::string> DeviceList(PortList list) const override {
        return list == PortList::In || list == PortList::SynthIn ? inList : outList;
    }
    std::vector<PanelPortNotice> TakeNotices() override { return std::exchange(notices, {}); }
    int SelectPort(PortList list, int entry) override {
        selections.push_back({list, entry});
        const bool open = entry > 0 && entry != failing;
        if (list == PortList::OutA) ports.a.SetOpen(open);
        if (list == PortList::OutB) ports.b.SetOpen(open);
        if (list == PortList::In) input.open = open;
        if (list == PortList::SynthIn) synthInput.open = open;
        return open ? entry : 0;
    }
    MidiOutPort& Output(OutPort port) override { return port == OutPort::A ? ports.a : ports.b; }
    MidiInPort& Input() override { return input; }
    MidiInPort& SynthInput() override { return synthInput; }
    // IN's messages, then SYNTH IN's.
    std::vector<PanelInput> TakeInput() override {
        std::vector<PanelInput> out;
        for (auto& m : std::exchange(queued, {})) out.push_back({InPort::In, std::move(m)});
        for (auto& m : std::exchange(passedOn, {})) out.push_back({InPort::In, std::move(m), true});
        for (auto& m : std::exchange(synthQueued, {})) out.push_back({InPort::Synth, std::move(m)});
        return out;
    }

    struct FakeInput final : MidiInPort {
        bool IsOpen() const override { return open; }
        void SetThru(bool on, int channel) override { thru.emplace_back(on, channel); }
        bool open = false;
        std::vector<std::pair<bool, int>> thru; // what it was told to pass on itself
    };
    RecordingPorts ports;
    FakeInput input;
    FakeInput synthInput;
    int failing = -1;
    int fills = 0;
    // The devices present; changing them is seen at the next fill.
    std::vector<std::string> inDevices{"NONE", "KEYBOARD"};
    std::vector<std::string> outDevices{"NONE", "SYNTH 1", "SYNTH 2"};
    std::vector<std::string> inList = inDevices;
    std::vector<std::string> outList = outDevices;
    std::vector<PanelPortNotice> notices;
    // IN's messages its system passed on itself, after the others of IN.
    std::vector<std::vector<uint8_t>> passedOn;
    std::vector<std::pair<PortList, int>> selections;
    std::vector<std::vector<uint8_t>> queued;      // from IN
    std::vector<std::vector<uint8_t>> synthQueued; // from SYNTH IN
};

// Answers from a script (No once it runs out) and keeps every question.
class ScriptedPrompt final : public Prompt {
  public:
    bool AskYesNo(std::string_view text, std::string_view title) override {
        asked.push_back(std::string(title) + ": " + std::string(text));
        if (answers.empty()) return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<bool> answers;
    std::vector<std::string> asked;
};

class PanelTest : public ::testing::Test {
  protected:
    // Builds and shows the panel for a synth, both outputs open.
    void Open(int family = 0, int model = MODEL_MU) {
        panel = std::make_unique<TMainDialog>(TMainDialog::Options{.synthFamily = family,
                                                                   .synthModel = model,
                                                                   .ports = &ports,
                                                                   .prompt = &prompt,
                                                                   .clock = &clock});
        sentDuringSetUp = Log().Size();
        panel->show();
        QApplication::setActiveWindow(panel.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        panel->SelectPortEntry(PortList::OutA, 1);
        panel->SelectPortEntry(PortList::OutB, 2);
        Log().Clear();
    }
    void TearDown() override { panel.reset(); }

    MessageLog& Log() { return ports.ports.log; }
    std::vector<Bytes> Sent() const {
        std::vector<Bytes> out;
        for (const auto& m : ports.ports.log.Messages()) out.push_back(m.bytes);
        return out;
    }
    std::vector<Bytes> SentTo(OutPort port) const {
        std::vector<Bytes> out;
        for (const auto& m : ports.ports.log.Messages())
            if (m.port == port) out.push_back(m.bytes);
        return out;
    }
    // An XG parameter change as the core frames it (device number 0).
    static Bytes Xg(int high, int mid, int low, std::initializer_list<int> data) {
        Bytes b{0xF0,
                0x43,
                0x10,
                0x4C,
                static_cast<uint8_t>(high),
                static_cast<uint8_t>(mid),
                static_cast<uint8_t>(low)};
        for (int d : data) b.push_back(static_cast<uint8_t>(d));
        b.push_back(0xF7);
        return b;
    }
    static Bytes Part(int part, int low, int value) { return Xg(0x08, part, low, {value}); }

    QWidget* W(int id) const {
        QWidget* w = panel->Control(id);
        EXPECT_NE(w, nullptr) << "no control " << id;
        return w;
    }
    template <class T> T* C(int id) const { return panel->ControlAs<T>(id); }

    void Click(int id, QPoint at = {-1, -1}) {
        QWidget* w = W(id);
        QTest::mouseClick(w, Qt::LeftButton, {}, at.x() < 0 ? w->rect().center() : at);
    }
    QListWidget* List() const { return panel->ControlAs<QListWidget>(kPartList); }
    QPoint RowCentre(int row) const {
        QListWidget* list = List();
        list->scrollToItem(list->item(row));
        return list->visualItemRect(list->item(row)).center();
    }
    void ClickRow(int row) {
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, RowCentre(row));
    }
    // A double click as the platform delivers it: press, release, then the
    // double-click press and its release.
    void DoubleClickRow(int row) {
        const QPoint at = RowCentre(row);
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, at);
    }
    // Opens a combo with a click and clicks row `row` of its list.
    void ChooseComboRow(int id, int row) {
        auto* combo = C<QComboBox>(id);
        ASSERT_NE(combo, nullptr);
        QTest::mouseClick(combo, Qt::LeftButton, {}, combo->rect().center());
        QAbstractItemView* view = combo->view();
        ASSERT_TRUE(view->isVisible()) << "list of combo " << id << " did not open";
        // The open list ignores a release that comes within a double-click
        // time of its opening (the opening click's own release).
        QTest::qWait(QApplication::doubleClickInterval() + 20);
        const QModelIndex index = view->model()->index(row, 0);
        view->scrollTo(index);
        const QPoint at = view->visualRect(index).center();
        QTest::mouseMove(view->viewport(), at); // the row under the mouse lights up
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    // Drags a knob sideways by `dx` pixels (to the right raises it).
    void DragKnob(int id, int dx) { DragSideways(W(id), dx); }
    // Drags a bar up (which raises it) by `dy` pixels.
    void DragBar(int id, int dy) {
        QWidget* w = W(id);
        const QPoint start(w->width() / 2, w->height() / 2);
        QTest::mousePress(w, Qt::LeftButton, {}, start);
        for (int k = 1; k <= dy; ++k) QTest::mouseMove(w, start - QPoint(0, k));
        QTest::mouseRelease(w, Qt::LeftButton, {}, start - QPoint(0, dy));
    }

    bool Enabled(int id) const { return W(id)->isEnabled(); }
    bool Shown(int id) const { return W(id)->isVisible(); }

    FakeClock clock;
    RecordingPanelPorts ports{clock};
    ScriptedPrompt prompt;
    std::unique_ptr<TMainDialog> panel;
    std::size_t sentDuringSetUp = 0;
};

} // namespace ondrix::test
