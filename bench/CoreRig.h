// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An editor core sending to recording ports on a fake clock, so that the
// pacing waits cost nothing and only the work of building and sending counts.

#include "app/EditorCore.h"
#include "midi/Clock.h"
#include "midi/RecordingPort.h"

namespace ondrix {

struct CoreRig {
    CoreRig() : ports(clock) {
        core.SetClock(&clock);
        core.SetOutPort(OutPort::A, &ports.a);
    }
    void ClearSent() {
        ports.log.Clear();
        clock.ClearWaits();
    }
    EditorCore core{0, MODEL_MU};
    FakeClock clock;
    RecordingPorts ports;
};

} // namespace ondrix
