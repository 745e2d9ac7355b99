#include "files/PathNames.h"

namespace ondrix {

std::string_view PathExtension(std::string_view path) {
    const auto dot = path.find('.');
    return dot == std::string_view::npos ? std::string_view{} : path.substr(dot);
}

std::string ReplaceExtension(std::string_view path, std::string_view extension) {
    std::string out(path.substr(0, path.find('.')));
    out += extension;
    return out;
}

} // namespace ondrix
