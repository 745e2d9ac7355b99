#pragma once
// Merge Midi: the setup at the start of a Standard MIDI File (XG parameter
// changes and bulk dumps, controller, RPN/NRPN and program-change messages of
// the first 16 parts, tempo and header meta events, everything before the
// first note) is written into the working image and taken out of the song; the
// rest stays as the kept song, which playback plays and the export appends.
// Clear Midi forgets the kept song.

#include "files/MidiFileContext.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace ondrix {

class EditorCore;

// Frees the kept song with its pools and resets the header copies (time
// signature bytes back to 4/4).
void ClearMidi(MidiFileContext files);

// Where an XG address lands in the working image.
struct XgImageArea {
    std::size_t offset;   // image byte of the address
    std::size_t areaEnd;  // one past the last image byte of the address's area
    std::size_t maxCount; // the largest byte count accepted at the area's start
    int effectBlock;      // the block whose type sits at this address, or -1
    bool eqType;          // the EQ type sits at this address
};

// The address map of the merge: system, effect blocks, multi EQ, insertion,
// multi parts 0-31, A/D parts 0-1, drum setups 0-3 keys 13-91. std::nullopt
// for any other address.
std::optional<XgImageArea> MapXgAddress(uint8_t high, uint8_t mid, uint8_t low);

// One system exclusive event, as stored in a song (the bytes after F0, ending
// with F7). An XG parameter change or bulk dump (43 1n 4C / 43 0n 4C) is
// written into the working image when its address maps and its byte count
// stays within the address's area; an effect type or EQ type at its address
// first loads that type's defaults into the image. Anything else changes
// nothing. Never reads past `afterF0` nor writes outside the area.
void ApplyXgSystemExclusive(EditorCore& core, std::span<const uint8_t> afterF0);

// The walk: from the head of the working list up to the first note, applies
// every setup event to the working image, the tempo setting and the header
// copies, and takes it out of the list.
void MergeSetupEvents(EditorCore& core, MidiFileContext files);

struct MergeResult {
    bool read = false;     // the reader took the whole file
    bool partial = false;  // the reader stopped at an error after some events: they are the song
    bool unusableDivision = false; // the file's division is SMPTE time or 0: not ticks per quarter
    bool songKept = false; // two or more events remain as the kept song
};

// Merge Midi once the file is in memory: clears the channel map and the kept
// song, reads the file into the working list (tempo setting, Midi Format and
// division taken from it), walks the setup events when the reader succeeded,
// keeps what remains as the song, shows `path` as the frame's path and brings
// the panel and the tone generator up to date (part refresh without kit
// defaults, effect types, controller selectors, unsaved flag cleared, the
// whole image sent when port A is open, mixer, repaint). Reader errors go to
// the list's error sink.
MergeResult MergeMidiFile(EditorCore& core, MidiFileContext files, std::span<const uint8_t> file,
                          const std::string& path);

} // namespace ondrix
