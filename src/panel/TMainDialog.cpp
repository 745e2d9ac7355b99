// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/TMainDialog.h"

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
#include "controls/TimeButton.h"
#include "controls/logic/ControlTooltip.h"
#include "model/BindingTable.h"
#include "panel/CoreControlHost.h"
#include "panel/PanelAccessible.h"

#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QProgressBar>
#include <QToolTip>

namespace ondrix {

// ---- The controls' side: value access and the panel's gestures ---------------

class TMainDialog::Host final : public CoreControlHost {
  public:
    // Value access comes from CoreControlHost. The overrides below hand back to the dialog the
    // gestures that concern more than one control.
    Host(TMainDialog& panel, MidiErrorReporter* errors)
        : CoreControlHost(panel.core_, errors), panel_(panel) {}

    void SelectDrumKey(int note) override { panel_.SelectDrumKey(note); }
    void BankStep(bool next) override { panel_.BankStep(next); }
    void RadioClicked(int groupId, int radioId) override { panel_.RadioClicked(groupId, radioId); }

  private:
    TMainDialog& panel_;
};

// ---- The core's side: rebinding, redraws, the part list, the gauge -----------

class TMainDialog::Hooks final : public PanelHooks, public RefreshProgress {
  public:
    // One object serves the core both as its panel hooks and as its refresh progress, so the
    // constructor registers it twice and the destructor takes it out twice.
    explicit Hooks(TMainDialog& panel) : panel_(panel) {}

    // The slot is a control id and the row an entry of the binding table. A slot that holds
    // neither a knob nor a switch is left alone.
    void RebindControl(int slot, int row) override {
        const ParamBinding b = LookupBinding(row);
        if (auto* knob = panel_.Knob(slot)) {
            knob->Rebind(b);
            knob->update();
        } else if (auto* sw = panel_.Switch(slot)) {
            sw->Rebind(b);
            sw->update();
        }
    }
    void ParamChanged(int row, int part) override { panel_.ShowParamChange(row, part); }
    void RebuildVoiceList() override { panel_.BuildVoiceList(); }
    void RedrawControl(int id) override { panel_.Redraw(id); }
    void EnableControl(int id, bool enabled) override {
        if (QWidget* w = panel_.Control(id)) w->setEnabled(enabled);
    }
    // Only switches take a text here. repaint draws it at once, where update would wait for the
    // event loop.
    void SetControlText(int id, std::string_view text) override {
        if (auto* sw = panel_.Switch(id)) {
            sw->setText(QtText(text));
            sw->repaint();
        }
    }
    void PanelUpdate() override { panel_.ApplyPanelUpdate(); }
    void RefreshPartDisplay() override { panel_.ShowPartRows(); }
    // Takes the same path as a choice in the effect block list, so the page is rebuilt in one
    // place.
    void RefreshEffectPage() override { panel_.SelectEffectBlock(); }
    void SelectControllerNumbers(int ac1, int ac2) override {
        panel_.ShowControllerNumbers(ac1, ac2);
    }
    void SelectEqType(int eqType) override {
        // setCurrentIndex does not emit activated, so showing the type here does not run the
        // handler for a user's choice.
        if (auto* combo = panel_.Combo(kComboEqType)) combo->setCurrentIndex(eqType);
    }
    // update only queues a paint, and Qt merges queued paints, so several calls in a row cost one
    // redraw.
    void InvalidatePanel() override {
        // A list left open would show choices of the state before.
        panel_.CloseOpenLists();
        panel_.update();
        for (auto& [id, w] : panel_.controls_) w->update();
        // Undo, a load or a received dump: told even while nothing paints.
        panel_.Announcer().Schedule();
    }
    void ReloadMixer() override {
        // The callbacks to the dialog's owner are optional; while one is not set, its hook does
        // nothing.
        if (panel_.onReloadMixer) panel_.onReloadMixer();
    }
    void SetFrameCaption(std::string_view path) override {
        if (panel_.onFrameCaption) panel_.onFrameCaption(path);
    }

    // The refresh gauge over the display area, painted at once: sending
    // blocks the event loop.
    void Show(std::string_view caption, int rangeMax) override {
        QProgressBar* g = panel_.gauge_;
        g->setFormat(QtText(caption));
        g->setRange(0, rangeMax);
        g->setValue(0);
        g->show();
        // The gauge shares its parent with the controls, and those stacked above it would
        // otherwise cover it.
        g->raise();
        g->repaint();
    }
    void SetPosition(int position) override {
        panel_.gauge_->setValue(position);
        panel_.gauge_->repaint();
    }
    void Hide() override { panel_.gauge_->hide(); }

