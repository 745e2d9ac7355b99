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

// Offset into the work image. The setups write 0 to have the variation effect work as an insertion
// and 1 as a system effect. The table expects the variation send off for 0 and on for 1.
constexpr std::size_t kVariationConnectionByte = 74;
// Offset into the work image, written as 1 by the two sound card setups alone. The other cases run
// with whatever a new EditorCore holds there.
constexpr std::size_t kSoundCardSettingByte = 8657;

// One expected control state, compared for exact equality with the computed one. An empty optional
// is therefore an expectation too: the update must leave that state undecided. It does not mean
// that the state goes unchecked.
struct Want {
    int id;
    std::optional<bool> enabled;
    // The default lets On, Off and Keep name two members and still demand that visibility is
    // undecided. A control that the page shows or hides has to be listed through Shown or Hidden,
    // or its case fails.
    std::optional<bool> shown = std::nullopt;
};
// Expects the control enabled and its visibility undecided.
Want On(int id) {
    return {id, true};
}
Want Off(int id) {
    return {id, false};
}
// Expects neither state to be decided, so a rule that starts to enable or disable this control
// breaks the case.
Want Keep(int id) {
    return {id, std::nullopt};
}
// Visibility and enabling are separate results, and a hidden control can still be enabled:
// Hidden(kRowAdVolume, true) gives {id, true, false}. Without the second argument, as in
// Hidden(410), the enabled state must be undecided.
Want Hidden(int id, std::optional<bool> enabled = std::nullopt) {
    return {id, enabled, false};
}
// Works as Hidden does, with shown set to true: Shown(360) also requires an undecided enabled
// state, while Shown(kRowEgAttack, false) requires a visible but disabled control.
Want Shown(int id, std::optional<bool> enabled = std::nullopt) {
    return {id, enabled, true};
}

// One row of the table: the synth to build, the edits that bring the core into the wanted state,
// the page to compute for and the controls to check. Controls missing from want are not checked in
// that row.
struct Case {
    // Becomes part of the GoogleTest test name, so it has to be unique in the table and made of
    // letters, digits and underscores, without spaces or hyphens.
    std::string name;
    // Family and model go to the EditorCore constructor together, and the model alone does not
    // settle the result. With MODEL_MU, kRowRcvChannel + 16 is on for family 0 and off for family
    // 1.
    int family;
    int model;
    // A plain function pointer, so a setup can't capture anything; all it changes is the core it
    // is handed.
    void (*setUp)(EditorCore&);
    // Handed to ComputePanelUpdate as an argument rather than set in the core, so a setup can be
    // reused with different pages, as Plain is.
    int page;
    std::vector<Want> want;
    // Empty means unchecked here, unlike the optionals in Want.
    std::optional<EnvelopeChoice> envelope = std::nullopt; // checked when given
};

