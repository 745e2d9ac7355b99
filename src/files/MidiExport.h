// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MIDI file export: a Standard MIDI File that recreates the working setup
// when played. Tempo and the kept header meta events, GM and XG System On,
// then the system, effect, part, drum and A/D parameters as timed messages
// (the editor core's send path redirected into the song list), an end
// marker, and the song kept by the last merge placed behind it on the bar.

#include "files/MidiFileContext.h"
#include "files/SmfOutput.h"

#include <cstdint>

namespace ondrix {

class SetupEditor;

// The export clock's units: q microseconds per quarter note, u microseconds
// per tick, and the ticks per quarter note written to the header.
struct ExportTiming {
    uint16_t division = 480;
    uint32_t quarter = 500000; // q
    uint32_t tick = 1041;      // u
    uint32_t Ticks(uint32_t microseconds) const { return microseconds / tick; }
};

// q = trunc(60000000 / tempo) (at most 0xFFFFFF, the tempo event's limit; a
// tempo that is not positive counts as 120), u = trunc(q / division). A
// division below 1 or above 0x7FFF (an SMPTE division taken over from a merged
// file), or a u below 1, falls back to 480 ticks per quarter note; u is at
// least 1.
ExportTiming ExportTimingFor(double tempo, int division);

// Which track each part channel's messages go to.
struct ExportTracks {
    ChannelTrackMap channelTracks = EmptyChannelTrackMap(); // kNoTrack: the system track
    uint8_t systemTrack = 0;
    int adTrack = -1;        // the A/D parts' track, -1 for models without them
    uint16_t trackCount = 0; // the header's count: 1 for format 0
};

// Without a kept song channel c of the exported parts gets track c + 1; with
// one, the merged file's tracks stay with the channels it used and every other
// exported channel gets the next track from the file's track count on. Then
// the system track and, when `adParts`, the A/D track. Track numbers stay
// below 256: channels that would need a higher one share the system track.
ExportTracks AssignExportTracks(const ChannelTrackMap& keptMap, bool keptSong,
                                uint16_t fileTrackCount, int partCount, bool adParts, int format);

// The track of a part on receive channel `receiveChannel`: its channel's
// track, or the system track for a channel without one (off, or beyond the
// exported parts).
uint8_t PartTrack(const ExportTracks& tracks, int receiveChannel);

// Ticks of one bar of the kept time signature (numerator, denominator power)
// at `division`; 4/4 for a signature that gives less than one tick.
uint32_t BarTicks(const MetaCopy<4>& timeSignature, uint16_t division);

// Links the kept song behind the list's tail, every event moved so that the
// song starts at the first time at or after the tail that has the song's own
// position in the bar. The kept times stay moved. False, with nothing
// changed, when the moved song would not fit the 32-bit clock.
bool AppendKeptSong(SongList& list, KeptSong& song, uint32_t barTicks);

// A division in ticks per quarter note (1 .. 0x7FFF); 0 and the SMPTE
// divisions (top bit set) are not.
constexpr bool UsableDivision(int division) {
    return division >= 1 && division <= 0x7FFF;
}

// Rescales the song's times from `from` to `to` ticks per quarter note:
// t x to / from, exact where the ratio allows, rounded to the nearest tick
// otherwise (so the order stays). Nothing changes when either division is
// not usable or a time would not fit the 32-bit clock; false then.
bool RescaleSong(KeptSong& song, int from, int to);

// Builds the export list from the working image with the Midi File Settings
// (format, content, parts, division, tempo) and the synth model, appends the
// kept song (its times first rescaled to the export's timebase when the song
// was read at another division) and writes the file to `out`. The image and the selection state
// are left as they were; the unsaved-edits flag is cleared; the kept song's
// times stay moved. Returns true when the file was written without an error
// (errors go to the list's error sink).
bool ExportMidiFile(SetupEditor& core, MidiFileContext files, SmfOutput& out);

} // namespace ondrix
