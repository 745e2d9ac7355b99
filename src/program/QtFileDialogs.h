// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The open and save dialogs of the file commands, as Qt file dialogs.

#include "files/FileDialogs.h"

#include <QString>

class QWidget;

namespace ondrix {

// "Text (*.EXT)|*.EXT|" pairs as Qt's name filters; each pattern also
// matches its lower-case form, since file names here are case-sensitive.
QStringList QtNameFilters(std::string_view filter);

class QtFileDialogs final : public FileDialogs {
  public:
    explicit QtFileDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    std::optional<std::string> ChooseFile(const FileDialogSpec& spec) override;

  private:
    QWidget* parent_;
};

} // namespace ondrix
