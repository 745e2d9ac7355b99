// SPDX-License-Identifier: GPL-3.0-or-later
// Get Setup From Synth and Compare With Synth in the core, against the fake
// XG device on output A and the core's input, on a fake clock.

#include "app/SynthPull.h"

#include "support/CoreFixture.h"
#include "support/XgDevice.h"

#include <deque>
#include <gtest/gtest.h>

namespace ondrix::test {
namespace {

// Output A wired to the device; what it answers waits for the input pump.
class DevicePort final : public MidiOutPort {
  public:
    // Keeps a reference, so the device must outlive the port.
    explicit DevicePort(XgDevice& device) : device_(device) {}
    bool IsOpen() const override { return true; }
    // Short messages are accepted and dropped. Only the long ones reach the device.
    int SendShort(uint8_t, uint8_t, uint8_t) override { return 0; }
    // Replies are queued here and not handed to the core inside the send, so a test decides when
    // each one arrives, or that it never does.
    int SendLong(std::span<const uint8_t> message) override {
        for (auto& a : device_.Receive(message)) answers.push_back(std::move(a.bytes));
        return 0;
    }
    // First in, first out: SendLong appends at the back, and the tests take from the front.
    std::deque<Bytes> answers;

  private:
    XgDevice& device_;
};

class SynthPullTest : public CoreFixture {
  protected:
    // The editor gets the reset image of the device's synth, then the device alone is edited. The
    // two images therefore differ before a test starts, and a pull that copied nothing would be
    // noticed.
    SynthPullTest() : device(SynthFor(0, MODEL_MU), 0), port(device) {
        core.SetOutPort(OutPort::A, &port);
        core.WorkImage() = ResetImage(device.Synth());
        device.EditEveryUnit(4);
    }

    // The pull lives only for this call, so the outcome must carry all that a test wants to look
    // at. Tests that go on to use the pull create it themselves and call Pump.
    PullOutcome Run(PullPurpose purpose) {
        SynthPull pull(core, purpose, clock);
        return Pump(pull);
    }
    // Runs a pull to its end, the device's answers fed to the core's input.
    PullOutcome Pump(SynthPull& pull) {
        pull.Start();
        while (!pull.Done()) {
            // With no reply waiting, nothing more can arrive by itself. Moving the fake clock on
            // by one full timeout lets Tick see the wait as expired, so the pull can ask again or
            // give up without any real delay.
            if (port.answers.empty()) {
                clock.Advance(PullOptions{}.timeout);
                pull.Tick();
                continue;
            }
            // The reply is moved out and popped before the core sees it, since handling it may
            // make the pull send its next request, whose answer is appended to this same queue.
            const Bytes m = std::move(port.answers.front());
            port.answers.pop_front();
            core.ReceiveMidi(m);
        }
        return pull.Finish();
    }