  private:
    TMainDialog& panel_;
};

// ---- Construction ------------------------------------------------------------

TMainDialog::TMainDialog(const Options& options, QWidget* parent)
    : QWidget(parent), core_(options.synthFamily, options.synthModel),
      host_(std::make_unique<Host>(*this, options.errors)), hooks_(std::make_unique<Hooks>(*this)),
      ports_(options.ports), errors_(options.errors) {
    setObjectName(QStringLiteral("TMainDialog"));
    setFixedSize(kPanelWidth, kPanelHeight);
    setFont(resources_.font);
    // Activation must not repaint the panel: its painting closes open lists.
    QPalette pal = palette();
    // Qt keeps separate colours for active and inactive windows. Copying the active ones makes
    // both groups equal for these roles, so a change of activation changes no colour.
    for (auto role :
         {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text, QPalette::Button,
          QPalette::ButtonText, QPalette::Highlight, QPalette::HighlightedText})
        pal.setColor(QPalette::Inactive, role, pal.color(QPalette::Active, role));
    // Without a group argument setColor sets the colour for all groups, so active and inactive
    // stay equal for this role too.
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    setAutoFillBackground(false);
    // Qt no longer clears the area before a paint event, so the dialog's own painting has to cover
    // all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);

    // The hooks are in place before SetUpPanel, whose calls into the core can come back through
    // them.
    core_.SetPanelHooks(hooks_.get());
    core_.SetProgress(hooks_.get());
    // An option left null keeps what the core has by itself.
    if (options.prompt != nullptr) core_.SetPrompt(options.prompt);
    if (options.errors != nullptr) core_.SetErrorReporter(options.errors);
    if (options.clock != nullptr) core_.SetClock(options.clock);

    accessible_ = std::make_unique<Accessible>(*this, *host_);
    // The order matters: connecting looks the controls up by id, and the start state is set on
    // controls that exist and are connected.
    BuildControls();
    ConnectControls();
    SetUpPanel();
    SetUpAccessibility();
    // The set-up image is where the history starts.
    history_.Clear();
    // The search includes nested children, so the inner widgets of a control are watched as well.
    // Installing the filter last keeps the events of the set-up out of it.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Returning true swallows an event, anything else goes on to its widget. The order of the checks
// is the rule here: paints and tooltips come first and so work while comparing, then the compare
// switch is let through, then other input is refused, and only what remains can open or close a
// history gesture.
bool TMainDialog::eventFilter(QObject* watched, QEvent* event) {
    // What a control paints anew may be a changed name, value or state.
    if (event->type() == QEvent::Paint && accessible_) accessible_->Announcer().Schedule();
    // The type check makes the casts to QWidget below valid.
    if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
        const QString tip = ToolTipFor(static_cast<QWidget*>(watched));
        if (tip.isEmpty()) return QWidget::eventFilter(watched, event);
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip,
                           static_cast<QWidget*>(watched));
        return true;
    }
    // The compare switch changes no parameter: no gesture, and it works while comparing.
    if (watched == Control(kCompareSwitch)) return QWidget::eventFilter(watched, event);
    // While comparing, input to the controls is swallowed. Presses, keys and wheel steps also
    // report the refusal, while releases and moves vanish silently, so a single click reports
    // once, at its press. Other events, such as paints, still pass.
    if (compare_.Active()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            if (onEditRefused) onEditRefused(kCompareRefusal);
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::KeyRelease:
            return true;
        default:
            return QWidget::eventFilter(watched, event);
        }
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // A press whose release never came (a dialog took it) closes its gesture here.
        if (mouseGesture_) history_.EndGesture();
        // The gesture runs from press to release, so a drag through many values is held together
        // in the history. In a double click Qt sends the second press as MouseButtonDblClick,
        // which opens no gesture; the release after it finds mouseGesture_ false and ends none.
        history_.BeginGesture();
        mouseGesture_ = true;
    } else if (event->type() == QEvent::MouseButtonRelease && mouseGesture_) {
        // What a click does on its release (a button's action) is not part of
        // the drag: it becomes a step of its own, named by what it changed.
        mouseGesture_ = false;
        history_.EndGesture();
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

// What the controls without a parameter do.
std::string_view ActionName(int id) {
    // The results view string literals and stay valid after the call. An id that is not listed
    // gives an empty text, which ends as no tooltip.
    switch (id) {
    case kSoundOffButton:
        return "All Sound Off (also Enter on the panel)";
    case kXgResetButton:
        return "XG Reset";
    case kNextBankButtonId:
        return "Next bank (hold to step on)";
    case kPreviousBankButton:
        return "Previous bank (hold to step on)";
    case kPartList:
        return "Parts; double-click for the voice list, Ctrl+F to find a voice";
    case kComboInPort:
        return "MIDI input port for a keyboard: thru plays what comes in here";
    case kComboSynthIn:
        return "MIDI input port for the synth's answers (Get Setup, Compare, Detect, its edits)";
    case kComboOutA:
        return "Output port A";
    case kComboOutB:
        return "Output port B";
    case kRowCtrlWheel:
        return "Controller wheel: plays the chosen controller on the current part";
    case kKeyboard:
        return "Keyboard: left button sets the part's note range, right button plays";
    case kLcd:
        return "Envelope: drag a handle, right-click it for its default";
    case kAdPageRadio:
        return "A/D input page";
    case VOICE_NORMAL:
        return "Normal voices in the voice list";
    case VOICE_DRUM:
        return "Drum kits in the voice list";
    case kFirstAdRadio:
        return "A/D Part 1";
    case kFirstAdRadio + 1:
        return "A/D Part 2";
    case kCompareSwitch:
        return "Compare: the setup last saved or loaded against the edited one (F6)";
    default:
        return {};
    }
}

} // namespace

