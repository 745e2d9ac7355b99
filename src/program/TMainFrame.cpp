// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/TMainFrame.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace ondrix {

namespace {

// Long enough to read a received edit while the knob still turns.
constexpr int kStatusShownMs = 8000;

} // namespace

// Puts the panel view and a status bar with two labels into a window, and sizes that window around
// the panel. ShowStatus sends a text to one of the labels and runs the single-shot timer that
// clears the left one. FitToPanel runs at the first showEvent; SetZoom calls it only on a visible
// window, so a zoom set earlier is fitted when the window appears.
TMainFrame::TMainFrame(const QString& title)
    : view_(new PanelView(this)), statusMessage_(new QLabel(this)),
      statusPosition_(new QLabel(this)), statusClear_(new QTimer(this)) {
    setObjectName(QStringLiteral("TMainFrame"));
    setWindowTitle(title);
    setCentralWidget(view_);
    statusMessage_->setObjectName(QStringLiteral("statusMessage"));
    statusPosition_->setObjectName(QStringLiteral("statusPosition"));
    statusBar()->setObjectName(QStringLiteral("statusLine"));
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(statusMessage_, 1);
    statusBar()->addPermanentWidget(statusPosition_);
    statusClear_->setSingleShot(true);
    connect(statusClear_, &QTimer::timeout, statusMessage_, &QLabel::clear);
}

void TMainFrame::ShowStatus(StatusKind kind, std::string_view text) {
    const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (kind == StatusKind::SongPosition) {
        statusPosition_->setText(shown);
        return;
    }
    statusMessage_->setText(shown);
    // A MidiSystem text must stop the timer, or the one started for an earlier message would wipe
    // it. For other kinds start() begins the 8000 ms anew, so a message that comes 7 seconds after
    // another still gets its full time.
    if (kind == StatusKind::MidiSystem)
        statusClear_->stop();
    else
        statusClear_->start(kStatusShownMs);
}

QString TMainFrame::StatusMessage() const {
    return statusMessage_->text();
}

QString TMainFrame::StatusPosition() const {
    return statusPosition_->text();
}

void TMainFrame::SetZoom(int percent) {
    view_->SetZoom(percent);
    if (isVisible()) FitToPanel();
}

void TMainFrame::FitToPanel() {
    // Applies pending layout changes first, so that the sizes read below are current.
    if (layout() != nullptr) layout()->activate();
    const QSize client = view_->ZoomedPanelSize();
    // The menu bar, the status line and every bar around the panel keep
    // their height.
    int barsHeight = menuWidget() != nullptr ? menuWidget()->sizeHint().height() : 0;
    for (const QToolBar* bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        if (!bar->isHidden()) barsHeight += bar->sizeHint().height();
    barsHeight += statusBar()->sizeHint().height();
    // A zoomed panel of 800x600 with bars of 22, 30 and 20 asks for 800x672.
    QSize wanted(client.width(), client.height() + barsHeight);
    // A screen smaller than the zoomed panel gets a window that fits, and
    // scroll bars.
    if (const QScreen* s = screen(); s != nullptr && fitWithinScreen_) {
        const QRect avail = s->availableGeometry();
        // resize() sets the size without the window frame, so the frame's share comes off the
        // available area. With 1280x700 available and a frame adding 2x30, the limit is 1278x670,
        // and 800x672 becomes 800x670.
        const QSize frameExtra = frameGeometry().size() - geometry().size();
        wanted = wanted.boundedTo(avail.size() - frameExtra);
    }
    resize(wanted);
    if (const QScreen* s = screen()) move(s->availableGeometry().topLeft());
}

void TMainFrame::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // A window that is hidden and shown again gets another show event; the flag keeps the size and
    // place the user has given it since.
    if (!fitted_) {
        fitted_ = true;
        FitToPanel();
    }
}

void TMainFrame::closeEvent(QCloseEvent* e) {
    // Without a check the window simply closes. An ignored event makes close() return false to its
    // caller.
    if (closeCheck_ && !closeCheck_()) {
        e->ignore();
        return;
    }
    e->accept();
}

} // namespace ondrix
