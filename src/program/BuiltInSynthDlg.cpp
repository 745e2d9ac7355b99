// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/BuiltInSynthDlg.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <array>
#include <utility>

namespace ondrix {

namespace {
// The audio systems as the list shows them, with their configuration words.
constexpr std::array<std::pair<const char*, const char*>, 4> kSystems{{
    {"Automatic: JACK, else PulseAudio / PipeWire, else ALSA", ""},
    {"JACK", "jack"},
    {"PulseAudio / PipeWire", "pulseaudio"},
    {"ALSA", "alsa"},
}};
} // namespace

// Works on widgets alone and touches `settings` only at the very end, so Cancel leaves it as it
// was. The result means "something changed": OK with every value as before returns false too.
bool ShowBuiltInSynthSettings(QWidget* parent, SynthSettings& settings) {
    QDialog dlg(parent);
    dlg.setWindowTitle(QStringLiteral("Built-in Synth"));
    auto* form = new QFormLayout(&dlg);

    auto* soundFont = new QLineEdit(QString::fromStdString(settings.soundFont), &dlg);
    soundFont->setPlaceholderText(QStringLiteral("the system's GM SoundFont"));
    soundFont->setAccessibleName(QStringLiteral("SoundFont"));
    auto* browse = new QPushButton(QStringLiteral("&Browse..."), &dlg);
    QObject::connect(browse, &QPushButton::clicked, &dlg, [&dlg, soundFont] {
        const QString file = QFileDialog::getOpenFileName(
            &dlg, QStringLiteral("SoundFont"), QStringLiteral("/usr/share/sounds/sf2"),
            QStringLiteral("SoundFont (*.sf2 *.SF2 *.sf3);;All files (*)"));
        // The file dialog returns an empty name when it is cancelled; the path already in the
        // field then stays.
        if (!file.isEmpty()) soundFont->setText(file);
    });
    auto* row = new QHBoxLayout;
    row->addWidget(soundFont, 1);
    row->addWidget(browse);
    form->addRow(QStringLiteral("&SoundFont:"), row);

    auto* system = new QComboBox(&dlg);
    // The configuration word travels as item data, so the visible names can change without
    // touching what is stored. The row just added is count() - 1: "alsa" matches the fourth row,
    // index 3. A word that matches no row leaves the combo box on its first row, automatic.
    for (const auto& [name, word] : kSystems) {
        system->addItem(QString::fromUtf8(name), QString::fromUtf8(word));
        if (settings.audioSystem == word) system->setCurrentIndex(system->count() - 1);
    }
    form->addRow(QStringLiteral("&Audio system:"), system);

    auto* rate = new QSpinBox(&dlg);
    // The range has to come before the value: a new spin box ends at 99 and would cut 44100 down
    // to that. A stored rate outside the range is clamped, 192000 to 96000 for example, and OK
    // then counts as a change.
    rate->setRange(22050, 96000);
    rate->setSingleStep(50);
    rate->setSuffix(QStringLiteral(" Hz"));
    rate->setValue(settings.sampleRate);
    form->addRow(QStringLiteral("Sample &rate:"), rate);
    auto* buffer = new QSpinBox(&dlg);
    buffer->setRange(64, 4096);
    buffer->setSuffix(QStringLiteral(" frames"));
    buffer->setValue(settings.bufferFrames);
    form->addRow(QStringLiteral("B&uffer:"), buffer);
    // JACK sets rate and period itself.
    auto follow = [system, rate, buffer] {
        // Only an explicit JACK choice locks the two boxes; automatic keeps them open, since it
        // may end up on another system. A disabled box keeps its number, which is still stored on
        // OK.
        const bool ours = system->currentData().toString() != QStringLiteral("jack");
        rate->setEnabled(ours);
        buffer->setEnabled(ours);
    };
    QObject::connect(system, &QComboBox::currentIndexChanged, &dlg, follow);
    // The signal reports later changes only, so the state for the row selected above is set by
    // hand.
    follow();

    auto* gain = new QSpinBox(&dlg);
    gain->setRange(0, 200);
    gain->setSuffix(QStringLiteral(" %"));
    gain->setValue(settings.gainPercent);
    form->addRow(QStringLiteral("&Gain:"), gain);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    form->addRow(buttons);

    if (dlg.exec() != QDialog::Accepted) return false;
    SynthSettings chosen;
    chosen.soundFont = soundFont->text().trimmed().toStdString();
    chosen.audioSystem = system->currentData().toString().toStdString();
    chosen.sampleRate = rate->value();
    chosen.bufferFrames = buffer->value();
    chosen.gainPercent = gain->value();
    if (chosen == settings) return false;
    settings = chosen;
    return true;
}

} // namespace ondrix
