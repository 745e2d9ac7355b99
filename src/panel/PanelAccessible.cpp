// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/PanelAccessible.h"

#include "controls/ControlSupport.h"
#include "controls/KnobDial.h"
#include "controls/LCDCtrl.h"
#include "controls/LampButton.h"
#include "controls/MyBar.h"
#include "controls/MyCombo.h"
#include "controls/MyList.h"
#include "controls/PicButton.h"
#include "controls/QtText.h"
#include "controls/Radio.h"
#include "controls/TKeyBrd.h"
#include "controls/TStateb.h"
#include "controls/TWheel.h"
#include "controls/logic/ControlHost.h"
#include "controls/logic/ControlTooltip.h"
#include "controls/logic/KnobLogic.h"
#include "controls/logic/ValueEntry.h"
#include "model/BindingTable.h"
#include "model/ParamNames.h"
#include "panel/PanelTabOrder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <algorithm>
#include <cstdlib>

namespace ondrix {
namespace {

// Tells the accessibility bus what the panel's controls are called, show and accept, and carries
// out edits that come from it. Facts finds the control's id, tries BoundFacts for controls that
// show a parameter, then OtherFacts for the rest. SetValue, Step and Press first pass MayEdit;
// knobs and bars then move inside a history record, while the wheel is driven by key events. Names
// can depend on the current part and the list's mode, so NameStandardWidgets is run again by the
// announcer. The last functions set up the tab order and make Tab wrap around within the panel.
QString Text(const std::string& s) {
    return QtText(s);
}

// The parameter's value as its control shows it, without the padding.
QString ShownValueText(const ParamBinding& b, int value, const ValueDisplayContext& ctx) {
    return Text(TrimmedText(FormatValue(b.index, value, ctx)));
}

bool IsPageRadio(int id) {
    return std::find(kPageRadios.begin(), kPageRadios.end(), id) != kPageRadios.end();
}

// The radio group's page titles read as words.
QString PageName(const QString& title) {
    // This test has to come first, because raising the first letter below needs a title with at
    // least one character.
    if (title.isEmpty()) return QStringLiteral("A/D");
    QString out = title.toLower();
    // Only the first letter is raised, so the special cases are compared in that form: "AMP EG"
    // becomes "Amp eg" here and then "Amp EG".
    out[0] = out[0].toUpper();
    if (out == QStringLiteral("Amp eg")) return QStringLiteral("Amp EG");
    if (out == QStringLiteral("Pitch eg")) return QStringLiteral("Pitch EG");
    if (out == QStringLiteral("Var")) return QStringLiteral("Variation");
    return out;
}

} // namespace

TMainDialog::Accessible::Accessible(TMainDialog& panel, const ControlHost& host)
    : panel_(panel), host_(host), announcer_(
                                      panel, *this, [&panel] { return panel.creationOrder_; },
                                      [this] { NameStandardWidgets(); }) {
    // Needs panel_ and host_, which are declared, and so initialised, before the announcer.
    NameStandardWidgets();
    AttachAccessibleControls(panel, this);
}

TMainDialog::Accessible::~Accessible() {
    AttachAccessibleControls(panel_, nullptr);
}

// The fixed names are tried first and win over a parameter's name; part radios and binding rows
// follow. An id that fits none of them gives an empty string, which callers have to expect.
QString TMainDialog::Accessible::NameOf(int id) const {
    switch (id) {
    case kComboInPort:
        return QStringLiteral("IN");
    case kComboSynthIn:
        return QStringLiteral("SYNTH IN");
    case kComboOutA:
        return QStringLiteral("OUT A");
    case kComboOutB:
        return QStringLiteral("OUT B");
    case kSoundOffButton:
        return QStringLiteral("All Sound Off");
    case kXgResetButton:
        return QStringLiteral("XG Reset");
    case kNextBankButtonId:
        return QStringLiteral("Next Bank");
    case kPreviousBankButton:
        return QStringLiteral("Previous Bank");
    case kCompareSwitch:
        return QStringLiteral("Compare A/B");
    case kKeyboard:
        return QStringLiteral("Keyboard");
    case kFirstAdRadio:
        return QStringLiteral("A/D Part 1");
    case kFirstAdRadio + 1:
        return QStringLiteral("A/D Part 2");
    case VOICE_NORMAL:
        return QStringLiteral("Normal Voices");
    case VOICE_DRUM:
        return QStringLiteral("Drum Kits");
    // One widget shows either voices or parts, so its name changes with the mode. With no list yet
    // it reads as the part list.
    case kPartList: {
        const MyList* list = panel_.List();
        return list != nullptr && list->Mode() == ListMode::Voices ? QStringLiteral("Voice List")
                                                                   : QStringLiteral("Part List");
    }
    default:
        break;
    }
    if (id >= kFirstPartRadio && id < kFirstPartRadio + kParts)
        return QStringLiteral("Part %1").arg(id - kFirstPartRadio + 1);
    if (IsBindingRow(id)) {
        const std::string name =
            host_.ParamNameOf(LookupBinding(id), panel_.core_.State().currentPart);
        if (!name.empty()) return Text(name);
    }
    return {};
}

// Safe to call repeatedly: each text is compared with the one in place and set only when it
// differs. For a drop-down only the popup's view is named here, since OtherFacts names the box
// itself.
void TMainDialog::Accessible::NameStandardWidgets() {
    for (const auto& [id, w] : panel_.controls_) {
        // A drop-down's list of entries, open, is named as the drop-down.
        if (auto* combo = dynamic_cast<MyCombo*>(w)) {
            const QString name = NameOf(id);
            if (combo->view()->accessibleName() != name) combo->view()->setAccessibleName(name);
            continue;
        }
        if (dynamic_cast<MyList*>(w) == nullptr) continue;
        const QString name = NameOf(id);
        if (w->accessibleName() != name) w->setAccessibleName(name);
        const QString tip = panel_.ToolTipFor(w).section(QStringLiteral(" \u2014 "), 0, 0);
        const QString description = tip != name ? tip : QString();
        if (w->accessibleDescription() != description) w->setAccessibleDescription(description);
    }
}

std::optional<AccessibleFacts> TMainDialog::Accessible::BoundFacts(const QWidget& w, int id) const {
    const ValueDisplayContext ctx = host_.DisplayContext();
    const int current = panel_.core_.State().currentPart;
    // Shared by knobs, bars and the wheel. The part is an argument because a bar shows its own
    // part, while the others follow the current one.
    auto valueFacts = [&](const ParamBinding& b, int part, QAccessible::Role role) {
        AccessibleFacts f;
        f.role = role;
        f.name = Text(host_.ParamNameOf(b, part));
        if (f.name.isEmpty()) f.name = QStringLiteral("Not used here");
        f.hasValue = true;
        f.value = host_.GetParam(b, part);
        // A binding's minimum may be the larger number, so the bus gets the limits sorted. With
        // minValue 10 and maxValue 0 it is told 0 to 10, while the description still runs from the
        // text of 10 to that of 0, as the binding has it.
        f.minimum = std::min(b.minValue, b.maxValue);
        f.maximum = std::max(b.minValue, b.maxValue);
        f.valueText = ShownValueText(b, f.value, ctx);
        // The tooltip's part after the name: the bus carries a value's text
        // only in newer toolkits, so the description says it too.
        f.description = f.valueText + QStringLiteral(" (") + ShownValueText(b, b.minValue, ctx) +
                        QStringLiteral(" \u2026 ") + ShownValueText(b, b.maxValue, ctx) +
                        QStringLiteral(")");
        return f;
    };
    if (const auto* knob = dynamic_cast<const KnobDial*>(&w))
        return valueFacts(knob->Binding(), current,
                          knob->Binding().style == kStyleRotary ? QAccessible::Dial
                                                                : QAccessible::SpinBox);
    if (const auto* bar = dynamic_cast<const MyBar*>(&w))
        return valueFacts(bar->Binding(), bar->Part(), QAccessible::Slider);
    if (dynamic_cast<const TWheel*>(&w) != nullptr) {
        // The wheel is not asked for a binding; its parameter comes from a fixed row of the table.
        AccessibleFacts f = valueFacts(LookupBinding(kRowCtrlWheel), current, QAccessible::Slider);
        f.description = panel_.ToolTipFor(&w);
        return f;
    }
    if (const auto* sw = dynamic_cast<const TStateb*>(&w)) {
        const ParamBinding& b = sw->Binding();
        AccessibleFacts f;
        f.role = QAccessible::CheckBox;
        f.name = Text(host_.ParamNameOf(b, current));
        // Some rows have no parameter name for this part; NameOf can still supply one of its fixed
        // labels.
        if (f.name.isEmpty()) f.name = NameOf(id);
        f.checkable = f.pressable = true;
        f.checked = host_.GetParam(b, current) != 0;
        // The drum-key switch shows the key being edited.
        f.description = sw->text();
        return f;
    }
    return std::nullopt;
}

std::optional<AccessibleFacts> TMainDialog::Accessible::OtherFacts(const QWidget& w, int id) const {
    AccessibleFacts f;
    f.name = NameOf(id);
    const QString tip = panel_.ToolTipFor(&w);
    if (tip != f.name) f.description = tip;
    if (const auto* combo = dynamic_cast<const MyCombo*>(&w)) {
        f.role = QAccessible::ComboBox;
        f.description = tip.section(QStringLiteral(" \u2014 "), 0, 0);
        if (f.description == f.name) f.description.clear();
        f.valueText = combo->currentText();
        f.pressable = true;
        return f;
    }
    if (const auto* radio = dynamic_cast<const Radio*>(&w)) {
        // Radios that choose a page, a part or an A/D part are presented as tabs; the others stay
        // plain radio buttons.
        const bool tab =
            IsPageRadio(id) || radio->GroupId() == kPartGroup || radio->GroupId() == kAdGroup;
        f.role = tab ? QAccessible::PageTab : QAccessible::RadioButton;
        if (IsPageRadio(id)) {
            f.name = PageName(radio->text());
            f.description.clear();
        }
        f.checkable = f.pressable = true;
        f.checked = radio->Checked();
        return f;
    }
    if (const auto* lamp = dynamic_cast<const LampButton*>(&w)) {
        f.role = QAccessible::CheckBox;
        f.checkable = f.pressable = true;
        f.checked = lamp->Lit();
        return f;
    }
    if (dynamic_cast<const PicButton*>(&w) != nullptr) {
        f.role = QAccessible::Button;
        f.pressable = true;
        return f;
    }
    if (const auto* lcd = dynamic_cast<const LCDCtrl*>(&w)) {
        f.role = QAccessible::Chart;
        f.name = lcd->Mode() == EnvelopeMode::Pitch ? QStringLiteral("Pitch Envelope")
                                                    : QStringLiteral("Amplitude Envelope");
        // The handle the keys move, by its parameter and value.
        if (const auto b = lcd->Logic().ChosenBinding()) {
            const int part = panel_.core_.State().currentPart;
            f.valueText = Text(host_.ParamNameOf(*b, part)) + QLatin1Char(' ') +
                          ShownValueText(*b, host_.GetParam(*b, part), host_.DisplayContext());
        }
        f.description = tip + QStringLiteral("; Space chooses a handle, the arrow keys move it");
        return f;
    }
    if (dynamic_cast<const TKeyBrd*>(&w) != nullptr) {
        f.role = QAccessible::Canvas;
        // The current part's note range, its two notes as the names table reads them.
        const EditState& state = panel_.core_.State();
        // The low note's byte is followed directly by the high note's, hence the + 1. Where the
        // row has no offset for this part, the value text stays empty.
        if (const auto at = RowOffset(kKeyboard, state.currentPart, state)) {
            auto note = [&](std::size_t offset) {
                return Text(ParamValueText(offset, panel_.core_.WorkImage(), state.synthFamily,
                                           state.synthModel));
            };
            f.valueText = note(*at) + QStringLiteral(" \u2026 ") + note(*at + 1);
        }
        f.description =
            tip + QStringLiteral("; the arrow keys move the low note, with Shift the high note");
        // In drum-key edit the keys pick the key the knobs edit, which the switch names.
        if (state.drumKeyMode != 0) {
            // Replaces the note range set above, because in this mode the keyboard picks a key.
            // Without a chosen key, or without the switch whose caption names it, the text says
            // None.
            const auto* keySwitch = dynamic_cast<const TStateb*>(panel_.Control(kDrumKeySwitch));
            f.valueText = state.drumKey == kNoDrumKey || keySwitch == nullptr
                              ? QStringLiteral("Drum Key None")
                              : QStringLiteral("Drum Key %1 %2")
                                    .arg(state.drumKey)
                                    .arg(keySwitch->text().trimmed());
            f.description = tip + QStringLiteral("; the arrow keys pick the drum key");
        }
        return f;
    }
    return std::nullopt;
}

std::optional<AccessibleFacts> TMainDialog::Accessible::Facts(const QWidget& w) const {
    const int id = panel_.ControlId(&w);
    // A negative id means that the widget is not one of the panel's controls.
    if (id < 0) return std::nullopt;
    if (auto f = BoundFacts(w, id)) return f;
    return OtherFacts(w, id);
}

// A disabled control is refused silently, an edit during a comparison with a message to the user,
// so asking has a side effect. The compare switch itself is let through, or the comparison could
// not be ended from the bus.
bool TMainDialog::Accessible::MayEdit(const QWidget& w) const {
    if (!w.isEnabled()) return false;
    if (panel_.compare_.Active() && &w != panel_.Control(kCompareSwitch)) {
        if (panel_.onEditRefused) panel_.onEditRefused(kCompareRefusal);
        return false;
    }
    return true;
}

// Knobs and bars jump to the value inside one history record. The wheel has no direct set here, so
// the distance is turned into steps: from 64 to 67 is Step with 3, and a value it already has
// gives 0 steps and false.
bool TMainDialog::Accessible::SetValue(QWidget& w, int value) {
    if (!MayEdit(w)) return false;
    bool changed = false;
    if (auto* knob = dynamic_cast<KnobDial*>(&w))
        panel_.history_.Record({}, [&] { changed = knob->MoveTo(value); });
    else if (auto* bar = dynamic_cast<MyBar*>(&w))
        panel_.history_.Record({}, [&] { changed = bar->MoveTo(value); });
    else if (dynamic_cast<TWheel*>(&w) != nullptr)
        return Step(w, value - host_.GetParam(LookupBinding(kRowCtrlWheel),
                                              panel_.core_.State().currentPart));
    if (changed) announcer_.Schedule();
    return changed;
}

// For knobs and bars a step is a set relative to the present value; only the wheel does the work
// here. SetValue calls Step for the wheel alone, so the two never call each other in a circle.
bool TMainDialog::Accessible::Step(QWidget& w, int steps) {
    if (!MayEdit(w)) return false;
    if (auto* knob = dynamic_cast<KnobDial*>(&w)) return SetValue(w, knob->Logic().Value() + steps);
    if (auto* bar = dynamic_cast<MyBar*>(&w))
        return SetValue(w, host_.GetParam(bar->Binding(), bar->Part()) + steps);
    if (dynamic_cast<TWheel*>(&w) != nullptr) {
        // The wheel plays as its keys do, one step a key.
        const int key = steps > 0 ? Qt::Key_Up : Qt::Key_Down;
        // The sign has already chosen the key, so -3 sends Down three times. sendEvent returns
        // once the event is handled and does not take ownership, so it can live on the stack.
        for (int i = 0; i < std::abs(steps); ++i) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(&w, &press);
        }
        announcer_.Schedule();
        return steps != 0;
    }
    return false;
}

