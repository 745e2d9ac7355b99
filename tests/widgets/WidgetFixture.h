// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An editor core with recording ports behind a shown window, for driving the
// panel controls with real mouse and key events.

#include "app/EditorCore.h"
#include "controls/PanelArt.h"
#include "midi/Clock.h"
#include "midi/RecordingPort.h"
#include "model/BindingTable.h"
#include "panel/CoreControlHost.h"
#include "support/XgBytes.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ondrix::test {

// How the stand-in logs a commit.
inline std::string CommitCall(int row) {
    return "commit " + std::to_string(row);
}

// The core's value access, with the controls' commits and gestures logged. A bank step
// writes the bank row, as the panel's voice selection does.
class RecordingHost final : public CoreControlHost {
  public:
    using CoreControlHost::CoreControlHost;
    std::vector<std::string> calls;

    void Commit(const ParamBinding& b) override {
        calls.push_back(CommitCall(b.index));
        CoreControlHost::Commit(b);
    }
    void SelectDrumKey(int note) override { calls.push_back("key " + std::to_string(note)); }
    void BankStep(bool next) override {
        calls.push_back(next ? "bank+" : "bank-");
        const int bank = Core().GetParam(147, CurrentPart());
        Core().SetParam(bank + (next ? 1 : -1), 147, CurrentPart());
    }
    void RadioClicked(int group, int radio) override {
        calls.push_back("radio " + std::to_string(group) + " " + std::to_string(radio));
    }
};

class WidgetTest : public ::testing::Test {
  protected:
    WidgetTest() {
        core.SetUp(0, MODEL_MU);
        core.SetClock(&clock);
        core.SetOutPort(OutPort::A, &ports.a);
        core.SetOutPort(OutPort::B, &ports.b);
        window.setFixedSize(700, 300);
        window.setStyleSheet(QString());
    }
    ~WidgetTest() override {
        core.SetOutPort(OutPort::A, nullptr);
        core.SetOutPort(OutPort::B, nullptr);
    }

    void Show() {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The messages that reached the ports, as bytes.
    std::vector<std::vector<uint8_t>> Sent() const {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& m : ports.log.Messages()) out.push_back(m.bytes);
        return out;
    }

    FakeClock clock;
    RecordingPorts ports{clock};
    EditorCore core;
    RecordingHost host{core};
    PanelResources resources;
    QWidget window;
};

} // namespace ondrix::test
