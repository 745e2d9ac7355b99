// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An editor core wired to recording collaborators: a fake clock, two
// recording ports, hooks and progress that log what they are told, an error
// reporter that keeps the codes and a prompt with a chosen answer.

#include "app/EditorCore.h"
#include "midi/Clock.h"
#include "midi/RecordingPort.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace ondrix::test {

using Bytes = std::vector<uint8_t>;

// Lets a test drive an EditorCore and then compare what it did as plain data. The fixture hands
// the core pointers to its own clock, ports and recorders, and the recorders append to vectors or
// counters as the core calls them. The progress recorder also reads the port log, which ties
// progress steps to the messages sent. Records pile up until a test empties them.
inline Bytes B(std::initializer_list<int> values) {
    Bytes out;
    // Only the low eight bits are kept, so 0x143 would become 0x43.
    for (int v : values) out.push_back(static_cast<uint8_t>(v));
    return out;
}

// Logs every hook call as a short line, in order.
class RecordingHooks final : public PanelHooks {
  public:
    void ParamChanged(int row, int part) override { Log("changed " + N(row) + " " + N(part)); }
    void RebuildVoiceList() override { Log("voices"); }
    void RebindControl(int slot, int row) override { Log("rebind " + N(slot) + " " + N(row)); }
    void RedrawControl(int id) override { Log("redraw " + N(id)); }
    // The flag goes through the int overload, so switching control 12 on logs "enable 12 1".
    void EnableControl(int id, bool on) override { Log("enable " + N(id) + " " + N(on)); }
    void SetControlText(int id, std::string_view text) override {
        Log("text " + N(id) + " " + std::string(text));
    }
    void PanelUpdate() override { Log("update"); }
    void RefreshPartDisplay() override { Log("parts"); }
    void RefreshEffectPage() override { Log("effects"); }
    void SelectControllerNumbers(int ac1, int ac2) override { Log("ac " + N(ac1) + " " + N(ac2)); }
    void SelectEqType(int type) override { Log("eqtype " + N(type)); }
    void InvalidatePanel() override { Log("invalidate"); }
    void ReloadMixer() override { Log("mixer"); }

    // Matches a whole line, not a part: "redraw 1" is not found in "redraw 12". Order and repeats
    // need a look at lines itself.
    bool Has(const std::string& line) const {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }
    std::vector<std::string> lines;

  private:
    static std::string N(int v) { return std::to_string(v); }
    void Log(std::string line) { lines.push_back(std::move(line)); }
};

class RecordingProgress final : public RefreshProgress {
  public:
    // Keeps a reference, so the log must outlive this object.
    explicit RecordingProgress(const MessageLog& log) : log_(log) {}
    void Show(std::string_view caption, int rangeMax) override {
        shownCaption = caption;
        range = rangeMax;
        ++shows;
    }
    void SetPosition(int position) override {
        positions.push_back(position);
        // Grows in step with positions: entry i of both belongs to the same call. If three
        // messages go out between two steps, the two counts differ by three.
        sentBefore.push_back(log_.Size());
    }
    void Hide() override { ++hides; }

    std::string shownCaption;
    int range = 0;
    int shows = 0;
    int hides = 0;
    std::vector<int> positions;
    std::vector<std::size_t> sentBefore; // messages sent when each position was set

  private:
    const MessageLog& log_;
};

class RecordingPrompt final : public Prompt {
  public:
    bool AskYesNo(std::string_view text, std::string_view title) override {
        questions.emplace_back(text);
        titles.emplace_back(title);
        // The same answer serves each question until the test changes it; the default is No.
        return answer;
    }
    bool answer = false;
    std::vector<std::string> questions;
    std::vector<std::string> titles;
};

class RecordingErrors final : public MidiErrorReporter {
  public:
    void ReportMidiError(int code) override { codes.push_back(code); }
    std::vector<int> codes;
};

class CoreFixture : public ::testing::Test {
  protected:
    explicit CoreFixture(int family = 0, int model = MODEL_MU)
        : core(family, model), ports(clock), progress(ports.log) {
        // The pointers are set in the body because core is declared first, so the other members do
        // not exist yet when it is built.
        core.SetClock(&clock);
        core.SetOutPort(OutPort::A, &ports.a);
        core.SetOutPort(OutPort::B, &ports.b);
        core.SetPanelHooks(&hooks);
        core.SetPrompt(&prompt);
        core.SetProgress(&progress);
        core.SetErrorReporter(&errors);
    }

    const MessageLog& Sent() const { return ports.log; }
    Bytes SentBytes(std::size_t i) const { return ports.log[i].bytes; }
    // The System Exclusive messages sent, in order, without the channel messages.
    std::vector<Bytes> SentSysEx() const {
        std::vector<Bytes> out;
        for (const auto& m : Sent().Messages())
            if (m.IsSysEx()) out.push_back(m.bytes);
        return out;
    }
    // Empties the messages and the recorded waits together, so both start again from the same
    // point. Hook lines, progress, questions and error codes stay.
    void ClearSent() {
        ports.log.Clear();
        clock.ClearWaits();
    }
    // Puts part p on receive channel r in the image (no message).
    void SetReceiveChannel(int p, int r) {
        core.WorkImage()[img::Part(p) + part::kRcvChannel] = static_cast<uint8_t>(r);
    }

    EditorCore core;
    // Order matters from here: ports is built from clock, and progress from ports.log.
    FakeClock clock;
    RecordingPorts ports;
    RecordingHooks hooks;
    RecordingProgress progress;
    RecordingPrompt prompt;
    RecordingErrors errors;
};

} // namespace ondrix::test
