// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a Standard MIDI File (format 0 or 1), already in memory, into the
// working song list.

#include "files/SongList.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace ondrix {

// The tempo setting the reader starts from, in beats per minute.
inline constexpr double kDefaultTempo = 120.0;

// The reader's messages, in the order of its checks.
inline constexpr std::string_view kBadFileHeader = "Bad File Header";
inline constexpr std::string_view kBadHeader = "Bad Header";
inline constexpr std::string_view kBadTrackHeader = "Bad Track Header";
inline constexpr std::string_view kUnexpectedEndOfFile = "Unexpected End Of File";
inline constexpr std::string_view kUnexpectedFileEnd = "Unexpected File End";
inline constexpr std::string_view kUnexpectedRunningStatus = "unexpected running status";
inline constexpr std::string_view kBadSysexEvent = "Bad Sysex Event";
inline constexpr std::string_view kBadMetaEvent = "Bad Meta Event";
inline constexpr std::string_view kBadByteEncountered = "Bad Byte Encountered";

// Reads `image` into `list`:
// - empties the working list (the caller has started it with pools, normally
//   StartList(MergePoolLimits(image.size())), which no file of that size can
//   exhaust), clears the error flag and sets `tempoSetting` (MidiFileSettings::tempo)
//   to kDefaultTempo;
// - sets list.header from the header chunk;
// - adds every event of tracks 0 .. trackCount - 1 with its absolute time in
//   ticks and its track index (the 8-bit eventTrack); running status carries
//   across events and tracks.
// Returns true when every track was read. At the first problem the message
// goes through list.ReportMidiFileError and reading stops with false; the
// events read before it stay in the list.
//
// Meta and system exclusive events are read whole, whatever their length. An
// event with status 0xF7 is a length and data, as the file format defines;
// the data are kept as a system exclusive event (a leading 0xF0 dropped) and
// must end with 0xF7 like one. The reader never reads outside `image`.
bool ReadMidiFile(SongList& list, std::span<const uint8_t> image, double& tempoSetting);

} // namespace ondrix
