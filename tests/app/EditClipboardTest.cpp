// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EditClipboard.h"

#include "model/EffectTypes.h"
#include "support/CoreFixture.h"

#include <string_view>

namespace ondrix {
namespace {

using test::B;
using test::Bytes;

// Copies and pastes drum keys and effect blocks on the core's working image, and checks which
// bytes change, which SysEx messages go out and what the undo history shows. The tests write bytes
// straight into the image and flush the history, so that these edits form a step apart from the
// paste. They then clear the recorded messages, paste, and compare image, messages and labels.
// Entry and SetType put an effect type in place by its name.
class EditClipboardTest : public test::CoreFixture {
  protected:
    // The entry of a block's type list with this name.
    static const EffectTypeEntry& Entry(int block, std::string_view name) {
        for (const EffectTypeEntry& e : EffectBlock(block).types)
            if (e.name == name) return e;
        // ADD_FAILURE does not leave the function, and a reference has to be returned, so the
        // first type stands in after the failure is noted.
        ADD_FAILURE() << name;
        return EffectBlock(block).types.front();
    }
    void SetType(std::size_t offset, const EffectTypeEntry& e) {
        core.WorkImage()[offset] = e.msb;
        core.WorkImage()[offset + 1] = e.lsb;
    }

    // The base fixture is constructed before this member, so core exists when the history takes
    // it.
    EditHistory history{core};
};

// The part list comes first, then the effect controls, then drum key edit; with all three set the
// target is the part.
TEST_F(EditClipboardTest, TheFocusThenDrumKeyEditChooseWhatCopyAndPasteWorkOn) {
    struct Route {
        bool drumKeyEdit;
        ClipFocus focus;
        ClipTarget target;
    };
    const Route cases[] = {
        {false, {}, ClipTarget::Part},
        {true, {}, ClipTarget::DrumKey},
        {true, {.partList = true}, ClipTarget::Part},
        {false, {.effectControls = true}, ClipTarget::Effect},
        {true, {.effectControls = true}, ClipTarget::Effect},
        {true, {.partList = true, .effectControls = true}, ClipTarget::Part},
    };
    for (const Route& c : cases) {
        EditState s;
        s.drumKeyMode = c.drumKeyEdit ? 1 : 0;
        EXPECT_EQ(ChooseClipTarget(s, c.focus), c.target)
            << c.drumKeyEdit << c.focus.partList << c.focus.effectControls;
    }
    // The menu names what they work on.
    EditState s;
    // Parts and setups count from 0 and are shown from 1, so 4 reads "Part 5" and setup 1 reads
    // "Drum Setup 2". The key is shown unchanged.
    s.currentPart = 4;
    s.effectBlock = FX_VARIATION;
    EXPECT_EQ(ClipTargetName(ClipTarget::Part, s), "Part 5");
    EXPECT_EQ(ClipTargetName(ClipTarget::Effect, s), "Variation");
    EXPECT_EQ(ClipTargetName(ClipTarget::DrumKey, s), "Drum Key") << "no key picked yet";
    s.drumSetup = 1;
    s.drumKey = 38;
    EXPECT_EQ(ClipTargetName(ClipTarget::DrumKey, s), "Drum Setup 2 Key 38");
}

TEST_F(EditClipboardTest, ADrumKeyPastesOntoAKeyOfAnotherSetupAsOneStepAndIsSent) {
    // Offsets of two parameters inside the block of bytes that each drum key has.
    constexpr int kLevel = 2;
    constexpr int kPan = 4;
    ParamImage& w = core.WorkImage();
    w[img::DrumKey(0, 36) + kLevel] = 110;
    w[img::DrumKey(0, 36) + kPan] = 20;
    // Closes the two direct writes as their own step, the one named "Drum Setup 1 (2 Parameters)"
    // once the paste is undone.
    history.Flush();
    const auto copy = CopyDrumKey(w, 0, 36);
    ASSERT_TRUE(copy);
    const std::string text = DrumKeyCopyText(w, 0, 36, 0, MODEL_MU);
    EXPECT_NE(text.find("Drum Setup 1 Key 36 (BASS DRUM H) Level: 110\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("Key 37"), std::string::npos);

    // A full copy, as w is a reference and changes with the paste.
    const ParamImage before = w;
    const std::size_t target = img::DrumKey(1, 38);
    const int oldLevel = w[target + kLevel];
    const int oldPan = w[target + kPan];
    ClearSent();
    ASSERT_TRUE(PasteDrumKey(core, history, *copy, 1, 38));
    for (std::size_t o = 0; o < kImageSize; ++o)
        if (o < target || o >= target + img::kDrumKeySize) {
            ASSERT_EQ(w[o], before[o]) << o;
        }
    EXPECT_TRUE(std::equal(copy->bytes.begin(), copy->bytes.end(), w.begin() + target));
    // Only the bytes that differ go out, as drum setup parameter changes.
    std::vector<Bytes> expected;
    // Each message addresses one byte: 0x31 for the setup with index 1, then the key 38, the
    // offset k and the new value.
    for (std::size_t k = 0; k < img::kDrumKeySize; ++k)
        if (before[target + k] != copy->bytes[k])
            expected.push_back(
                B({0xF0, 0x43, 0x10, 0x4C, 0x31, 38, static_cast<int>(k), copy->bytes[k], 0xF7}));
    // Without a differing byte the comparison of messages would prove nothing.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(SentSysEx(), expected);
    EXPECT_TRUE(core.UnsavedEdits());
    EXPECT_EQ(history.UndoLabel(), "Paste Drum Setup 2 Key 38");

    ClearSent();
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(w[target + kLevel], oldLevel);
    EXPECT_EQ(w[target + kPan], oldPan);
    // Undo sends one message for each byte it puts back, as many as the paste sent.
    EXPECT_EQ(SentSysEx().size(), expected.size());
    EXPECT_EQ(history.UndoLabel(), "Drum Setup 1 (2 Parameters)");

    // Out of range: nothing copied, nothing pasted, no step.
    EXPECT_FALSE(CopyDrumKey(w, 4, 36));
    EXPECT_FALSE(CopyDrumKey(w, 0, 92));
    EXPECT_FALSE(PasteDrumKey(core, history, *copy, 0, 12));
    // A new step would have dropped the undone paste from the redo side, so its label still being
    // there shows that none was recorded.
    EXPECT_EQ(history.RedoLabel(), "Paste Drum Setup 2 Key 38") << "a refused paste is no step";
}

TEST_F(EditClipboardTest, AnEffectTypeComesBackWithItsParametersAllSent) {
    ParamImage& w = core.WorkImage();
    SetType(img::kReverb, Entry(FX_REVERB, "ROOM 2"));
    // The parameters lie in two areas of the image, so the copy has to collect both, while leaving
    // out the return that sits beside the first.
    w[img::kReverb + 2] = 9;     // parameter 1
    w[img::kReverbExt + 1] = 33; // parameter 12
    w[img::kReverb + 12] = 90;   // the return: not part of the copy
    history.Flush();
    const auto copy = CopyEffect(w, FX_REVERB);
    ASSERT_TRUE(copy);
    const std::string text = EffectCopyText(w, FX_REVERB, 0, MODEL_MU);
    EXPECT_EQ(text.rfind("Reverb Type: ROOM 2\n", 0), 0u) << text;
    EXPECT_EQ(text.find("Return"), std::string::npos) << text;

    // Changed afterwards: another type, another return.
    SetType(img::kReverb, Entry(FX_REVERB, "HALL 1"));
    w[img::kReverb + 2] = 18;
    w[img::kReverb + 12] = 64;
    history.Flush();
    ClearSent();
    ASSERT_EQ(PasteEffect(core, history, *copy, FX_REVERB), EffectPaste::Pasted);
    EXPECT_EQ(w[img::kReverb], Entry(FX_REVERB, "ROOM 2").msb);
    EXPECT_EQ(w[img::kReverb + 1], Entry(FX_REVERB, "ROOM 2").lsb);
    EXPECT_EQ(w[img::kReverb + 2], 9);
    EXPECT_EQ(w[img::kReverbExt + 1], 33);
    EXPECT_EQ(w[img::kReverb + 12], 64) << "the return stays the block's own";
    // The core also keeps the type as an index into the block's list, which has to follow the two
    // bytes in the image.
    EXPECT_EQ(core.State().effectType[FX_REVERB],
              FindTypeEntry(FX_REVERB, w[img::kReverb], w[img::kReverb + 1]));
    EXPECT_TRUE(hooks.Has("effects"));
    // A new type resets the device's parameters to the type's defaults:
    // the whole effect area goes out, not only the two bytes that differ.
    const auto sent = SentSysEx();
    ASSERT_FALSE(sent.empty());
    EXPECT_GT(sent.size(), 2u);
    // The third byte tells the kinds of message apart: 0x00 here, 0x10 in the single parameter
    // changes.
    EXPECT_EQ(sent.front()[2], 0x00) << "bulk dumps";
    EXPECT_EQ(history.UndoLabel(), "Paste Reverb");

    ClearSent();
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(w[img::kReverb], Entry(FX_REVERB, "HALL 1").msb);
    EXPECT_EQ(w[img::kReverb + 2], 18);
    EXPECT_FALSE(SentSysEx().empty());

    // The same type again sends only what differs.
    ASSERT_TRUE(history.Redo());
    // After the redo the type is ROOM 2 already, so only parameter 1 differs, 10 against 9 in the
    // copy, and one message is enough.
    w[img::kReverb + 2] = 10;
    history.Flush();
    ClearSent();
    ASSERT_EQ(PasteEffect(core, history, *copy, FX_REVERB), EffectPaste::Pasted);
    EXPECT_EQ(SentSysEx(),
              (std::vector<Bytes>{B({0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x02, 9, 0xF7})}));
}

TEST_F(EditClipboardTest, AnEffectGoesOnlyToItsOwnBlockWithATypeTheModelOffers) {
    const auto reverb = CopyEffect(core.WorkImage(), FX_REVERB);
    ASSERT_TRUE(reverb);
    const ParamImage before = core.WorkImage();
    EXPECT_EQ(PasteEffect(core, history, *reverb, FX_CHORUS), EffectPaste::OtherBlock);
    // Blocks are numbered from 0, so the count itself is the first invalid one.
    EXPECT_FALSE(CopyEffect(core.WorkImage(), kEffectBlocks));

    // A variation type of the MU80 that XG Level 1 lacks.
    const auto& types = EffectBlock(FX_VARIATION).types;
    // The type is searched for by what the two models offer, and the loop stops at the first
    // match, so no type name is fixed here.
    int entry = -1;
    for (std::size_t i = 0; i < types.size() && entry < 0; ++i)
        if (TypeOffered(FX_VARIATION, static_cast<int>(i), 0, MODEL_MU) &&
            !TypeOffered(FX_VARIATION, static_cast<int>(i), 1, MODEL_LVL1))
            entry = static_cast<int>(i);
    ASSERT_GE(entry, 0);
    SetType(img::kVariation, types[static_cast<std::size_t>(entry)]);
    const auto variation = CopyEffect(core.WorkImage(), FX_VARIATION);
    // The image goes back to its earlier state before the paste, so the comparison below shows
    // only what the paste did.
    core.WorkImage() = before;
    // The paste judges the type by the synth set in the core's state, so family and model are
    // switched after copying.
    core.State().synthFamily = 1;
    core.State().synthModel = MODEL_LVL1;
    EXPECT_EQ(PasteEffect(core, history, *variation, FX_VARIATION), EffectPaste::TypeNotOffered);
    EXPECT_EQ(core.WorkImage(), before);
    EXPECT_FALSE(history.CanUndo());
}

} // namespace
} // namespace ondrix
