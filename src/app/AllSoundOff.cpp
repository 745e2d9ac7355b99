// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AllSoundOff.h"

#include "app/EditorCore.h"
#include "model/BindingTable.h"
#include "model/EditState.h"

#include <array>
#include <cstdint>

namespace ondrix {

namespace {
// In the MIDI standard these are all sound off, reset all controllers and all notes off.
constexpr std::array<uint8_t, 3> kSilencingControllers = {120, 121, 123};
constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kChannels = 16;
} // namespace

// Sends 2 ports x 16 channels x 3 controllers = 96 messages, then resets the stored test values
// before the redraw, so that the control is drawn from the initial ones.
void SendAllSoundOff(EditorCore& core) {
    for (OutPort port : {OutPort::A, OutPort::B}) {
        for (uint8_t channel = 0; channel < kChannels; ++channel) {
            for (uint8_t controller : kSilencingControllers) {
                core.SendShort(port, static_cast<uint8_t>(kControlChange | channel), controller, 0);
            }
        }
    }
    core.State().ctrlTestValues = InitialCtrlTestValues();
    core.GetPanelHooks().RedrawControl(kRowCtrlWheel);
}

} // namespace ondrix
