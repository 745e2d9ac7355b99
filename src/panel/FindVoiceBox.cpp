// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/FindVoiceBox.h"

#include "controls/QtText.h"
#include "model/PartVoiceSel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace ondrix {
namespace {

constexpr int kListWidth = 320;
constexpr int kListHeight = 240;

// "Grand Piano   (GM, 1)": the name, then the bank and the program as the
// program knob shows it.
QString MatchText(const VoiceMatch& m) {
    // m.row counts from 0 and the displayed program from 1, so row 0 shows as 1.
    const PartVoiceSel sel{VOICE_NORMAL, m.bank, m.row};
    return QStringLiteral("%1   (%2, %3)")
        .arg(QtText(m.name), QtText(VoiceListCaption(sel)).trimmed())
        .arg(m.row + 1);
}

} // namespace

FindVoiceBox::FindVoiceBox(QWidget* parent, int synthFamily, Choose choose)
    : QDialog(parent), synthFamily_(synthFamily), choose_(std::move(choose)),
      query_(new QLineEdit(this)), matches_(new QListWidget(this)) {
    setObjectName(QStringLiteral("FindVoice"));
    setWindowTitle(QStringLiteral("Find Voice"));
    // close() also deletes the box, so it must be created with new and not used by its creator
    // after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    query_->setObjectName(QStringLiteral("FindVoiceName"));
    query_->setPlaceholderText(QStringLiteral("Part of a voice name"));
    matches_->setObjectName(QStringLiteral("FindVoiceMatches"));
    matches_->setMinimumSize(kListWidth, kListHeight);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Voice name:"), this));
    layout->addWidget(query_);
    layout->addWidget(matches_);
    connect(query_, &QLineEdit::textChanged, this, &FindVoiceBox::Search);
    connect(matches_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { ChooseRow(matches_->row(item)); });
    // Lets eventFilter see the arrow keys before the name line does, so the focus can stay there
    // while the selection moves.
    query_->installEventFilter(this);
    query_->setFocus();
}

void FindVoiceBox::Search(const QString& text) {
    // found_ and the list are refilled together in the same order, because ChooseRow uses a list
    // row as an index into found_.
    found_ = FindVoices(text.toStdString(), synthFamily_);
    matches_->clear();
    for (const VoiceMatch& m : found_) matches_->addItem(MatchText(m));
    if (!found_.empty()) matches_->setCurrentRow(0);
}

void FindVoiceBox::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter takes the current match instead of reaching QDialog's own handling; other keys,
        // such as Escape, still go there.
        ChooseRow(matches_->currentRow());
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

bool FindVoiceBox::eventFilter(QObject* watched, QEvent* e) {
    if (watched != query_ || e->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, e);
    // In the name line the arrows move through the matches.
    const int key = static_cast<QKeyEvent*>(e)->key();
    // Returning false passes the key on, so typing and editing work as usual.
    if (key != Qt::Key_Down && key != Qt::Key_Up) return false;
    const int step = key == Qt::Key_Down ? 1 : -1;
    // Stops at both ends: with three matches, Down on row 2 gives 3, clamped to 2. The inner max
    // keeps the upper bound at 0 for an empty list, as std::clamp needs a bound no lower than 0.
    matches_->setCurrentRow(
        std::clamp(matches_->currentRow() + step, 0, std::max(0, matches_->count() - 1)));
    return true;
}

void FindVoiceBox::ChooseRow(int row) {
    // The row is -1 when nothing is selected, and that must be caught before the cast to an
    // unsigned type.
    if (row < 0 || static_cast<std::size_t>(row) >= found_.size()) return;
    // Runs before close(), which starts the deletion of this box and with it found_.
    choose_(found_[static_cast<std::size_t>(row)]);
    close();
}

} // namespace ondrix
