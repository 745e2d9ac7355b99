// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's set-up: the signals of its lists and buttons, and the state its
// controls start in.

#include "controls/LampButton.h"
#include "controls/MyCombo.h"
#include "controls/MyList.h"
#include "controls/PicButton.h"
#include "controls/Radio.h"
#include "panel/TMainDialog.h"

#include <QShortcut>

namespace ondrix {

// Connects the controls' signals to the dialog's handlers, then puts the controls into their
// starting state. ConnectControls looks controls up by id, so they must exist already: the
// constructor runs BuildControls before it and SetUpPanel after it. The combos use activated,
// which Qt emits only for a user's choice, so filling or setting them from code does not come back
// as an edit. The part list uses currentRowChanged, which code can trigger too, so its handler
// checks fillingList_.
void TMainDialog::ConnectControls() {
    const std::array<std::pair<int, PortList>, 4> ports{{{kComboInPort, PortList::In},
                                                         {kComboSynthIn, PortList::SynthIn},
                                                         {kComboOutA, PortList::OutA},
                                                         {kComboOutB, PortList::OutB}}};
    for (const auto& [id, list] : ports) {
        connect(Combo(id), &QComboBox::activated, this,
                [this, list = list](int row) { PortComboChanged(list, row); });
        // The devices present when the list is opened.
        Combo(id)->SetBeforePopup([this] { RefreshPortLists(); });
    }
    connect(Combo(kComboEqType), &QComboBox::activated, this,
            [this](int row) { SelectEqType(row); });
    connect(Combo(kComboEffectBlock), &QComboBox::activated, this,
            [this](int) { SelectEffectBlock(); });
    connect(Combo(kComboEffectType), &QComboBox::activated, this,
            [this](int row) { SelectEffectType(row); });
    connect(Combo(kComboCtrlSource), &QComboBox::activated, this,
            [this](int row) { SelectCtrlSource(row); });
    for (int id : {kComboAc1, kComboAc2})
        connect(Combo(id), &QComboBox::activated, this,
                [this, id](int row) { SelectControllerNumber(id, row); });

    auto* find = new QShortcut(QKeySequence::Find, this);
    // The shortcut works whichever control in the window has the focus.
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, [this] { OpenFindVoice(); });

    MyList* list = List();
    connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
        // Qt reports row -1 when the list has no current item, for example after it is cleared,
        // and that is no selection.
        if (!fillingList_ && row >= 0) ListSelectionChanged(row);
    });
    connect(list, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { ListDoubleClicked(index.row()); });

    connect(ControlAs<PicButton>(kSoundOffButton), &QAbstractButton::clicked, this,
            [this] { AllSoundOff(); });
    connect(ControlAs<PicButton>(kXgResetButton), &QAbstractButton::clicked, this,
            [this] { XgReset(); });
    auto* compare = ControlAs<LampButton>(kCompareSwitch);
    // The button gets a function rather than a copy of the state, so the click handler below only
    // has to redraw it.
    compare->SetLit([this] { return compare_.Active(); });
    connect(compare, &QAbstractButton::clicked, this, [this] {
        if (onCompareSwitch)
            onCompareSwitch();
        else
            compare_.Toggle();
        Redraw(kCompareSwitch);
    });

    if (ports_ != nullptr)
        ports_->SetInputWakeUp([this] {
            // Called on the MIDI system's thread: thru runs on the panel's.
            QMetaObject::invokeMethod(
                this, [this] { ProcessMidiInput(); }, Qt::QueuedConnection);
        });
}

// The fixed lists are filled before anything is chosen in them. What this records in the history
// does not stay, as the constructor clears it afterwards.
void TMainDialog::SetUpPanel() {
    FillFixedCombos();
    displayPage_ = PAGE_AMP_EG;
    // The page constant is also the index into kPageRadios, so displayPage_ and the checked radio
    // must name the same page.
    for (int id : kPageRadios) RadioButton(id)->SetChecked(id == kPageRadios[PAGE_AMP_EG]);
    RadioButton(kFirstPartRadio)->SetChecked(true);
    RadioButton(kFirstAdRadio)->SetChecked(true);
    core_.RefreshParts();
    FillPortLists();
    SelectEffectBlock(); // also the first panel update
}

} // namespace ondrix
