// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/MixerDlg.h"

#include "app/SwMixer.h"
#include "controls/ControlSupport.h"
#include "controls/NewKnob.h"
#include "controls/NewStateb.h"

#include <QPainter>

namespace ondrix {
namespace {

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

} // namespace

MixerDlg::MixerDlg(QWidget* parent, EditorCore& core, PanelResources& resources)
    : QDialog(parent), core_(core), res_(resources) {
    setWindowTitle(QStringLiteral("SWMIXER"));
    setObjectName(QStringLiteral("MixerDlg"));
    setModal(false);
    setFixedSize(kMixerPictureSize);
    setAttribute(Qt::WA_OpaquePaintEvent);

    // Creation order is the tab order: the rocker 411 first, then the knobs.
    for (std::size_t i = 0; i < kSwitchPlaces.size(); ++i) {
        const Place& s = kSwitchPlaces[i];
        switches_[i] = new NewStateb(this, s.id, QString(), QRect(s.x, s.y, s.w, s.h), res_, *this,
                                     IsRocker(s.id) ? kMixerSwitchImages : kLedImages);
        SetTabStop(*switches_[i], s.id == kMixerCardSwitch);
    }
    for (std::size_t i = 0; i < kKnobPlaces.size(); ++i) {
        const Place& k = kKnobPlaces[i];
        knobs_[i] = new NewKnob(this, k.id, QString(), QRect(k.x, k.y, k.w, k.h), res_, *this,
                                kMixerKnobImages);
        SetTabStop(*knobs_[i], true);
    }
    ReloadFromImage(false);
}

NewKnob* MixerDlg::Knob(int id) const {
    for (NewKnob* k : knobs_)
        if (k->Id() == id) return k;
    return nullptr;
}

NewStateb* MixerDlg::Switch(int id) const {
    for (NewStateb* s : switches_)
        if (s->Id() == id) return s;
    return nullptr;
}

void MixerDlg::ReloadFromImage(bool repaint) {
    const MixerControls c = ReadMixerControls(core_.WorkImage());
    for (NewKnob* k : knobs_) k->SetValue(c.Knob(k->Id()));
    for (NewStateb* s : switches_) {
        s->SetState(c.Switch(s->Id()));
        if (s->Id() == 412 || s->Id() == 413) s->setEnabled(c.cardSwitchesEnabled);
    }
    if (repaint && isVisible()) update();
}

void MixerDlg::KnobChanged(int id) {
    if (NewKnob* k = Knob(id)) MixerKnobChanged(core_, id, k->Value());
    ReloadFromImage(false);
}

void MixerDlg::SwitchClicked(int id) {
    // Show the new state at once: the card switch may ask a question or send
    // the whole setup before it returns.
    if (NewStateb* s = Switch(id)) {
        s->SetState(1 - s->State());
        s->repaint();
    }
    MixerSwitchClicked(core_, id);
    ReloadFromImage(false);
}

void MixerDlg::showEvent(QShowEvent* e) {
    ReloadFromImage(false);
    QDialog::showEvent(e);
}

void MixerDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintMixerBackground(p);
}

} // namespace ondrix
