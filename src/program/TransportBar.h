// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The slim bar under the panel that plays the kept song: back to the start,
// Play, Pause, Stop and a lamp lit while the song plays; the position and
// length (bar:beat and minutes:seconds) go to the window's status line. It
// reads the player a few times a second while a song plays, and not at all
// otherwise.

#include "app/StatusLine.h"
#include "files/SongTransport.h"

#include <QToolBar>
#include <functional>
#include <string>

class QLabel;
class QTimer;
class QToolButton;

namespace ondrix {

class TransportBar final : public QToolBar {
  public:
    // How often the position is read while a song plays.
    static constexpr int kRefreshMs = 250;

    // The position is shown through `status` (StatusKind::SongPosition).
    TransportBar(QWidget* parent, SongTransport& transport, StatusSink& status);

    // Runs a player command (stopping what must stop first is the caller's),
    // then shows the player's state.
    using Command = std::function<void(void (SongTransport::*)())>;
    void SetCommand(Command command) { command_ = std::move(command); }

    // Shows the player's state and starts or ends the refresh to match.
    void Refresh();
    // A button's step through the command, then Refresh (Space: PlayPause).
    void Run(void (SongTransport::*step)());

    bool Refreshing() const;
    bool LampLit() const { return lit_; }

  private:
    void SetLamp(bool lit);

    SongTransport& transport_;
    StatusSink& status_;
    std::string shown_; // the position last given to the status line
    Command command_;
    QToolButton* start_;
    QToolButton* play_;
    QToolButton* pause_;
    QToolButton* stop_;
    QLabel* lamp_;
    QTimer* timer_;
    bool lit_ = false;
};

} // namespace ondrix