// Base state for most setups. Writing the connection byte explicitly keeps the expected variation
// send and dry level independent of the image's default.
void Plain(EditorCore& core) {
    core.WorkImage()[kVariationConnectionByte] = 0;
}
// Controls that stay on here, such as kRowPortamentoTime and kRowMonoPoly, stand in the table
// beside those that go off, such as kRowDetune and the effect controls.
void CtrlMessages(EditorCore& core) {
    Plain(core);
    core.State().ctrlMessages = 1;
}
// Differs from CtrlMessages by the source alone. That turns kRowPitchControl from off to on, while
// kRowAmplitudeControl stays off.
void CtrlMessagesBend(EditorCore& core) {
    CtrlMessages(core);
    core.State().ctrlSource = SRC_BEND;
}
// Used with the level 1 model, where this source turns off the pitch, amplitude and filter
// controls and all three LFO depths.
void SourceCat(EditorCore& core) {
    Plain(core);
    core.State().ctrlSource = SRC_CAT;
}
// The counterpart of SourceCat on the same model: pitch, amplitude and two LFO depths are on, and
// kRowLfoAmodDepth remains off.
void SourceBend(EditorCore& core) {
    Plain(core);
    core.State().ctrlSource = SRC_BEND;
}
// Part mode 1 makes the first part a drum part without an editable drum setup. Receive switches
// then go off one by one rather than as a block: offset 3 is on, 4 off, 5 on.
void DrumPart(EditorCore& core) {
    Plain(core);
    // The arguments are value, row, part; parts count from 0, so this is part 1.
    core.SetParam(1, kRowPartMode, 0); // part mode: drum
    core.RefreshParts();
}
// Starts from connection 1 instead of calling Plain, so the variation send is expected on. The dry
// level is still expected off, although VariationSystem has it on with the same connection, which
// pins the drum key rule.
void DrumKeyEdit(EditorCore& core) {
    core.WorkImage()[kVariationConnectionByte] = 1;
    core.SetParam(2, kRowPartMode, 0); // drum setup 1
    core.RefreshParts();
    // Comes last, when part 1 already has its drum setup and the parts have been refreshed.
    core.SetParam(1, kRowDrumKeyMode, 0);
}
// Checks how two rules combine. Detune and note shift stay on although CtrlMessages alone turns
// them off, and portamento time goes off although either setup alone leaves it on.
void DrumKeyEditCtrlMessages(EditorCore& core) {
    DrumKeyEdit(core);
    core.State().ctrlMessages = 1;
}
// Selects the variation block and gives it a known effect type, since the type decides which
// parameter rows are in use: kRowReverbParamFirst + 6 is on and + 7 is off.
void VariationInsertion(EditorCore& core) {
    core.State().effectBlock = FX_VARIATION;
    core.BindEffectPage(FX_VARIATION);
    // Set after the page is bound, so that this type is the one in force when the panel is
    // computed.
    core.State().effectType[FX_VARIATION] = 9; // DELAY LCR
    core.WorkImage()[kVariationConnectionByte] = 0;
}
// Same block and type as VariationInsertion, with the connection overwritten afterwards.
// Differences between the two cases on the variation page thus come from the connection: the
// return goes from off to on, and kRowReverbParamFirst + 9 from on to off.
void VariationSystem(EditorCore& core) {
    VariationInsertion(core);
    core.WorkImage()[kVariationConnectionByte] = 1;
}
void InsertionBlock(EditorCore& core) {
    core.State().effectBlock = FX_INSERTION;
    core.BindEffectPage(FX_INSERTION);
    core.State().effectType[FX_INSERTION] = 1; // DISTORTION
    // The connection is 1, as in VariationSystem, yet the return is expected off and
    // kRowReverbParamFirst + 9 on. This shows that the insertion block does not follow the
    // variation block's system rule.
    core.WorkImage()[kVariationConnectionByte] = 1;
}
// With connection 1 alone the effect type and return would be available; the added setting takes
// them away and leaves the block selector on, so another block can still be chosen.
void SoundCardVariation(EditorCore& core) {
    VariationSystem(core);
    core.WorkImage()[kSoundCardSettingByte] = 1;
}
// Keeps the effect block a new core starts with. Type, return and parameters stay on, which shows
// that the setting locks the variation block and not the others; the A/D controls are disabled in
// both sound card cases.
void SoundCardReverb(EditorCore& core) {
    Plain(core);
    core.WorkImage()[kSoundCardSettingByte] = 1;
}

