// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/MyCombo.h"

#include "controls/ControlSupport.h"
#include "controls/QtText.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

namespace ondrix {
namespace {

// Draws a drop-down list in the panel's colours, both the closed field and the rows of the open
// list. Field and rows get their background from ComboRowColourIndex, which is given the row's
// flags and the highlighted, open and disabled states. The flags are stored with the items, and
// dropped_ is kept up to date by showPopup and hidePopup.
constexpr int kArrowWidth = 11;

class ComboRowDelegate final : public QStyledItemDelegate {
  public:
    // The combo is also the delegate's parent and deletes it, so the reference does not outlive
    // the combo.
    ComboRowDelegate(MyCombo& combo, const QFont& font)
        : QStyledItemDelegate(&combo), combo_(combo), font_(font) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {combo_.width(), kComboItemHeight};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The row under the mouse counts as selected, so the highlight follows the pointer before
        // anything is chosen.
        const bool selected =
            (option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) != 0;
        const bool disabled = (option.state & QStyle::State_Enabled) == 0;
        const int colour = ComboRowColourIndex(
            {combo_.ItemData(index.row()), selected, combo_.DroppedDown(), disabled});
        // The view uses the same painter for the other rows, so font and pen must be put back
        // afterwards.
        p->save();
        p->fillRect(option.rect, PanelColour(colour));
        p->setFont(font_);
        p->setPen(Qt::black);
        p->drawText(option.rect.adjusted(2, 0, -1, 0),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    index.data(Qt::DisplayRole).toString());
        p->restore();
    }

  private:
    MyCombo& combo_;
    QFont font_;
};

} // namespace

// The height in `geometry` covers the field and its open list together; the widget itself gets the
// field height.
MyCombo::MyCombo(QWidget* parent, int id, const QRect& geometry, PanelResources& resources)
    : QComboBox(parent), id_(id), res_(resources) {
    setObjectName(QStringLiteral("combo"));
    setGeometry(geometry.x(), geometry.y(), geometry.width(), kComboFieldHeight);
    setFocusPolicy(Qt::ClickFocus);
    setFont(res_.font);
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
    // The space below the field decides how many rows show at once. If the field were 20 high and
    // a row 15, a height of 100 would give 80 / 15 = 5 rows. A height that leaves no room still
    // gives one.
    const int rows = std::max(1, (geometry.height() - kComboFieldHeight) / kComboItemHeight);
    setMaxVisibleItems(rows);
    setItemDelegate(new ComboRowDelegate(*this, res_.font));
    QPalette pal = palette();
    pal.setColor(QPalette::Base, PanelColour(6));
    pal.setColor(QPalette::Window, PanelColour(7));
    setPalette(pal);
}

void MyCombo::AddRow(const QString& text, uint32_t itemData) {
    // Text beyond the limit is cut off without notice, and the shortened text is what the item
    // holds.
    addItem(text.left(kComboTextLimit), QVariant::fromValue(itemData));
}

uint32_t MyCombo::ItemData(int row) const {
    // A row that does not exist or has no flags gives an invalid QVariant, which reads as 0.
    return itemData(row, kItemDataRole).value<uint32_t>();
}

void MyCombo::SetItemData(int row, uint32_t flags) {
    setItemData(row, QVariant::fromValue(flags), kItemDataRole);
}

void MyCombo::showPopup() {
    // The callback runs before the list opens, so rows it changes are shown in their new state.
    if (beforePopup_) beforePopup_();
    // Set before the base call, so that a paint during opening already uses the open colours.
    dropped_ = true;
    QComboBox::showPopup();
}

void MyCombo::hidePopup() {
    QComboBox::hidePopup();
    dropped_ = false;
    // The field's colour depends on dropped_, so it must be drawn again.
    update();
}

void MyCombo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect all = rect();
    // For a width of 100 the field covers columns 1 to 87 and the button 88 to 98, with the
    // outline in 0 and 99. The dividing line further down is drawn over the field's column 87.
    const QRect field(1, 1, all.width() - kArrowWidth - 2, all.height() - 2);
    const int row = currentIndex();
    // With no current row the index is -1; the flags then count as 0 and no text is drawn.
    const int colour =
        ComboRowColourIndex({row >= 0 ? ItemData(row) : 0u, hasFocus(), dropped_, !isEnabled()});

    p.fillRect(all, PanelColour(7));
    p.fillRect(field, PanelColour(colour));
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(all.adjusted(0, 0, -1, -1));
    if (row >= 0) {
        p.setFont(res_.font);
        p.drawText(field.adjusted(2, 0, -1, 0),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, itemText(row));
    }

    // The drop-down button: a raised grey key with a black arrow.
    const QRect button(all.width() - kArrowWidth - 1, 1, kArrowWidth, all.height() - 2);
    p.fillRect(button, QColor(200, 200, 200));
    p.setPen(Qt::white);
    p.drawLine(button.topLeft(), button.topRight());
    p.drawLine(button.topLeft(), button.bottomLeft());
    // Drawn after the white edges, the grey ones win the two corners they share.
    p.setPen(QColor(128, 128, 128));
    p.drawLine(button.bottomLeft(), button.bottomRight());
    p.drawLine(button.topRight(), button.bottomRight());
    p.drawLine(button.left() - 1, 1, button.left() - 1, all.height() - 2);
    QPainterPath arrow;
    const QPointF c = QRectF(button).center();
    // The triangle is 6 wide and 3 high around the button's centre, with its point down.
    arrow.moveTo(c.x() - 3, c.y() - 1.5);
    arrow.lineTo(c.x() + 3, c.y() - 1.5);
    arrow.lineTo(c.x(), c.y() + 1.5);
    arrow.closeSubpath();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(arrow, isEnabled() ? QColor(Qt::black) : QColor(128, 128, 128));
    if (hasFocus()) {
        p.setRenderHint(QPainter::Antialiasing, false);
        DrawFocusFrame(p, all);
    }
}

void MyCombo::keyPressEvent(QKeyEvent* e) {
    // The extended interface: cursor down opens the list.
    if (e->key() == Qt::Key_Down && !dropped_) {
        showPopup();
        // The key stops here; the base class could also take it as a step to the next row.
        return;
    }
    QComboBox::keyPressEvent(e);
}

} // namespace ondrix
