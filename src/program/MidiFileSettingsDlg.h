// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dialog 3 "Midi File Settings": Midi Format, Midi Content, Number Of Parts,
// Timebase and Tempo. Every click or scroll changes the settings at once;
// OK, or closing the dialog in any way, keeps what was changed.

#include "files/MidiFileSettings.h"

#include <QDialog>
#include <string>

class QComboBox;
class QLabel;
class QRadioButton;
class QScrollBar;

namespace ondrix {

inline constexpr int kTimebaseListId = 111;
inline constexpr int kTempoScrollId = 113;
inline constexpr int kTempoTextId = 114;

class MidiFileSettingsDlg : public QDialog {
  public:
    // `synthFamily` limits Number Of Parts; a kept song of format 0 fixes the
    // format.
    MidiFileSettingsDlg(QWidget* parent, MidiFileSettings& settings, int synthFamily,
                        bool hasKeptSong);

    // Controls by id, for tests.
    QRadioButton* Radio(int id) const;
    QComboBox* TimebaseList() const { return timebase_; }
    QScrollBar* TempoBar() const { return tempo_; }
    QLabel* TempoLabel() const { return tempoText_; }

  protected:
    // F2 or a digit on the tempo bar, or a double click on the tempo text,
    // opens a line to type the tempo into.
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void OpenTempoEntry(const QString& text, bool selectAll);
    std::string TypeTempo(const std::string& text);

    MidiFileSettings& settings_;
    QComboBox* timebase_ = nullptr;
    QScrollBar* tempo_ = nullptr;
    QLabel* tempoText_ = nullptr;
};

// Runs the dialog modally.
void ShowMidiFileSettings(QWidget* frame, MidiFileSettings& settings, int synthFamily,
                          bool hasKeptSong);

} // namespace ondrix