// Rows are easiest to change in pairs that differ in one condition, such as VariationAsInsertion
// and VariationAsSystemEffect. When a rule changes, work out the new states by hand: copying them
// from ComputePanelUpdate would make the test agree with any result.
const std::vector<Case>& Cases() {
    // A function-local static is built on the first call, so the table is ready whenever the suite
    // instantiation asks for it, whatever the order of static initialization.
    static const std::vector<Case> cases{
        {"Mu80AtStart",
         0,
         MODEL_MU,
         Plain,
         PAGE_AMP_EG,
         {On(314),
          On(kRowMasterVolume),
          On(kRowMasterAttenuator),
          On(kRowDeviceNumber),
          Keep(kRowMasterTune),
          Keep(kRowTranspose),
          On(kRowScaleNote),
          On(kRowScaleTuning),
          On(kRowPortamentoTime),
          On(kRowPortamentoSwitch),
          On(kRowDetune),
          On(kRowNoteShift),
          On(kRowVelocitySenseDepth),
          On(kRowVelocitySenseOffset),
          Off(kRowDryLevel),
          On(kRowKeyOnAssign),
          Keep(kRowVolume),
          Keep(kRowPan),
          Keep(kRowVibratoRate),
          On(kRowVelocityLimitHigh),
          On(kRowVelocityLimitLow),
          On(kRowEqType),
          On(kRowEqBand),
          On(kRowEqFrequency),
          On(kRowEqShape),
          Off(kRowVariationSend),
          On(kRowReverbReturn),
          On(kRowReverbPan),
          Off(kRowReverbEmptyFirst),
          Off(kRowReverbEmptyLast),
          On(kRowReverbParamFirst),
          On(kRowReverbParamFirst + 4),
          Off(kRowReverbParamFirst + 5),
          Off(kRowReverbParamFirst + 9),
          On(kRowReverbParamFirst + 10),
          On(kRowReverbParamFirst + 13),
          Off(kRowReverbParamFirst + 14),
          Off(kRowReverbParamLast),
          On(kRowEffectBlock),
          On(kRowEffectType),
          On(kRowPitchControl),
          On(kRowAmplitudeControl),
          On(kRowLfoFmodDepth),
          On(kRowAc1Number),
          On(kRowAc2Number),
          On(kRowRcvChannel),
          On(kRowRcvChannel + 15),
          On(kRowRcvChannel + 16),
          On(kRowRcvChannelLast),
          On(kRowElementReserve),
          On(kRowElementReserveLast),
          On(391),
          On(406),
          Keep(375),
          Keep(390),
          Keep(kRowFreeElements),
          Keep(kRowDrumKeyMode),
          On(kRowRcvSwitchFirst),
          On(kRowRcvSwitchFirst + 4),
          On(kRowRcvSwitchLast),
          On(kRowMonoPoly),
          Hidden(410),
          Hidden(411),
          Hidden(442),
          Shown(kRowEgAttack, true),
          Shown(360),
          Hidden(kRowAdVolume, true),
          Hidden(kRowAdChorusSend, true),
          Hidden(kRowAdVariationSend, false),
          Hidden(kRowAdDryLevel, false),
          Hidden(kRowAdInputGain, true),
          Hidden(407, true),
          Hidden(408, true),
          Hidden(kRowAdRcvProgram, true),
          Hidden(kRowAdRcvBank, true)},
         EnvelopeChoice::Amplitude},
        {"ControllerMessagesDisableXgEditing",
         0,
         MODEL_MU,
         CtrlMessages,
         PAGE_PITCH_EG,
         {On(314),
          Off(kRowMasterVolume),
          Off(kRowMasterAttenuator),
          Off(kRowDeviceNumber),
          Keep(kRowMasterTune),
          Keep(kRowTranspose),
          Off(kRowScaleNote),
          Off(kRowScaleTuning),
          On(kRowPortamentoTime),
          On(kRowPortamentoSwitch),
          Off(kRowDetune),
          Off(kRowNoteShift),
          Off(kRowVelocitySenseDepth),
          Off(kRowDryLevel),
          Off(kRowKeyOnAssign),
          Off(kRowVelocityLimitHigh),
          Off(kRowVelocityLimitLow),
          Off(kRowEqType),
          Off(kRowEqBand),
          Off(kRowEqGain),
          Off(kRowEqShape),
          Off(kRowReverbReturn),
          Off(kRowReverbPan),
          Off(kRowReverbParamFirst),
          Off(kRowEffectBlock),
          Off(kRowEffectType),
          Off(kRowPitchControl),
          Off(kRowAmplitudeControl),
          Off(kRowLfoFmodDepth),
          Off(kRowAc1Number),
          Off(kRowAc2Number),
          Off(kRowRcvChannel),
          Off(kRowRcvChannel + 15),
          Off(kRowRcvChannel + 16),
          Off(kRowElementReserve),
          Off(kRowElementReserve + 16),
          Off(kRowElementReserveLast),
          On(391),
          Off(kRowRcvSwitchFirst),
          Off(kRowRcvSwitchFirst + 4),
          Off(kRowRcvSwitchLast),
          On(kRowMonoPoly),
          Hidden(410),
          Shown(kRowEgAttack, false),
          Hidden(kRowAdVolume, false),
          Hidden(kRowAdInputGain, false),
          Hidden(407, false),
          Hidden(kRowAdRcvProgram, false)},
         EnvelopeChoice::Pitch},
        {"ControllerMessagesKeepPitchControlOverBend",
         0,
         MODEL_MU,
         CtrlMessagesBend,
         PAGE_AMP_EG,
         {On(kRowPitchControl), Off(kRowAmplitudeControl), Off(kRowLfoAmodDepth)}},
        {"Mu50HasSixteenPartsAndOnePortB",
         1,
         MODEL_MU,
         Plain,
         PAGE_AMP_EG,
         {Off(314),
          On(kRowMasterVolume),
          Off(kRowMasterAttenuator),
          On(kRowDeviceNumber),
          Off(kRowEqType),
          Off(kRowEqBand),
          Off(kRowEqShape),
          On(kRowRcvChannel),
          On(kRowRcvChannel + 15),
          Off(kRowRcvChannel + 16),
          Off(kRowRcvChannelLast),
          On(kRowElementReserve),
          On(kRowElementReserve + 15),
          Off(kRowElementReserve + 16),
          Off(kRowElementReserveLast),
          Off(391),
          Off(406),
          On(kRowReverbParamFirst),
          Off(kRowReverbParamFirst + 13),
          On(kRowReverbParamFirst + 14),
          On(kRowVelocityLimitHigh),
          Hidden(360),
          Hidden(kRowAdVolume, true),
          Hidden(kRowAdInputGain, false)}},
        {"XgLevel1",
         1,
         MODEL_LVL1,
         Plain,
         PAGE_PITCH_EG,
         {Off(kRowScaleNote),
          Off(kRowScaleTuning),
          Off(kRowPortamentoTime),
          Off(kRowPortamentoSwitch),
          Off(kRowVelocityLimitHigh),
          Off(kRowVelocityLimitLow),
          Off(kRowAc1Number),
          Off(kRowAc2Number),
          On(kRowPitchControl),
          On(kRowAmplitudeControl),
          On(kRowLfoPmodDepth),
          Off(kRowLfoAmodDepth),
          On(kRowLfoFmodDepth),
          Off(kRowRcvSwitchFirst),
          Off(kRowRcvSwitchFirst + 4),
          Off(kRowRcvSwitchLast),
          Keep(kRowMonoPoly),
          On(kRowReverbParamFirst),
          On(kRowReverbParamFirst + 4),
          Off(kRowReverbParamFirst + 10),
          Off(kRowReverbParamFirst + 11),
          Off(kRowReverbParamFirst + 13),
          Off(kRowReverbParamFirst + 14),
          Hidden(360),
          Shown(kRowEgAttack, false)},
         EnvelopeChoice::Pitch},
        {"XgLevel1WithPressureSource",
         1,
         MODEL_LVL1,
         SourceCat,
         PAGE_AMP_EG,
         {Off(kRowPitchControl), Off(kRowAmplitudeControl), Off(kRowFilterControl),
          Off(kRowLfoPmodDepth), Off(kRowLfoAmodDepth), Off(kRowLfoFmodDepth), Off(kRowAc1Number)}},
        {"XgLevel1WithPitchBendSource",
         1,
         MODEL_LVL1,
         SourceBend,
         PAGE_AMP_EG,
         {On(kRowPitchControl), On(kRowAmplitudeControl), On(kRowLfoPmodDepth),
          Off(kRowLfoAmodDepth), On(kRowLfoFmodDepth)}},
        {"DrumPartWithoutSetup",
         0,
         MODEL_MU,
         DrumPart,
         PAGE_AMP_EG,
         {Off(kRowScaleNote), Off(kRowScaleTuning), Off(kRowPortamentoTime),
          Off(kRowPortamentoSwitch), On(kRowRcvSwitchFirst), On(kRowRcvSwitchFirst + 3),
          Off(kRowRcvSwitchFirst + 4), On(kRowRcvSwitchFirst + 5), Off(kRowRcvSwitchFirst + 13),
          On(kRowRcvSwitchFirst + 14), Off(kRowRcvSwitchFirst + 15), Off(kRowRcvSwitchLast),
          Off(kRowMonoPoly), On(kRowDetune), Keep(kRowVolume)}},
        {"DrumKeyEdit",
         0,
         MODEL_MU,
         DrumKeyEdit,
         PAGE_PITCH_EG,
         {Keep(kRowVolume),           On(kRowDetune),
          On(kRowNoteShift),          Keep(kRowPan),
          On(kRowVelocitySenseDepth), On(kRowVelocitySenseOffset),
          Off(kRowVibratoRate),       Off(kRowVibratoDepth),
          Off(kRowVibratoDelay),      Keep(kRowFilterResonance),
          Keep(kRowChorusSend),       On(kRowVariationSend),
          Off(kRowDryLevel),          Off(kRowScaleNote),
          Off(kRowScaleTuning),       On(kRowKeyOnAssign),
          On(kRowPortamentoTime),     Off(kRowPortamentoSwitch),
          Off(kRowMonoPoly),          Shown(kRowEgAttack, false)},
         EnvelopeChoice::Pitch},
        {"DrumKeyEditWithControllerMessages",
         0,
         MODEL_MU,
         DrumKeyEditCtrlMessages,
         PAGE_AMP_EG,
         {On(kRowDetune), On(kRowNoteShift), Off(kRowVelocitySenseDepth), Off(kRowKeyOnAssign),
          Off(kRowPortamentoTime), Off(kRowVibratoRate), Off(kRowDryLevel),
          Shown(kRowEgAttack, true)},
         EnvelopeChoice::Amplitude},
        {"VariationAsInsertion",
         0,
         MODEL_MU,
         VariationInsertion,
         PAGE_VARIATION,
         {Off(kRowReverbReturn),
          Off(kRowReverbPan),
          Off(kRowReverbEmptyFirst),
          Off(kRowReverbEmptyFirst + 1),
          On(kRowReverbEmptyFirst + 2),
          On(kRowReverbEmptyFirst + 3),
          On(kRowReverbEmptyLast),
          On(kRowReverbParamFirst),
          On(kRowReverbParamFirst + 6),
          Off(kRowReverbParamFirst + 7),
          On(kRowReverbParamFirst + 9),
          On(kRowReverbParamFirst + 10),
          Off(kRowReverbParamFirst + 12),
          Off(kRowVariationSend),
          Off(kRowDryLevel),
          Hidden(410),
          Hidden(411),
          Hidden(442),
          Hidden(kRowEgAttack),
          Hidden(kRowAdVariationSend, false),
          Hidden(kRowAdDryLevel, false),
          Hidden(kRowAdChorusSend, true)}},
        {"VariationAsSystemEffect",
         0,
         MODEL_MU,
         VariationSystem,
         PAGE_VARIATION,
         {On(kRowReverbReturn), On(kRowReverbPan), On(kRowReverbEmptyFirst),
          On(kRowReverbEmptyFirst + 1), On(kRowReverbEmptyFirst + 2), Off(kRowReverbEmptyFirst + 3),
          Off(kRowReverbEmptyLast), Off(kRowReverbParamFirst + 9), On(kRowVariationSend),
          On(kRowDryLevel), Shown(410), Shown(411), Shown(442), Hidden(kRowAdVariationSend, true),
          Hidden(kRowAdDryLevel, true)}},
        {"InsertionBlockKeepsItsDryWet",
         0,
         MODEL_MU,
         InsertionBlock,
         PAGE_REVERB,
         {Off(kRowReverbReturn), Off(kRowReverbEmptyFirst + 2), On(kRowReverbEmptyFirst + 3),
          On(kRowReverbEmptyLast), On(kRowReverbParamFirst), Off(kRowReverbParamFirst + 5),
          On(kRowReverbParamFirst + 9), Off(kRowReverbParamFirst + 10), Shown(410), Shown(411)}},
        {"SoundCardOwnsTheVariationBlock",
         1,
         MODEL_SW60,
         SoundCardVariation,
         PAGE_AD,
         {On(kRowEffectBlock), Off(kRowEffectType), Off(kRowReverbReturn),
          Off(kRowReverbEmptyFirst + 2), Off(kRowReverbParamFirst), Off(kRowReverbParamFirst + 9),
          Shown(360), Shown(kRowAdVolume, false), Shown(kRowAdInputGain, false), Shown(407, false),
          Shown(kRowAdRcvProgram, false), Hidden(410), Hidden(kRowEgAttack)}},
        {"SoundCardWithReverbBlock",
         1,
         MODEL_SW60,
         SoundCardReverb,
         PAGE_AD,
         {On(kRowEffectType), On(kRowReverbReturn), On(kRowReverbParamFirst),
          Shown(kRowAdVolume, false), Shown(408, false), Shown(kRowAdRcvBank, false)}},
        {"PanPageShowsPartBarsOnly",
         0,
         MODEL_MU,
         Plain,
         PAGE_PAN,
         {Hidden(410), Shown(411), Shown(426), Shown(442), Hidden(kRowEgAttack),
          Hidden(kRowAdVolume, true), Hidden(407, true)}},
        {"VolumePageShowsEveryBar",
         0,
         MODEL_MU,
         Plain,
         PAGE_VOLUME,
         {Shown(410), Shown(411), Shown(442), Hidden(kRowEgAttack)}},
        {"AdPage",
         0,
         MODEL_MU,
         Plain,
         PAGE_AD,
         {Hidden(410), Hidden(411), Hidden(kRowEgAttack), Shown(kRowAdVolume, true),
          Shown(kRowAdRcvChannel, true), Shown(kRowAdInputGain, true), Shown(407, true),
          Shown(408, true), Shown(kRowAdRcvProgram, true), Shown(kRowAdRcvBank, true)}},
        {"VariationPageWithoutBarsOnInsertion",
         0,
         MODEL_MU,
         Plain,
         PAGE_VARIATION,
         {Hidden(410), Hidden(411)}},
    };
    return cases;
}

