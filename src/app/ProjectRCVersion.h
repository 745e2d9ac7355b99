// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the product strings of a version-information block for the About box.

#include "app/VersionBlock.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace ondrix {

class ProjectRCVersion {
  public:
    // The program's own version information.
    ProjectRCVersion();
    // A given block, or none when the program has no readable version
    // information. A block without "\VarFileInfo\Translation" is dropped.
    explicit ProjectRCVersion(std::optional<VersionEntry> block);

    // Each sets text to the string inside the block (valid while this object
    // lives) and returns true, or returns false when there is no block or no
    // such string in the first translation's table.
    bool GetProductName(std::string_view& text) const;
    bool GetProductVersion(std::string_view& text) const;
    bool GetCopyright(std::string_view& text) const;
    bool GetSpecialBuild(std::string_view& text) const;

    std::optional<uint32_t> Translation() const { return translation_; }
    bool HasData() const { return data_ != nullptr; }

  private:
    bool Query(std::string_view key, std::string_view& text) const;

    std::unique_ptr<const VersionEntry> data_;
    std::optional<uint32_t> translation_;
};

} // namespace ondrix
