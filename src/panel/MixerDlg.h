// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The SW60XG mixer window ("SWMIXER"): nine knobs and eleven switches over a
// background picture drawn in code. It edits the mixer block of the working
// image through the core's mixer rules and shows what the block holds; it is
// modeless and may stay open beside the panel. Its controls are on the
// accessibility bus by name ("Mixer 00 Left", "Link 00/01") and value; Tab
// goes through them column by column, left to right.

#include "app/EditorCore.h"
#include "controls/PanelArt.h"
#include "controls/logic/ControlHost.h"

#include <QDialog>
#include <array>
#include <memory>
#include <vector>

namespace ondrix {

class AccessibleAnnouncer;
class EditHistory;
class NewKnob;
class NewStateb;

inline constexpr QSize kMixerPictureSize{401, 243};

// Draws the mixer's background picture at the painter's scale.
void PaintMixerBackground(QPainter& p);

class MixerDlg : public QDialog, private MixerHost {
  public:
    MixerDlg(QWidget* parent, EditorCore& core, PanelResources& resources);
    ~MixerDlg() override;

    // The history a value set through the accessibility bus is a step of.
    void SetHistory(EditHistory* history) { history_ = history; }

    // Every control from the mixer block; repaints when asked and shown.
    void ReloadFromImage(bool repaint);

    NewKnob* Knob(int id) const;
    NewStateb* Switch(int id) const;
    QWidget* Control(int id) const;
    // Every control in tab order.
    std::vector<QWidget*> Controls() const;
    static const std::vector<int>& TabOrder();
    AccessibleAnnouncer& Announcer();

  protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* e) override;

  private:
    class Accessible;

    void KnobChanged(int id) override;
    void SwitchClicked(int id) override;

    EditorCore& core_;
    PanelResources& res_;
    std::array<NewKnob*, 9> knobs_{};
    std::array<NewStateb*, 11> switches_{};
    EditHistory* history_ = nullptr;
    std::unique_ptr<Accessible> accessible_;
};

} // namespace ondrix
