// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CloseCheck.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ondrix {
namespace {

// Records the steps in the order they are asked for.
class FakeHost : public CloseCheckHost {
  public:
    // The answers are set by each test. SaveEdits clears this flag when it succeeds, so a later
    // HasUnsavedEdits then sees a saved document.
    bool unsaved = false;
    SaveAnswer answer = SaveAnswer::No;
    bool saveWorks = true;
    int closeNotificationsPending = 0; // close requests until the ports report closed
    std::vector<std::string> steps;

    void StopPlayback() override { steps.push_back("stop"); }
    // The two const queries record no step, so the expected lists hold actions only and do not pin
    // how often CloseCheck asks.
    bool HasUnsavedEdits() const override { return unsaved; }
    SaveAnswer AskSaveFirst() override {
        steps.push_back("ask");
        return answer;
    }
    bool SaveEdits() override {
        steps.push_back("save");
        if (saveWorks) unsaved = false;
        return saveWorks;
    }
    void ReleaseHelp() override { steps.push_back("help"); }
    void WriteConfig() override { steps.push_back("config"); }
    void ClosePorts() override { steps.push_back("ports"); }
    void ClearMidi() override { steps.push_back("clear"); }
    // Nothing in the fake counts this down. Any value above zero means open, and the test itself
    // sets it to 0 to play the ports reporting closed.
    bool PortsStillOpen() const override { return closeNotificationsPending > 0; }
};

using Steps = std::vector<std::string>;

TEST(CloseCheck, StepsInOrderForEachAnswer) {
    struct Row {
        const char* name;
        bool unsaved;
        SaveAnswer answer;
        bool saveWorks;
        CloseDecision decision;
        Steps steps;
    };
    // The first row carries Cancel with nothing unsaved: the result is still Close and "ask" is
    // missing, so the answer counts only when there are edits.
    const Row rows[] = {
        {"nothing unsaved",
         false,
         SaveAnswer::Cancel,
         true,
         CloseDecision::Close,
         {"stop", "help", "config", "ports", "clear"}},
        {"No",
         true,
         SaveAnswer::No,
         true,
         CloseDecision::Close,
         {"stop", "ask", "help", "config", "ports", "clear"}},
        {"Yes",
         true,
         SaveAnswer::Yes,
         true,
         CloseDecision::Close,
         {"stop", "ask", "save", "help", "config", "ports", "clear"}},
        {"Cancel", true, SaveAnswer::Cancel, true, CloseDecision::Stay, {"stop", "ask"}},
        {"Yes, save failed",
         true,
         SaveAnswer::Yes,
         false,
         CloseDecision::Stay,
         {"stop", "ask", "save"}},
    };
    for (const auto& r : rows) {
        FakeHost host;
        host.unsaved = r.unsaved;
        host.answer = r.answer;
        host.saveWorks = r.saveWorks;
        // A CloseCheck remembers that it is closing, so each row needs a fresh one.
        CloseCheck check;
        EXPECT_EQ(check.Run(host), r.decision) << r.name;
        EXPECT_EQ(host.steps, r.steps) << r.name;
    }
}

TEST(CloseCheck, WaitsForThePortsWithoutAskingOrWritingAgain) {
    FakeHost host;
    host.unsaved = true;
    host.closeNotificationsPending = 2;
    CloseCheck check;
    EXPECT_EQ(check.Run(host), CloseDecision::RetryLater);
    EXPECT_TRUE(check.Closing());
    EXPECT_EQ(check.Run(host), CloseDecision::RetryLater);
    host.closeNotificationsPending = 0;
    // The answer was No, so unsaved is still true here, yet neither this Run nor the second one
    // asks again.
    EXPECT_EQ(check.Run(host), CloseDecision::Close);
    // Three Runs, but every step appears once.
    EXPECT_EQ(host.steps, (Steps{"stop", "ask", "help", "config", "ports", "clear"}));
}

TEST(CloseCheck, AfterCancelTheNextCloseAsksAgain) {
    FakeHost host;
    host.unsaved = true;
    host.answer = SaveAnswer::Cancel;
    CloseCheck check;
    EXPECT_EQ(check.Run(host), CloseDecision::Stay);
    // The cancelled Run must leave the closing state, or the next Run would skip the question.
    EXPECT_FALSE(check.Closing());
    host.answer = SaveAnswer::Yes;
    EXPECT_EQ(check.Run(host), CloseDecision::Close);
    // Host and check are reused, so the first two entries come from the cancelled Run and the rest
    // from the second one.
    EXPECT_EQ(host.steps,
              (Steps{"stop", "ask", "stop", "ask", "save", "help", "config", "ports", "clear"}));
}

} // namespace
} // namespace ondrix
