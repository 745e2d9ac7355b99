// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program-wide state of the MIDI-file commands, handed to the export and
// the merge together: the song list (working list, header values, channel to
// track map, kept song), the Midi File Settings and the kept header copies.

#include "files/KeptSongHeaders.h"
#include "files/MidiFileSettings.h"
#include "files/SongList.h"

namespace ondrix {

struct MidiFileContext {
    SongList& list;
    MidiFileSettings& settings;
    KeptSongHeaders& kept;
};

} // namespace ondrix
