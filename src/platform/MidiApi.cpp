// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MidiApi.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace ondrix::platform {

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // Equal lengths are checked first, so the loop can index b with a's positions without running
    // past its end.
    if (a.size() != b.size()) return false;
    // tolower takes only unsigned char values or EOF, so each char is cast first; a plain negative
    // char would be undefined behaviour.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

std::optional<MidiApi> ParseMidiApi(std::string_view text) {
    if (EqualsNoCase(text, "alsa")) return MidiApi::Alsa;
    if (EqualsNoCase(text, "jack")) return MidiApi::Jack;
    return std::nullopt;
}

std::string_view MidiApiName(MidiApi api) {
    return api == MidiApi::Alsa ? "alsa" : "jack";
}

MidiApi ChooseMidiApi(const char* envValue, std::optional<MidiApi> setting, bool alsaSequencer) {
    // getenv gives null for an unset variable, which must not become a string_view.
    if (envValue != nullptr)
        if (auto fromEnv = ParseMidiApi(envValue)) return *fromEnv;
    if (setting) return *setting;
    return alsaSequencer ? MidiApi::Alsa : MidiApi::Jack;
}

MidiApi ChooseMidiApi(std::optional<MidiApi> setting) {
    return ChooseMidiApi(std::getenv(kMidiApiEnv), setting, AlsaSequencerPresent());
}

bool AlsaSequencerPresent() {
    std::error_code ec;
    // The error_code overload returns false instead of throwing when the check fails, so the
    // choice then falls to JACK.
    return std::filesystem::exists("/dev/snd/seq", ec);
}

} // namespace ondrix::platform
