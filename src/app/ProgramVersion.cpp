// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BuildVersion.h"
#include "app/VersionBlock.h"

namespace ondrix {

VersionEntry ProgramVersionBlock() {
    VersionStrings s;
    s.productName = build::kProductName;
    s.productVersion = build::kProductVersion;
    s.legalCopyright = build::kLegalCopyright;
    s.fileDescription = build::kFileDescription;
    s.specialBuild = build::kSpecialBuild;
    return BuildVersionBlock(s, kVersionTranslation);
}

} // namespace ondrix