// Holds no state of its own; the test body builds the core, because family and model differ from
// row to row.
class PanelUpdateRules : public ::testing::TestWithParam<Case> {};

TEST_P(PanelUpdateRules, ControlStates) {
    const Case& c = GetParam();
    // A new core for each row keeps one setup's edits from reaching the next.
    EditorCore core(c.family, c.model);
    // Has to run before the computation, which returns its result by value from the core's state
    // at that moment.
    c.setUp(core);
    const PanelAvailability got = ComputePanelUpdate(core, c.page);
    for (const Want& w : c.want) {
        // EXPECT rather than ASSERT, so one run reports every wrong control in the row. Both sides
        // are optionals: a computed false does not match an expected empty state.
        EXPECT_EQ(got[w.id].enabled, w.enabled) << "enabled state of " << w.id;
        EXPECT_EQ(got[w.id].shown, w.shown) << "shown state of " << w.id;
    }
    // Guards the dereference below; rows that leave the envelope out say nothing about it.
    if (c.envelope) {
        EXPECT_EQ(got.envelope, *c.envelope);
    }
}

// The lambda names each test after its row, so a failure reads
// Table/PanelUpdateRules.ControlStates/DrumKeyEdit instead of ending in an index, and a single row
// can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Table, PanelUpdateRules, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& p) { return p.param.name; });

// Covers the reverse of the table: a control that no rule handles must come back undecided, so
// that the panel leaves it as it is.
TEST(PanelUpdate, ControlsNoRuleNamesKeepTheirState) {
    EditorCore core(0, MODEL_MU);
    const PanelAvailability got = ComputePanelUpdate(core, PAGE_VOLUME);
    // Master tune and transpose, the part radios 1..16, the display knobs,
    // the ports but B, the page radios and the list are never decided here.
    for (int id : {2,   3,   147, 148, 163, 164, 165, 310, 311, 307, 312,
                   313, 315, 317, 318, 319, 351, 352, 353, 359, 375, 390})
        EXPECT_EQ(got[id].enabled, std::nullopt) << id;
    // Ids just outside both ends, -1 and kPanelControlIds, must also read as undecided, so looking
    // up an id the panel does not have yields no change.
    EXPECT_EQ(got[-1].enabled, std::nullopt);
    EXPECT_EQ(got[kPanelControlIds].shown, std::nullopt);
}

} // namespace
} // namespace ondrix
