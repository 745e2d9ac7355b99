// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ConfigLocation.h"

#include <gtest/gtest.h>

namespace ondrix {
namespace {

// Checks how ConfigPathFrom picks the settings path: an absolute first folder wins, even without a
// home; if it is null, empty or relative, .config under the home folder is used, and if the home
// is missing or empty as well, there is no path.
TEST(ConfigLocation, XdgFolderElseHomeConfig) {
    struct Row {
        const char* xdg;
        const char* home;
        std::optional<std::filesystem::path> expected;
    };
    const Row rows[] = {
        {"/etc/xdg-user", "/home/ann", "/etc/xdg-user/ondrix/ONDRIX.INI"},
        {nullptr, "/home/ann", "/home/ann/.config/ondrix/ONDRIX.INI"},
        {"", "/home/ann", "/home/ann/.config/ondrix/ONDRIX.INI"},
        {"relative/cfg", "/home/ann", "/home/ann/.config/ondrix/ONDRIX.INI"},
        {"/cfg", nullptr, "/cfg/ondrix/ONDRIX.INI"},
        {nullptr, nullptr, std::nullopt},
        {nullptr, "", std::nullopt},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ConfigPathFrom(r.xdg, r.home), r.expected)
            << (r.xdg ? r.xdg : "(unset)") << " " << (r.home ? r.home : "(unset)");
}

} // namespace
} // namespace ondrix
