// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frame's client area: the panel at 100, 150 or 200 %, scrolled when the
// window is smaller than the panel, light grey around it when larger.
//
// At 100 % the panel sits in a plain scroll area, an ordinary child window.
// Zoomed, it is shown through a graphics view that paints it with a scaled
// painter, so lines, text and the controls' pictures are drawn at the zoomed
// size; mouse positions still reach the controls in panel pixels.

#include <QWidget>

class QAbstractScrollArea;
class QGraphicsProxyWidget;
class QGraphicsScene;
class QGraphicsView;
class QScrollArea;
class QScrollBar;
class QStackedLayout;

namespace ondrix {

class PanelView : public QWidget {
  public:
    explicit PanelView(QWidget* parent = nullptr);
    ~PanelView() override;

    // Takes the panel window in; it is deleted with the view.
    void SetPanel(QWidget* panel);
    QWidget* Panel() const { return panel_; }

    void SetZoom(int percent);
    int Zoom() const { return zoom_; }
    // The panel's size on screen at the current zoom.
    QSize ZoomedPanelSize() const;

    // The area that shows the panel now, its viewport and scroll bars.
    QAbstractScrollArea& Area() const;
    QWidget* Viewport() const;
    QScrollBar* HorizontalScrollBar() const;
    QScrollBar* VerticalScrollBar() const;

    QSize sizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    void ScrollToCorner();

    QStackedLayout* stack_;
    QScrollArea* plain_;
    QGraphicsView* zoomed_;
    QGraphicsScene* scene_;
    QGraphicsProxyWidget* proxy_ = nullptr;
    QWidget* panel_ = nullptr;
    int zoom_ = 100;
};

} // namespace ondrix
