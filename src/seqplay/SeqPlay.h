// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * SEQPLAY, the playback library: plays a song event list on one MIDI output
 * port from a periodic 5 ms timer callback.
 *
 * The editor arms it with references into its own memory (the port handle
 * variable, the tick length, the division and the first event of the song),
 * starts a periodic timer of 5 ms whose callback is PLAYEVENT, and stops it
 * with _StopSeqPlay. The library reads the song in place without changing it,
 * rewrites the tick length at tempo events, and, on the first call after the
 * song has ended, after _StopSeqPlay, or once the port handle is null, kills
 * the timer it is called from and frees what it allocated. The editor keeps
 * the song, the port and the three variables alive and unchanged until that
 * clean-up is over: timeWaitEventEnd on the timer's id tells when.
 *
 * Timing: every call adds 5000 microseconds; the first event is due 200 ms
 * after arming (the 40th call), each later one (its time - the previous
 * event's time) x the tick length after the previous one. Each call plays
 * every event that has fallen due. On a port with sendShortAt, a call also
 * sends the channel messages due before the next two calls, each with its
 * due time: the calls' own deadlines (the earliest of the monotonic clock
 * less the time counted, over the calls so far) plus the time counted to the
 * event; System Exclusive too where the port also has sendLongAt (else it
 * waits for its moment, and so do the events behind it). The port then
 * plays them at their moments however late a call is, up to that lead.
 *
 * Plain C; the library exports these three functions and nothing else.
 */
#ifndef ONDRIX_SEQPLAY_SEQ_PLAY_H
#define ONDRIX_SEQPLAY_SEQ_PLAY_H

#include "playiface/MidiOutHandle.h"
#include "playiface/SongEvent.h"

#include <stdint.h>

#ifdef SEQPLAY_BUILD
#define SEQPLAY_API __attribute__((visibility("default")))
#else
#define SEQPLAY_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* _InitSeqPlay results */
enum {
    SEQPLAY_OK = 0,
    SEQPLAY_NO_MEMORY = 1,    /* the message blocks could not be allocated */
    SEQPLAY_BAD_ARGUMENT = 2, /* a null reference, or a division of 0 */
    SEQPLAY_BUSY = 3          /* the previous playback has not cleaned up yet */
};

/* Microseconds per tick, shared with the editor. */
typedef ONDRIX_ATOMIC(uint32_t) SeqTickLength;

/* Arms the library. `division` is read once, here. The message buffer is
 * sized for the longest System Exclusive event of the song. A null
 * `firstEvent` is an empty song: the first call ends it. On any result but
 * SEQPLAY_OK nothing is armed, and a timer started all the same is killed by
 * its first call. */
SEQPLAY_API int _InitSeqPlay(MidiOutHandleVar* port, SeqTickLength* tickLength,
                             const uint32_t* division, const SongEvent* firstEvent);

/* The timer callback (the arguments of MmTimerCallback). The first timer that
 * calls after arming owns the playback; a call from any other timer kills
 * that timer and changes nothing. Calling it directly with timer id 0 after
 * _StopSeqPlay cleans up an armed playback whose timer could not be started. */
SEQPLAY_API void PLAYEVENT(unsigned int timerId, unsigned int message, uintptr_t user,
                           uintptr_t param1, uintptr_t param2);

/* Asks the playback to stop; the next call cleans up. Returns at once. */
SEQPLAY_API void _StopSeqPlay(void);

#ifdef __cplusplus
}
#endif

#endif /* ONDRIX_SEQPLAY_SEQ_PLAY_H */
