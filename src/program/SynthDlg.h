// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dialog 10040 "Select Synth": the question, the five tone generator models
// as radio buttons in a group box, Detect, OK and Cancel. A click on a model
// changes synthFamily and synthModel at once; OK keeps what was clicked,
// Cancel (or closing the dialog) puts back the model it opened with. With a
// detector, Detect asks the device and clicks the model it names; without
// one (no ports yet, at the first start) Detect is off and says why.

#include "model/EditState.h"
#include "program/ProgramDialogs.h"

#include <QDialog>
#include <string_view>

class QLabel;
class QRadioButton;

namespace ondrix {

inline constexpr int kSynthGroupBoxId = 20005;
inline constexpr std::string_view kSynthQuestion = "Which tone generator do you have?";
inline constexpr std::string_view kDetectNeedsPorts =
    "To detect it, choose OUT A and SYNTH IN (or IN) in the panel, then open Select Synth again";

class SynthDlg : public QDialog {
  public:
    SynthDlg(QWidget* parent, EditState& state, SynthDetector detect = {});

    // The radio button of a model by its id (20001..20006), for tests.
    QRadioButton* RadioButton(int radioId) const;

  private:
    void Detect();
    void Cancel();

    EditState& state_;
    int openedFamily_;
    int openedModel_;
    SynthDetector detect_;
    QLabel* detectText_ = nullptr;
};

} // namespace ondrix
