// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The SW60XG mixer window ("SWMIXER"): nine knobs and eleven switches over a
// background picture drawn in code. It edits the mixer block of the working
// image through the core's mixer rules and shows what the block holds; it is
// modeless and may stay open beside the panel.

#include "app/EditorCore.h"
#include "controls/PanelArt.h"
#include "controls/logic/ControlHost.h"

#include <QDialog>
#include <array>

namespace ondrix {

class NewKnob;
class NewStateb;

inline constexpr QSize kMixerPictureSize{401, 243};

// Draws the mixer's background picture at the painter's scale.
void PaintMixerBackground(QPainter& p);

class MixerDlg : public QDialog, private MixerHost {
  public:
    MixerDlg(QWidget* parent, EditorCore& core, PanelResources& resources);

    // Every control from the mixer block; repaints when asked and shown.
    void ReloadFromImage(bool repaint);

    NewKnob* Knob(int id) const;
    NewStateb* Switch(int id) const;

  protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* e) override;

  private:
    void KnobChanged(int id) override;
    void SwitchClicked(int id) override;

    EditorCore& core_;
    PanelResources& res_;
    std::array<NewKnob*, 9> knobs_{};
    std::array<NewStateb*, 11> switches_{};
};

} // namespace ondrix
