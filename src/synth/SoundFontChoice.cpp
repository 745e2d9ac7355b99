// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth/SoundFontChoice.h"

#include <fstream>

namespace ondrix::synth {

// Picks the SoundFont to use when none is named, by opening the candidates in order of preference,
// and words the message for when there is none.
std::string DefaultSoundFont() {
    for (std::string_view c : kSoundFontCandidates) {
        std::ifstream f{std::string(c), std::ios::binary};
        if (f.good()) return std::string(c);
    }
    return {};
}

std::string SoundFontMissingText(const std::string& path, const std::string& reason) {
    // An empty path means the search itself failed, so `reason` is ignored; otherwise `reason`
    // must name the file.
    std::string text = path.empty() ? std::string("No SoundFont found (looked for ") +
                                          std::string(kSoundFontCandidates[0]) + ", " +
                                          std::string(kSoundFontCandidates[1]) + ", " +
                                          std::string(kSoundFontCandidates[2]) + ")"
                                    : reason;
    text += ": install ";
    text += kSoundFontPackages;
    text += ", or name a SoundFont with --soundfont";
    return text;
}

} // namespace ondrix::synth