    // Declared before the port, because members are built in this order and the port binds to the
    // device.
    XgDevice device;
    DevicePort port;
};

TEST_F(SynthPullTest, GetSetupTakesTheSynthsImageAndTheCoreFollows) {
    // Drops the hook lines logged so far, so the check for "effects" and "invalidate" sees only
    // what the pull caused.
    hooks.lines.clear();
    const PullOutcome out = Run(PullPurpose::GetSetup);
    EXPECT_EQ(out.message, "Received 394 of 394 units");
    EXPECT_EQ(core.WorkImage(), device.Image());
    EXPECT_TRUE(core.UnsavedEdits());
    EXPECT_TRUE(hooks.Has("effects") && hooks.Has("invalidate")) << "the panel follows";
    // Afterwards System Exclusive goes into the working image again.
    core.ReceiveMidi(device.TurnKnob(img::Part(0) + part::kVolume, 12));
    EXPECT_EQ(core.WorkImage()[img::Part(0) + part::kVolume], 12);
}

TEST_F(SynthPullTest, CompareListsTheDifferencesAndLeavesTheEditor) {
    // Makes both sides equal first, undoing the fixture's edits, so the changes below are the only
    // possible differences.
    device.Image() = core.WorkImage();
    device.Image()[img::Part(2) + part::kVolume] = 77;
    device.Image()[img::DrumKey(1, 36) + 2] = 5;
    device.Drop({0x08, 0x04, 0x00}, 2); // Part 5 missing: nothing of it can differ
    device.Image()[img::Part(4) + part::kVolume] = 1;
    const ParamImage before = core.WorkImage();
    const PullOutcome out = Run(PullPurpose::Compare);
    EXPECT_EQ(out.message, "Received 393 of 394 units\nPartly received: Part 5 (08 04 00 missing)");
    // Three bytes were changed but two differences are expected, since the change to Part 5 lies
    // in the unit that never arrived.
    ASSERT_EQ(out.differences.size(), 2u);
    // Indexes count from 0 and the texts from 1: Part(2) reads as Part 3, and DrumKey(1, 36)
    // belongs to Drum Setup 2.
    EXPECT_EQ(CompareLine(out.differences[0]), "Part 3 Volume: editor 100, synth 77");
    EXPECT_EQ(out.differences[1].area, "Drum Setup 2");
    EXPECT_EQ(core.WorkImage(), before);
    EXPECT_FALSE(core.UnsavedEdits());
    // The last argument limits how many differences are listed. With 2 found and a limit of 1, one
    // line is shown and the rest becomes "and 1 more".
    const std::string shown = OutcomeText(out, PullPurpose::Compare, 1);
    EXPECT_EQ(shown, "Received 393 of 394 units\nPartly received: Part 5 (08 04 00 missing)\n"
                     "Part 3 Volume: editor 100, synth 77\n… and 1 more");
}

TEST_F(SynthPullTest, GetSetupTakesOnlyTheUnitsThatArrived) {
    // Part 3's first unit (voice, volume) and the reverb never come: the
    // editor keeps its own values there; everything else is the synth's.
    device.Drop({0x08, 0x02, 0x00}, 2);
    device.Drop({0x02, 0x01, 0x00}, 2);
    device.Image()[img::Part(2) + part::kProgram] = 33;
    device.Image()[img::Part(2) + img::kPartRun2 + 17] = 70; // Scale Tuning C
    const ParamImage editor = core.WorkImage();
    const PullOutcome out = Run(PullPurpose::GetSetup);
    // Two units are dropped, so 394 - 2 = 392 arrive. A part with one unit missing is reported as
    // partly received, and its other units are still used.
    EXPECT_EQ(out.message, "Received 392 of 394 units\nPartly received: Reverb (02 01 00 "
                           "missing), Part 3 (08 02 00 missing)");
    // Starts from the synth's image and copies the editor's bytes back over the two dropped units.
    // The comparison thus covers the whole image, including the Scale Tuning byte of the same Part
    // 3.
    ParamImage expected = device.Image();
    for (const auto& u : device.Units())
        if (u.top == XgAddress{0x08, 0x02, 0x00} || u.top == XgAddress{0x02, 0x01, 0x00})
            std::copy_n(editor.begin() + u.imageOffset, u.size, expected.begin() + u.imageOffset);
    EXPECT_EQ(core.WorkImage(), expected);
    // Checked by itself as well, since the synth holds 33 here and that value must not leak
    // through from a unit that was lost.
    EXPECT_EQ(core.WorkImage()[img::Part(2) + part::kProgram],
              editor[img::Part(2) + part::kProgram]);
}

TEST_F(SynthPullTest, CancelKeepsTheUnitsReceivedSoFar) {
    SynthPull pull(core, PullPurpose::GetSetup, clock);
    pull.Start();
    // Feeds exactly three replies by hand in place of Pump. This relies on an answer being queued
    // after Start and again after each of the first two replies.
    for (int i = 0; i < 3; ++i) {
        const Bytes m = std::move(port.answers.front());
        port.answers.pop_front();
        core.ReceiveMidi(m);
    }
    pull.Cancel();
    ASSERT_TRUE(pull.Done());
    // Copied before Finish, so the expected image is the editor as it stood then, overlaid with
    // the first three units in the device's own order. The rest must stay the editor's.
    const ParamImage editor = core.WorkImage();
    const PullOutcome out = pull.Finish();
    EXPECT_TRUE(out.result.cancelled);
    EXPECT_EQ(out.result.received, 3);
    ParamImage expected = editor;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& u = device.Units()[i];
        std::copy_n(device.Image().begin() + u.imageOffset, u.size,
                    expected.begin() + u.imageOffset);
    }
    EXPECT_EQ(core.WorkImage(), expected);
}

TEST_F(SynthPullTest, FromTheCompareListTheEditorsOrTheSynthsValuesAreTaken) {
    device.Image() = core.WorkImage();
    device.Image()[img::Part(2) + part::kVolume] = 77;
    device.Image()[img::DrumKey(1, 36) + 2] = 5;
    {
        // The inner scope destroys this pull before the second one is created on the same core.
        SynthPull pull(core, PullPurpose::Compare, clock);
        ASSERT_EQ(Pump(pull).differences.size(), 2u);
        // The values go out through the port and change the device's image. The editor itself is
        // not modified, so it must not count as having unsaved edits.
        pull.SendEditorValues();
        EXPECT_EQ(device.Image(), core.WorkImage()) << "the synth now holds the editor's values";
        EXPECT_FALSE(core.UnsavedEdits());
    }
    // The two sides are equal again after the send, so this one byte is the only difference the
    // second comparison can find.
    device.Image()[img::Part(2) + part::kVolume] = 64;
    SynthPull pull(core, PullPurpose::Compare, clock);
    ASSERT_EQ(Pump(pull).differences.size(), 1u);
    hooks.lines.clear();
    pull.TakeSynthValues();
    EXPECT_EQ(core.WorkImage(), device.Image());
    EXPECT_TRUE(core.UnsavedEdits());
    EXPECT_TRUE(hooks.Has("invalidate")) << "the panel follows";
    // An empty queue shows that taking the synth's values drew no further answer from the device:
    // they come from what the comparison already received.
    EXPECT_TRUE(port.answers.empty());
}

TEST_F(SynthPullTest, ASilentSynthChangesNothing) {
    // The reply queue stays empty, so Pump does nothing but advance the clock until the pull gives
    // up by itself.
    device.silent = true;
    const ParamImage before = core.WorkImage();
    const PullOutcome out = Run(PullPurpose::GetSetup);
    EXPECT_EQ(out.message, kSynthDidNotAnswer);
    EXPECT_EQ(core.WorkImage(), before);
    EXPECT_FALSE(core.UnsavedEdits());
}

} // namespace
} // namespace ondrix::test
