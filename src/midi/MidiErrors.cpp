// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/MidiErrors.h"

#include <array>
#include <utility>

namespace ondrix {

namespace {

// Maps MIDI error codes to the texts of the error box by a linear search through a small fixed
// table, whose string literals stay valid for the whole run, so the returned views need no owner.
constexpr std::array<std::pair<int, std::string_view>, 10> kTexts{{
    {MIDIERR_BAD_DEVICE_ID, "Bad Device ID! "},
    {MIDIERR_NOT_ENABLED, "Device not enabled!"},
    {MIDIERR_ALLOCATED, "Device already allocated!"},
    {MIDIERR_INVALID_HANDLE, "Invalid Device Handle!"},
    {MIDIERR_NO_DRIVER, "Driver not found!"},
    {MIDIERR_NO_MEMORY, "Out of memory!"},
    {MIDIERR_STILL_PLAYING, "Device still playing!"},
    {MIDIERR_NO_MAPPER, "MIDI Mapper device not found!"},
    {MIDIERR_NOT_READY, "Hardware not ready! "},
    {MIDIERR_NO_DEVICE, "Device not present!"},
}};

} // namespace

std::string_view MidiErrorText(int code) {
    for (const auto& [c, text] : kTexts)
        if (c == code) return text;
    // MIDIERR_UNEXPECTED has no row, so it ends here like an unlisted code.
    return "Unexpected error!";
}

} // namespace ondrix
