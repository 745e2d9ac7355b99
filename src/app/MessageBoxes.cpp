// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MessageBoxes.h"

#include "midi/MidiErrors.h"

namespace ondrix {

// Forwards each kind of message to the one ShowBox call, choosing icon, buttons and, where the
// caller gives none, the title. Only the prompt uses the answer, and anything but Yes counts as
// No. The other adapters show a single OK button and drop the result.
bool BoxPrompt::AskYesNo(std::string_view text, std::string_view title) {
    return boxes_.ShowBox(text, title, BoxIcon::Error, BoxButtons::YesNo) == BoxAnswer::Yes;
}

void BoxMidiErrors::ReportMidiError(int code) {
    boxes_.ShowBox(MidiErrorText(code), kMidiErrorTitle, BoxIcon::Warning, BoxButtons::Ok);
}

void BoxFileMessages::ShowFileMessage(std::string_view text, std::string_view caption,
                                      MessageIcon icon) {
    // Every icon other than Error is shown as Warning.
    boxes_.ShowBox(text, caption, icon == MessageIcon::Error ? BoxIcon::Error : BoxIcon::Warning,
                   BoxButtons::Ok);
}

void BoxPlaybackErrors::ShowPlaybackError(std::string_view text, std::string_view caption) {
    boxes_.ShowBox(text, caption, BoxIcon::Warning, BoxButtons::Ok);
}

void BoxMidiFileErrors::ShowMidiFileError(std::string_view message) {
    boxes_.ShowBox(message, kMidiFileErrorCaption, BoxIcon::Warning, BoxButtons::Ok);
}

} // namespace ondrix
