// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's main window: caption, menu bar, the panel in a zoomable,
// scrolling client area, and the status line. When first shown it places
// itself at the top-left corner of the screen with its client area exactly
// the size of the panel.

#include "app/StatusLine.h"
#include "program/PanelView.h"

#include <QMainWindow>
#include <functional>
#include <string_view>

class QLabel;
class QTimer;

namespace ondrix {

// The status line shows what needs no answer: received edits, failed checks
// and hints on the left, each replacing the last and gone after a while (the
// state of the MIDI system stays until replaced); the playing song's position
// on the right.
class TMainFrame : public QMainWindow, public StatusSink {
  public:
    explicit TMainFrame(const QString& title);

    void ShowStatus(StatusKind kind, std::string_view text) override;
    // What the line shows now, for tests.
    QString StatusMessage() const;
    QString StatusPosition() const;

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
    QLabel* statusMessage_;
    QLabel* statusPosition_;
    QTimer* statusClear_;
    std::function<bool()> closeCheck_;
    bool fitted_ = false;
    bool fitWithinScreen_ = true;
};

} // namespace ondrix
