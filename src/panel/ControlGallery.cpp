/*
 * Builds a fixed-size window of sample panel controls and gives them just enough behaviour to
 * react to input. Build creates the controls and enters them in controls_, the map from id to
 * widget that the redraws, the radio groups and the mixer switches search. Parameter controls
 * reach the EditorCore through Host, which answers a change by scheduling repaints, while the
 * mixer knob and switches talk to Mixer, which touches no parameters. Host and Mixer must exist
 * before Build runs, because it hands both to the controls.
 */
#include "panel/ControlGallery.h"

#include "controls/ControlSupport.h"
#include "controls/KnobDial.h"
#include "controls/LCDCtrl.h"
#include "controls/MyBar.h"
#include "controls/MyCombo.h"
#include "controls/MyList.h"
#include "controls/NewKnob.h"
#include "controls/NewStateb.h"
#include "controls/PicButton.h"
#include "controls/Radio.h"
#include "controls/TKeyBrd.h"
#include "controls/TStateb.h"
#include "controls/TWheel.h"
#include "controls/TimeButton.h"
#include "model/BindingTable.h"

#include <QPainter>
#include <algorithm>

namespace ondrix {
namespace {

constexpr int kPageGroup = 321;
constexpr int kPartGroup = 323;
constexpr int kKindGroup = 322;
constexpr int kRowBank = 147;
// The highest bank index, not a count: BankStep uses it as the inclusive upper bound.
constexpr int kBanks = 44;
const QRect kDisplayArea(336, 80, 48, 74); // behind the bars

} // namespace

// The panel's follow-ups, reduced to redrawing what may show the change.
class ControlGallery::Host final : public CoreControlHost {
  public:
    // No MidiErrorReporter is passed on, so a note send that fails goes unreported here.
    Host(EditorCore& core, ControlGallery& window) : CoreControlHost(core), window_(window) {}

    // One parameter can show in several controls, as knob 0 and bar 410 share binding row 0, so
    // everything is redrawn.
    void BarAndKnobFollowUp(int, int, int) override { window_.RedrawAll(); }
    void RedrawControl(int id) override { window_.Redraw(id); }
    void PanelUpdate() override { window_.RedrawAll(); }
    void BankStep(bool next) override {
        const int bank = Core().GetParam(kRowBank, CurrentPart());
        // Stepping stops at the ends instead of wrapping: next at bank 44 gives 45, clamped back
        // to 44, and the unchanged value is not written.
        const int stepped = std::clamp(bank + (next ? 1 : -1), 0, kBanks);
        if (stepped != bank) Core().SetParam(stepped, kRowBank, CurrentPart());
        window_.RedrawAll();
    }
    void RadioClicked(int group, int radio) override {
        // Gives the group its exclusive choice: a click on 354 in group 321 checks 354 and
        // unchecks 355, while other groups and other kinds of control are passed over.
        for (auto& [id, w] : window_.controls_)
            if (auto* r = dynamic_cast<Radio*>(w); r != nullptr && r->GroupId() == group)
                r->SetChecked(id == radio);
    }

  private:
    ControlGallery& window_;
};

// The SW mixer's reactions, reduced to toggling its switches.
class ControlGallery::Mixer final : public MixerHost {
  public:
    explicit Mixer(ControlGallery& window) : window_(window) {}
    void KnobChanged(int) override {}
    void SwitchClicked(int id) override {
        // Flips between states 0 and 1; an id that belongs to another kind of control fails the
        // cast and is ignored.
        if (auto* s = dynamic_cast<NewStateb*>(window_.controls_[id])) s->SetState(1 - s->State());
    }

