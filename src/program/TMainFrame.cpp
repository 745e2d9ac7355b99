// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/TMainFrame.h"

#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

namespace ondrix {

TMainFrame::TMainFrame(const QString& title) : view_(new PanelView(this)) {
    setObjectName(QStringLiteral("TMainFrame"));
    setWindowTitle(title);
    setCentralWidget(view_);
}

void TMainFrame::SetZoom(int percent) {
    view_->SetZoom(percent);
    if (isVisible()) FitToPanel();
}

void TMainFrame::FitToPanel() {
    if (layout() != nullptr) layout()->activate();
    const QSize client = view_->ZoomedPanelSize();
    // The menu bar and every bar around the panel keep their height.
    int barsHeight = menuWidget() != nullptr ? menuWidget()->sizeHint().height() : 0;
    for (const QToolBar* bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        if (!bar->isHidden()) barsHeight += bar->sizeHint().height();
    if (const QWidget* status = findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly))
        if (!status->isHidden()) barsHeight += status->sizeHint().height();
    QSize wanted(client.width(), client.height() + barsHeight);
    // A screen smaller than the zoomed panel gets a window that fits, and
    // scroll bars.
    if (const QScreen* s = screen(); s != nullptr && fitWithinScreen_) {
        const QRect avail = s->availableGeometry();
        const QSize frameExtra = frameGeometry().size() - geometry().size();
        wanted = wanted.boundedTo(avail.size() - frameExtra);
    }
    resize(wanted);
    if (const QScreen* s = screen()) move(s->availableGeometry().topLeft());
}

void TMainFrame::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!fitted_) {
        fitted_ = true;
        FitToPanel();
    }
}

void TMainFrame::closeEvent(QCloseEvent* e) {
    if (closeCheck_ && !closeCheck_()) {
        e->ignore();
        return;
    }
    e->accept();
}

} // namespace ondrix
