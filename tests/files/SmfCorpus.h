#pragma once
// Standard MIDI Files for the reader: a few good ones and broken ones, one or
// more per reader message. The reader tests check each broken file's message
// and the events kept before the fault; the fuzz target starts from all of
// them. Standard library only, so that the fuzz seed writer can include it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace ondrix::corpus {

// Format 1, 3 tracks, 96 ticks per quarter:
// track 0: tempo 500000, track name "Ab", end of track;
// track 1: at 0 program change ch 0, at 0 note on 3C 40 ch 0, then running
//          status note on 3E 40 at 96, end of track;
// track 2: at 0 sysex XG System On, at 96 pitch bend ch 1 00 40, at 192
//          control change ch 1 07 64, end of track.
inline constexpr uint8_t kGoodFormat1[] = {
    0x4D,
    0x54,
    0x68,
    0x64,
    0x00,
    0x00,
    0x00,
    0x06,
    0x00,
    0x01,
    0x00,
    0x03,
    0x00,
    0x60,
    // track 0 (length 17)
    0x4D,
    0x54,
    0x72,
    0x6B,
    0x00,
    0x00,
    0x00,
    0x11,
    0x00,
    0xFF,
    0x51,
    0x03,
    0x07,
    0xA1,
    0x20,
    0x00,
    0xFF,
    0x03,
    0x02,
    0x41,
    0x62,
    0x00,
    0xFF,
    0x2F,
    0x00,
    // track 1 (length 14)
    0x4D,
    0x54,
    0x72,
    0x6B,
    0x00,
    0x00,
    0x00,
    0x0E,
    0x00,
    0xC0,
    0x05,
    0x00,
    0x90,
    0x3C,
    0x40,
    0x60,
    0x3E,
    0x40,
    0x00,
    0xFF,
    0x2F,
    0x00,
    // track 2 (length 23)
    0x4D,
    0x54,
    0x72,
    0x6B,
    0x00,
    0x00,
    0x00,
    0x17,
    0x00,
    0xF0,
    0x08,
    0x43,
    0x10,
    0x4C,
    0x00,
    0x00,
    0x7E,
    0x00,
    0xF7,
    0x60,
    0xE1,
    0x00,
    0x40,
    0x60,
    0xB1,
    0x07,
    0x64,
    0x00,
    0xFF,
    0x2F,
    0x00,
};

// Format 0, one track, header chunk of length 8 (two extra bytes to skip),
// an escaped system exclusive F7 <len> F0 ... F7, a note on and its note off
// written as note on with velocity 0, at 480 ticks per quarter.
inline constexpr uint8_t kGoodFormat0[] = {
    0x4D,
    0x54,
    0x68,
    0x64,
    0x00,
    0x00,
    0x00,
    0x08,
    0x00,
    0x00,
    0x00,
    0x01,
    0x01,
    0xE0,
    0xAA,
    0xBB,
    // track 0 (length 22)
    0x4D,
    0x54,
    0x72,
    0x6B,
    0x00,
    0x00,
    0x00,
    0x16,
    0x00,
    0xF7,
    0x06,
    0xF0,
    0x7E,
    0x7F,
    0x09,
    0x01,
    0xF7,
    0x00,
    0x99,
    0x24,
    0x7F,
    0x83,
    0x60,
    0x99,
    0x24,
    0x00,
    0x00,
    0xFF,
    0x2F,
    0x00,
};

// A good first part for the broken files: format 1, 2 tracks, 96 ticks per
// quarter, track 0 a note on and a note off, then end of track (2 events).
#define ONDRIX_CORPUS_PREFIX                                                                       \
    0x4D, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00, 0x06, 0x00, 0x01, 0x00, 0x02, 0x00, 0x60, 0x4D,      \
        0x54, 0x72, 0x6B, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00,  \
        0x00, 0xFF, 0x2F, 0x00
// The second track's chunk header, announcing more bytes than follow.
#define ONDRIX_CORPUS_TRACK2 0x4D, 0x54, 0x72, 0x6B, 0x00, 0x00, 0x00, 0x20

inline constexpr uint8_t kOnlyHeader[] = {0x4D, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00,
                                          0x06, 0x00, 0x00, 0x00, 0x01, 0x00, 0x60};
inline constexpr uint8_t kNotMidi[] = {0x52, 0x49, 0x46, 0x46, 0x00, 0x00, 0x00, 0x06,
                                       0x00, 0x00, 0x00, 0x01, 0x00, 0x60, 0x00};
inline constexpr uint8_t kShortHeaderChunk[] = {0x4D, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00, 0x04,
                                                0x00, 0x00, 0x00, 0x01, 0x4D, 0x54, 0x72, 0x6B};
inline constexpr uint8_t kBadTrackTag[] = {
    ONDRIX_CORPUS_PREFIX, 0x4D, 0x54, 0x72, 0x58, 0x00, 0x00, 0x00, 0x04, 0x00, 0xFF, 0x2F, 0x00};
inline constexpr uint8_t kTrackHeaderCut[] = {
    ONDRIX_CORPUS_PREFIX, 0x4D, 0x54, 0x72, 0x6B, 0x00, 0x00, 0x00};
inline constexpr uint8_t kDeltaCut[] = {
    ONDRIX_CORPUS_PREFIX, ONDRIX_CORPUS_TRACK2, 0x00, 0xC0, 0x05, 0x81};
