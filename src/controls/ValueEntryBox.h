// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line a value is typed into: opened over a control's value box (a
// double click on the box, F2 or a digit on the focused control). Enter
// applies the entry through `apply`; an entry it refuses stays open with the
// reason shown under it. Escape or leaving the line cancels.

#include <QLineEdit>
#include <functional>
#include <string>

class QLabel;

namespace ondrix {

class ValueEntryBox : public QLineEdit {
  public:
    // Returns "" when the entry was applied, else what may be typed.
    using Apply = std::function<std::string(const std::string&)>;

    // Opens over `box` (in `control`'s coordinates), as a child of the
    // control's parent, with `text` in it: selected when `selectAll`, else
    // the cursor after it. The line deletes itself when it closes.
    static ValueEntryBox* Open(QWidget& control, const QRect& box, const QString& text,
                               bool selectAll, Apply apply);

    // The reason the last entry was refused; empty when none was.
    QString Error() const;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

  private:
    ValueEntryBox(QWidget& control, Apply apply);
    void Commit();
    void Close();

    QWidget& control_;
    Apply apply_;
    QLabel* error_ = nullptr;
    bool closing_ = false;
};

// Whether a key on a focused control starts typing: F2 (the line opens with
// the box's text selected) or a digit (the line opens with that digit).
// Enter stays the panel's all-sound-off key and '-' its step down.
bool StartsValueEntry(const QKeyEvent* e);

// Opens the line for a key StartsValueEntry accepted.
ValueEntryBox* OpenForKey(QWidget& control, const QRect& box, const QKeyEvent* e,
                          const QString& shown, ValueEntryBox::Apply apply);

} // namespace ondrix
