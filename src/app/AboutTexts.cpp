// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AboutTexts.h"

namespace ondrix {

std::string AboutVersionLine(std::string_view productName, std::string_view label,
                             std::string_view version) {
    std::string line(productName);
    line += ' ';
    line += label;
    line += ' ';
    line += version;
    return line;
}

AboutTexts MakeAboutTexts(const ProjectRCVersion& version, std::string_view versionLabel,
                          std::string_view copyrightLabel) {
    // Keeps at most 127 characters, leaving room for the terminator that the limit of 128
    // includes; a shorter or empty label passes unchanged.
    const auto label = versionLabel.substr(0, kAboutLabelChars - 1);
    AboutTexts texts;
    std::string_view name, number, copyright, special;
    // Both queries must succeed: a name without a number still gives the bare label. The views are
    // copied into strings, so the result does not depend on the storage behind them.
    if (version.GetProductName(name) && version.GetProductVersion(number))
        texts.versionLine = AboutVersionLine(name, label, number);
    else
        texts.versionLine = std::string(label);
    texts.copyright =
        version.GetCopyright(copyright) ? std::string(copyright) : std::string(copyrightLabel);
    if (version.GetSpecialBuild(special)) texts.specialBuild = std::string(special);
    return texts;
}

} // namespace ondrix
