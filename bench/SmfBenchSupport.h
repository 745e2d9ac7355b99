// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the Standard MIDI File benchmarks share: a generated file that does
// not read is a broken benchmark, not a figure.

#include "files/MidiFileErrors.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace ondrix::bench {

class AbortingSink final : public MidiFileErrorSink {
  public:
    void ShowMidiFileError(std::string_view message) override {
        std::fprintf(stderr, "benchmark input broken: %.*s\n", static_cast<int>(message.size()),
                     message.data());
        std::abort();
    }
};

} // namespace ondrix::bench
