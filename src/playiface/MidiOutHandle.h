// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * The output port handle the playback library plays on: a small C record of
 * a context pointer and the send functions, filled for output port A. The
 * editor's handle variable (MidiOutHandleVar) points at the record while the
 * port is open and is null while it is closed; it is atomic because the
 * playback callback reads it on the timer thread.
 *
 * The send functions run on the timer thread, while the editor may send on
 * the same port from its own thread: the port behind them serialises its
 * sends. The editor never closes or changes the port while a playback that
 * holds the handle has not finished its clean-up.
 *
 * Plain C, so that the playback library can include it without anything of
 * the editor.
 */
#ifndef ONDRIX_PLATFORM_MIDI_OUT_HANDLE_H
#define ONDRIX_PLATFORM_MIDI_OUT_HANDLE_H

#include <stdint.h>

/* An atomic object that C and C++ code share: both forms have the same size,
 * alignment and representation with GCC and Clang. */
#ifdef __cplusplus
#include <atomic>
#define ONDRIX_ATOMIC(T) std::atomic<T>
#else
#include <stdatomic.h>
#define ONDRIX_ATOMIC(T) _Atomic(T)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes of the send functions: those of the multimedia MIDI calls. */
enum {
    MIDI_RESULT_OK = 0,
    MIDI_RESULT_INVALID_HANDLE = 5,
    MIDI_RESULT_NO_MEMORY = 7,
    MIDI_RESULT_NOT_READY = 67 /* busy: the same message may be tried again later */
};

/* MidiLongMessage.flags */
enum {
    MIDI_LONG_DONE = 0x01 /* the message has gone out; set by the port */
};

/* One complete message of any length (System Exclusive, 0xF0 ... 0xF7). */
typedef struct MidiLongMessage {
    const uint8_t* data;
    uint32_t length;
    ONDRIX_ATOMIC(uint32_t) flags; /* MIDI_LONG_*; the sender clears it before sending */
} MidiLongMessage;

typedef struct MidiOutHandle {
    void* context; /* handed back to both functions */
    /* status | data1 << 8 | data2 << 16; as many bytes as the status implies. */
    int (*sendShort)(void* context, uint32_t message);
    /* The port is finished with message->data when it returns (it copies or
     * sends the bytes); it sets MIDI_LONG_DONE once the message has gone out,
     * before returning or later from any thread. A non-zero result means the
     * message was not taken and MIDI_LONG_DONE is not set. */
    int (*sendLong)(void* context, MidiLongMessage* message);
    /* Null, or sendShort for a port that holds a message until it is due:
     * `dueMicros` on the monotonic clock (CLOCK_MONOTONIC, microseconds).
     * The port sends it at that moment plus a constant latency of its own,
     * at once when it is already past; the sender may so send ahead of
     * time. */
    int (*sendShortAt)(void* context, uint32_t message, uint64_t dueMicros);
    /* Null, or sendLong for a port that holds a message until it is due, as
     * sendShortAt does: it copies the bytes and sets MIDI_LONG_DONE once it
     * holds them. */
    int (*sendLongAt)(void* context, MidiLongMessage* message, uint64_t dueMicros);
} MidiOutHandle;

/* The handle variable: the open port, or null while the port is closed. */
typedef ONDRIX_ATOMIC(const MidiOutHandle*) MidiOutHandleVar;

#ifdef __cplusplus
}
#endif

#endif /* ONDRIX_PLATFORM_MIDI_OUT_HANDLE_H */
