// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dialog 10040 "Select Synth": the five tone generator models as radio
// buttons in a group box, and OK. A click on a model changes synthFamily and
// synthModel at once; OK (or closing the dialog) keeps what was clicked.
// With a detector, Detect asks the device and clicks the model it names.

#include "model/EditState.h"
#include "program/ProgramDialogs.h"

#include <QDialog>

class QLabel;
class QRadioButton;

namespace ondrix {

inline constexpr int kSynthGroupBoxId = 20005;

class SynthDlg : public QDialog {
  public:
    SynthDlg(QWidget* parent, EditState& state, SynthDetector detect = {});

    // The radio button of a model by its id (20001..20006), for tests.
    QRadioButton* RadioButton(int radioId) const;

  private:
    void Detect();

    EditState& state_;
    SynthDetector detect_;
    QLabel* detectText_ = nullptr;
};

} // namespace ondrix
