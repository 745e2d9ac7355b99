// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/MidiMonitorWindow.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace ondrix {
namespace {

// Shows the monitor log as text and controls when that log runs. The show and hide events pause or
// resume the log and start or stop the redraw timer, so a hidden window does no periodic work.
// Update rebuilds the whole text, but only when the log's generation differs from the one last
// drawn.
constexpr int kRedrawMs = 200;
constexpr int kWidth = 720;
constexpr int kHeight = 360;

} // namespace

MidiMonitorWindow::MidiMonitorWindow(QWidget* parent, MidiMonitorLog& log)
    : QWidget(parent, Qt::Tool), log_(log), text_(new QPlainTextEdit(this)),
      pause_(new QPushButton(QStringLiteral("&Pause"), this)),
      clear_(new QPushButton(QStringLiteral("&Clear"), this)), timer_(new QTimer(this)) {
    setWindowTitle(QStringLiteral("MIDI Monitor"));
    setObjectName(QStringLiteral("MidiMonitor"));
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(QFont(QStringLiteral("monospace")));
    pause_->setCheckable(true);
    connect(pause_, &QPushButton::toggled, this, [this](bool on) { log_.SetPaused(on); });
    connect(clear_, &QPushButton::clicked, this, [this] {
        log_.Clear();
        Update();
    });
    connect(timer_, &QTimer::timeout, this, [this] { Update(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pause_);
    buttons->addWidget(clear_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addLayout(buttons);
    resize(kWidth, kHeight);
}

void MidiMonitorWindow::Update() {
    const uint64_t generation = log_.Generation();
    // The all-ones start value of shown_ makes the first call draw even if the generation is still
    // 0.
    if (generation == shown_) return;
    shown_ = generation;
    QString all;
    for (const MonitorEntry& e : log_.Entries()) {
        all += QString::fromStdString(MonitorLine(e));
        all += QLatin1Char('\n');
    }
    text_->setPlainText(all);
    // Replacing the text loses the scroll position, so go to the end, where the newest message is.
    text_->verticalScrollBar()->setValue(text_->verticalScrollBar()->maximum());
}

void MidiMonitorWindow::showEvent(QShowEvent* e) {
    // hideEvent paused the log whatever the button said, so take the state from the button again.
    log_.SetPaused(pause_->isChecked());
    timer_->start(kRedrawMs);
    Update();
    QWidget::showEvent(e);
}

void MidiMonitorWindow::hideEvent(QHideEvent* e) {
    log_.SetPaused(true);
    timer_->stop();
    QWidget::hideEvent(e);
}

} // namespace ondrix
