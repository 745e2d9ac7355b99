// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/VersionBlock.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace ondrix {
namespace {

// Builds a program's version information as a tree and finds entries in it by path. Keys are
// compared byte by byte without regard to case, one level of the tree per path part. The builder
// and StringQueryPath print the translation number in the same form, which is what lets a query
// reach the string table. Lookups return pointers into the caller's tree, so they last only as
// long as that tree stays unchanged.
bool SameKey(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

const VersionEntry* Child(const VersionEntry& parent, std::string_view key) {
    for (const auto& c : parent.children)
        if (SameKey(c.key, key)) return &c;
    return nullptr;
}

VersionEntry Text(std::string key, std::string text) {
    VersionEntry e;
    e.key = std::move(key);
    e.text = std::move(text);
    return e;
}

} // namespace

const VersionEntry* FindVersionEntry(const VersionEntry& root, std::string_view path) {
    const VersionEntry* at = &root;
    // Empty parts are skipped, so the leading backslash stays at the root and "\" alone returns
    // it. "\VarFileInfo\Translation" gives "", "VarFileInfo" and "Translation", going down two
    // levels. A part without a match makes the result null and ends the walk.
    while (!path.empty() && at != nullptr) {
        const auto sep = path.find('\\');
        const auto part = path.substr(0, sep);
        if (!part.empty()) at = Child(*at, part);
        // Must leave before remove_prefix: npos + 1 wraps to 0, so the last part would stay in the
        // path and be looked for again below itself.
        if (sep == std::string_view::npos) break;
        path.remove_prefix(sep + 1);
    }
    return at;
}

std::string StringQueryPath(uint32_t translation, std::string_view key) {
    // Eight hex digits and the terminator; a 32-bit number never needs more.
    char number[9];
    std::snprintf(number, sizeof number, "%08lx", static_cast<unsigned long>(translation));
    return std::string("\\StringFileInfo\\") + number + '\\' + std::string(key);
}

VersionEntry BuildVersionBlock(const VersionStrings& s, uint32_t translation) {
    char tableName[9];
    // Must keep the format of StringQueryPath, or its paths no longer find this table.
    std::snprintf(tableName, sizeof tableName, "%08lx", static_cast<unsigned long>(translation));
    VersionEntry table;
    table.key = tableName;
    table.children.push_back(Text("FileDescription", s.fileDescription));
    // The file version has no string of its own and repeats the product version.
    table.children.push_back(Text("FileVersion", s.productVersion));
    table.children.push_back(Text("LegalCopyright", s.legalCopyright));
    table.children.push_back(Text("ProductName", s.productName));
    table.children.push_back(Text("ProductVersion", s.productVersion));
    if (!s.specialBuild.empty()) table.children.push_back(Text("SpecialBuild", s.specialBuild));

    VersionEntry strings;
    strings.key = "StringFileInfo";
    // Moved in only once complete: the table is empty to later code from here on.
    strings.children.push_back(std::move(table));

    VersionEntry translationValue;
    translationValue.key = "Translation";
    translationValue.numbers.push_back(translation);
    VersionEntry vars;
    vars.key = "VarFileInfo";
    vars.children.push_back(std::move(translationValue));

    VersionEntry root;
    root.key = "VS_VERSION_INFO";
    root.children.push_back(std::move(strings));
    root.children.push_back(std::move(vars));
    return root;
}

} // namespace ondrix
