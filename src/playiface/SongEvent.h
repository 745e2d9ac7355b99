// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * The song event record: one event of an in-memory song, as the editor
 * builds it and as the playback library reads it in the editor's memory.
 *
 * Plain C so that the playback library can include it without anything of
 * the editor. Every field has a fixed width except the pointers, which have
 * the platform's width; the order of the fields and their meaning are what
 * both sides rely on. On a 32-bit platform the record is 32 bytes without
 * padding; on a 64-bit one the compiler puts 4 bytes of padding before
 * `eventData` (48 bytes in all).
 */
#ifndef ONDRIX_FILES_SONG_EVENT_H
#define ONDRIX_FILES_SONG_EVENT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* eventKind */
enum {
    SONG_KIND_CHANNEL = 0, /* channel message, packed into eventWord */
    SONG_KIND_META = 1,    /* meta event; eventStatus is the meta type */
    SONG_KIND_SYSEX = 2    /* system exclusive; eventStatus is 0xF0 */
};

/* Top byte of eventWord: what its low 24 bits hold. */
enum {
    SONG_WORD_CHANNEL = 0x00, /* status | data1 << 8 | data2 << 16 */
    SONG_WORD_TEMPO = 0x01,   /* microseconds per quarter note; no data */
    SONG_WORD_DATA = 0x80     /* length of the bytes at eventData */
};

enum {
    SONG_STATUS_SYSEX = 0xF0,
    SONG_META_END_OF_TRACK = 0x2F, /* never stored */
    SONG_META_TEMPO = 0x51
};

/* The largest value the low 24 bits of eventWord can hold. */
#define SONG_WORD_VALUE_MAX 0xFFFFFFu

typedef struct SongEvent SongEvent;

struct SongEvent {
    uint32_t deltaTicks; /* delta the event was created with; informational */
    uint32_t streamId;   /* always 0 */
    uint32_t eventWord;  /* tag in the top byte (SONG_WORD_*), value in the low 24 bits */
    /* The event's bytes, SONG_WORD_DATA events only, else null. System
     * exclusive: the bytes after 0xF0, the closing 0xF7 included. Meta: the
     * bytes after the length. Never null for a data event, even of length 0. */
    const uint8_t* eventData;
    uint8_t eventKind;    /* SONG_KIND_* */
    uint8_t eventStatus;  /* channel status with the channel bits clear, meta type, or 0xF0 */
    uint8_t eventChannel; /* 0-15 for channel messages, else 0 */
    uint8_t eventTrack;   /* track read from, or output track */
    uint32_t eventTime;   /* absolute time in ticks; the list is ordered by it */
    SongEvent* nextEvent; /* null at the tail */
    SongEvent* prevEvent; /* null at the head */
};

static inline uint8_t SongWordTag(uint32_t eventWord) {
    return (uint8_t)(eventWord >> 24);
}
static inline uint32_t SongWordValue(uint32_t eventWord) {
    return eventWord & SONG_WORD_VALUE_MAX;
}

#ifdef __cplusplus
}
#endif

#endif /* ONDRIX_FILES_SONG_EVENT_H */
