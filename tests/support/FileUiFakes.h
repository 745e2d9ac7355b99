// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stand-ins for the file dialogs, the message boxes and the MIDI export step
// of the save command: scripted answers, and a record of what was asked.

#include "files/EditorFiles.h"
#include "files/FileDialogs.h"
#include "files/FileMessages.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace ondrix::test {

// Answers the dialogs in order with the scripted paths (nothing: cancel); a
// dialog past the script is cancelled.
class ScriptedDialogs final : public FileDialogs {
  public:
    std::optional<std::string> ChooseFile(const FileDialogSpec& spec) override {
        asked.push_back(spec);
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<std::optional<std::string>> answers;
    std::vector<FileDialogSpec> asked;
};

struct ShownMessage {
    std::string text;
    std::string caption;
    MessageIcon icon;

    friend bool operator==(const ShownMessage&, const ShownMessage&) = default;
};

class RecordingFileMessages final : public FileMessages {
  public:
    void ShowFileMessage(std::string_view text, std::string_view caption,
                         MessageIcon icon) override {
        shown.push_back({std::string(text), std::string(caption), icon});
    }
    std::vector<ShownMessage> shown;
};

class RecordingMidiExportStep final : public MidiExportStep {
  public:
    explicit RecordingMidiExportStep(ExportOutcome result) : outcome(result) {}
    ExportOutcome RunMidiExport(SetupEditor&, const std::string& initialName) override {
        initialNames.push_back(initialName);
        return outcome;
    }
    ExportOutcome outcome;
    std::vector<std::string> initialNames;
};

} // namespace ondrix::test
