// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dialog 22000 "About Ondrix": the program's name and version, the fixed
// title and the copyright line from the program's version information, and a
// special-build line when there is one, over a picture drawn in code.

#include "app/ProjectRCVersion.h"

#include <QDialog>

class QLabel;

namespace ondrix {

class testAboutDlg : public QDialog {
  public:
    // Reads the program's own version information.
    explicit testAboutDlg(QWidget* parent);
    // Reads the given version information (tests).
    testAboutDlg(QWidget* parent, const ProjectRCVersion& version);

    QString VersionLine() const;
    QString CopyrightLine() const;
    QString SpecialBuildLine() const;
    QString LicenseLine() const;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    void SetUp(const ProjectRCVersion& version);

    QLabel* version_ = nullptr;   // 22001
    QLabel* copyright_ = nullptr; // 22002
    QLabel* special_ = nullptr;   // 22003
    QLabel* license_ = nullptr;   // 22004
};

} // namespace ondrix
