// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's main window: caption, menu bar and the panel in a zoomable,
// scrolling client area. When first shown it places itself at the top-left
// corner of the screen with its client area exactly the size of the panel.

#include "program/PanelView.h"

#include <QMainWindow>
#include <functional>

namespace ondrix {

class TMainFrame : public QMainWindow {
  public:
    explicit TMainFrame(const QString& title);

    PanelView& View() { return *view_; }
    void SetPanel(QWidget* panel) { view_->SetPanel(panel); }

    // Asked when the window is about to close; false keeps it open.
    void SetCloseCheck(std::function<bool()> check) { closeCheck_ = std::move(check); }

    // Zooms the panel and fits the window to it (within the screen).
    void SetZoom(int percent);
    // Size and place: the client area the panel's size, at the top left.
    void FitToPanel();
    // Off: the window takes the whole zoomed panel even beyond the screen
    // (pictures of the window).
    void SetFitWithinScreen(bool within) { fitWithinScreen_ = within; }

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    PanelView* view_;
    std::function<bool()> closeCheck_;
    bool fitted_ = false;
    bool fitWithinScreen_ = true;
};

} // namespace ondrix
