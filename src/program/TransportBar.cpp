// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/TransportBar.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace ondrix {
namespace {

// Steers a SongTransport from four buttons and shows its state. A click goes through Run, which
// carries out the step by the installed command or directly, then calls Refresh. Refresh updates
// the transport, then sets the lamp, the buttons, the position text and the timer from what it
// reads. The timer calls Refresh again during play, so the bar also notices a song that ends by
// itself. The transport and the status sink are held by reference and must outlive the bar.
constexpr int kLampSize = 12;
const QColor kLampOn(0, 200, 0);
const QColor kLampOff(70, 70, 70);

QPixmap LampPicture(bool lit) {
    QPixmap pix(kLampSize, kLampSize);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(lit ? kLampOn : kLampOff);
    // The half-pixel inset keeps the outline whole: its centre runs from 0.5 to 11.5, so a pen one
    // pixel wide covers 0 to 12.
    p.drawEllipse(QRectF(0.5, 0.5, kLampSize - 1, kLampSize - 1));
    return pix;
}

} // namespace

TransportBar::TransportBar(QWidget* parent, SongTransport& transport, StatusSink& status)
    : QToolBar(QStringLiteral("Player"), parent), transport_(transport), status_(status),
      timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("transportBar"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto button = [this](QStyle::StandardPixmap icon, const char* text, const char* name,
                         void (SongTransport::*step)()) {
        auto* b = new QToolButton(this);
        b->setIcon(style()->standardIcon(icon));
        b->setText(QString::fromLatin1(text));
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(QString::fromLatin1(text).remove(QLatin1Char('&')));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // A button that took the focus on a click would also take the next Space as a press of its
        // own.
        b->setFocusPolicy(Qt::NoFocus); // Space stays play/pause wherever the focus is
        connect(b, &QToolButton::clicked, this, [this, step] { Run(step); });
        addWidget(b);
        return b;
    };
    start_ = button(QStyle::SP_MediaSkipBackward, "Start", "playerStart", &SongTransport::ToStart);
    play_ = button(QStyle::SP_MediaPlay, "Play", "playerPlay", &SongTransport::Play);
    pause_ = button(QStyle::SP_MediaPause, "Pause", "playerPause", &SongTransport::Pause);
    stop_ = button(QStyle::SP_MediaStop, "Stop", "playerStop", &SongTransport::Stop);
    addSeparator();
    lamp_ = new QLabel(this);
    lamp_->setObjectName(QStringLiteral("playingLamp"));
    lamp_->setAccessibleName(QStringLiteral("Playing"));
    addWidget(lamp_);
    timer_->setInterval(kRefreshMs);
    connect(timer_, &QTimer::timeout, this, [this] { Refresh(); });
    // Must come last, since Refresh uses the buttons and the lamp, whose pointers are unset until
    // the lines above.
    Refresh();
}

// With a command installed the transport is not called here, so the command has to run the step
// itself. Refresh follows either way, so the buttons change at once and not at the next tick.
void TransportBar::Run(void (SongTransport::*step)()) {
    if (command_)
        command_(step);
    else
        (transport_.*step)();
    Refresh();
}

void TransportBar::SetLamp(bool lit) {
    // lit_ starts as false, so the first SetLamp(false) looks like no change; the test for a
    // missing picture lets it draw the lamp all the same.
    if (lit == lit_ && !lamp_->pixmap().isNull()) return;
    lit_ = lit;
    lamp_->setPixmap(LampPicture(lit));
    lamp_->setToolTip(lit ? QStringLiteral("Playing") : QStringLiteral("Not playing"));
}

void TransportBar::Refresh() {
    const bool playing = transport_.Update();
    const TransportView v = transport_.View();
    SetLamp(playing);
    play_->setEnabled(v.hasSong && !playing);
    pause_->setEnabled(playing);
    // Goes by the state and not by playing, so a song that is halted but not yet Stopped can still
    // be stopped.
    stop_->setEnabled(v.state != TransportState::Stopped);
    start_->setEnabled(v.hasSong);
    // An empty text clears the status line's place: no song is kept.
    const std::string shown =
        v.hasSong ? TransportText(v.position) + " / " + TransportText(v.length) : std::string();
    // The timer ticks more often than the text may change, so an unchanged text is not sent again.
    if (shown != shown_) {
        shown_ = shown;
        status_.ShowStatus(StatusKind::SongPosition, shown_);
    }
    // Read again only while something moves.
    if (playing && !timer_->isActive()) timer_->start();
    // stop() does nothing on an idle timer. start() would restart the interval of a running one,
    // hence the isActive() test above.
    if (!playing) timer_->stop();
}

bool TransportBar::Refreshing() const {
    return timer_->isActive();
}

} // namespace ondrix
