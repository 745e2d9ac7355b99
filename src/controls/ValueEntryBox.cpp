// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ValueEntryBox.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace ondrix {
namespace {

// The line is at least this large, so that a long entry can be read.
constexpr int kMinWidth = 56;
constexpr int kMinHeight = 16;
constexpr int kErrorGap = 1;

} // namespace

// The line is a sibling of the control, not its child, so it may be larger than the control. The
// control therefore needs a parent widget.
ValueEntryBox::ValueEntryBox(QWidget& control, Apply apply)
    : QLineEdit(control.parentWidget()), control_(control), apply_(std::move(apply)) {
    setObjectName(QStringLiteral("ValueEntry"));
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_DeleteOnClose);
}

ValueEntryBox* ValueEntryBox::Open(QWidget& control, const QRect& box, const QString& text,
                                   bool selectAll, Apply apply) {
    auto* line = new ValueEntryBox(control, std::move(apply));
    QRect r(control.mapToParent(box.topLeft()), box.size());
    // A 21 x 12 box grows to 56 x 16 about the same centre.
    const QPoint centre = r.center();
    r.setWidth(std::max(r.width(), kMinWidth));
    r.setHeight(std::max(r.height(), kMinHeight));
    r.moveCenter(centre);
    // Kept inside the panel.
    const QRect area = control.parentWidget()->rect();
    r.moveLeft(std::clamp(r.left(), area.left(), area.right() - r.width()));
    r.moveTop(std::clamp(r.top(), area.top(), area.bottom() - r.height()));
    line->setGeometry(r);
    // A screen reader names the line as the control it types into.
    if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(&control))
        line->setAccessibleName(i->text(QAccessible::Name));
    // setText leaves the cursor at the end, so further digits follow the one that opened the line.
    line->setText(text);
    if (selectAll) line->selectAll();
    line->show();
    line->raise();
    line->setFocus(Qt::OtherFocusReason);
    return line;
}

QString ValueEntryBox::Error() const {
    return error_ != nullptr ? error_->text() : QString();
}

// Enter and Escape end here and are not passed on, so the panel does not also act on them.
void ValueEntryBox::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Commit();
        return;
    case Qt::Key_Escape:
        Close();
        return;
    default:
        QLineEdit::keyPressEvent(e);
    }
}

void ValueEntryBox::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // Leaving the line cancels; the control takes the focus back only when
    // the user closed it with a key.
    if (!closing_) {
        closing_ = true;
        if (error_ != nullptr) error_->deleteLater();
        // Closing waits for the event loop, so the line is not closed inside its own focus event.
        // With `this` as context the call is dropped if the line is deleted first.
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void ValueEntryBox::Commit() {
    const std::string error = apply_(text().toStdString());
    if (error.empty()) return Close();
    // One label serves repeated refusals. It belongs to the panel, not to the line, so both ways
    // of closing must delete it themselves.
    if (error_ == nullptr) {
        error_ = new QLabel(parentWidget());
        error_->setObjectName(QStringLiteral("ValueEntryError"));
        error_->setStyleSheet(QStringLiteral("QLabel { background: #ffffe1; color: #000000; "
                                             "border: 1px solid #000000; padding: 1px; }"));
    }
    error_->setText(QString::fromStdString(error));
    // Told to a screen reader as the line's description.
    setAccessibleDescription(error_->text());
    error_->adjustSize();
    QRect r = error_->geometry();
    r.moveTopLeft(QPoint(x(), y() + height() + kErrorGap));
    const QRect area = parentWidget()->rect();
    if (r.right() > area.right()) r.moveRight(area.right());
    // With the line at y 100 and 16 high, the label starts at 117; if it would pass the panel's
    // bottom, it ends at 99, just above the line.
    if (r.bottom() > area.bottom()) r.moveBottom(y() - kErrorGap);
    error_->setGeometry(r);
    error_->show();
    error_->raise();
    // The refused entry is selected, so typing replaces it.
    selectAll();
}

void ValueEntryBox::Close() {
    // Must be set before setFocus: moving the focus runs focusOutEvent at once, which would
    // otherwise schedule a second close.
    closing_ = true;
    if (error_ != nullptr) error_->deleteLater();
    control_.setFocus(Qt::OtherFocusReason);
    control_.update();
    close();
}

bool StartsValueEntry(const QKeyEvent* e) {
    if (e->key() == Qt::Key_F2) return true;
    const QString t = e->text();
    return t.size() == 1 && t.at(0).isDigit();
}

ValueEntryBox* OpenForKey(QWidget& control, const QRect& box, const QKeyEvent* e,
                          const QString& shown, ValueEntryBox::Apply apply) {
    const bool f2 = e->key() == Qt::Key_F2;
    return ValueEntryBox::Open(control, box, f2 ? shown : e->text(), f2, std::move(apply));
}

} // namespace ondrix
