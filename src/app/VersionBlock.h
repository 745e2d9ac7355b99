// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program's version information: a tree of named blocks holding texts or
// numbers, looked up by backslash paths such as
// "\StringFileInfo\040904e4\ProductName" without regard to letter case.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ondrix {

struct VersionEntry {
    std::string key;
    std::string text;              // for string values
    std::vector<uint32_t> numbers; // for binary values such as Translation
    std::vector<VersionEntry> children;
};

// US English, Windows Latin-1: the one string table of the program's block.
inline constexpr uint32_t kVersionTranslation = 0x040904E4;

// The entry a path names ("\" names the root), or null.
const VersionEntry* FindVersionEntry(const VersionEntry& root, std::string_view path);

// "\StringFileInfo\%08lx\%s" of a translation number and a string key.
std::string StringQueryPath(uint32_t translation, std::string_view key);

struct VersionStrings {
    std::string productName;
    std::string productVersion;
    std::string legalCopyright;
    std::string fileDescription;
    std::string specialBuild; // left out of the block when empty
};

// A block with one translation and one string table holding the strings.
VersionEntry BuildVersionBlock(const VersionStrings& strings, uint32_t translation);

// This program's own block, made from the build's project version.
VersionEntry ProgramVersionBlock();

// What --version prints: "<program> <version>", the licence, and the
// versions of Qt, RtMidi and JACK the build was made with, one per line.
std::string VersionText(std::string_view program);

} // namespace ondrix
