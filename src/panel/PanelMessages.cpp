// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/QtText.h"
#include "panel/PanelMessages.h"

#include "midi/MidiErrors.h"

#include <QMessageBox>
#include <QString>

namespace ondrix {
// Blocks until answered. Enter means Yes by default, and any result other than Yes returns false.
bool MessageBoxPrompt::AskYesNo(std::string_view text, std::string_view title) {
    QMessageBox box(QMessageBox::Critical, QtText(title), QtText(text),
                    QMessageBox::Yes | QMessageBox::No, parent_);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void MessageBoxMidiErrors::ReportMidiError(int code) {
    // The static call runs its own modal loop, so the caller waits until the box is closed.
    QMessageBox::critical(parent_, QtText(kMidiErrorTitle), QtText(MidiErrorText(code)));
}

} // namespace ondrix
