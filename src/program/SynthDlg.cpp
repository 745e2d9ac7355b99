// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/SynthDlg.h"

#include "app/SynthChange.h"
#include "controls/QtText.h"
#include "model/SynthModels.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ondrix {

// Builds the dialog that picks a synth model and writes a choice into the shared EditState as soon
// as a radio button is clicked. The constructor first notes the family and model in force, and
// Cancel writes them back when the dialog is rejected. Detect takes the user's own path: it finds
// the model's radio button by object name and clicks it, so both ways of choosing end in the same
// handler. The state is held by reference and must outlive the dialog.
SynthDlg::SynthDlg(QWidget* parent, EditState& state, SynthDetector detect)
    : QDialog(parent), state_(state), openedFamily_(state.synthFamily),
      openedModel_(state.synthModel), detect_(std::move(detect)) {
    setWindowTitle(QStringLiteral("Select Synth"));
    setObjectName(QStringLiteral("SynthDlg"));

    auto* question = new QLabel(QtText(kSynthQuestion), this);
    question->setObjectName(QStringLiteral("question"));

    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("group%1").arg(kSynthGroupBoxId));
    auto* radios = new QVBoxLayout(group);
    auto* buttons = new QButtonGroup(this);
    const int current = CurrentSynthChoice(state_).radioId;
    for (const SynthModelInfo& m : SynthModels()) {
        auto* r = new QRadioButton(QtText(m.buttonText), group);
        // RadioButton() searches for this name, so both formats must agree: id 20003 gives
        // "radio20003".
        r->setObjectName(QStringLiteral("radio%1").arg(m.radioId));
        // setChecked() does not emit clicked(), so marking the current model leaves the state
        // alone.
        r->setChecked(m.radioId == current);
        buttons->addButton(r, m.radioId);
        radios->addWidget(r, 0, Qt::AlignLeft); // clickable where it reads
        const SynthModelInfo model = m;
        connect(r, &QRadioButton::clicked, this,
                [this, model] { ApplySynthChoice(state_, model); });
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("button1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("button2"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Tied to rejected() rather than to the Cancel button, so Escape and closing the window
    // restore the model too.
    connect(this, &QDialog::rejected, this, [this] { Cancel(); });

    auto* detectButton = new QPushButton(QStringLiteral("&Detect"), this);
    detectButton->setObjectName(QStringLiteral("detect"));
    // Detect() calls detect_ without testing it, and calling an empty std::function throws; the
    // disabled button prevents that.
    detectButton->setEnabled(static_cast<bool>(detect_));
    connect(detectButton, &QPushButton::clicked, this, [this] { Detect(); });
    detectText_ = new QLabel(this);
    detectText_->setObjectName(QStringLiteral("detectText"));
    detectText_->setWordWrap(true);
    if (!detect_) detectText_->setText(QtText(kDetectNeedsPorts));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addWidget(group);
    layout->addWidget(detectButton, 0, Qt::AlignHCenter);
    layout->addWidget(detectText_);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addStretch();
    layout->addLayout(row);
    // The dialog follows its layout's size hint, so it adapts when Detect writes a longer text
    // into the label.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void SynthDlg::Cancel() {
    state_.synthFamily = openedFamily_;
    state_.synthModel = openedModel_;
}

void SynthDlg::Detect() {
    std::string text;
    // The detector fills text through the reference, and the label shows it even when no model
    // comes back.
    const auto model = detect_(text);
    detectText_->setText(QString::fromStdString(text));
    if (!model) return;
    // click() emits clicked() and so changes the state as well as the mark. A model without a
    // button changes nothing.
    if (QRadioButton* r = RadioButton(model->radioId)) r->click();
}

QRadioButton* SynthDlg::RadioButton(int radioId) const {
    return findChild<QRadioButton*>(QStringLiteral("radio%1").arg(radioId));
}

} // namespace ondrix
