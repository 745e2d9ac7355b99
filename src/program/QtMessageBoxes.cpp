// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/QtText.h"
#include "program/QtMessageBoxes.h"

#include <QMessageBox>
#include <QString>

namespace ondrix {
namespace {

// Turns a request made in the program's own terms into a modal QMessageBox, and its result back
// into a BoxAnswer. ShowBox maps the icon and the button set through two helpers, waits in exec()
// for the user and translates the button pressed. Both helpers handle their last enumerator after
// the switch, so they return a usable value on every path.
QMessageBox::Icon ToQIcon(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Error:
        return QMessageBox::Critical;
    case BoxIcon::Warning:
        return QMessageBox::Warning;
    case BoxIcon::Information:
        break;
    }
    return QMessageBox::Information;
}

QMessageBox::StandardButtons ToQButtons(BoxButtons buttons) {
    switch (buttons) {
    case BoxButtons::Ok:
        return QMessageBox::Ok;
    case BoxButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case BoxButtons::YesNoCancel:
        break;
    }
    return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
}

} // namespace

BoxAnswer QtMessageBoxes::ShowBox(std::string_view text, std::string_view title, BoxIcon icon,
                                  BoxButtons buttons) {
    QMessageBox box(ToQIcon(icon), QtText(title), QtText(text), ToQButtons(buttons), parent_);
    // Yes is the default, as in the classic boxes; Escape answers No or
    // Cancel, never Yes.
    if (buttons != BoxButtons::Ok) box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(buttons == BoxButtons::YesNoCancel ? QMessageBox::Cancel
                        : buttons == BoxButtons::YesNo     ? QMessageBox::No
                                                           : QMessageBox::Ok);
    // exec() runs an event loop of its own, so timers and queued calls of the program still fire
    // while the box is open.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return BoxAnswer::Yes;
    case QMessageBox::No:
        return BoxAnswer::No;
    case QMessageBox::Cancel:
        return BoxAnswer::Cancel;
    default:
        break;
    }
    // Reached for Ok and for any result not listed above. The answer matches the escape button, so
    // a YesNo box gives No here.
    return buttons == BoxButtons::Ok      ? BoxAnswer::Ok
           : buttons == BoxButtons::YesNo ? BoxAnswer::No
                                          : BoxAnswer::Cancel;
}

} // namespace ondrix
