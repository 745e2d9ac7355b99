// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the About box, from the program's version information.

#include "app/ProjectRCVersion.h"

#include <string>
#include <string_view>

namespace ondrix {

// Initial texts of the About box lines, kept when a query fails.
inline constexpr std::string_view kAboutVersionLabel = "Version";
inline constexpr std::string_view kAboutCopyrightLabel = "Copyright";
// The licence line under the copyright.
inline constexpr std::string_view kAboutLicenseLine = "Free software: GNU GPL, version 3 or later";

// The version line's label is read from a control into this many characters,
// the terminator included.
inline constexpr size_t kAboutLabelChars = 128;

struct AboutTexts {
    std::string versionLine; // "Ondrix Version 2.0"
    std::string copyright;
    std::string specialBuild; // empty when there is none
};

// "%s %s %s" of product name, label and version.
std::string AboutVersionLine(std::string_view productName, std::string_view label,
                             std::string_view version);

// The three lines; a line whose query fails keeps its label.
AboutTexts MakeAboutTexts(const ProjectRCVersion& version,
                          std::string_view versionLabel = kAboutVersionLabel,
                          std::string_view copyrightLabel = kAboutCopyrightLabel);

} // namespace ondrix
