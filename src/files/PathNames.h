// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The extension rule of the editor's file names: the extension is everything
// from the first "." of the file name, so "MIX.OLD.XGP" has the extension
// ".OLD.XGP" and is not a part file. Only "/" separates folders: a backslash
// is part of a name here, so "C:\SONGS.V2\MIX" has the extension ".V2\MIX"
// as it always had. Extensions are compared byte for byte with upper-case ones.

#include <string>
#include <string_view>

namespace ondrix {

// Everything from the first "." of the file name; empty without one.
std::string_view PathExtension(std::string_view path);

// Overwrites everything from the first "." of the file name with `extension`,
// or appends it when the file name has no ".".
std::string ReplaceExtension(std::string_view path, std::string_view extension);

} // namespace ondrix