inline constexpr uint8_t kStatusCut[] = {
    ONDRIX_CORPUS_PREFIX, ONDRIX_CORPUS_TRACK2, 0x00, 0x90, 0x3E, 0x40, 0x10};
inline constexpr uint8_t kDataByteCut[] = {
    ONDRIX_CORPUS_PREFIX, ONDRIX_CORPUS_TRACK2, 0x00, 0xC0, 0x05, 0x00, 0x90, 0x3E};
inline constexpr uint8_t kDataFirst[] = {0x4D, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00, 0x06, 0x00,
                                         0x00, 0x00, 0x01, 0x00, 0x60, 0x4D, 0x54, 0x72, 0x6B,
                                         0x00, 0x00, 0x00, 0x04, 0x00, 0x3C, 0x40, 0x00};
inline constexpr uint8_t kSysExWithoutEnd[] = {ONDRIX_CORPUS_PREFIX,
                                               ONDRIX_CORPUS_TRACK2,
                                               0x00,
                                               0xC0,
                                               0x05,
                                               0x00,
                                               0xF0,
                                               0x05,
                                               0x43,
                                               0x10,
                                               0x4C,
                                               0x00,
                                               0x00,
                                               0x00,
                                               0xFF,
                                               0x2F,
                                               0x00};
inline constexpr uint8_t kSysExTooLong[] = {
    ONDRIX_CORPUS_PREFIX, ONDRIX_CORPUS_TRACK2, 0x00, 0xF0, 0x7F, 0x43, 0x10, 0x4C, 0xF7};
inline constexpr uint8_t kEscapeWithoutEnd[] = {
    ONDRIX_CORPUS_PREFIX, ONDRIX_CORPUS_TRACK2, 0x00, 0xF7, 0x01, 0xF8, 0x00, 0xFF, 0x2F, 0x00};
inline constexpr uint8_t kMetaTypeCut[] = {
    ONDRIX_CORPUS_PREFIX, ONDRIX_CORPUS_TRACK2, 0x00, 0xC0, 0x05, 0x00, 0xFF};
inline constexpr uint8_t kMetaTooLong[] = {
    ONDRIX_CORPUS_PREFIX, ONDRIX_CORPUS_TRACK2, 0x00, 0xFF, 0x01, 0x05, 0x41, 0x42};
inline constexpr uint8_t kDataAfterEndOfTrack[] = {ONDRIX_CORPUS_PREFIX, ONDRIX_CORPUS_TRACK2, 0x00,
                                                   0x3C, 0x40};
inline constexpr uint8_t kSystemCommon[] = {
    ONDRIX_CORPUS_PREFIX, ONDRIX_CORPUS_TRACK2, 0x00, 0xC0, 0x05, 0x00, 0xF2, 0x00, 0x00};

#undef ONDRIX_CORPUS_PREFIX
#undef ONDRIX_CORPUS_TRACK2

struct BrokenFile {
    std::string_view name;
    std::span<const uint8_t> bytes;
    std::string_view message;            // the one message the reader reports
    std::size_t eventsKept;              // events in the list when the reader stops
    std::array<uint8_t, 3> keptStatuses; // their eventStatus, head to tail
};

inline constexpr BrokenFile kBrokenFiles[] = {
    {"only-header", kOnlyHeader, "Bad File Header", 0, {}},
    {"not-midi", kNotMidi, "Bad Header", 0, {}},
    {"short-header-chunk", kShortHeaderChunk, "Bad Header", 0, {}},
    {"bad-track-tag", kBadTrackTag, "Bad Header", 2, {0x90, 0x80}},
    {"track-header-cut", kTrackHeaderCut, "Bad Track Header", 2, {0x90, 0x80}},
    {"delta-cut", kDeltaCut, "Unexpected End Of File", 3, {0x90, 0xC0, 0x80}},
    {"status-cut", kStatusCut, "Unexpected File End", 3, {0x90, 0x90, 0x80}},
    {"data-byte-cut", kDataByteCut, "Unexpected File End", 3, {0x90, 0xC0, 0x80}},
    {"data-first", kDataFirst, "unexpected running status", 0, {}},
    {"sysex-without-end", kSysExWithoutEnd, "Bad Sysex Event", 3, {0x90, 0xC0, 0x80}},
    {"sysex-too-long", kSysExTooLong, "Bad Sysex Event", 2, {0x90, 0x80}},
    {"escape-without-end", kEscapeWithoutEnd, "Bad Sysex Event", 2, {0x90, 0x80}},
    {"meta-type-cut", kMetaTypeCut, "Bad Meta Event", 3, {0x90, 0xC0, 0x80}},
    {"meta-too-long", kMetaTooLong, "Bad Meta Event", 2, {0x90, 0x80}},
    {"data-after-end-of-track", kDataAfterEndOfTrack, "Bad Byte Encountered", 2, {0x90, 0x80}},
    {"system-common", kSystemCommon, "Bad Byte Encountered", 3, {0x90, 0xC0, 0x80}},
};

struct GoodFile {
    std::string_view name;
    std::span<const uint8_t> bytes;
};

inline constexpr GoodFile kGoodFiles[] = {
    {"good-format1", kGoodFormat1},
    {"good-format0", kGoodFormat0},
};

} // namespace ondrix::corpus
