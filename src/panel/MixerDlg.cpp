// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/MixerDlg.h"

#include "app/EditHistory.h"
#include "app/SwMixer.h"
#include "controls/AccessibleControls.h"
#include "controls/ControlSupport.h"
#include "controls/NewKnob.h"
#include "controls/NewStateb.h"
#include "controls/QtText.h"
#include "controls/logic/MixerKnobLogic.h"

#include <QPainter>

namespace ondrix {
namespace {

// Builds the mixer window from two tables of ids and rectangles and answers for its controls on
// the accessibility bus. The core's working image holds the truth: a turned knob or clicked switch
// goes through the core's mixer rules, and ReloadFromImage then copies the block back into the
// controls, so a linked partner follows. Edits from the bus reach the same controls by MoveTo and
// click, inside a history record when a history is set. The answering object has to be made before
// the controls and has to outlive them.
struct Place {
    int id;
    int x, y, w, h;
};

// Knobs 400..408, 32 x 32.
constexpr std::array<Place, 9> kKnobPlaces{{
    {400, 66, 58, 32, 32},
    {401, 66, 92, 32, 32},
    {402, 66, 134, 32, 32},
    {403, 66, 168, 32, 32},
    {404, 66, 203, 32, 32},
    {405, 250, 58, 32, 32},
    {406, 250, 92, 32, 32},
    {407, 116, 38, 32, 32},
    {408, 116, 112, 32, 32},
}};

// Switches 411..421.
constexpr std::array<Place, 11> kSwitchPlaces{{
    {411, 303, 67, 40, 49},
    {412, 301, 123, 10, 10},
    {413, 301, 137, 10, 10},
    {414, 184, 12, 10, 10},
    {415, 168, 67, 40, 49},
    {416, 213, 69, 10, 10},
    {417, 213, 103, 10, 10},
    {418, 54, 86, 10, 10},
    {419, 54, 162, 10, 10},
    {420, 260, 45, 10, 10},
    {421, 127, 86, 10, 10},
}};

bool IsRocker(int id) {
    return id == 411 || id == 415;
}

// Tab goes down each column, left to right: a pair's link between its knobs.
constexpr std::array<int, 20> kTabOrder{400, 418, 401, 402, 419, 403, 404, 407, 421, 408,
                                        414, 415, 416, 417, 405, 420, 406, 411, 412, 413};

// What a switch does beyond its name.
QString SwitchDescription(int id) {
    switch (id) {
    case 411:
        return QStringLiteral("Turning it resets the card's XG parameters");
    case 412:
        return QStringLiteral("While on, the A/D inputs and the variation effect are the card's");
    case 413:
        return QStringLiteral("Works while Card Mode is on");
    default:
        break;
    }
    // Relies on the links having the highest ids of the table: any other switch numbered above
    // them would be described as a link too.
    if (id >= kMixerFirstLink) return QStringLiteral("Turns the pair's two knobs together");
    return {};
}

} // namespace

// The dialog's answers to the accessibility bus. A set or a step goes the
// way a drag goes and is one step of the edit history; a press is a click.
class MixerDlg::Accessible final : public AccessibleControls {
  public:
    // The announcer gets a function, not a list, because no control exists yet. Until the
    // constructor fills them, knobs_ and switches_ hold nulls, which Controls() leaves out.
    explicit Accessible(MixerDlg& dlg)
        : dlg_(dlg), announcer_(dlg, *this, [&dlg] { return dlg.Controls(); }) {
        AttachAccessibleControls(dlg, this);
    }
    ~Accessible() override { AttachAccessibleControls(dlg_, nullptr); }
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;

    std::optional<AccessibleFacts> Facts(const QWidget& w) const override {
        AccessibleFacts f;
        if (const auto* knob = dynamic_cast<const NewKnob*>(&w)) {
            f.role = QAccessible::Dial;
            f.name = QtText(MixerControlName(knob->Id()));
            f.hasValue = true;
            f.value = knob->Value();
            f.maximum = kMixerKnobMax;
            f.valueText = QString::number(f.value);
            // The bus carries a value's text only in newer toolkits.
            f.description = f.valueText + QStringLiteral(" (0 \u2026 %1)").arg(kMixerKnobMax);
            return f;
        }
        if (const auto* sw = dynamic_cast<const NewStateb*>(&w)) {
            f.role = QAccessible::CheckBox;
            f.name = QtText(MixerControlName(sw->Id()));
            f.description = SwitchDescription(sw->Id());
            f.checkable = f.pressable = true;
            f.checked = sw->State() != 0;
            return f;
        }
        return std::nullopt;
    }

    // False covers a widget that is no knob, a disabled knob and a move that MoveTo reports as no
    // change. The value is passed on unclamped, so a Step of -3 from 40 simply asks for 37.
    bool SetValue(QWidget& w, int value) override {
        auto* knob = dynamic_cast<NewKnob*>(&w);
        if (knob == nullptr || !knob->isEnabled()) return false;
        bool changed = false;
        Edit([&] { changed = knob->MoveTo(value); });
        return changed;
    }
    bool Step(QWidget& w, int steps) override {
        const auto* knob = dynamic_cast<const NewKnob*>(&w);
        return knob != nullptr && SetValue(w, knob->Value() + steps);
    }
    // True means that the click was made, not that the switch ended in a new state.
    bool Press(QWidget& w) override {
        auto* sw = dynamic_cast<NewStateb*>(&w);
        if (sw == nullptr || !sw->isEnabled()) return false;
        Edit([&] { sw->click(); });
        return true;
    }

