// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/MidiFileErrors.h"

#include <ostream>

namespace ondrix {

// Prints the message as one captioned line; the newline character requests no flush, unlike
// std::endl.
void StreamMidiFileErrorSink::ShowMidiFileError(std::string_view message) {
    out_ << kMidiFileErrorCaption << ": " << message << '\n';
}

} // namespace ondrix
