// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The manual in a window of its own: the HTML pages with their links, Back,
// Forward and Contents.

#include <QUrl>
#include <QWidget>
#include <filesystem>

class QTextBrowser;

namespace ondrix {

class HelpWindow : public QWidget {
  public:
    HelpWindow(QWidget* parent, const std::filesystem::path& contents);
    void ShowContents();
    QTextBrowser& Browser() { return *browser_; }

  private:
    QTextBrowser* browser_;
    QUrl home_;
};

} // namespace ondrix
