// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Find Voice (Ctrl+F on the panel): a name typed in, the matching voices of
// every bank of the model listed as it is typed; Enter or a double click
// puts the chosen voice on the current part.

#include "model/VoiceList.h"

#include <QDialog>
#include <functional>
#include <vector>

class QLineEdit;
class QListWidget;

namespace ondrix {

class FindVoiceBox : public QDialog {
  public:
    using Choose = std::function<void(const VoiceMatch&)>;
    FindVoiceBox(QWidget* parent, int synthFamily, Choose choose);

    QLineEdit* Query() const { return query_; }
    QListWidget* Matches() const { return matches_; }

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void Search(const QString& text);
    void ChooseRow(int row);

    int synthFamily_;
    Choose choose_;
    QLineEdit* query_;
    QListWidget* matches_;
    std::vector<VoiceMatch> found_;
};

} // namespace ondrix
