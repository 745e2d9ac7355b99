// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BuildVersion.h"
#include "app/VersionBlock.h"

namespace ondrix {

// Presents the build constants in two forms, a version block for lookups by key and a short text
// for reading.
VersionEntry ProgramVersionBlock() {
    VersionStrings s;
    s.productName = build::kProductName;
    s.productVersion = build::kProductVersion;
    s.legalCopyright = build::kLegalCopyright;
    s.fileDescription = build::kFileDescription;
    s.specialBuild = build::kSpecialBuild;
    return BuildVersionBlock(s, kVersionTranslation);
}

// Puts the caller's program name before the version, then adds the license and library versions;
// each line, the last included, ends with a newline.
std::string VersionText(std::string_view program) {
    std::string text;
    text.append(program).append(" ").append(build::kProductVersion).append("\n");
    text.append("License ").append(build::kLicense).append("\n");
    text.append("Built with Qt ").append(build::kQtVersion);
    text.append(", RtMidi ").append(build::kRtMidiVersion);
    text.append(", JACK ").append(build::kJackVersion).append("\n");
    return text;
}

} // namespace ondrix
