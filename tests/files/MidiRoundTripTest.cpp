// SPDX-License-Identifier: GPL-3.0-or-later
// An image with edits in every area is exported and the file merged into a
// fresh image. The two images must agree byte for byte except where a rule
// of the export or the merge says otherwise; each expected difference below
// names its rule.

#include "app/EditorCore.h"
#include "files/MidiExport.h"
#include "files/MidiMerge.h"
#include "files/SongTestSupport.h"
#include "model/EffectTypes.h"
#include "support/ImageDifferences.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ondrix {
namespace {

// The panel's way of making the edits: each through SetParam with the
// selection set as the panel sets it.
class EditedImage {
  public:
    EditedImage() { Edit(); }
    EditorCore core;

  private:
    EditState& S() { return core.State(); }
    void Set(int value, int row, int part = 0) { core.SetParam(value, row, part); }

    void Edit() {
        System();
        Effects();
        Eq();
        Parts();
        DrumKeys();
        AdParts();
        // What the panel shows after these edits: the part list and the
        // type each effect block holds.
        core.RefreshParts();
        core.FindCurrentEffectTypes();
    }

    void System() {
        Set(1100, kRowMasterTune);     // master tune
        Set(90, kRowMasterVolume);     // master volume
        Set(10, kRowMasterAttenuator); // attenuator
        Set(70, kRowTranspose);        // transpose
    }

    // A type change as the panel makes it: the type, then its defaults.
    void EffectType(int block, int typeValue) {
        S().effectBlock = block;
        Set(typeValue, kRowEffectType);
        core.LoadTypeDefaults(block, typeValue);
    }

    void Effects() {
        EffectType(FX_REVERB, 0x0200); // ROOM 1
        Set(5, kRowReverbParamFirst);  // parameter 1
        Set(50, kRowReverbReturn);     // return
        Set(3, kRowReverbParamFirst + 10); // parameter 11
        S().effectBlock = FX_CHORUS;   // type kept
        Set(20, kRowChorusParamFirst);
        Set(30, kRowChorusToReverb);
        S().effectBlock = FX_VARIATION;
        Set(3000, kRowVariationParamFirst); // a two-byte parameter
        Set(1, kRowVariationConnection);    // connection
        S().ctrlSource = SRC_MW;
        Set(80, kRowVariationDepth);
        S().ctrlSource = SRC_AC1;
        Set(20, kRowVariationDepth);
        Set(9, kRowVariationParamFirst + 10);
        EffectType(FX_INSERTION, 0x4A00); // OVERDRIVE
        Set(12, kRowInsertionParamFirst);
        Set(3, kRowInsertionPart);
        S().ctrlSource = SRC_BEND;
        Set(70, kRowInsertionDepth);
        Set(40, kRowInsertionParamFirst + 10);
        S().effectBlock = FX_REVERB;
        S().ctrlSource = SRC_MW;
    }

    void Eq() {
        Set(2, kRowEqType); // POPS, presets loaded as the panel does
        const auto preset = EqPreset(2);
        std::copy(preset.begin(), preset.end(), core.WorkImage().begin() + img::kEq + 1);
        S().eqBand = 2;
        Set(60, kRowEqGain);
        S().eqBand = 4;
        Set(1, kRowEqShape);
        S().eqBand = 0;
    }