// The first match decides: controls with a parameter by their class, then combos, part buttons and
// page buttons, and last the fixed texts of ActionName. An empty result means no tip, and
// eventFilter then passes the event on.
QString TMainDialog::ToolTipFor(const QWidget* w) const {
    const int id = ControlId(w);
    // Widgets that are not in controls_, such as the gauge or an inner child of a control, have no
    // id and get no text here.
    if (id < 0) return {};
    const ValueDisplayContext ctx = host_->DisplayContext();
    auto bound = [&](const ParamBinding& b, int part) {
        return QtText(ValueTooltip(host_->ParamNameOf(b, part), b, host_->GetParam(b, part), ctx));
    };
    // Knobs and switches are described for the current part. A bar brings its own part, so its tip
    // can show the value of another one.
    const int part = core_.State().currentPart;
    if (const auto* knob = dynamic_cast<const KnobDial*>(w)) {
        const QString tip = bound(knob->Binding(), part);
        // A knob says so when its binding gives no text; for the other controls an empty text
        // means no tip.
        return tip.isEmpty() ? QStringLiteral("Not used here") : tip;
    }
    if (const auto* bar = dynamic_cast<const MyBar*>(w)) return bound(bar->Binding(), bar->Part());
    if (const auto* sw = dynamic_cast<const TStateb*>(w)) return bound(sw->Binding(), part);
    if (const auto* combo = dynamic_cast<const MyCombo*>(w)) {
        // A combo's id is the row it chooses.
        std::string name = IsBindingRow(id) ? host_->ParamNameOf(LookupBinding(id), part)
                                            : std::string(ActionName(id));
        if (name.empty()) return {};
        return QtText(name) + QStringLiteral(" \u2014 ") + combo->currentText();
    }
    // Part numbers are shown from 1, so the radio at kFirstPartRadio + 16 reads "Part 17".
    if (id >= kFirstPartRadio && id < kFirstPartRadio + kParts)
        return QStringLiteral("Part %1").arg(id - kFirstPartRadio + 1);
    // The A/D page button is left out because ActionName has a text of its own for it.
    if (std::find(kPageRadios.begin(), kPageRadios.end(), id) != kPageRadios.end() &&
        id != kAdPageRadio)
        if (const auto* radio = dynamic_cast<const Radio*>(w))
            return QStringLiteral("Display page: ") + radio->text();
    return QtText(ActionName(id));
}

