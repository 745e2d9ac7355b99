// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the configuration file lives when no other file is named.

#include <filesystem>
#include <optional>

namespace ondrix {

// $XDG_CONFIG_HOME/ondrix/ONDRIX.INI, or $HOME/.config/ondrix/ONDRIX.INI when
// the variable is unset, empty or not an absolute path. Nothing when no home
// folder is known either. Either argument may be null.
std::optional<std::filesystem::path> ConfigPathFrom(const char* xdgConfigHome, const char* home);

// The same, from this process's environment (and the password database when
// HOME is unset).
std::optional<std::filesystem::path> DefaultConfigPath();

} // namespace ondrix
