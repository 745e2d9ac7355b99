// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/MidiFileSettings.h"

#include "model/NameLists.h"
#include "model/SynthModels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ondrix {
namespace {

constexpr int kFormatRadioCount = 2;
constexpr int kContentRadioCount = 3;
constexpr int kPartsRadioCount = 2;

bool InGroup(int id, int first, int count) {
    return id >= first && id < first + count;
}

bool ThirtyTwoPartsOffered(int synthFamily) {
    return MaxMidiFileParts(synthFamily) == 32;
}

// Values outside a two-way choice: above the range takes the upper choice,
// below it the lower one.
int Limit01(int v) {
    return std::clamp(v, 0, 1);
}

} // namespace

MidiFileSettingsView OpenMidiFileSettings(MidiFileSettings& s, int synthFamily, bool hasKeptSong) {
    MidiFileSettingsView view;

    view.parts32Enabled = ThirtyTwoPartsOffered(synthFamily);
    s.parts = view.parts32Enabled ? Limit01(s.parts) : 0;
    view.checkedPartsRadio = kPartsRadioFirst + s.parts;

    if (InGroup(kContentRadioFirst + s.content, kContentRadioFirst, kContentRadioCount))
        view.checkedContentRadio = kContentRadioFirst + s.content;

    if (s.format < 0 || s.format > 1) s.format = 1;
    view.checkedFormatRadio = kFormatRadioFirst + s.format;
    view.formatRadiosEnabled = !hasKeptSong || s.format == 1;

    const int index = TimebaseIndex(s.division);
    view.timebaseSelection = index >= 0 ? index : kDefaultTimebaseIndex;

    view.tempoScrollPosition = TempoScrollPosition(s.tempo);
    view.tempoText = TempoText(s.tempo);
    return view;
}

bool ClickMidiFileRadio(MidiFileSettings& s, int id) {
    if (InGroup(id, kFormatRadioFirst, kFormatRadioCount)) {
        s.format = id - kFormatRadioFirst;
        s.storedFormat = s.format;
    } else if (InGroup(id, kContentRadioFirst, kContentRadioCount)) {
        s.content = id - kContentRadioFirst;
    } else if (InGroup(id, kPartsRadioFirst, kPartsRadioCount)) {
        s.parts = id - kPartsRadioFirst;
    } else {
        return false;
    }
    return true;
}

void SelectTimebase(MidiFileSettings& s, int index) {
    if (index < 0 || static_cast<size_t>(index) >= TimebaseNames().size()) return;
    s.timebaseIndex = index;
    s.division = TimebaseValue(index);
}

void ScrollTempo(MidiFileSettings& s, int position) {
    position = std::clamp(position, kTempoScrollMin, kTempoScrollMax);
    s.tempo = position / 100.0;
}

int TempoScrollPosition(double tempo) {
    // Written so that a NaN also falls back.
    if (!(tempo >= 10.0 && tempo <= 250.0)) return kTempoScrollFallback;
    // A tempo set from position p is the double nearest p / 100, which may lie
    // just below it; the small allowance keeps the thumb at p.
    return static_cast<int>(std::trunc(tempo * 100.0 + 5e-3));
}

std::string TempoText(double tempo) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", tempo);
    return buf;
}

int ExportPartCount(const MidiFileSettings& s, int synthFamily) {
    return ThirtyTwoPartsOffered(synthFamily) && s.parts >= 1 ? 32 : 16;
}

} // namespace ondrix
