// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/PanelView.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>

namespace ondrix {
namespace {

// Holds one panel and moves it between two stacked pages: a scroll area at 100 % and a graphics
// view at any other zoom. SetPanel and SetZoom share one path, which moves the panel only when the
// kind of page changes and otherwise just sets a new scale. proxy_ is non-null while the graphics
// view holds the panel, and Area and the scroll bar getters go by it.
const QColor kSpareGrey(192, 192, 192);

} // namespace

PanelView::PanelView(QWidget* parent)
    : QWidget(parent), stack_(new QStackedLayout(this)), plain_(new QScrollArea(this)),
      zoomed_(new QGraphicsView(this)), scene_(new QGraphicsScene(this)) {
    setObjectName(QStringLiteral("PanelView"));
    stack_->setContentsMargins(0, 0, 0, 0);

    plain_->setObjectName(QStringLiteral("PanelScrollArea"));
    plain_->setFrameShape(QFrame::NoFrame);
    // Not a Tab stop of its own: Tab goes from the panel's last control to its first.
    plain_->setFocusPolicy(Qt::NoFocus);
    plain_->setWidgetResizable(false);
    plain_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    plain_->setBackgroundRole(QPalette::Window);
    QPalette grey = plain_->palette();
    grey.setColor(QPalette::Window, kSpareGrey);
    plain_->setPalette(grey);
    plain_->viewport()->setPalette(grey);
    plain_->viewport()->setAutoFillBackground(true);

    zoomed_->setObjectName(QStringLiteral("PanelZoomView"));
    zoomed_->setScene(scene_);
    zoomed_->setFrameShape(QFrame::NoFrame);
    zoomed_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    zoomed_->setBackgroundBrush(kSpareGrey);
    zoomed_->setRenderHint(QPainter::SmoothPixmapTransform, false);
    zoomed_->setRenderHint(QPainter::TextAntialiasing, true);

    stack_->addWidget(plain_);
    stack_->addWidget(zoomed_);
}

PanelView::~PanelView() = default;

void PanelView::SetPanel(QWidget* panel) {
    panel_ = panel;
    // A zoom chosen before there was a panel takes effect here.
    SetZoom(zoom_);
}

void PanelView::SetZoom(int percent) {
    zoom_ = percent;
    if (panel_ != nullptr) {
        const bool zoom = percent != 100;
        // Move the panel to the area that shows it at this zoom.
        if (zoom && proxy_ == nullptr) {
            // takeWidget releases the panel without deleting it. The scene accepts only a widget
            // without a parent, so the parent is cleared before addWidget. Going from 150 to 200
            // skips this, since the proxy is already there.
            plain_->takeWidget();
            panel_->setParent(nullptr);
            proxy_ = scene_->addWidget(panel_);
            proxy_->setPos(0, 0);
            // The scene stays in panel pixels; only the view's transform enlarges it.
            scene_->setSceneRect(QRectF(QPointF(0, 0), panel_->size()));
        } else if (!zoom && plain_->widget() != panel_) {
            if (proxy_ != nullptr) {
                // Detach the panel first, or deleting the proxy would delete the panel with it.
                proxy_->setWidget(nullptr);
                scene_->removeItem(proxy_);
                delete proxy_;
                proxy_ = nullptr;
            }
            plain_->setWidget(panel_);
            // A widget added to a scroll area that is already visible stays hidden until shown
            // explicitly.
            panel_->show();
        }
        const qreal z = percent / 100.0;
        zoomed_->setTransform(QTransform::fromScale(z, z));
        stack_->setCurrentWidget(zoom ? static_cast<QWidget*>(zoomed_) : plain_);
    }
    // sizeHint depends on the zoom, so layouts must ask for it again.
    updateGeometry();
    ScrollToCorner();
}

QSize PanelView::ZoomedPanelSize() const {
    if (panel_ == nullptr) return {};
    const qreal z = zoom_ / 100.0;
    // At 150 % a panel 601 pixels wide gives 901.5, rounded to 902.
    return QSize(qRound(panel_->width() * z), qRound(panel_->height() * z));
}

QAbstractScrollArea& PanelView::Area() const {
    if (proxy_ != nullptr) return *zoomed_;
    return *plain_;
}

QWidget* PanelView::Viewport() const {
    return Area().viewport();
}

QScrollBar* PanelView::HorizontalScrollBar() const {
    return Area().horizontalScrollBar();
}

QScrollBar* PanelView::VerticalScrollBar() const {
    return Area().verticalScrollBar();
}

QSize PanelView::sizeHint() const {
    return panel_ != nullptr ? ZoomedPanelSize() : QWidget::sizeHint();
}

void PanelView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Every resize shows the panel from its top-left corner again.
    ScrollToCorner();
}

void PanelView::ScrollToCorner() {
    // Both areas are reset, so the hidden one also starts at its corner when it is next shown.
    for (QAbstractScrollArea* a :
         {static_cast<QAbstractScrollArea*>(plain_), static_cast<QAbstractScrollArea*>(zoomed_)}) {
        a->horizontalScrollBar()->setValue(0);
        a->verticalScrollBar()->setValue(0);
    }
}

} // namespace ondrix