  private:
    ControlGallery& window_;
};

ControlGallery::ControlGallery(EditorCore& core)
    : host_(std::make_unique<Host>(core, *this)), mixer_(std::make_unique<Mixer>(*this)) {
    setWindowTitle(QStringLiteral("Ondrix"));
    setFixedSize(660, 214);
    // Has to come last, since it dereferences host_ and mixer_.
    Build();
}

// Defined here because the unique_ptr members need the complete Host and Mixer types to delete
// them.
ControlGallery::~ControlGallery() = default;

void ControlGallery::Build() {
    PanelResources& r = resources_;
    ControlHost& h = *host_;
    // The key is what Redraw and SwitchClicked look up, so it must be unique; a second add under
    // one key would replace the first entry.
    auto add = [this](int id, QWidget* w) { controls_[id] = w; };
    auto row = [](int n) { return LookupBinding(n); };

    add(0, new KnobDial(this, 0, "smvol", {10, 10, 32, 46}, r, h, row(0), kKnobImages));
    add(3, new KnobDial(this, 3, "smkshift", {43, 10, 32, 46}, r, h, row(3), kKnobImages));
    add(47, new KnobDial(this, 47, "partctrl", {80, 10, 32, 14}, r, h, row(47), kValueBoxImages));
    add(79, new KnobDial(this, 79, "midictrl", {80, 28, 21, 12}, r, h, row(79), kSmallBoxImages));
    add(48, new TStateb(this, 48, "", {118, 12, 10, 10}, r, h, row(48), kLedImages));
    add(164, new TStateb(this, 164, "", {134, 10, 44, 25}, r, h, row(164), kCtrlMsgSwitchImages));
    add(165, new TStateb(this, 165, "NO DRUM KEY", {184, 10, 96, 12}, r, h, row(165),
                         kDrumKeySwitchImages));
    add(310, new TWheel(this, 310, "wheel", {290, 10, 8, 61}, r, h, row(310), kWheelImages));
    add(319, new PicButton(this, 319, "XGReset", {306, 10, 44, 25}, r, kXgResetImages));
    add(315, new PicButton(this, 315, "GSReset", {354, 10, 44, 25}, r, kSoundOffImages));
    add(318, new TimeButton(this, 318, "GSReset", {404, 10, 18, 13}, r, h, kBankPreviousImages));
    add(317, new TimeButton(this, 317, "GSReset", {422, 10, 18, 13}, r, h, kBankNextImages));
    add(355, new Radio(this, 355, "VOLUME", {446, 10, 47, 12}, kPageGroup, r, h, 359, 353,
                       kPageRadioImages));
    add(354, new Radio(this, 354, "PAN", {493, 10, 47, 12}, kPageGroup, r, h, 359, 353,
                       kPageRadioImages));
    add(375, new Radio(this, 375, "P1", {446, 26, 32, 12}, kPartGroup, r, h, 406, 375,
                       kPartRadioImages));
    add(376, new Radio(this, 376, "P2", {478, 26, 32, 12}, kPartGroup, r, h, 406, 375,
                       kPartRadioImages));
    add(351, new Radio(this, 351, "", {516, 27, 10, 10}, kKindGroup, r, h, 352, 351, kLedImages));
    add(352, new Radio(this, 352, "", {530, 27, 10, 10}, kKindGroup, r, h, 352, 351, kLedImages));
    add(400, new NewKnob(this, 400, "", {552, 8, 32, 32}, r, *mixer_, kMixerKnobImages));
    add(411, new NewStateb(this, 411, "", {590, 10, 40, 49}, r, *mixer_, kMixerSwitchImages));
    add(412, new NewStateb(this, 412, "", {636, 12, 10, 10}, r, *mixer_, kLedImages));

    add(144, new LCDCtrl(this, 144, "Panel", {10, 80, 320, 74}, r, h, row(144), kLcdImage));
    add(410, new MyBar(this, 410, "", {340, 86, 8, 62}, r, h, row(0), 0));
    // These four bars all carry id 411, which is already the key of a mixer switch, so they are
    // stored under 511 to 514. Their left edges run 348, 356, 364, 372, so the last ends at 380,
    // inside the display area that ends at 384.
    for (int part = 0; part < 4; ++part)
        add(411 + 100 + part,
            new MyBar(this, 411, "", {348 + 8 * part, 86, 8, 62}, r, h, row(29), part));

    auto* list = new MyList(this, 307, {392, 80, 88, 84}, r, h);
    for (int p = 1; p <= 10; ++p)
        list->AddRow(QStringLiteral("P%1 GRAND PNO").arg(p), p == 3 ? ITEM_NOT_DEFAULT : 0u);
    add(307, list);
    auto* combo = new MyCombo(this, 58, {490, 80, 96, 83}, r);
    combo->AddRow(QStringLiteral("REVERB"), 0);
    combo->AddRow(QStringLiteral("CHORUS"), ITEM_NOT_DEFAULT);
    combo->AddRow(QStringLiteral("VARIATION"), ITEM_NOT_DEFAULT);
    add(58, combo);

    add(78, new TKeyBrd(this, 78, "keys", {10, 170, 602, 31}, r, h, row(78), kKeyboardImages));

    // Checks one button in each of the three radio groups, so that none starts without a choice.
    if (auto* radio = dynamic_cast<Radio*>(controls_[355])) radio->SetChecked(true);
    if (auto* radio = dynamic_cast<Radio*>(controls_[375])) radio->SetChecked(true);
    if (auto* radio = dynamic_cast<Radio*>(controls_[351])) radio->SetChecked(true);
    // Each id listed must have been added above, since the lookup result is dereferenced
    // unchecked. Of each radio group only the button checked at the start is listed.
    for (int id :
         {0, 3, 47, 79, 164, 310, 319, 315, 318, 317, 355, 375, 351, 400, 144, 410, 307, 58})
        SetTabStop(*controls_[id], true);
}

void ControlGallery::Redraw(int id) {
    // Uses find because operator[] would insert a null widget for an unknown id, which RedrawAll
    // would then dereference.
    const auto it = controls_.find(id);
    if (it != controls_.end()) it->second->update();
}

void ControlGallery::RedrawAll() {
    // update() only queues a repaint and Qt merges repeated requests, so redrawing everything on
    // each change stays cheap.
    for (auto& [id, w] : controls_) w->update();
}

void ControlGallery::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The grey covers the whole window, so it must be painted before the display area; the child
    // controls then draw on top.
    p.fillRect(rect(), QColor(192, 192, 192));
    p.fillRect(kDisplayArea, PanelColour(6));
}

} // namespace ondrix
