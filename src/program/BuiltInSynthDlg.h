// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Setup > Built-in Synth: SoundFont, audio system, sample rate and buffer
// (where the audio system lets us choose), gain.

#include "app/SynthSettings.h"

class QWidget;

namespace ondrix {

// Runs the dialog on `settings`; true (and `settings` changed) on OK.
bool ShowBuiltInSynthSettings(QWidget* parent, SynthSettings& settings);

} // namespace ondrix
