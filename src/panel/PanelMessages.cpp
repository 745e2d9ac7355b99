#include "panel/PanelMessages.h"

#include "midi/MidiErrors.h"

#include <QMessageBox>
#include <QString>

namespace ondrix {
namespace {

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

bool MessageBoxPrompt::AskYesNo(std::string_view text, std::string_view title) {
    QMessageBox box(QMessageBox::Critical, ToQString(title), ToQString(text),
                    QMessageBox::Yes | QMessageBox::No, parent_);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void MessageBoxMidiErrors::ReportMidiError(int code) {
    QMessageBox::critical(parent_, ToQString(kMidiErrorTitle), ToQString(MidiErrorText(code)));
}

} // namespace ondrix
