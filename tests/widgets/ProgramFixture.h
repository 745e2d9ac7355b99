// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole program behind scripted answers: message boxes and dialogs that
// answer from a script and record what they were asked, recording MIDI ports
// behind the program's port interface, and a configuration file in a
// temporary folder.

#include "app/ConfigFile.h"
#include "app/MessageBoxes.h"
#include "midi/Clock.h"
#include "midi/MidiErrors.h"
#include "midi/RecordingPort.h"
#include "panel/PanelPorts.h"
#include "program/ProgramDialogs.h"
#include "program/xgApp.h"
#include "support/FileUiFakes.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QTest>
#include <deque>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ondrix::test {

struct AskedBox {
    std::string text;
    std::string title;
    BoxIcon icon;
    BoxButtons buttons;
};

// Answers from the script in order; past it, the safe answer (No, Cancel, OK).
class ScriptedBoxes final : public MessageBoxes {
  public:
    BoxAnswer ShowBox(std::string_view text, std::string_view title, BoxIcon icon,
                      BoxButtons buttons) override {
        asked.push_back({std::string(text), std::string(title), icon, buttons});
        if (!answers.empty()) {
            const BoxAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        return buttons == BoxButtons::Ok      ? BoxAnswer::Ok
               : buttons == BoxButtons::YesNo ? BoxAnswer::No
                                              : BoxAnswer::Cancel;
    }
    std::deque<BoxAnswer> answers;
    std::vector<AskedBox> asked;
};

// Select Synth clicks the scripted model (its configuration name); the other
// dialogs are only counted.
class ScriptedProgramDialogs final : public ProgramDialogs {
  public:
    void RunSynthDialog(QWidget*, EditState& state) override {
        ++synthDialogs;
        if (!synthChoices.empty()) {
            const auto m = FindSynthByConfig(synthChoices.front());
            synthChoices.pop_front();
            if (m) {
                state.synthFamily = m->family;
                state.synthModel = m->model;
            }
        }
    }
    void RunMidiFileSettings(QWidget*, MidiFileSettings&, int family, bool keptSong) override {
        ++midiSettings;
        settingsFamily = family;
        settingsKeptSong = keptSong;
    }
    void RunAbout(QWidget*) override { ++abouts; }
    void ShowDifferences(QWidget*, std::string_view title, std::string_view text) override {
        differences.emplace_back(title, text);
    }
    bool OpenHelp(QWidget*) override {
        ++helps;
        return true;
    }
    void ReleaseHelp() override { ++helpReleases; }

    std::deque<std::string> synthChoices;
    int synthDialogs = 0;
    int midiSettings = 0;
    int settingsFamily = -1;
    bool settingsKeptSong = false;
    int abouts = 0;
    std::vector<std::pair<std::string, std::string>> differences; // title, text
    int helps = 0;
    int helpReleases = 0;
};

// One input and one output device; the outputs record what is sent.
class TestPorts final : public PanelPorts {
  public:
    TestPorts(MessageLog& log, const Clock& clock)
        : a_(log, OutPort::A, clock, false), b_(log, OutPort::B, clock, false) {}

    void FillDeviceLists() override {}
    std::vector<std::string> DeviceList(PortList list) const override {
        if (list == PortList::In || list == PortList::SynthIn) return {"NONE", "KEYS"};
        return {"NONE", "SYNTH"};
    }
    int SelectPort(PortList list, int entry) override {
        const std::size_t i = static_cast<std::size_t>(list);
        const bool open = entry == 1;
        if (entries_[i] != 0 && !open) ++closes;
        entries_[i] = open ? 1 : 0;
        if (list == PortList::OutA) a_.SetOpen(open);
        if (list == PortList::OutB) b_.SetOpen(open);
        if (list == PortList::In) in_.open = open;
        if (list == PortList::SynthIn) synthIn_.open = open;
        return entries_[i];
    }
    bool IsOpen(PortList list) const { return entries_[static_cast<std::size_t>(list)] != 0; }
    MidiOutPort& Output(OutPort port) override { return port == OutPort::A ? a_ : b_; }
    MidiInPort& Input() override { return in_; }
    MidiInPort& SynthInput() override { return synthIn_; }
    void SetInputWakeUp(std::function<void()> wake) override { wake_ = std::move(wake); }
    std::vector<PanelInput> TakeInput() override {
        std::vector<PanelInput> out;
        for (auto& m : std::exchange(input, {})) out.push_back({InPort::In, std::move(m)});
        return out;
    }
    // A message arrives at the input, as from the MIDI system's thread.
    void Receive(std::vector<uint8_t> message) {
        input.push_back(std::move(message));
        if (wake_) wake_();
    }

    int closes = 0; // open ports closed
    std::vector<std::vector<uint8_t>> input;

  private:
    struct In final : MidiInPort {
        bool IsOpen() const override { return open; }
        bool open = false;
    };
    RecordingPort a_;
    RecordingPort b_;
    In in_;
    In synthIn_;
    std::array<int, 4> entries_{};
    std::function<void()> wake_;
};

class ProgramTest : public ::testing::Test {
  protected:
    ProgramTest() : configPath(dir / "ONDRIX.INI") {}

    void WriteConfigText(const std::string& text) { std::ofstream(configPath) << text; }
    // The ports report "Driver not found!" as they are made: no MIDI system.
    bool noMidiSystem = false;
    // Other ports than TestPorts, when set (`ports` is then null).
    std::function<std::unique_ptr<PanelPorts>(MidiErrorReporter&)> makePorts;
    // The output lists offer the built-in synth, started by `startSynth`.
    bool builtInSynth = false;
    decltype(ProgramServices::startSynth) startSynth;

    // Builds the program as main does, with the scripted parts.
    void Start(bool show = true) {
        ProgramServices services{boxes, dialogs, files, [this](MidiErrorReporter& errors) {
                                     if (makePorts) return makePorts(errors);
                                     if (noMidiSystem) errors.ReportMidiError(MIDIERR_NO_DRIVER);
                                     auto p = std::make_unique<TestPorts>(log, clock);
                                     ports = p.get();
                                     return std::unique_ptr<PanelPorts>(std::move(p));
                                 }};
        services.builtInSynth = builtInSynth;
        services.startSynth = startSynth;
        AppOptions options;
        options.configPath = configPath;
        options.fitWithinScreen = false;
        app = std::make_unique<xgApp>(services, options);
        app->InitMainWindow();
        app->Core().SetClock(&clock);
        if (show) {
            app->Show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&app->Frame()));
        }
    }

    EditorCore& Core() { return app->Core(); }
    bool Enabled(int command) { return app->Action(command)->isEnabled(); }
    std::string ConfigKey(const char* section, const char* key) {
        return LoadConfigFile(configPath).document.GetString(section, key, "(none)");
    }
    // An edit through the value access: master volume 90.
    void MakeEdit() { Core().SetParam(90, kRowMasterVolume, 0); }

    TempDir dir;
    std::filesystem::path configPath;
    FakeClock clock;
    MessageLog log;
    ScriptedBoxes boxes;
    ScriptedProgramDialogs dialogs;
    ScriptedDialogs files;
    TestPorts* ports = nullptr;
    std::unique_ptr<xgApp> app;
};

} // namespace ondrix::test
