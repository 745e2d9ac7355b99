// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The play command's song position is the files layer's, shared with the
// program's player.

#include "files/SongPosition.h"

namespace ondrix::cli {
using ondrix::kPlaybackLead;
using ondrix::Meter;
using ondrix::PlayPosition;
using ondrix::PositionText;
using ondrix::SongPosition;
} // namespace ondrix::cli
