// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The model's texts are UTF-8 views; Qt wants QString. And the item-data role
// of the list rows.

#include <Qt>
#include <QString>
#include <string_view>

namespace ondrix {

// Where the lists and combos keep each row's 32-bit item data.
inline constexpr int kItemDataRole = Qt::UserRole;

inline QString QtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace ondrix
