// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/SoundingNotes.h"

namespace ondrix {

// Keeps one bit per channel and key, set by note-ons and cleared by note-offs, and turns the set
// bits back into note-offs on request.
void SoundingNotes::Track(uint8_t status, uint8_t data1, uint8_t data2) {
    const uint8_t kind = status & 0xF0;
    // A key of 128 or more would land in the next channel's bits.
    if ((kind != 0x90 && kind != 0x80) || data1 >= kKeys) return;
    const std::size_t bit = (status & 0x0Fu) * kKeys + data1;
    // A note-on with velocity 0 ends the note.
    notes_.set(bit, kind == 0x90 && data2 != 0);
}

std::vector<std::vector<uint8_t>> SoundingNotes::TakeNoteOffs() {
    std::vector<std::vector<uint8_t>> offs;
    for (std::size_t bit = 0; bit < notes_.size(); ++bit) {
        if (!notes_.test(bit)) continue;
        offs.push_back(
            {static_cast<uint8_t>(0x80 | (bit / kKeys)), static_cast<uint8_t>(bit % kKeys), 0});
    }
    notes_.reset();
    return offs;
}

} // namespace ondrix
