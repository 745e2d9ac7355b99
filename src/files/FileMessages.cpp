// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileMessages.h"

#include <ostream>

namespace ondrix {

void StreamFileMessages::ShowFileMessage(std::string_view text, std::string_view /*caption*/,
                                         MessageIcon /*icon*/) {
    out_ << text << '\n';
}

} // namespace ondrix