bool TMainDialog::Accessible::Press(QWidget& w) {
    if (auto* combo = dynamic_cast<MyCombo*>(&w)) {
        // The list opens; the choice is the user's, as with the mouse.
        if (!MayEdit(w)) return false;
        combo->showPopup();
        return true;
    }
    auto* button = dynamic_cast<QAbstractButton*>(&w);
    if (button == nullptr || !MayEdit(w)) return false;
    // The compare switch is clicked outside the history, so entering or leaving a comparison does
    // not become a step to undo.
    if (&w == panel_.Control(kCompareSwitch))
        button->click();
    else
        panel_.history_.Record({}, [&] { button->click(); });
    announcer_.Schedule();
    return true;
}

// ---- The panel's side ------------------------------------------------------------

void TMainDialog::SetUpAccessibility() {
    setAccessibleName(QStringLiteral("Panel"));
    gauge_->setAccessibleName(QtText(kRefreshCaption));
    accessible_->NameStandardWidgets();
    // Every control a tab stop, in the order of PanelTabOrder.
    QWidget* previous = nullptr;
    for (int id : PanelTabOrder()) {
        QWidget* w = Control(id);
        // previous is left alone for an absent control, so the chain closes over the gap: with B
        // missing from A, B, C, Tab goes from A to C.
        if (w == nullptr) continue;
        SetTabStop(*w, true);
        if (previous != nullptr) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

// The reachable controls are gathered anew on each call, because which of them are visible and
// enabled can change between two key presses.
bool TMainDialog::focusNextPrevChild(bool next) {
    std::vector<QWidget*> reachable;
    for (int id : PanelTabOrder()) {
        QWidget* w = Control(id);
        if (w != nullptr && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            reachable.push_back(w);
    }
    // The panel's own focus child: in the zoomed view the application's is the view.
    QWidget* focus = focusWidget();
    // Only the two ends are handled here: with three reachable controls, Tab on the third goes to
    // the first and Shift+Tab on the first goes to the third. All other moves are left to Qt and
    // the chain set up above.
    if (!reachable.empty() && focus == (next ? reachable.back() : reachable.front())) {
        QWidget* to = next ? reachable.front() : reachable.back();
        to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

AccessibleAnnouncer& TMainDialog::Announcer() {
    return accessible_->Announcer();
}

} // namespace ondrix
