// SPDX-License-Identifier: GPL-3.0-or-later
/* Compiled as C only, never linked: the interface headers of the playback
 * library, the port handle and the timer must stay plain C. */
#include "playiface/MidiOutHandle.h"
#include "playiface/MmTimer.h"
#include "seqplay/SeqPlay.h"

#include <stddef.h>

int SeqPlayCInterfaceCheck(MidiOutHandleVar* port, SeqTickLength* tickLength,
                           const uint32_t* division, const SongEvent* song);

int SeqPlayCInterfaceCheck(MidiOutHandleVar* port, SeqTickLength* tickLength,
                           const uint32_t* division, const SongEvent* song) {
    MmTimerCallback callback = PLAYEVENT;
    const MidiOutHandle* open = atomic_load(port);
    if (open == NULL || open->sendShort == NULL) return -1;
    if (_InitSeqPlay(port, tickLength, division, song) != SEQPLAY_OK) return -1;
    return (int)timeSetEvent(5, 1, callback, 0, TIME_PERIODIC);
}
