// SPDX-License-Identifier: GPL-3.0-or-later
// Effect block and type, EQ type and the controller lists.

#include "controls/KnobDial.h"
#include "controls/MyCombo.h"
#include "controls/QtText.h"
#include "model/EffectTypeResolution.h"
#include "model/EffectTypes.h"
#include "model/NameLists.h"
#include "model/ParamImage.h"
#include "model/SynthModels.h"
#include "panel/TMainDialog.h"

#include <QSignalBlocker>
#include <algorithm>

namespace ondrix {
namespace {

// Fills the panel's effect, EQ and controller lists and carries a choice made in them into the
// edit state, the parameters and the knobs. SelectEffectBlock binds the knobs to a block and
// rebuilds the type list; SelectEffectType then finds the chosen type through the item data of
// that list. Both use ApplyTypeRanges to fit the sixteen parameter knobs to the type. The Refill
// methods and the type list rebuild block the combo's signals, so that filling a list is not
// reported as a choice.
constexpr int kControllerNames = 96;
constexpr int kDefaultAc1 = 16;
constexpr int kDefaultAc2 = 17;
// Used as an offset, not a length: the band values start at this byte of the work image.
constexpr std::size_t kEqBandBytes = 88; // gain, frequency, Q and shape of bands 1..5

// Every row but the default one is drawn as changed.
uint32_t MarkUnlessDefault(int row, int defaultRow) {
    // The row number is packed beside the flag. In the AC1 list row 16 gets no flag, and every
    // other row gets ITEM_NOT_DEFAULT.
    return ItemData(row == defaultRow ? 0u : ITEM_NOT_DEFAULT, static_cast<uint32_t>(row));
}

} // namespace

// The EQ and AC lists are appended to without being cleared, so this is meant to run once, on
// empty combos.
void TMainDialog::FillFixedCombos() {
    MyCombo* eq = Combo(kComboEqType);
    const auto eqNames = EqTypeNames();
    for (std::size_t i = 0; i < eqNames.size(); ++i)
        eq->AddRow(QtText(eqNames[i]), MarkUnlessDefault(static_cast<int>(i), 0));
    eq->setCurrentIndex(core_.GetParam(kRowEqType, core_.State().currentPart));

    RefillCtrlSources(CtrlSourcesOffered(core_.State().synthFamily, core_.State().synthModel));

    for (int id : {kComboAc1, kComboAc2}) {
        MyCombo* combo = Combo(id);
        const int defaultRow = id == kComboAc1 ? kDefaultAc1 : kDefaultAc2;
        for (int n = 0; n < kControllerNames; ++n)
            combo->AddRow(QString::fromStdString(ControllerName(n)),
                          MarkUnlessDefault(n, defaultRow));
        // The AC lists open on their default rows, while the EQ list above opens on the stored
        // value.
        combo->setCurrentIndex(defaultRow);
    }
    RefillEffectBlocks(EffectBlocksOffered(core_.State().synthFamily));
}

// Selects the first block silently. The state, the knobs and the type list follow only when
// SelectEffectBlock runs.
void TMainDialog::RefillEffectBlocks(int blocks) {
    MyCombo* combo = Combo(kComboEffectBlock);
    const QSignalBlocker quiet(combo);
    combo->clear();
    // The clamp keeps the loop inside the block table, and a count of zero or less leaves the list
    // empty.
    for (int b = 0; b < std::clamp(blocks, 0, kEffectBlocks); ++b)
        combo->AddRow(QtText(EffectBlock(b).name), static_cast<uint32_t>(b));
    combo->setCurrentIndex(0);
}

void TMainDialog::RefillCtrlSources(int sources) {
    MyCombo* combo = Combo(kComboCtrlSource);
    const QSignalBlocker quiet(combo);
    combo->clear();
    const auto names = CtrlSourceNames();
    for (int i = 0; i < std::clamp(sources, 0, static_cast<int>(names.size())); ++i)
        combo->AddRow(QtText(names[static_cast<std::size_t>(i)]), static_cast<uint32_t>(i));
    combo->setCurrentIndex(0);
    // With signals blocked, the new row is not reported, so the state is set here directly.
    core_.State().ctrlSource = SRC_MW;
}

void TMainDialog::SelectEffectBlock() {
    EditState& s = core_.State();
    // An empty list has the current index -1, which is taken as block 0.
    s.effectBlock = std::max(0, Combo(kComboEffectBlock)->currentIndex());
    // Must come before ApplyTypeRanges, which changes only the limits of whatever binding the
    // knobs hold by then.
    core_.BindEffectPage(s.effectBlock); // rebinds and redraws slots 6..28

    MyCombo* types = Combo(kComboEffectType);
    {
        const QSignalBlocker quiet(types);
        types->clear();
        // Built around the stored type value, so the list opens on the type in use. No type or
        // default is set here, unlike in SelectEffectType.
        const EffectTypeList list =
            BuildEffectTypeList(s.effectBlock, core_.GetParam(kRowEffectType, s.currentPart),
                                s.synthFamily, s.synthModel);
        for (const EffectTypeListRow& row : list.rows)
            types->AddRow(QtText(row.name), row.itemData);
        types->setCurrentIndex(list.selectedRow);
        // Row and entry are kept apart: the row is a place in this list, the entry an index into
        // the block's types.
        s.effectType[static_cast<std::size_t>(s.effectBlock)] = list.selectedEntry;
    }
    ApplyTypeRanges(s.effectType[static_cast<std::size_t>(s.effectBlock)]);
    ApplyPanelUpdate();
    update(kEffectLabelBand);
}

// Ranges and labels of the type's sixteen parameters on knobs 13..28.
void TMainDialog::ApplyTypeRanges(int entry) {
    const EffectBlockRow& block = EffectBlock(core_.State().effectBlock);
    // An entry out of range falls back to the nearest valid one: with 5 types, -1 becomes 0 and 9
    // becomes 4. The block needs at least one type.
    const int t = std::clamp(entry, 0, static_cast<int>(block.types.size()) - 1);
    const EffectParamSet& params = ParamSet(block.types[static_cast<std::size_t>(t)].paramSet);
    for (int j = 0; j < kEffectParams; ++j) {
        const EffectParamInfo& p = params[static_cast<std::size_t>(j)];
        KnobDial* knob = Knob(kFirstParamKnob + j);
        // Works on the existing binding so that only the limits change and the knob stays tied to
        // the same parameter.
        ParamBinding b = knob->Binding();
        b.maxValue = p.maxValue;
        b.minValue = p.minValue;
        knob->Rebind(b);
        effectParamLabel_[static_cast<std::size_t>(j)] = std::string(p.label);
        knob->repaint();
    }
}

void TMainDialog::SelectEffectType(int row) {
    EditState& s = core_.State();
    const EffectBlockRow& block = EffectBlock(s.effectBlock);
    // The low byte of the item data holds the index into the block's types. The row itself won't
    // do, as it is only a place in the list.
    const int t = static_cast<int>(Combo(kComboEffectType)->ItemData(row) & 0xFFu);
    if (t >= static_cast<int>(block.types.size())) return;
    s.effectType[static_cast<std::size_t>(s.effectBlock)] = t;
    const EffectTypeEntry& type = block.types[static_cast<std::size_t>(t)];
    const int part = s.currentPart;
    // Both bytes travel as one value, so msb 1 with lsb 2 gives 258.
    core_.SetParam(type.msb * 256 + type.lsb, kRowEffectType, part);
    // Needed before the defaults are set, because the loop passes each knob's binding to SetParam
    // and that must already hold the new type's limits.
    ApplyTypeRanges(t);
    // All sixteen defaults are sent, whether the type uses the parameter or not.
    for (int j = 0; j < kEffectParams; ++j) {
        KnobDial* knob = Knob(kFirstParamKnob + j);
        core_.SetParam(TypeDefault(type, s.synthFamily, j), knob->Binding(), part);
        knob->repaint();
    }
    ApplyPanelUpdate();
    update(kEffectLabelBand);
}

void TMainDialog::SelectEqType(int row) {
    if (row < 0 || row >= kEqTypes) return;
    core_.SetParam(row, kRowEqType, core_.State().currentPart);
    // Not sent: the tone generator sets the same band values itself.
    const auto preset = EqPreset(row);
    // Written straight into the work image, bypassing SetParam. The knobs are therefore redrawn by
    // hand below.
    std::copy(preset.begin(), preset.end(),
              core_.WorkImage().begin() + static_cast<std::ptrdiff_t>(kEqBandBytes));
    for (int id = kRowEqGain; id <= kRowEqShape; ++id) Redraw(id);
}

void TMainDialog::SelectCtrlSource(int row) {
    if (row < 0) return;
    core_.SetParam(row, kRowCtrlSource, core_.State().currentPart);
    // These knobs show the depths of the chosen source, so their values change with it although
    // none was edited.
    for (int id = kRowPitchControl; id <= kRowLfoFmodDepth; ++id) Redraw(id);
    Redraw(kWheel);
    // The slot of the variation or insertion control depth of that source.
    Redraw(kFirstEffectKnob + (kRowVariationDepth - kRowVariationFirst));
    ApplyPanelUpdate();
}

// The combo's id also serves as the parameter row in SetParam, so the two numberings must agree
// for the lists that use this.
void TMainDialog::SelectControllerNumber(int comboId, int row) {
    if (row < 0) return;
    core_.SetParam(row, comboId, core_.State().currentPart);
}

} // namespace ondrix
