// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProjectRCVersion.h"

namespace ondrix {

// Looks up product strings in a version block under the first translation it lists. The
// constructor stores the block and translation together or neither, and without them every getter
// returns false.
ProjectRCVersion::ProjectRCVersion() : ProjectRCVersion(ProgramVersionBlock()) {}

ProjectRCVersion::ProjectRCVersion(std::optional<VersionEntry> block) {
    if (!block) return;
    const VersionEntry* t = FindVersionEntry(*block, "\\VarFileInfo\\Translation");
    if (t == nullptr || t->numbers.empty()) return;
    // The number is taken out before the block is moved, because t was found in the block's old
    // place.
    translation_ = t->numbers.front();
    data_ = std::make_unique<const VersionEntry>(std::move(*block));
}

// Writes text only on success, so a caller's preset value survives a failed lookup.
bool ProjectRCVersion::Query(std::string_view key, std::string_view& text) const {
    if (!data_ || !translation_) return false;
    const VersionEntry* e = FindVersionEntry(*data_, StringQueryPath(*translation_, key));
    if (e == nullptr) return false;
    text = e->text;
    return true;
}

bool ProjectRCVersion::GetProductName(std::string_view& text) const {
    return Query("ProductName", text);
}
bool ProjectRCVersion::GetProductVersion(std::string_view& text) const {
    return Query("ProductVersion", text);
}
bool ProjectRCVersion::GetCopyright(std::string_view& text) const {
    return Query("LegalCopyright", text);
}
bool ProjectRCVersion::GetSpecialBuild(std::string_view& text) const {
    return Query("SpecialBuild", text);
}

} // namespace ondrix
