// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/QtText.h"
#include "program/MidiFileSettingsDlg.h"

#include "controls/ValueEntryBox.h"
#include "controls/logic/ValueEntry.h"
#include "model/NameLists.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace ondrix {
namespace {

// Builds a dialog whose controls write each change into the settings at once, so there is nothing
// to collect at the end. OpenMidiFileSettings supplies the starting state as a view; after that,
// radios, timebase list and tempo bar each hand their id, index or position to a function that
// updates the settings. The tempo can also be typed: the event filter opens an entry box over the
// tempo text, and TypeTempo checks the result and brings bar and text into line.
struct RadioGroup {
    int boxId;
    const char* title;
    int firstId;
    std::initializer_list<const char*> texts;
};

// The texts stand in id order: the first gets `firstId`, each following one the next number.
// Reordering them would change what a click sets.
const RadioGroup kFormatGroup{101, "Midi Format", kFormatRadioFirst, {" 0 (Single)", " 1 (Multi)"}};
const RadioGroup kContentGroup{
    104, "Midi Content", kContentRadioFirst, {"Edits Only", "XF", "SYSEX"}};
const RadioGroup kPartsGroup{105, "Number Of Parts", kPartsRadioFirst, {" 16", " 32"}};

constexpr int kTimebaseTextLimit = 5;

} // namespace

