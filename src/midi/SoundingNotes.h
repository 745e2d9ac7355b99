// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The notes a port has started and not yet ended, so that closing the port
// can silence them (the reset an output gets before it closes).

#include <bitset>
#include <cstdint>
#include <vector>

namespace ondrix {

class SoundingNotes {
  public:
    // Follows one short message sent to the port.
    void Track(uint8_t status, uint8_t data1, uint8_t data2);

    // A note-off (8n kk 00) for every sounding note, channel by channel and
    // key by key; afterwards nothing is sounding.
    std::vector<std::vector<uint8_t>> TakeNoteOffs();

    bool Any() const { return notes_.any(); }
    // Sounding from now on: the notes of both.
    void Merge(const SoundingNotes& other) { notes_ |= other.notes_; }

  private:
    static constexpr std::size_t kChannels = 16;
    static constexpr std::size_t kKeys = 128;
    std::bitset<kChannels * kKeys> notes_;
};

} // namespace ondrix
