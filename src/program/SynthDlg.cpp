// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/SynthDlg.h"

#include "app/SynthChange.h"
#include "controls/QtText.h"
#include "model/SynthModels.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ondrix {

SynthDlg::SynthDlg(QWidget* parent, EditState& state, SynthDetector detect)
    : QDialog(parent), state_(state), detect_(std::move(detect)) {
    setWindowTitle(QStringLiteral("Select Synth"));
    setObjectName(QStringLiteral("SynthDlg"));

    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("group%1").arg(kSynthGroupBoxId));
    auto* radios = new QVBoxLayout(group);
    auto* buttons = new QButtonGroup(this);
    const int current = CurrentSynthChoice(state_).radioId;
    for (const SynthModelInfo& m : SynthModels()) {
        auto* r = new QRadioButton(QtText(m.buttonText), group);
        r->setObjectName(QStringLiteral("radio%1").arg(m.radioId));
        r->setChecked(m.radioId == current);
        buttons->addButton(r, m.radioId);
        radios->addWidget(r);
        const SynthModelInfo model = m;
        connect(r, &QRadioButton::clicked, this,
                [this, model] { ApplySynthChoice(state_, model); });
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("button1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    if (detect_) {
        auto* detectButton = new QPushButton(QStringLiteral("&Detect"), this);
        detectButton->setObjectName(QStringLiteral("detect"));
        connect(detectButton, &QPushButton::clicked, this, [this] { Detect(); });
        detectText_ = new QLabel(this);
        detectText_->setObjectName(QStringLiteral("detectText"));
        detectText_->setWordWrap(true);
        layout->addWidget(detectButton, 0, Qt::AlignHCenter);
        layout->addWidget(detectText_);
    }
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void SynthDlg::Detect() {
    std::string text;
    const auto model = detect_(text);
    detectText_->setText(QString::fromStdString(text));
    if (!model) return;
    if (QRadioButton* r = RadioButton(model->radioId)) r->click();
}

QRadioButton* SynthDlg::RadioButton(int radioId) const {
    return findChild<QRadioButton*>(QStringLiteral("radio%1").arg(radioId));
}

} // namespace ondrix
