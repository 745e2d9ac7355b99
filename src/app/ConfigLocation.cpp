// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ConfigLocation.h"

#include "app/ConfigFile.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace ondrix {
namespace fs = std::filesystem;

namespace {

// Builds the path of the settings file from the environment, with the user's password entry as a
// second source for the home folder. It only forms the path and does not check that anything
// exists there.
constexpr const char* kAppFolder = "ondrix";

bool IsAbsolute(const char* p) {
    return p != nullptr && *p != '\0' && fs::path(p).is_absolute();
}

// The home folder from the password database, for processes started without HOME.
std::optional<std::string> HomeOfUser() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no fixed limit, hence the size of our own.
    std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd pw{};
    passwd* found = nullptr;
    // A user without an entry is not an error for getpwuid_r: it returns 0 and leaves found null,
    // so both are tested.
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr || *found->pw_dir == '\0')
        return std::nullopt;
    // Copied, because pw_dir points into buf.
    return std::string(found->pw_dir);
}

} // namespace

std::optional<fs::path> ConfigPathFrom(const char* xdgConfigHome, const char* home) {
    if (IsAbsolute(xdgConfigHome)) return fs::path(xdgConfigHome) / kAppFolder / kConfigFileName;
    if (home == nullptr || *home == '\0') return std::nullopt;
    return fs::path(home) / ".config" / kAppFolder / kConfigFileName;
}

std::optional<fs::path> DefaultConfigPath() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0')
        return ConfigPathFrom(std::getenv("XDG_CONFIG_HOME"), home);
    const auto userHome = HomeOfUser();
    return ConfigPathFrom(std::getenv("XDG_CONFIG_HOME"), userHome ? userHome->c_str() : nullptr);
}

} // namespace ondrix
