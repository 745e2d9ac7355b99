// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MenuCommands.h"

#include <cctype>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace ondrix {
namespace {

// The character after the single '&' of a menu text, lower case; 0 when the
// text has no access key or more than one.
char AccessKey(std::string_view text) {
    const auto at = text.find('&');
    if (at == std::string_view::npos || at + 1 >= text.size()) return 0;
    if (text.find('&', at + 1) != std::string_view::npos) return 0;
    return static_cast<char>(std::tolower(static_cast<unsigned char>(text[at + 1])));
}

// Alt+key, key must reach every command: each text has one access key, and no
// two items of one menu (nor two menu titles) share it.
TEST(MainMenus, EveryItemHasAnAccessKeyOfItsOwn) {
    std::set<char> titles;
    for (const Menu& menu : MainMenus()) {
        const char title = AccessKey(menu.title);
        EXPECT_NE(title, 0) << menu.title;
        EXPECT_TRUE(titles.insert(title).second) << menu.title;
        std::set<char> keys;
        for (const MenuItem& item : menu.items) {
            if (item.id == 0) continue;
            const char key = AccessKey(item.text);
            EXPECT_NE(key, 0) << item.text;
            EXPECT_TRUE(keys.insert(key).second) << menu.title << ": " << item.text;
        }
    }
}

} // namespace
} // namespace ondrix
