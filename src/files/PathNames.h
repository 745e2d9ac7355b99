#pragma once
// The extension rule of the editor's file names: the extension is everything
// from the first "." of the whole path, not of the file name, so
// "C:\SONGS.V2\MIX" has the extension ".V2\MIX". Extensions are compared byte
// for byte with upper-case ones.

#include <string>
#include <string_view>

namespace ondrix {

// Everything from the first "."; empty without a ".".
std::string_view PathExtension(std::string_view path);

// Overwrites everything from the first "." with `extension`, or appends it
// when the path has no ".".
std::string ReplaceExtension(std::string_view path, std::string_view extension);

} // namespace ondrix
