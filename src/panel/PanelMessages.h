// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The panel's message boxes: the Yes/No questions with the error icon and the
// "MIDI ERROR" box.

#include "app/EditorHooks.h"
#include "midi/MidiPorts.h"

class QWidget;

namespace ondrix {

class MessageBoxPrompt final : public Prompt {
  public:
    explicit MessageBoxPrompt(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    bool AskYesNo(std::string_view text, std::string_view title) override;

  private:
    QWidget* parent_;
};

class MessageBoxMidiErrors final : public MidiErrorReporter {
  public:
    explicit MessageBoxMidiErrors(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    void ReportMidiError(int code) override;

  private:
    QWidget* parent_;
};

} // namespace ondrix
