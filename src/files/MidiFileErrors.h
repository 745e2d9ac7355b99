// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the MIDI-file code tells the user about a problem: the program shows a
// message box titled kMidiFileErrorCaption with the warning icon, the command
// line prints to stderr. The code that raises the message only knows this
// interface.

#include <iosfwd>
#include <string_view>

namespace ondrix {

inline constexpr std::string_view kMidiFileErrorCaption = "Midi File Error";

// Texts raised by the song list.
inline constexpr std::string_view kInsufficientEventMemory = "Insufficient Event Memory";
inline constexpr std::string_view kInsufficientDataMemory = "Insufficient Data Memory";

class MidiFileErrorSink {
  public:
    virtual ~MidiFileErrorSink() = default;
    virtual void ShowMidiFileError(std::string_view message) = 0;
};

// Writes "Midi File Error: <message>" and a newline to a stream (the CLI
// passes std::cerr).
class StreamMidiFileErrorSink final : public MidiFileErrorSink {
  public:
    explicit StreamMidiFileErrorSink(std::ostream& out) : out_(out) {}
    void ShowMidiFileError(std::string_view message) override;

  private:
    std::ostream& out_;
};

} // namespace ondrix
