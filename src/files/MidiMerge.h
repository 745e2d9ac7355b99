// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Merge Midi: the setup at the start of a Standard MIDI File (XG parameter
// changes and bulk dumps, controller, RPN/NRPN and program-change messages for
// the parts receiving their channel, tempo and header meta events, everything
// before the first note) is written into the working image and taken out of
// the song; the rest stays as the kept song, which playback plays and the
// export appends. A track's port meta event (FF 21) puts its channel messages
// on that port: port B's channels are the receive channels 17-32, which only
// a 32-part model has; on the others they stay in the song unread.
// Clear Midi forgets the kept song.

#include "files/MidiFileContext.h"
#include "midi/XgReceive.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace ondrix {

class SetupEditor;

// Frees the kept song with its pools and resets the header copies (time
// signature bytes back to 4/4).
void ClearMidi(MidiFileContext files);

// One system exclusive event, as stored in a song (the bytes after F0, ending
// with F7). An XG parameter change or bulk dump (43 1n 4C / 43 0n 4C) of any
// device number goes through the XG decoder without the strict checks (see
// XgReceivePolicy) and is written into the working image when its address
// maps and its byte count stays within the address's area. Anything else
// changes nothing. Never reads past `afterF0` nor writes outside the area.
// Returns the decoder's outcome.
XgCheck ApplyXgSystemExclusive(SetupEditor& core, std::span<const uint8_t> afterF0);

// The walk: from the head of the working list up to the first note, applies
// every setup event to the working image, the tempo setting and the header
// copies, and takes it out of the list.
void MergeSetupEvents(SetupEditor& core, MidiFileContext files);

struct MergeResult {
    bool read = false;    // the reader took the whole file
    bool partial = false; // the reader stopped at an error after some events: they are the song
    bool unusableDivision = false; // the file's division is SMPTE time or 0: not ticks per quarter
    bool songKept = false;         // two or more events remain as the kept song
};

// Merge Midi once the file is in memory: clears the channel map and the kept
// song, reads the file into the working list (tempo setting, Midi Format and
// division taken from it), walks the setup events when the reader succeeded,
// keeps what remains as the song, shows `path` as the frame's path and brings
// the panel and the tone generator up to date (part refresh without kit
// defaults, effect types, controller selectors, unsaved flag cleared, the
// whole image sent when port A is open, mixer, repaint). Reader errors go to
// the list's error sink.
MergeResult MergeMidiFile(SetupEditor& core, MidiFileContext files, std::span<const uint8_t> file,
                          const std::string& path);

} // namespace ondrix
