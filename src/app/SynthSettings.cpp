// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SynthSettings.h"

#include <algorithm>
#include <charconv>

namespace ondrix {

namespace {
// Keeps the built-in synth's settings in one section of a profile document. Reading starts from
// the struct's defaults and replaces only what the document gives in valid form, so a damaged
// entry costs that one setting. Saving loads the current file first and changes just these five
// keys in it before writing it back.
constexpr std::string_view kSoundFontKey = "SoundFont";
constexpr std::string_view kAudioKey = "Audio";
constexpr std::string_view kRateKey = "SampleRate";
constexpr std::string_view kBufferKey = "Buffer";
constexpr std::string_view kGainKey = "Gain";

int ReadInt(const ProfileDocument& doc, std::string_view key, int fallback, int lo, int hi) {
    const std::string text = doc.GetString(kSynthSection, key, "");
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be a number within the limits: an empty text, "48000x" or, for the rate,
    // 22049 gives the fallback.
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return fallback;
    return v;
}
} // namespace

SynthSettings ReadSynthSettings(const ProfileDocument& doc) {
    SynthSettings s;
    s.soundFont = doc.GetString(kSynthSection, kSoundFontKey, "");
    const std::string audio = doc.GetString(kSynthSection, kAudioKey, "");
    // Any other name, an empty one included, leaves the default audio system in place.
    if (audio == "jack" || audio == "pulseaudio" || audio == "alsa") s.audioSystem = audio;
    s.sampleRate = ReadInt(doc, kRateKey, s.sampleRate, 22050, 96000);
    s.bufferFrames = ReadInt(doc, kBufferKey, s.bufferFrames, 64, 4096);
    s.gainPercent = ReadInt(doc, kGainKey, s.gainPercent, 0, 200);
    return s;
}

void WriteSynthSettings(ProfileDocument& doc, const SynthSettings& s) {
    doc.SetString(kSynthSection, kSoundFontKey, s.soundFont);
    doc.SetString(kSynthSection, kAudioKey, s.audioSystem);
    doc.SetString(kSynthSection, kRateKey, std::to_string(s.sampleRate));
    doc.SetString(kSynthSection, kBufferKey, std::to_string(s.bufferFrames));
    doc.SetString(kSynthSection, kGainKey, std::to_string(s.gainPercent));
}

WriteResult SaveSynthSettings(const std::filesystem::path& path, const SynthSettings& settings) {
    auto current = LoadConfigFile(path);
    // Stopping here keeps a file that could not be read from being replaced by one holding little
    // more than these settings.
    if (current.status == ReadStatus::Failed)
        return WriteResult{false, "Settings not saved. " + current.error};
    WriteSynthSettings(current.document, settings);
    return WriteTextFileAtomically(path, current.document.Text());
}

} // namespace ondrix
