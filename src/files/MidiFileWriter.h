// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing the working song list as a Standard MIDI File of format 0 or 1.

#include "files/SmfOutput.h"
#include "files/SongList.h"

#include <string_view>

namespace ondrix {

// The writer's messages.
inline constexpr std::string_view kErrorWriting = "error writing";
inline constexpr std::string_view kChannelAbove16 = "error: MIDI channel greater than 16";
inline constexpr std::string_view kUnknownPacket = "Unknown MIDI packet encounted";

// The largest delta one variable-length quantity of four bytes holds.
inline constexpr uint32_t kMaxSmfDelta = 0x0FFFFFFF;

// Writes the list from list.Head() to `out`, in one walk of the list and
// from the start of `out` to its end (no seeking back):
// - a header chunk (length 6, list.header.smfFormat, the number of track
//   chunks that follow, list.header.division);
// - for each track index i below list.header.trackCount, the events whose
//   eventTrack x smfFormat equals i (format 0: every event in track 0), as one
//   "MTrk" chunk ending with 00 FF 2F 00; an index that selects no event
//   writes nothing. Deltas are measured from the previous event of the track,
//   the first from the head's time. Every channel message has its own status
//   byte (no running status).
// Returns true when the whole file was written. The first problem (in track
// order) is reported through list.ReportMidiFileError (the flag is cleared at
// the start) and ends the writing: an event that cannot be written ends its
// chunk where it stands, and a byte not stored ends the output.
//
// No variable-length quantity is longer than four bytes: a gap above
// kMaxSmfDelta ticks between two events of a track is carried by empty text
// events (00 FF 01 00 after a delta of kMaxSmfDelta each), the event itself
// following with the rest of the gap.
bool WriteMidiFile(SongList& list, SmfOutput& out);

} // namespace ondrix
