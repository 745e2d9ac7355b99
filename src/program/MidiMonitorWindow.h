// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// View > MIDI Monitor: the messages sent and received, newest last, with
// Pause and Clear. It shows the panel's monitor log and keeps that log
// running only while the window is open and not paused.

#include "midi/MidiMonitor.h"

#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace ondrix {

class MidiMonitorWindow : public QWidget {
  public:
    MidiMonitorWindow(QWidget* parent, MidiMonitorLog& log);

    // Redraws when the log changed (also on the window's timer).
    void Update();
    QPlainTextEdit* Text() const { return text_; }
    QPushButton* PauseButton() const { return pause_; }
    QPushButton* ClearButton() const { return clear_; }

  protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

  private:
    MidiMonitorLog& log_;
    QPlainTextEdit* text_;
    QPushButton* pause_;
    QPushButton* clear_;
    QTimer* timer_;
    uint64_t shown_ = ~uint64_t{0};
};

} // namespace ondrix
