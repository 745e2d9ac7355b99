// SPDX-License-Identifier: GPL-3.0-or-later
// Part and voice selection: the part radios and rows, the voice list with its
// banks and kits, the voice-kind radios, and the part rows shown after a
// part refresh.

#include "controls/MyCombo.h"
#include "controls/MyList.h"
#include "controls/QtText.h"
#include "controls/Radio.h"
#include "model/DrumKits.h"
#include "model/ParamImage.h"
#include "model/SynthModels.h"
#include "model/VoiceList.h"
#include "model/VoiceTables.h"
#include "panel/FindVoiceBox.h"
#include "panel/TMainDialog.h"

#include <algorithm>

namespace ondrix {
namespace {

// Part mode 1 is the drum mode; the modes after it select drum setups 1, 2, ...
constexpr int kDrumPartMode = 1;

// Whether the list row is a part the model has.
bool PartOffered(const EditState& s, int row) {
    return row < SynthFor(s.synthFamily, s.synthModel).parts;
}

} // namespace

// ---- Part rows -----------------------------------------------------------------

void TMainDialog::RefreshPartDisplay() {
    core_.RefreshParts();
}

void TMainDialog::ShowPartRows() {
    MyList* list = List();
    const PartList& parts = core_.Parts();
    voiceListMode_ = 0;
    fillingList_ = true;
    list->SetListMode(ListMode::Parts);
    // The rows are rewritten in place when the list already holds part rows,
    // so that a click that led here still ends as a double click on its row.
    if (list->count() != kParts) {
        list->clear();
        for (const PartListRow& row : parts.rows) list->AddRow(QtText(row.text), row.itemData);
    } else {
        for (int p = 0; p < kParts; ++p) {
            const PartListRow& row = parts.rows[static_cast<std::size_t>(p)];
            list->item(p)->setText(QtText(row.text));
            list->SetItemData(p, row.itemData);
        }
    }
    list->setCurrentRow(core_.State().currentPart);
    fillingList_ = false;
    list->viewport()->update();

    CheckVoiceKind(parts.sel[static_cast<std::size_t>(core_.State().currentPart)].kind);
    for (int id : {VOICE_NORMAL, VOICE_DRUM, kNextBankButtonId, kPreviousBankButton})
        Control(id)->setEnabled(false);
    update(kBankDisplayRect);
}

void TMainDialog::SelectListRow(int row) {
    fillingList_ = true;
    List()->setCurrentRow(row);
    fillingList_ = false;
}

void TMainDialog::SetBankCaption(std::string_view caption) {
    core_.Parts().bankCaption = caption;
    update(kBankDisplayRect);
}

// ---- Part selection --------------------------------------------------------------

void TMainDialog::SelectPart(int part) {
    if (part < 0 || part >= kParts) return;
    PartRadioClicked(kFirstPartRadio + part);
}

void TMainDialog::PartRadioClicked(int radioId) {
    EditState& s = core_.State();
    for (int i = 0; i < kParts; ++i) {
        RadioButton(kFirstPartRadio + i)->SetChecked(kFirstPartRadio + i == radioId);
        if (kFirstPartRadio + i == radioId) s.currentPart = i;
    }
    const int part = s.currentPart;
    s.currentChannel = core_.GetParam(kRowRcvChannel + part, part);
    core_.SyncThru();
    if (displayPage_ == PAGE_AMP_EG || displayPage_ == PAGE_PITCH_EG) Redraw(kLcd);
    for (int id = kRowRcvSwitchFirst; id <= kRowMonoPoly; ++id) Redraw(id);
    for (int id = kRowPitchControl; id <= kRowLfoFmodDepth; ++id) Redraw(id);
    ShowControllerNumbers(core_.GetParam(kRowAc1Number, part), core_.GetParam(kRowAc2Number, part));
    for (int id : {kWheel, kKeyboard, 154, 155}) Redraw(id);

    const PartVoiceSel& sel = core_.Parts().sel[static_cast<std::size_t>(part)];
    // Part mode 1 is a drum part without a drum setup.
    s.drumSetup = sel.kind == VOICE_DRUM ? sel.bank - 2 : -1;
    if (s.drumSetup < -1) s.drumSetup = -1;
    Control(kDrumKeySwitch)->setEnabled(s.drumSetup >= 0);
    core_.SetParam(0, kDrumKeySwitch, part); // drum-key edit off, panel update
    if (voiceListMode_ == 1)
        BuildVoiceList();
    else
        core_.RefreshParts();
}

void TMainDialog::ListSelectionChanged(int row) {
    if (voiceListMode_ == 1) {
        ApplyVoice();
        return;
    }
    if (!PartOffered(core_.State(), row)) {
        SelectListRow(core_.State().currentPart);
        return;
    }
    PartRadioClicked(kFirstPartRadio + row);
}

// `row`: the row the double click was on. The click before it has already
// refused a part the model lacks, so the refusal looks at that row, not at the
// selection.
void TMainDialog::ListDoubleClicked(int row) {
    if (voiceListMode_ == 1) {
        core_.RefreshParts();
        return;
    }
    if (!PartOffered(core_.State(), row)) {
        SelectListRow(core_.State().currentPart);
        return;
    }
    BuildVoiceList();
}

// ---- Voice list ------------------------------------------------------------------

void TMainDialog::BuildVoiceList() {
    MyList* list = List();
    const int top = std::max(0, list->indexAt(QPoint(1, 1)).row());
    const int distance = std::max(0, list->currentRow()) - top;

    voiceListMode_ = 1;
    fillingList_ = true;
    list->SetListMode(ListMode::Voices);
    list->clear();
    Control(kDrumKeySwitch)->setEnabled(false);

    const PartVoiceSel sel = core_.Parts().sel[static_cast<std::size_t>(core_.State().currentPart)];
    SetBankCaption(VoiceListCaption(sel));
    for (const VoiceListRow& row : BuildVoiceRows(sel, core_.State().synthFamily))
        list->AddRow(QtText(row.text), row.itemData);
    const int entry = std::clamp(sel.entry, 0, list->count() - 1);
    if (sel.kind == VOICE_NORMAL) {
        const int first = std::clamp(entry - distance, 0, list->count() - 1);
        list->scrollToItem(list->item(list->count() - 1), QAbstractItemView::PositionAtBottom);
        list->scrollToItem(list->item(first), QAbstractItemView::PositionAtTop);
    }
    list->setCurrentRow(entry);
    fillingList_ = false;

    // A normal part plays the selected row's voice at once.
    if (sel.kind == VOICE_NORMAL) ApplyVoice();
    for (int id : {VOICE_NORMAL, VOICE_DRUM, kNextBankButtonId, kPreviousBankButton})
        Control(id)->setEnabled(true);
    CheckVoiceKind(sel.kind);
    update(kBankDisplayRect);
}

void TMainDialog::ApplyVoice() {
    const int part = core_.State().currentPart;
    PartVoiceSel& sel = core_.Parts().sel[static_cast<std::size_t>(part)];
    const int row = List()->currentRow();
    if (row < 0) return;
    if (sel.kind == VOICE_DRUM) {
        ApplyKit(row);
    } else {
        sel.entry = row;
        const uint32_t itemData = List()->ItemData(row);
        core_.SetParam(0, kRowPartMode, part);
        core_.SetParam(sel.bank, kRowBank, part);
        core_.SetParam(VoiceRowProgram(sel.bank, itemData), kRowProgram, part);
    }
    Redraw(kRowBank);
    Redraw(kRowProgram);
}

void TMainDialog::ApplyKit(int row) {
    EditState& s = core_.State();
    PartList& parts = core_.Parts();
    PartVoiceSel& sel = parts.sel[static_cast<std::size_t>(s.currentPart)];
    if (!IsKitRow(row)) {
        // A blank row changes nothing: the kit in use stays selected.
        SelectListRow(sel.entry);
        return;
    }
    sel.entry = row;
    const int mode = sel.bank;
    const int kit = static_cast<int>(ItemIndex(List()->ItemData(row)) & 0xFFu);
    const int bank = row < kFirstSfxKit ? kDrumKitBank : kSfxKitBank;
    const int program = Kit(std::clamp(kit, 0, kKits - 1)).program;
    core_.SetParam(mode, kRowPartMode, s.currentPart);
    core_.SetParam(bank, kRowBank, s.currentPart);
    core_.SetParam(program, kRowProgram, s.currentPart);

    const int setup = DrumSetupForPartMode(mode);
    if (setup < 0) return;
    // Every part playing the same drum setup plays the same kit.
    for (int i = 0; i < kParts; ++i) {
        PartVoiceSel& other = parts.sel[static_cast<std::size_t>(i)];
        if (other.kind != VOICE_DRUM || other.bank != mode) continue;
        core_.SetParam(bank, kRowBank, i);
        core_.SetParam(program, kRowProgram, i);
        other.entry = row;
    }
    int& setupKit = s.setupKit[static_cast<std::size_t>(setup)];
    if (setupKit == row) return;
    setupKit = row;
    // Not sent: the tone generator loads the kit's defaults itself.
    const auto defaults = DrumDefaultsKit(s.synthFamily, row);
    std::copy(defaults.begin(), defaults.end(),
              core_.WorkImage().begin() + static_cast<std::ptrdiff_t>(img::DrumSetup(setup)));
}

void TMainDialog::BankStep(bool next) {
    const EditState& s = core_.State();
    PartVoiceSel& sel = core_.Parts().sel[static_cast<std::size_t>(s.currentPart)];
    const bool drum = sel.kind == VOICE_DRUM;
    // Drum part modes cannot be stepped in the controller-message form.
    if (drum && s.ctrlMessages != 0) return;
    if (next) {
        const int last =
            drum ? kDrumPartMode + SynthFor(s.synthFamily, s.synthModel).drumSetups : kSfxBank;
        if (sel.bank >= last) return;
        ++sel.bank;
    } else {
        if (sel.bank <= (drum ? 1 : 0)) return;
        --sel.bank;
    }
    BuildVoiceList();
}

void TMainDialog::OpenFindVoice() {
    // Comparing shows a setup that is not edited.
    if (compare_.Active()) {
        if (onEditRefused) onEditRefused(kCompareRefusal);
        return;
    }
    auto* box = new FindVoiceBox(this, core_.State().synthFamily,
                                 [this](const VoiceMatch& m) { ChooseVoice(m.bank, m.row); });
    box->show();
    box->activateWindow();
}

void TMainDialog::ChooseVoice(int bank, int row) {
    const int part = core_.State().currentPart;
    PartVoiceSel& sel = core_.Parts().sel[static_cast<std::size_t>(part)];
    const bool wasDrum = sel.kind == VOICE_DRUM;
    sel.kind = VOICE_NORMAL;
    sel.bank = std::clamp(bank, 0, kBanks - 1);
    sel.entry = std::clamp(row, 0, kVoiceRows - 1);
    BuildVoiceList(); // a normal part plays the selected row at once
    List()->scrollToItem(List()->item(sel.entry), QAbstractItemView::PositionAtCenter);
    if (wasDrum) core_.SetParam(0, kDrumKeySwitch, part);
}

// ---- Voice kind --------------------------------------------------------------------

void TMainDialog::CheckVoiceKind(int kind) {
    RadioButton(VOICE_NORMAL)->SetChecked(kind == VOICE_NORMAL);
    RadioButton(VOICE_DRUM)->SetChecked(kind == VOICE_DRUM);
}

void TMainDialog::VoiceKindClicked(int radioId) {
    CheckVoiceKind(radioId);
    if (voiceListMode_ == 0) return;
    PartVoiceSel& sel = core_.Parts().sel[static_cast<std::size_t>(core_.State().currentPart)];
    sel.kind = radioId;
    sel.bank = radioId - VOICE_NORMAL; // bank 0, or part mode 1 (drum)
    sel.entry = 0;
    SelectListRow(0);
    BuildVoiceList();
    core_.SetParam(0, kDrumKeySwitch, core_.State().currentPart);
}

void TMainDialog::ShowControllerNumbers(int ac1, int ac2) {
    Combo(kComboAc1)->setCurrentIndex(ac1);
    Combo(kComboAc2)->setCurrentIndex(ac2);
}

} // namespace ondrix
