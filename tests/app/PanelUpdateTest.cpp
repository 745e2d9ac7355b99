// SPDX-License-Identifier: GPL-3.0-or-later
// The panel update as a table: editor states and the enabled and shown state
// they give the panel's controls. Expected states are written out from the
// availability rules, never computed.

#include "app/PanelUpdate.h"

#include "app/EditorCore.h"
#include "model/BindingRows.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace ondrix {
namespace {

constexpr std::size_t kVariationConnectionByte = 74;
constexpr std::size_t kSoundCardSettingByte = 8657;

struct Want {
    int id;
    std::optional<bool> enabled;
    std::optional<bool> shown = std::nullopt;
};
Want On(int id) {
    return {id, true};
}
Want Off(int id) {
    return {id, false};
}
Want Keep(int id) {
    return {id, std::nullopt};
}
Want Hidden(int id, std::optional<bool> enabled = std::nullopt) {
    return {id, enabled, false};
}
Want Shown(int id, std::optional<bool> enabled = std::nullopt) {
    return {id, enabled, true};
}

struct Case {
    std::string name;
    int family;
    int model;
    void (*setUp)(EditorCore&);
    int page;
    std::vector<Want> want;
    std::optional<EnvelopeChoice> envelope = std::nullopt; // checked when given
};

void Plain(EditorCore& core) {
    core.WorkImage()[kVariationConnectionByte] = 0;
}
void CtrlMessages(EditorCore& core) {
    Plain(core);
    core.State().ctrlMessages = 1;
}
void CtrlMessagesBend(EditorCore& core) {
    CtrlMessages(core);
    core.State().ctrlSource = SRC_BEND;
}
void SourceCat(EditorCore& core) {
    Plain(core);
    core.State().ctrlSource = SRC_CAT;
}
void SourceBend(EditorCore& core) {
    Plain(core);
    core.State().ctrlSource = SRC_BEND;
}
void DrumPart(EditorCore& core) {
    Plain(core);
    core.SetParam(1, kRowPartMode, 0); // part mode: drum
    core.RefreshParts();
}
void DrumKeyEdit(EditorCore& core) {
    core.WorkImage()[kVariationConnectionByte] = 1;
    core.SetParam(2, kRowPartMode, 0); // drum setup 1
    core.RefreshParts();
    core.SetParam(1, kRowDrumKeyMode, 0);
}
void DrumKeyEditCtrlMessages(EditorCore& core) {
    DrumKeyEdit(core);
    core.State().ctrlMessages = 1;
}
void VariationInsertion(EditorCore& core) {
    core.State().effectBlock = FX_VARIATION;
    core.BindEffectPage(FX_VARIATION);
    core.State().effectType[FX_VARIATION] = 9; // DELAY LCR
    core.WorkImage()[kVariationConnectionByte] = 0;
}
void VariationSystem(EditorCore& core) {
    VariationInsertion(core);
    core.WorkImage()[kVariationConnectionByte] = 1;
}
void InsertionBlock(EditorCore& core) {
    core.State().effectBlock = FX_INSERTION;
    core.BindEffectPage(FX_INSERTION);
    core.State().effectType[FX_INSERTION] = 1; // DISTORTION
    core.WorkImage()[kVariationConnectionByte] = 1;
}
void SoundCardVariation(EditorCore& core) {
    VariationSystem(core);
    core.WorkImage()[kSoundCardSettingByte] = 1;
}
void SoundCardReverb(EditorCore& core) {
    Plain(core);
    core.WorkImage()[kSoundCardSettingByte] = 1;
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases{
        {"Mu80AtStart",
         0,
         MODEL_MU,
         Plain,
         PAGE_AMP_EG,
         {On(314),
          On(0),
          On(1),
          On(4),
          Keep(2),
          Keep(3),
          On(44),
          On(45),
          On(47),
          On(48),
          On(30),
          On(31),
          On(33),
          On(34),
          Off(43),
          On(46),
          Keep(29),
          Keep(32),
          Keep(35),
          On(154),
          On(155),
          On(156),
          On(157),
          On(159),
          On(161),
          Off(42),
          On(6),
          On(7),
          Off(8),
          Off(12),
          On(13),
          On(17),
          Off(18),
          Off(22),
          On(23),
          On(26),
          Off(27),
          Off(28),
          On(58),
          On(59),
          On(49),
          On(50),
          On(54),
          On(55),
          On(56),
          On(79),
          On(94),
          On(95),
          On(110),
          On(111),
          On(142),
          On(391),
          On(406),
          Keep(375),
          Keep(390),
          Keep(143),
          Keep(165),
          On(60),
          On(64),
          On(76),
          On(77),
          Hidden(410),
          Hidden(411),
          Hidden(442),
          Shown(144, true),
          Shown(360),
          Hidden(260, true),
          Hidden(263, true),
          Hidden(264, false),
          Hidden(265, false),
          Hidden(269, true),
          Hidden(407, true),
          Hidden(408, true),
          Hidden(270, true),
          Hidden(275, true)},
         EnvelopeChoice::Amplitude},
        {"ControllerMessagesDisableXgEditing",
         0,
         MODEL_MU,
         CtrlMessages,
         PAGE_PITCH_EG,
         {On(314),
          Off(0),
          Off(1),
          Off(4),
          Keep(2),
          Keep(3),
          Off(44),
          Off(45),
          On(47),
          On(48),
          Off(30),
          Off(31),
          Off(33),
          Off(43),
          Off(46),
          Off(154),
          Off(155),
          Off(156),
          Off(157),
          Off(158),
          Off(161),
          Off(6),
          Off(7),
          Off(13),
          Off(58),
          Off(59),
          Off(49),
          Off(50),
          Off(54),
          Off(55),
          Off(56),
          Off(79),
          Off(94),
          Off(95),
          Off(111),
          Off(127),
          Off(142),
          On(391),
          Off(60),
          Off(64),
          Off(76),
          On(77),
          Hidden(410),
          Shown(144, false),
          Hidden(260, false),
          Hidden(269, false),
          Hidden(407, false),
          Hidden(270, false)},
         EnvelopeChoice::Pitch},
        {"ControllerMessagesKeepPitchControlOverBend",
         0,
         MODEL_MU,
         CtrlMessagesBend,
         PAGE_AMP_EG,
         {On(49), Off(50), Off(53)}},
        {"Mu50HasSixteenPartsAndOnePortB",
         1,
         MODEL_MU,
         Plain,
         PAGE_AMP_EG,
         {Off(314), On(0),    Off(1),   On(4),       Off(156),          Off(157),
          Off(161), On(79),   On(94),   Off(95),     Off(110),          On(111),
          On(126),  Off(127), Off(142), Off(391),    Off(406),          On(13),
          Off(26),  On(27),   On(154),  Hidden(360), Hidden(260, true), Hidden(269, false)}},
        {"XgLevel1",
         1,
         MODEL_LVL1,
         Plain,
         PAGE_PITCH_EG,
         {Off(44), Off(45), Off(47),     Off(48),          Off(154), Off(155), Off(55),
          Off(56), On(49),  On(50),      On(52),           Off(53),  On(54),   Off(60),
          Off(64), Off(76), Keep(77),    On(13),           On(17),   Off(23),  Off(24),
          Off(26), Off(27), Hidden(360), Shown(144, false)},
         EnvelopeChoice::Pitch},
        {"XgLevel1WithPressureSource",
         1,
         MODEL_LVL1,
         SourceCat,
         PAGE_AMP_EG,
         {Off(49), Off(50), Off(51), Off(52), Off(53), Off(54), Off(55)}},
        {"XgLevel1WithPitchBendSource",
         1,
         MODEL_LVL1,
         SourceBend,
         PAGE_AMP_EG,
         {On(49), On(50), On(52), Off(53), On(54)}},
        {"DrumPartWithoutSetup",
         0,
         MODEL_MU,
         DrumPart,
         PAGE_AMP_EG,
         {Off(44), Off(45), Off(47), Off(48), On(60), On(63), Off(64), On(65), Off(73), On(74),
          Off(75), Off(76), Off(77), On(30), Keep(29)}},
        {"DrumKeyEdit",
         0,
         MODEL_MU,
         DrumKeyEdit,
         PAGE_PITCH_EG,
         {Keep(29), On(30),  On(31),   Keep(32), On(33),  On(34),           Off(35),
          Off(36),  Off(37), Keep(38), Keep(41), On(42),  Off(43),          Off(44),
          Off(45),  On(46),  On(47),   Off(48),  Off(77), Shown(144, false)},
         EnvelopeChoice::Pitch},
        {"DrumKeyEditWithControllerMessages",
         0,
         MODEL_MU,
         DrumKeyEditCtrlMessages,
         PAGE_AMP_EG,
         {On(30), On(31), Off(33), Off(46), Off(47), Off(35), Off(43), Shown(144, true)},
         EnvelopeChoice::Amplitude},
        {"VariationAsInsertion",
         0,
         MODEL_MU,
         VariationInsertion,
         PAGE_VARIATION,
         {Off(6),
          Off(7),
          Off(8),
          Off(9),
          On(10),
          On(11),
          On(12),
          On(13),
          On(19),
          Off(20),
          On(22),
          On(23),
          Off(25),
          Off(42),
          Off(43),
          Hidden(410),
          Hidden(411),
          Hidden(442),
          Hidden(144),
          Hidden(264, false),
          Hidden(265, false),
          Hidden(263, true)}},
        {"VariationAsSystemEffect",
         0,
         MODEL_MU,
         VariationSystem,
         PAGE_VARIATION,
         {On(6), On(7), On(8), On(9), On(10), Off(11), Off(12), Off(22), On(42), On(43), Shown(410),
          Shown(411), Shown(442), Hidden(264, true), Hidden(265, true)}},
        {"InsertionBlockKeepsItsDryWet",
         0,
         MODEL_MU,
         InsertionBlock,
         PAGE_REVERB,
         {Off(6), Off(10), On(11), On(12), On(13), Off(18), On(22), Off(23), Shown(410),
          Shown(411)}},
        {"SoundCardOwnsTheVariationBlock",
         1,
         MODEL_SW60,
         SoundCardVariation,
         PAGE_AD,
         {On(58), Off(59), Off(6), Off(10), Off(13), Off(22), Shown(360), Shown(260, false),
          Shown(269, false), Shown(407, false), Shown(270, false), Hidden(410), Hidden(144)}},
        {"SoundCardWithReverbBlock",
         1,
         MODEL_SW60,
         SoundCardReverb,
         PAGE_AD,
         {On(59), On(6), On(13), Shown(260, false), Shown(408, false), Shown(275, false)}},
        {"PanPageShowsPartBarsOnly",
         0,
         MODEL_MU,
         Plain,
         PAGE_PAN,
         {Hidden(410), Shown(411), Shown(426), Shown(442), Hidden(144), Hidden(260, true),
          Hidden(407, true)}},
        {"VolumePageShowsEveryBar",
         0,
         MODEL_MU,
         Plain,
         PAGE_VOLUME,
         {Shown(410), Shown(411), Shown(442), Hidden(144)}},
        {"AdPage",
         0,
         MODEL_MU,
         Plain,
         PAGE_AD,
         {Hidden(410), Hidden(411), Hidden(144), Shown(260, true), Shown(266, true),
          Shown(269, true), Shown(407, true), Shown(408, true), Shown(270, true),
          Shown(275, true)}},
        {"VariationPageWithoutBarsOnInsertion",
         0,
         MODEL_MU,
         Plain,
         PAGE_VARIATION,
         {Hidden(410), Hidden(411)}},
    };
    return cases;
}

class PanelUpdateRules : public ::testing::TestWithParam<Case> {};

TEST_P(PanelUpdateRules, ControlStates) {
    const Case& c = GetParam();
    EditorCore core(c.family, c.model);
    c.setUp(core);
    const PanelAvailability got = ComputePanelUpdate(core, c.page);
    for (const Want& w : c.want) {
        EXPECT_EQ(got[w.id].enabled, w.enabled) << "enabled state of " << w.id;
        EXPECT_EQ(got[w.id].shown, w.shown) << "shown state of " << w.id;
    }
    if (c.envelope) {
        EXPECT_EQ(got.envelope, *c.envelope);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PanelUpdateRules, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& p) { return p.param.name; });

TEST(PanelUpdate, ControlsNoRuleNamesKeepTheirState) {
    EditorCore core(0, MODEL_MU);
    const PanelAvailability got = ComputePanelUpdate(core, PAGE_VOLUME);
    // Master tune and transpose, the part radios 1..16, the display knobs,
    // the ports but B, the page radios and the list are never decided here.
    for (int id : {2,   3,   147, 148, 163, 164, 165, 310, 311, 307, 312,
                   313, 315, 317, 318, 319, 351, 352, 353, 359, 375, 390})
        EXPECT_EQ(got[id].enabled, std::nullopt) << id;
    EXPECT_EQ(got[-1].enabled, std::nullopt);
    EXPECT_EQ(got[kPanelControlIds].shown, std::nullopt);
}

} // namespace
} // namespace ondrix
