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
inline constexpr std::string_view kSeekError = "error seeking during final stage of write";

// Writes the list from list.Head() to `out`:
// - a header chunk (length 6, list.header.smfFormat, list.header.trackCount,
//   list.header.division);
// - for each track index i below trackCount, the events whose
//   eventTrack x smfFormat equals i (format 0: every event in track 0), as one
//   "MTrk" chunk ending with 00 FF 2F 00; an index that selects no event
//   writes nothing. Deltas are measured from the previous event of the track,
//   the first from the head's time. Every channel message has its own status
//   byte (no running status);
// - the header again, now with the number of chunks written (trackCount
//   itself is left alone). An interrupted file keeps the first header.
// Returns true when the whole file was written. The first problem is
// reported through list.ReportMidiFileError (the flag is cleared at the
// start) and ends the writing; what was written stays in `out`.
//
// Deltas are variable-length quantities of at most four bytes for values
// below 2^28; a larger gap between two events of a track, which the format
// cannot express in four bytes, is written in five.
bool WriteMidiFile(SongList& list, SmfOutput& out);

} // namespace ondrix