    void Parts() {
        // Part 1: controller-form and XG-form rows.
        Set(90, kRowVolume, 0);     // volume
        Set(30, kRowPan, 0);        // pan
        Set(70, kRowReverbSend, 0); // reverb send
        Set(5, kRowProgram, 0);     // program
        Set(60, kRowNoteShift, 0);  // note shift
        S().ctrlSource = SRC_MW;
        Set(20, kRowLfoPmodDepth, 0); // LFO pitch modulation depth of MW
        S().ctrlSource = SRC_BEND;
        Set(70, kRowPitchControl, 0);    // pitch bend range +6
        Set(1, kRowPortamentoSwitch, 0); // portamento on
        Set(80, kRowPortamentoTime, 0);
        // Part 2 edited with controller messages on: the image is the same.
        Set(1, kRowCtrlMessages);
        Set(3, kRowBank, 1);         // bank STEREO
        Set(70, kRowVibratoRate, 1); // vibrato rate
        Set(30, kRowEgDecay, 1);
        Set(0, kRowCtrlMessages);
        S().scaleNote = 3;
        Set(70, kRowScaleTuning, 1);
        Set(0, kRowRcvSwitchFirst, 1); // receive pitch bend off
        // Part 3: random pan, mono, detune, dry level, CAT amplitude.
        Set(0, kRowPan, 2);
        Set(0, kRowMonoPoly, 2);
        Set(140, kRowDetune, 2);
        Set(100, kRowDryLevel, 2);
        S().ctrlSource = SRC_CAT;
        Set(90, kRowAmplitudeControl, 2);
        // Part 4: element reserve, note limits, velocity limits, pitch EG, AC1.
        Set(4, 111 + 3, 3);
        Set(100 * 256 + 20, kRowNoteLimits, 3);
        Set(100, kRowVelocityLimitHigh, 3);
        Set(10, kRowVelocityLimitLow, 3);
        for (int row = kRowPitchInitialLevel; row <= kRowPitchReleaseTime; ++row)
            Set(50 + row - kRowPitchInitialLevel, row, 3);
        Set(20, kRowAc1Number, 3);
        S().ctrlSource = SRC_AC2;
        Set(100, kRowLfoAmodDepth, 3);
        // Part 5: a drum part on drum setup 2, standard kit.
        Set(3, kRowPartMode, 4);
        Set(256 + 127, kRowBank, 4);
        Set(0, kRowProgram, 4);
        // Part 6: sends and sound controllers.
        Set(60, kRowChorusSend, 5);
        Set(61, kRowVariationSend, 5);
        Set(70, kRowFilterResonance, 5);
        Set(71, kRowEgAttack, 5);
        Set(72, kRowEgRelease, 5);
        Set(73, kRowFilterCutoff, 5);
        // Part 7: receive channel off, so its controller-form rows have no channel.
        Set(70, kRowVolume, 6);
        Set(70, kRowNoteShift, 6);
        Set(32, kRowRcvChannel + 6, 6);
        // Part 8: key on assign, velocity sense.
        Set(2, kRowKeyOnAssign, 7);
        Set(80, kRowVelocitySenseDepth, 7);
        Set(50, kRowVelocitySenseOffset, 7);
        // Part 9: the SFX bank.
        Set(44, kRowBank, 8);
        Set(10, kRowProgram, 8);
        // Part 10, the drum part of the default image.
        Set(80, kRowPan, 9);
        // Part 11 on part 12's channel, with its volume.
        Set(11, kRowRcvChannel + 10, 10);
        Set(50, kRowVolume, 10);
        // Parts 13-16.
        Set(1, kRowPortamentoSwitch, 12);
        Set(20, kRowPortamentoTime, 12);
        Set(0, kRowRcvSwitchFirst + 10, 13); // receive bank select off
        Set(30, kRowAc2Number, 14);
        Set(1, 111 + 15, 15);
        S().ctrlSource = SRC_MW;
    }

    void DrumKeys() {
        // The panel refreshes the part list when a kit is chosen: drum setup 2
        // records the standard kit and gets its defaults.
        core.RefreshParts();
        auto key = [&](int setup, int k) {
            S().drumSetup = setup;
            S().drumKey = k;
        };
        key(1, 40);
        Set(90, kRowDrumLevel, 4);         // level
        Set(3, kRowDrumAlternateGroup, 4); // alternate group
        key(1, 13);
        Set(70, kRowDrumPitchCoarse, 4); // pitch coarse of the first key
        key(1, 50);
        Set(30, kRowDrumEgDecay2, 4); // EG decay 2
        key(0, 36);
        Set(100, kRowDrumLevel, 9);
        Set(20, kRowDrumPan, 9);
        key(0, 38);
        Set(0, kRowDrumRcvNoteOff, 9); // receive note off
        key(0, 60);
        Set(40, kRowDrumFilterCutoff, 9);
        S().drumKey = 0;
        S().drumSetup = 0;
    }

