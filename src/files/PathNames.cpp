// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/PathNames.h"

namespace ondrix {
namespace {

// Position of the first "." of the file name, or npos. A dot in a folder
// name (a home folder like /home/j.smith) must not decide the file's kind.
std::size_t ExtensionStart(std::string_view path) {
    const auto slash = path.rfind('/');
    const auto nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    return path.find('.', nameStart);
}

} // namespace

std::string_view PathExtension(std::string_view path) {
    const auto dot = ExtensionStart(path);
    return dot == std::string_view::npos ? std::string_view{} : path.substr(dot);
}

std::string ReplaceExtension(std::string_view path, std::string_view extension) {
    std::string out(path.substr(0, ExtensionStart(path)));
    out += extension;
    return out;
}

} // namespace ondrix
