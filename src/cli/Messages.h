// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What ondrix-cli's messages share: every line on the error stream starts
// with the program's name, file errors give the system's reason, and "-"
// names standard input or output in place of a file.

#include "files/FileIo.h"

#include <cstddef>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace ondrix::cli {

inline constexpr std::string_view kProgramPrefix = "ondrix-cli: ";
// The file name that stands for standard input (a file read) or standard
// output (a file written).
inline constexpr std::string_view kStandardStream = "-";

// A stream over another that starts each line (after "\n" or "\r") with
// "ondrix-cli: ", unless the line starts with it already; empty lines stay
// empty. `terminal` tells whether the other stream is a terminal, where
// progress may be rewritten in place.
class MessageStream final : public std::ostream {
  public:
    MessageStream(std::ostream& target, bool terminal);
    ~MessageStream() override;
    MessageStream(const MessageStream&) = delete;
    MessageStream& operator=(const MessageStream&) = delete;

    bool Terminal() const { return buf_.terminal; }

  private:
    class Buf final : public std::streambuf {
      public:
        Buf(std::ostream& target, bool isTerminal) : target_(target), terminal(isTerminal) {}
        void Decide();

      protected:
        int_type overflow(int_type c) override;
        int sync() override;

      private:
        std::ostream& target_;
        std::string pending_; // the start of a line, until it is known to need the prefix
        bool decided_ = false;

      public:
        const bool terminal;
    };
    Buf buf_;
};

// Whether `stream` is a MessageStream over a terminal.
bool IsTerminal(const std::ostream& stream);

// The system's reason why `path` cannot be read (or, `writing`, written):
// the error text of the call that fails on it, or "" when nothing fails now.
std::string SystemReason(const std::string& path, bool writing);

// Whether the message text is one of a file that could not be written.
bool IsSavingError(std::string_view text);

// Standard input, whole, as ReadBoundedFile reads a file.
BoundedFile ReadStandardInput(std::size_t limit);

// A file whole (ReadBoundedFile), or standard input for "-".
BoundedFile ReadInputFile(const std::string& path, std::size_t limit);

// Writes the bytes to `out` when `path` is "-" (true), or through
// WriteFileAtomic to the file.
bool WriteOutputFile(const std::string& path, std::span<const uint8_t> bytes, std::ostream& out);

} // namespace ondrix::cli