    void AdParts() {
        S().adPart = 0;
        Set(90, kRowAdVolume);
        Set(20, kRowAdPan);
        S().adPart = 1;
        Set(1, kRowAdInputGain);
        Set(3, kRowAdRcvChannel);
        S().adPart = 0;
    }
};

class RoundTrip : public ::testing::Test {
  protected:
    // Exports the edited image with `content` and merges the file into a
    // fresh image.
    void Run(int content) {
        source.settings.content = content;
        MemoryOutput out;
        ASSERT_TRUE(ExportMidiFile(edited.core, source.Files(), out));
        ASSERT_TRUE(source.fileErrors.messages.empty());
        const MergeResult r = MergeMidiFile(fresh, target.Files(), out.Bytes(), "ROUND.MID");
        ASSERT_TRUE(r.read);
        ASSERT_TRUE(target.fileErrors.messages.empty());
        EXPECT_FALSE(r.songKept) << "the file is all setup and one end marker";
        EXPECT_DOUBLE_EQ(target.settings.tempo, 120.0);
        EXPECT_EQ(target.settings.division, 480);
    }

    EditedImage edited;
    test::MidiFileState source;
    EditorCore fresh;
    test::MidiFileState target;
};

TEST(RoundTripEdits, TheEditsReachEveryArea) {
    EditedImage edited;
    const auto changed = test::ImageDifferences(edited.core.WorkImage(), DefaultImage());
    auto any = [&](std::size_t first, std::size_t end) {
        return std::any_of(changed.begin(), changed.end(),
                           [&](std::size_t o) { return o >= first && o < end; });
    };
    EXPECT_TRUE(any(img::kSystem, img::kReverb));
    EXPECT_TRUE(any(img::kReverb, img::kChorus));
    EXPECT_TRUE(any(img::kChorus, img::kVariation));
    EXPECT_TRUE(any(img::kVariation, img::kEq));
    EXPECT_TRUE(any(img::kEq, img::kInsertion));
    EXPECT_TRUE(any(img::kInsertion, img::kParts));
    for (int p = 0; p < 16; ++p)
        if (p != 11) {
            EXPECT_TRUE(any(img::Part(p), img::Part(p + 1))) << p;
        }
    EXPECT_TRUE(any(img::kAdParts, img::kDrumSetups));
    EXPECT_TRUE(any(img::DrumSetup(0), img::DrumSetup(1)));
    EXPECT_TRUE(any(img::DrumSetup(1), img::DrumSetup(2)));
}

TEST_F(RoundTrip, EditsOnlyDiffersWhereTheRulesSay) {
    Run(CONTENT_EDITS_ONLY);
    const std::vector<std::size_t> expected{
        // Part 7's volume: its receive channel is off, so the controller
        // form has no channel to carry it.
        img::Part(6) + 11,
        // Part 12's volume: part 11's control change 7 went out on channel
        // 12, and a controller reaches every part receiving its channel.
        img::Part(11) + 11,
        // Pitch coarse of key 13 is the first byte of the drum setup, which a
        // drum data entry never writes.
        img::DrumKey(1, 13) + 0,
        // EG decay 2 (row 190) is not among the drum rows the export sends.
        img::DrumKey(1, 50) + 15,
    };
    EXPECT_EQ(test::ImageDifferences(fresh.WorkImage(), edited.core.WorkImage()), expected);
}

TEST_F(RoundTrip, XfDiffersWhereTheRulesSay) {
    Run(CONTENT_XF);
    const std::vector<std::size_t> expected{
        img::Part(6) + 11,
        // XF sends part 12's own volume (100) after part 11's 50, both on
        // channel 12: both parts end with 100.
        img::Part(10) + 11,
        img::DrumKey(1, 13) + 0,
        img::DrumKey(1, 50) + 15,
    };
    EXPECT_EQ(test::ImageDifferences(fresh.WorkImage(), edited.core.WorkImage()), expected);
}

TEST_F(RoundTrip, SysexIsExact) {
    Run(CONTENT_SYSEX);
    // The bulk dumps carry every byte of the image but the sound card and
    // mixer bytes, which this image leaves at their defaults.
    EXPECT_TRUE(test::ImageDifferences(fresh.WorkImage(), edited.core.WorkImage()).empty());
}

} // namespace
} // namespace ondrix
