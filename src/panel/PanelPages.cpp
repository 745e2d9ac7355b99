// SPDX-License-Identifier: GPL-3.0-or-later
// Display pages and their bars, the A/D part, the panel update and the bar
// and knob follow-up.

#include "controls/LCDCtrl.h"
#include "controls/MyBar.h"
#include "controls/Radio.h"
#include "model/BindingTable.h"
#include "panel/TMainDialog.h"

namespace ondrix {
namespace {

// The rows the bars show on the bar pages, and how they fill.
struct BarPage {
    int page;
    int masterRow;
    int partRow;
    BarMode mode;
};
constexpr std::array<BarPage, 5> kBarPages{{
    {PAGE_REVERB, kRowReverbReturn, kRowReverbSend, BarMode::Bottom},
    {PAGE_CHORUS, kRowChorusReturn, kRowChorusSend, BarMode::Bottom},
    {PAGE_PAN, kRowMasterVolume, kRowPan, BarMode::Centre},
    {PAGE_VOLUME, kRowMasterVolume, kRowVolume, BarMode::Bottom},
    {PAGE_VARIATION, kRowVariationReturn, kRowVariationSend, BarMode::Bottom},
}};

constexpr bool IsEffectReturn(int index) {
    return index == kRowMasterVolume || index == kRowReverbReturn || index == kRowChorusReturn ||
           index == kRowVariationReturn;
}
constexpr bool IsPartBarRow(int index) {
    return index == kRowVolume || index == kRowPan || index == kRowReverbSend ||
           index == kRowChorusSend || index == kRowVariationSend;
}

} // namespace

void TMainDialog::RadioClicked(int group, int radioId) {
    switch (group) {
    case kPageGroup:
        PageRadioClicked(radioId);
        break;
    case kPartGroup:
        PartRadioClicked(radioId);
        break;
    case kKindGroup:
        VoiceKindClicked(radioId);
        break;
    case kAdGroup:
        AdPartClicked(radioId);
        break;
    default:
        break;
    }
}

void TMainDialog::SelectPage(int page) {
    if (page < 0 || page >= kDisplayPages) return;
    PageRadioClicked(kPageRadios[static_cast<std::size_t>(page)]);
}

bool TMainDialog::PageOffered(int page) const {
    if (page < 0 || page >= kDisplayPages) return false;
    return !RadioButton(kPageRadios[static_cast<std::size_t>(page)])->isHidden();
}

int TMainDialog::SelectOfferedPage(int page) {
    SelectPage(PageOffered(page) ? page : PAGE_AMP_EG);
    return displayPage_;
}

void TMainDialog::PageRadioClicked(int radioId) {
    for (std::size_t i = 0; i < kPageRadios.size(); ++i) {
        const bool hit = kPageRadios[i] == radioId;
        RadioButton(kPageRadios[i])->SetChecked(hit);
        if (hit) displayPage_ = static_cast<int>(i);
    }
    RebindBars(displayPage_);
    update(kDisplayArea);
    ApplyPanelUpdate();
}

void TMainDialog::RebindBars(int page) {
    for (const BarPage& b : kBarPages) {
        if (b.page != page) continue;
        const ParamBinding master = LookupBinding(b.masterRow);
        const ParamBinding part = LookupBinding(b.partRow);
        for (int id = kMasterBar; id <= kFirstPartBar + kParts - 1; ++id) {
            MyBar* bar = Bar(id);
            bar->Rebind(id == kMasterBar ? master : part);
            bar->SetMode(b.mode);
            bar->update();
        }
    }
}

void TMainDialog::AdPartClicked(int radioId) {
    for (int id = kFirstAdRadio; id <= kFirstAdRadio + 1; ++id) {
        RadioButton(id)->SetChecked(id == radioId);
        if (id == radioId) core_.State().adPart = id - kFirstAdRadio;
    }
    for (int id = kRowAdVolume; id <= kRowAdRcvBank; ++id) Redraw(id);
}

void TMainDialog::ApplyPanelUpdate() {
    // The update puts the EQ back to band 1; the frequency knob goes back to
    // band 1's row and the band knobs show band 1 again, so that the knobs
    // never carry one band's range while showing another's value.
    core_.SelectEqBand(0);
    Redraw(kRowEqBand);

    const PanelAvailability a = ComputePanelUpdate(core_, displayPage_);
    for (const auto& [id, w] : controls_) {
        const ControlAvailability& c = a[id];
        if (c.enabled) w->setEnabled(*c.enabled);
        if (c.shown) w->setVisible(*c.shown);
    }
    if (a.envelope != EnvelopeChoice::Keep)
        Lcd()->SetMode(a.envelope == EnvelopeChoice::Amplitude ? EnvelopeMode::Amplitude
                                                               : EnvelopeMode::Pitch);
    RedrawAfterDrumKeySwitch();
    if (displayPage_ == PAGE_VARIATION) update(kDisplayArea); // bars or the insertion note
}

// What shows the drum-key edit state besides the rebound knobs: the keyboard
// (note range or drum key), the portamento switch, the labels under knobs 33,
// 34 and 47, the envelope display and the bank and program displays.
void TMainDialog::RedrawAfterDrumKeySwitch() {
    for (int id :
         {int{kKeyboard}, int{kRowPortamentoSwitch}, int{kLcd}, int{kRowBank}, int{kRowProgram}})
        Redraw(id);
    update(kPartLabelBand);
}

void TMainDialog::ShowParamChange(int row, int part) {
    if (displayPage_ == PAGE_AMP_EG || displayPage_ == PAGE_PITCH_EG || displayPage_ == PAGE_AD)
        return;
    // The return knobs share one slot; the master bar shows the page's return.
    if (IsEffectReturn(row)) {
        Redraw(kMasterBar);
        Redraw(row == kRowMasterVolume ? kRowMasterVolume : kRowReverbReturn);
    } else if (IsPartBarRow(row)) {
        Redraw(kFirstPartBar + part);
        Redraw(row);
    }
}

} // namespace ondrix