// The wake-up function captures this dialog, so it is removed before anything else goes. The
// controls are deleted by hand because the QWidget base would delete its children only after host_
// and the other members were gone.
TMainDialog::~TMainDialog() {
    if (ports_ != nullptr) ports_->SetInputWakeUp({});
    // The controls go before the hosts they call.
    for (QWidget* w : creationOrder_) delete w;
    // The pointers dangle after the deletes; with the map empty, a look-up by id returns null
    // instead.
    controls_.clear();
    creationOrder_.clear();
    core_.SetPanelHooks(nullptr);
    core_.SetProgress(nullptr);
    core_.SetOutPort(OutPort::A, nullptr);
    core_.SetOutPort(OutPort::B, nullptr);
    core_.SetInPort(nullptr);
}

namespace {

// Image sets without a case fall back to the plain knob pictures.
KnobImageSet KnobImages(ImageSet set) {
    switch (set) {
    case ImageSet::ValueBox:
        return kValueBoxImages;
    case ImageSet::SmallBox:
        return kSmallBoxImages;
    default:
        return kKnobImages;
    }
}

// Here the fallback is the LED, so a switch with a look of its own needs a case.
SwitchImageSet SwitchImages(ImageSet set) {
    switch (set) {
    case ImageSet::CtrlMsgSwitch:
        return kCtrlMsgSwitchImages;
    case ImageSet::DrumKeySwitch:
        return kDrumKeySwitchImages;
    case ImageSet::PageRadio:
        return kPageRadioImages;
    case ImageSet::AdPageRadio:
        return kAdPageRadioImages;
    case ImageSet::CompareSwitch:
        return kCompareSwitchImages;
    case ImageSet::PartRadio:
        return kPartRadioImages;
    default:
        return kLedImages;
    }
}

// The previous-bank pictures are the fallback and have no case of their own.
ButtonImageSet ButtonImages(ImageSet set) {
    switch (set) {
    case ImageSet::XgReset:
        return kXgResetImages;
    case ImageSet::SoundOff:
        return kSoundOffImages;
    case ImageSet::BankNext:
        return kBankNextImages;
    default:
        return kBankPreviousImages;
    }
}

} // namespace

// Builds one widget from its layout entry as a child of the dialog. It does not register the
// widget, which is left to BuildControls. The row is resolved to a binding here, and RebindControl
// can replace that later for knobs and switches.
QWidget* TMainDialog::CreateControl(const ControlSpec& s) {
    const QRect g(s.x, s.y, s.width, s.height);
    const QString title = QString::fromStdString(s.title);
    PanelResources& r = resources_;
    Host& h = *host_;
    switch (s.cls) {
    case ControlClass::Combo:
        return new MyCombo(this, s.id, g, r);
    case ControlClass::Knob:
        return new KnobDial(this, s.id, title, g, r, h, LookupBinding(s.row), KnobImages(s.images));
    case ControlClass::Switch:
        return new TStateb(this, s.id, title, g, r, h, LookupBinding(s.row),
                           SwitchImages(s.images));
    case ControlClass::Wheel:
        return new TWheel(this, s.id, title, g, r, h, LookupBinding(s.row), kWheelImages);
    case ControlClass::Keyboard:
        return new TKeyBrd(this, s.id, title, g, r, h, LookupBinding(s.row), kKeyboardImages);
    case ControlClass::PicButton:
        return new PicButton(this, s.id, title, g, r, ButtonImages(s.images));
    case ControlClass::TimeButton:
        return new TimeButton(this, s.id, title, g, r, h, ButtonImages(s.images));
    case ControlClass::Lcd:
        return new LCDCtrl(this, s.id, title, g, r, h, LookupBinding(s.row), kLcdImage);
    case ControlClass::Bar:
        return new MyBar(this, s.id, title, g, r, h, LookupBinding(s.row), s.barPart);
    case ControlClass::Radio:
        return new Radio(this, s.id, title, g, s.radioGroup, r, h, s.lastId, s.firstId,
                         SwitchImages(s.images));
    case ControlClass::List:
        return new MyList(this, s.id, g, r, h);
    case ControlClass::LampButton:
        return new LampButton(this, s.id, title, g, r, SwitchImages(s.images));
    case ControlClass::GroupBox: {
        // The radios' groups have no window of their own to show.
        auto* group = new QWidget(this);
        group->setObjectName(QStringLiteral("group%1").arg(s.id));
        group->setGeometry(g);
        group->setFocusPolicy(Qt::NoFocus);
        group->hide();
        return group;
    }
    case ControlClass::Gauge: {
        auto* gauge = new QProgressBar(this);
        gauge->setObjectName(QStringLiteral("gauge"));
        gauge->setGeometry(g);
        gauge->setFocusPolicy(Qt::NoFocus);
        gauge->setTextVisible(true);
        gauge->setFormat(title);
        gauge->setAlignment(Qt::AlignCenter);
        // This is only a starting range, since Hooks::Show sets the one for each run.
        gauge->setRange(0, kRefreshRange);
        QPalette pal = gauge->palette();
        pal.setColor(QPalette::Highlight, PanelColour(6));
        gauge->setPalette(pal);
        // Stays hidden until a refresh calls Hooks::Show.
        gauge->hide();
        return gauge;
    }
    }
    // Reached only by a class without a case. BuildControls expects a widget, so a new
    // ControlClass value needs its case above.
    return nullptr;
}

