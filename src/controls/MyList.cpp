// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/MyList.h"

#include "controls/ControlSupport.h"
#include "controls/QtText.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace ondrix {
namespace {

// Draws every row itself: an opaque band in the row's colour, the text in
// capitals, and the frame whose top edge marks the voice groups.
class RowDelegate final : public QStyledItemDelegate {
  public:
    // Parenting the delegate to the list makes Qt delete it along with the list, so it needs no
    // cleanup of its own. The list is kept by reference because the colours are asked for again at
    // each paint; the font is a copy.
    RowDelegate(MyList& list, const QFont& font)
        : QStyledItemDelegate(&list), list_(list), font_(font) {}

    // The width follows the viewport, so rows become narrower when the voice scroll bar takes its
    // 6 pixels. The height is the same for every row, which the uniform item sizes set in the
    // list's constructor rely on.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {list_.viewport()->width(), kListRowHeight};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool focused = (option.state & QStyle::State_HasFocus) != 0;
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        // The colours depend on the row's item data, the list mode and the synth family, none of
        // which the delegate holds, so it passes on the row and its state and lets the list
        // choose.
        const ListRowColours c = list_.RowColours(index.row(), focused, selected);
        const QRect r = option.rect;
        p->save();
        // The band leaves the outermost ring of pixels to the frame. In a row 100 by 12 it fills
        // 98 by 10; the frame below is given 99 by 11 because a one-pixel pen covers one more
        // column and row.
        p->fillRect(r.adjusted(1, 1, -1, -1), ToQColor(c.background));
        p->setPen(QPen(ToQColor(c.frame), 1));
        p->setBrush(Qt::NoBrush);
        p->drawRect(r.adjusted(0, 0, -1, -1));
        if (c.thickFrame) p->drawRect(r.adjusted(1, 1, -2, -2));
        // Drawn after the frame, so that it replaces the frame's top edge. Rows without a group
        // mark hold no colour here, so the test must come before the value is read.
        if (c.topLine) {
            p->setPen(QPen(ToQColor(*c.topLine), 1));
            p->drawLine(r.left(), r.top(), r.right(), r.top());
        }
        p->setFont(font_);
        p->setPen(ToQColor(c.text));
        // Only the drawn text is put in capitals; the text stored in the row keeps its case.
        p->drawText(r.adjusted(2, 1, -1, -1), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    index.data(Qt::DisplayRole).toString().toUpper());
        p->restore();
    }

  private:
    MyList& list_;
    QFont font_;
};

} // namespace

MyList::MyList(QWidget* parent, int id, const QRect& geometry, PanelResources& resources,
               const ControlHost& host)
    : QListWidget(parent), id_(id), res_(resources), host_(host) {
    setObjectName(QStringLiteral("list"));
    setGeometry(geometry);
    setFocusPolicy(Qt::ClickFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    // Rows are addressed by their index, so they must stay in the order in which they were added.
    setSortingEnabled(false);
    setFont(res_.font);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, PanelColour(6));
    pal.setColor(QPalette::Window, PanelColour(6));
    setPalette(pal);
    setItemDelegate(new RowDelegate(*this, res_.font));
    verticalScrollBar()->setObjectName(QStringLiteral("VoiceListPosition"));
    // The markers are filled in order: width 6, track colour, black handle, least handle height
    // 12. The line buttons shrink to nothing so that the handle can use the whole bar.
    verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { width: %1px; background: %2; margin: 0; }"
                       "QScrollBar::handle:vertical { background: %3; min-height: %4px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical "
                       "{ height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical "
                       "{ background: none; }")
            .arg(kListScrollBarWidth)
            .arg(ToQColor(kListScrollTrack).name(), ToQColor(kBlack).name())
            .arg(kListRowHeight));
}

void MyList::SetListMode(ondrix::ListMode mode) {
    mode_ = mode;
    // The 32 parts fit; a bank's 128 voices show where the list is with a
    // slim scroll bar.
    setVerticalScrollBarPolicy(mode == ListMode::Voices ? Qt::ScrollBarAsNeeded
                                                        : Qt::ScrollBarAlwaysOff);
    // The mode takes part in choosing the row colours, so the rows already shown have to be
    // painted again.
    viewport()->update();
}

void MyList::AddRow(const QString& text, uint32_t itemData) {
    auto* item = new QListWidgetItem(text, this); // owned by the list
    item->setData(kItemDataRole, QVariant::fromValue(itemData));
}

// A row outside the list gives 0, which a caller can't tell from a stored 0.
uint32_t MyList::ItemData(int row) const {
    const QListWidgetItem* it = item(row);
    return it != nullptr ? it->data(kItemDataRole).value<uint32_t>() : 0;
}

// A row outside the list is ignored. For a valid one the item reports the change to the view,
// which repaints it.
void MyList::SetItemData(int row, uint32_t itemData) {
    if (QListWidgetItem* it = item(row)) it->setData(kItemDataRole, QVariant::fromValue(itemData));
}

// The rows are painted first so that the focus frame lies over them. The painter is opened on the
// viewport, since that is the widget a scroll area paints in.
void MyList::paintEvent(QPaintEvent* e) {
    QListWidget::paintEvent(e);
    // The rows show the focus only on the current row's colours: the frame
    // shows it on the list as a whole, as on the other controls.
    if (!hasFocus()) return;
    QPainter p(viewport());
    DrawFocusFrame(p, viewport()->rect());
}

// The focus frame runs round the whole viewport, so gaining or losing the focus repaints all of it
// and not just the current row.
void MyList::focusInEvent(QFocusEvent* e) {
    QListWidget::focusInEvent(e);
    viewport()->update();
}

void MyList::focusOutEvent(QFocusEvent* e) {
    QListWidget::focusOutEvent(e);
    viewport()->update();
}

// Nothing is cached: the item data, mode and synth family are read at each call, so a change to
// one of them shows at the next repaint.
ListRowColours MyList::RowColours(int row, bool focused, bool selected) const {
    return ListRowColoursFor({row, ItemData(row), focused, selected}, mode_,
                             host_.State().synthFamily);
}

} // namespace ondrix