    AccessibleAnnouncer& Announcer() { return announcer_; }

  private:
    // Without a history the action runs bare and leaves nothing to undo. The announcement is
    // scheduled after the action in both cases, so it can read the new values.
    void Edit(const std::function<void()>& action) {
        if (dlg_.history_ != nullptr)
            dlg_.history_->Record({}, action);
        else
            action();
        announcer_.Schedule();
    }

    MixerDlg& dlg_;
    AccessibleAnnouncer announcer_;
};

MixerDlg::MixerDlg(QWidget* parent, EditorCore& core, PanelResources& resources)
    : QDialog(parent), core_(core), res_(resources) {
    setWindowTitle(QStringLiteral("SWMIXER"));
    setObjectName(QStringLiteral("MixerDlg"));
    setModal(false);
    setFixedSize(kMixerPictureSize);
    // Qt need not erase the window before a paint, because the picture fills the whole fixed size.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("SW60XG Mixer"));
    // Before the controls: Qt keeps the first accessible object it makes.
    accessible_ = std::make_unique<Accessible>(*this);

    for (std::size_t i = 0; i < kSwitchPlaces.size(); ++i) {
        const Place& s = kSwitchPlaces[i];
        switches_[i] = new NewStateb(this, s.id, QString(), QRect(s.x, s.y, s.w, s.h), res_, *this,
                                     IsRocker(s.id) ? kMixerSwitchImages : kLedImages);
    }
    for (std::size_t i = 0; i < kKnobPlaces.size(); ++i) {
        const Place& k = kKnobPlaces[i];
        knobs_[i] = new NewKnob(this, k.id, QString(), QRect(k.x, k.y, k.w, k.h), res_, *this,
                                kMixerKnobImages);
    }
    QWidget* previous = nullptr;
    for (int id : kTabOrder) {
        // Dereferenced unchecked below, so each id in the tab order must have a row in one of the
        // two place tables.
        QWidget* w = Control(id);
        SetTabStop(*w, true);
        if (previous != nullptr) QWidget::setTabOrder(previous, w);
        previous = w;
    }
    // Comes last because it calls into all knobs and switches without a null check.
    ReloadFromImage(false);
}

// Left to Qt, the children would be deleted by the QWidget base, after the member accessible_ is
// gone. Each slot is nulled at once, so a lookup during the remaining deletes passes over it.
MixerDlg::~MixerDlg() {
    // The controls go before the accessible objects' answers they ask for.
    for (NewKnob*& k : knobs_) {
        delete k;
        k = nullptr;
    }
    for (NewStateb*& s : switches_) {
        delete s;
        s = nullptr;
    }
}

AccessibleAnnouncer& MixerDlg::Announcer() {
    return accessible_->Announcer();
}

QWidget* MixerDlg::Control(int id) const {
    if (NewKnob* k = Knob(id)) return k;
    return Switch(id);
}

std::vector<QWidget*> MixerDlg::Controls() const {
    std::vector<QWidget*> out;
    for (int id : kTabOrder)
        if (QWidget* w = Control(id)) out.push_back(w);
    return out;
}

const std::vector<int>& MixerDlg::TabOrder() {
    static const std::vector<int> order(kTabOrder.begin(), kTabOrder.end());
    return order;
}

NewKnob* MixerDlg::Knob(int id) const {
    for (NewKnob* k : knobs_)
        if (k != nullptr && k->Id() == id) return k;
    return nullptr;
}

NewStateb* MixerDlg::Switch(int id) const {
    for (NewStateb* s : switches_)
        if (s != nullptr && s->Id() == id) return s;
    return nullptr;
}

void MixerDlg::ReloadFromImage(bool repaint) {
    const MixerControls c = ReadMixerControls(core_.WorkImage());
    for (NewKnob* k : knobs_) k->SetValue(c.Knob(k->Id()));
    for (NewStateb* s : switches_) {
        s->SetState(c.Switch(s->Id()));
        // These two follow the card's state in the image; while they are disabled, Press on the
        // bus refuses them as well.
        if (s->Id() == 412 || s->Id() == 413) s->setEnabled(c.cardSwitchesEnabled);
    }
    if (repaint && isVisible()) update();
    // Undo, a load, a reset or a linked partner: told to a screen reader.
    accessible_->Announcer().Schedule();
}

// The knob already holds its new value here. The reload sets this knob again too, so what the
// image holds wins. SetValue must not report back as a change, or the two would call each other
// without end.
void MixerDlg::KnobChanged(int id) {
    if (NewKnob* k = Knob(id)) MixerKnobChanged(core_, id, k->Value());
    ReloadFromImage(false);
}

void MixerDlg::SwitchClicked(int id) {
    // Show the new state at once: the card switch may ask a question or send
    // the whole setup before it returns.
    if (NewStateb* s = Switch(id)) {
        // A state is 0 or 1, so the subtraction flips it. repaint() draws at once, where update()
        // would wait for the event loop.
        s->SetState(1 - s->State());
        s->repaint();
    }
    MixerSwitchClicked(core_, id);
    // Replaces the early display with what the block now holds: if the image still has 0, a switch
    // shown as 1 goes back to 0.
    ReloadFromImage(false);
}

// The image may have changed while the window was hidden, so the controls are refreshed before it
// appears.
void MixerDlg::showEvent(QShowEvent* e) {
    ReloadFromImage(false);
    QDialog::showEvent(e);
}

void MixerDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintMixerBackground(p);
}

} // namespace ondrix