// The order of the layout becomes the order of creation, which decides how overlapping siblings
// stack (later ones on top) and the order in which the destructor deletes them.
void TMainDialog::BuildControls() {
    for (const ControlSpec& s : PanelLayout()) {
        QWidget* w = CreateControl(s);
        // The panel's creation styles, added after the control's own set-up.
        if (s.cls != ControlClass::GroupBox && s.cls != ControlClass::Gauge)
            SetTabStop(*w, s.tabStop);
        if (s.disabled) w->setEnabled(false);
        creationOrder_.push_back(w);
        // The gauge is kept out of controls_, so look-ups by id and loops over the controls do not
        // meet it. Ids must be unique among the others: a second control with the same id would
        // replace the first in the map.
        if (s.cls == ControlClass::Gauge)
            gauge_ = static_cast<QProgressBar*>(w);
        else
            controls_[s.id] = w;
    }
}

// ---- Look-ups ----------------------------------------------------------------

ClipFocus TMainDialog::ClipboardFocus() const {
    ClipFocus focus;
    // focusWidget is null when no widget of the program has the focus. ControlId turns that into
    // -1, and the default focus is returned.
    const int id = ControlId(QApplication::focusWidget());
    if (id < 0) return focus;
    // The part buttons are a half-open range that stops before kFirstPartRadio + kParts, while the
    // effect knobs below include kLastEffectKnob.
    focus.partList = id == kPartList || (id >= kFirstPartRadio && id < kFirstPartRadio + kParts);
    focus.effectControls = id == kComboEffectBlock || id == kComboEffectType ||
                           (id >= kFirstEffectKnob && id <= kLastEffectKnob);
    return focus;
}

// Searches the map by value, the reverse of Control. Callers test for a negative result, so
// control ids must not be negative.
int TMainDialog::ControlId(const QWidget* w) const {
    if (w == nullptr) return -1;
    for (const auto& [id, control] : controls_)
        if (control == w) return id;
    return -1;
}

// find leaves the map unchanged for an unknown id. Loops over controls_ call through each pointer
// unchecked, so no null entry may get in.
QWidget* TMainDialog::Control(int id) const {
    const auto it = controls_.find(id);
    return it != controls_.end() ? it->second : nullptr;
}

// RebindControl relies on a null result for an id of another class to tell knobs from switches.
KnobDial* TMainDialog::Knob(int id) const {
    return ControlAs<KnobDial>(id);
}
MyCombo* TMainDialog::Combo(int id) const {
    return ControlAs<MyCombo>(id);
}
MyList* TMainDialog::List() const {
    return ControlAs<MyList>(kPartList);
}
Radio* TMainDialog::RadioButton(int id) const {
    return ControlAs<Radio>(id);
}
MyBar* TMainDialog::Bar(int id) const {
    return ControlAs<MyBar>(id);
}
LCDCtrl* TMainDialog::Lcd() const {
    return ControlAs<LCDCtrl>(kLcd);
}
TStateb* TMainDialog::Switch(int id) const {
    return ControlAs<TStateb>(id);
}

// repaint draws before it returns, so the change shows even while the event loop is blocked. An
// unknown id is ignored.
void TMainDialog::Redraw(int id) {
    if (QWidget* w = Control(id)) w->repaint();
}

const std::string& TMainDialog::EffectParamLabel(int i) const {
    // at throws std::out_of_range for a bad index. A negative one is caught too, as -1 becomes the
    // largest size_t value.
    return effectParamLabel_.at(static_cast<std::size_t>(i));
}

} // namespace ondrix
