#pragma once
// Dialog 10040 "Select Synth": the five tone generator models as radio
// buttons in a group box, and OK. A click on a model changes synthFamily and
// synthModel at once; OK (or closing the dialog) keeps what was clicked.

#include "model/EditState.h"

#include <QDialog>

class QRadioButton;

namespace ondrix {

inline constexpr int kSynthGroupBoxId = 20005;

class SynthDlg : public QDialog {
  public:
    SynthDlg(QWidget* parent, EditState& state);

    // The radio button of a model by its id (20001..20006), for tests.
    QRadioButton* RadioButton(int radioId) const;

  private:
    EditState& state_;
};

} // namespace ondrix
