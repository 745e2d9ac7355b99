// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's message boxes as one small interface: a text, a title, an
// icon and a set of buttons in, the button pressed out. The program shows
// real boxes; tests script the answers. Adapters turn it into what the
// editor's parts ask for: the core's Yes/No prompt, the MIDI error box and
// the close check's Yes/No/Cancel question.

#include "app/EditorHooks.h"
#include "files/FileMessages.h"
#include "files/MidiFileErrors.h"
#include "files/PlaybackControl.h"
#include "midi/MidiPorts.h"

#include <string_view>

namespace ondrix {

enum class BoxIcon { Error, Warning, Information };
enum class BoxButtons { Ok, YesNo, YesNoCancel };
enum class BoxAnswer { Ok, Yes, No, Cancel };

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    virtual BoxAnswer ShowBox(std::string_view text, std::string_view title, BoxIcon icon,
                              BoxButtons buttons) = 0;
};

// Yes/No confirmations: the error icon, as every question of the editor has.
class BoxPrompt final : public Prompt {
  public:
    explicit BoxPrompt(MessageBoxes& boxes) : boxes_(boxes) {}
    bool AskYesNo(std::string_view text, std::string_view title) override;

  private:
    MessageBoxes& boxes_;
};

// "MIDI ERROR" with the text of the code and an OK button.
class BoxMidiErrors final : public MidiErrorReporter {
  public:
    explicit BoxMidiErrors(MessageBoxes& boxes) : boxes_(boxes) {}
    void ReportMidiError(int code) override;

  private:
    MessageBoxes& boxes_;
};

// File problems: their caption and icon, OK.
class BoxFileMessages final : public FileMessages {
  public:
    explicit BoxFileMessages(MessageBoxes& boxes) : boxes_(boxes) {}
    void ShowFileMessage(std::string_view text, std::string_view caption,
                         MessageIcon icon) override;

  private:
    MessageBoxes& boxes_;
};

// Playback that cannot start: its caption, the warning icon, OK.
class BoxPlaybackErrors final : public PlaybackErrorSink {
  public:
    explicit BoxPlaybackErrors(MessageBoxes& boxes) : boxes_(boxes) {}
    void ShowPlaybackError(std::string_view text, std::string_view caption) override;

  private:
    MessageBoxes& boxes_;
};

// MIDI-file problems: "Midi File Error", the warning icon, OK.
class BoxMidiFileErrors final : public MidiFileErrorSink {
  public:
    explicit BoxMidiFileErrors(MessageBoxes& boxes) : boxes_(boxes) {}
    void ShowMidiFileError(std::string_view message) override;

  private:
    MessageBoxes& boxes_;
};

} // namespace ondrix