MidiFileSettingsDlg::MidiFileSettingsDlg(QWidget* parent, MidiFileSettings& settings,
                                         int synthFamily, bool hasKeptSong)
    : QDialog(parent), settings_(settings) {
    setWindowTitle(QStringLiteral("Midi File Settings"));
    setObjectName(QStringLiteral("MidiFileSettingsDlg"));
    const MidiFileSettingsView view = OpenMidiFileSettings(settings_, synthFamily, hasKeptSong);

    auto makeGroup = [this](const RadioGroup& g) {
        // Radio buttons exclude one another within the same parent, so each group needs its own
        // box.
        auto* box = new QGroupBox(QString::fromLatin1(g.title), this);
        box->setObjectName(QStringLiteral("group%1").arg(g.boxId));
        auto* layout = new QVBoxLayout(box);
        int id = g.firstId;
        for (const char* text : g.texts) {
            auto* r = new QRadioButton(QString::fromLatin1(text), box);
            r->setObjectName(QStringLiteral("radio%1").arg(id));
            layout->addWidget(r);
            // `id` is captured by value, so every button keeps its own number although the loop
            // counts on. `clicked` is not emitted by setChecked, so checking the initial buttons
            // below does not write to the settings.
            connect(r, &QRadioButton::clicked, this,
                    [this, id] { ClickMidiFileRadio(settings_, id); });
            ++id;
        }
        return box;
    };
    QGroupBox* format = makeGroup(kFormatGroup);
    QGroupBox* content = makeGroup(kContentGroup);
    QGroupBox* parts = makeGroup(kPartsGroup);

    for (int id : {view.checkedFormatRadio, view.checkedContentRadio, view.checkedPartsRadio})
        if (QRadioButton* r = Radio(id)) r->setChecked(true);
    for (int id = kFormatRadioFirst; id < kFormatRadioFirst + 2; ++id)
        Radio(id)->setEnabled(view.formatRadiosEnabled);
    Radio(kPartsRadioFirst + 1)->setEnabled(view.parts32Enabled);

    timebase_ = new QComboBox(this);
    timebase_->setObjectName(QStringLiteral("combo%1").arg(kTimebaseListId));
    for (std::string_view name : TimebaseNames())
        timebase_->addItem(QtText(name).left(kTimebaseTextLimit));
    // `activated` reports only choices made by the user, so selecting the initial row does not
    // call SelectTimebase.
    timebase_->setCurrentIndex(view.timebaseSelection);
    connect(timebase_, &QComboBox::activated, this,
            [this](int index) { SelectTimebase(settings_, index); });

    tempo_ = new QScrollBar(Qt::Horizontal, this);
    tempo_->setObjectName(QStringLiteral("scroll%1").arg(kTempoScrollId));
    tempo_->setRange(kTempoScrollMin, kTempoScrollMax);
    tempo_->setSingleStep(kTempoLineStep);
    tempo_->setPageStep(kTempoPageStep);
    tempo_->setValue(view.tempoScrollPosition);
    tempo_->setMinimumWidth(180);
    tempoText_ = new QLabel(QtText(view.tempoText), this);
    tempoText_->setObjectName(QStringLiteral("static%1").arg(kTempoTextId));
    // Room for a six-character tempo is reserved up front, so that the row keeps its width while
    // the digits change.
    tempoText_->setMinimumWidth(
        tempoText_->fontMetrics().horizontalAdvance(QStringLiteral("250.00")) + 4);
    // Every action of the bar, also one that leaves the thumb where it was,
    // takes the tempo from the bar.
    connect(tempo_, &QScrollBar::actionTriggered, this, [this](int) {
        // When `actionTriggered` arrives, the slider position is already the new one but value()
        // is still the old one, so reading value() here would lag one action behind.
        ScrollTempo(settings_, tempo_->sliderPosition());
        tempoText_->setText(QtText(TempoText(settings_.tempo)));
    });
    // The bar is watched for keys that begin an entry, the text for a double click.
    tempo_->installEventFilter(this);
    tempoText_->installEventFilter(this);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("button1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->addWidget(format, 0, 0);
    grid->addWidget(content, 0, 1, 2, 1);
    grid->addWidget(parts, 1, 0);
    auto* timebaseRow = new QHBoxLayout;
    timebaseRow->addWidget(new QLabel(QStringLiteral("Timebase"), this));
    timebaseRow->addWidget(timebase_);
    timebaseRow->addStretch();
    grid->addLayout(timebaseRow, 2, 0, 1, 2);
    auto* tempoRow = new QHBoxLayout;
    tempoRow->addWidget(new QLabel(QStringLiteral("Tempo:"), this));
    tempoRow->addWidget(tempo_, 1);
    tempoRow->addWidget(tempoText_);
    grid->addLayout(tempoRow, 3, 0, 1, 2);
    grid->addWidget(ok, 4, 0, 1, 2, Qt::AlignHCenter);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

bool MidiFileSettingsDlg::eventFilter(QObject* watched, QEvent* e) {
    if (watched == tempo_ && e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        // Returning false lets the bar handle the key itself, so its normal keyboard control keeps
        // working.
        if (!StartsValueEntry(key)) return false;
        // F2 edits the current tempo with all of it selected. Any other starting key becomes the
        // first character of a new entry and stays unselected, so typing 1, 2, 0 gives 120 instead
        // of replacing the 1.
        const bool f2 = key->key() == Qt::Key_F2;
        OpenTempoEntry(f2 ? tempoText_->text() : key->text(), f2);
        return true;
    }
    if (watched == tempoText_ && e->type() == QEvent::MouseButtonDblClick) {
        OpenTempoEntry(tempoText_->text(), true);
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void MidiFileSettingsDlg::OpenTempoEntry(const QString& text, bool selectAll) {
    // The box gets its verdict from TypeTempo: an error text, or an empty string once the tempo is
    // taken.
    ValueEntryBox::Open(*tempoText_, tempoText_->rect(), text, selectAll,
                        [this](const std::string& t) { return TypeTempo(t); });
}

std::string MidiFileSettingsDlg::TypeTempo(const std::string& text) {
    const TempoEntryResult r = ParseTempoEntry(text);
    // A rejected entry leaves settings, bar and text untouched.
    if (!r.tempo) return r.error;
    settings_.tempo = *r.tempo;
    // setValue does not emit `actionTriggered`, so the typed tempo is not overwritten by one
    // worked out from the bar's position.
    tempo_->setValue(TempoScrollPosition(settings_.tempo));
    tempoText_->setText(QtText(TempoText(settings_.tempo)));
    return {};
}

QRadioButton* MidiFileSettingsDlg::Radio(int id) const {
    // Finds the button by the object name given in makeGroup, so it works only once the groups
    // exist; null for an id without a button.
    return findChild<QRadioButton*>(QStringLiteral("radio%1").arg(id));
}

void ShowMidiFileSettings(QWidget* frame, MidiFileSettings& settings, int synthFamily,
                          bool hasKeptSong) {
    MidiFileSettingsDlg dlg(frame, settings, synthFamily, hasKeptSong);
    // The result is not looked at: closing the dialog without OK keeps the changes as well.
    dlg.exec();
}

} // namespace ondrix
