// SPDX-License-Identifier: GPL-3.0-or-later
#include "Messages.h"

#include "files/FileMessages.h"
#include "files/MidiFileCommands.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace ondrix::cli {

// ---- The prefix ---------------------------------------------------------------

MessageStream::MessageStream(std::ostream& target, bool terminal)
    : std::ostream(nullptr), buf_(target, terminal) {
    // The base class is built before buf_ exists, so it starts on a null buffer, which sets
    // badbit; rdbuf() attaches buf_ and clears that state.
    rdbuf(&buf_);
}

MessageStream::~MessageStream() {
    // Writes out a line start still held in pending_, which would otherwise be lost with the
    // buffer.
    buf_.pubsync();
}

void MessageStream::Buf::Decide() {
    const bool empty = pending_ == "\n" || pending_ == "\r";
    // Compared without the prefix's trailing space, so a line of just "ondrix-cli:" counts as
    // prefixed too.
    if (!empty && !pending_.starts_with(kProgramPrefix.substr(0, kProgramPrefix.size() - 1)))
        target_ << kProgramPrefix;
    target_ << pending_;
    pending_.clear();
    decided_ = true;
}

// The buffer has no put area, so each character written comes through here.
MessageStream::Buf::int_type MessageStream::Buf::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    const bool lineEnd = ch == '\n' || ch == '\r';
    if (!decided_) {
        pending_.push_back(ch);
        // Twelve characters, the prefix's length, are enough to tell whether the line has it; a
        // shorter line is decided at its end.
        if (lineEnd || pending_.size() >= kProgramPrefix.size()) Decide();
    } else {
        target_.put(ch);
    }
    // The next character opens a new line. In "\r\n" the "\n" thus stands as an empty line and
    // gets no prefix.
    if (lineEnd) decided_ = false;
    return c;
}

int MessageStream::Buf::sync() {
    // A flush in mid-line forces the decision on what is held; the rest of that line then goes
    // straight through.
    if (!decided_ && !pending_.empty()) Decide();
    target_.flush();
    return target_ ? 0 : -1;
}

bool IsTerminal(const std::ostream& stream) {
    const auto* messages = dynamic_cast<const MessageStream*>(&stream);
    return messages != nullptr && messages->Terminal();
}

// ---- File errors --------------------------------------------------------------

namespace {

std::string ErrorText(int error) {
    return std::strerror(error);
}

constexpr std::string_view kNotRegular = "Not a regular file";

} // namespace

std::string SystemReason(const std::string& path, bool writing) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        // Tested before access(), which can succeed on a directory.
        if (S_ISDIR(st.st_mode)) return ErrorText(EISDIR);
        if (!S_ISREG(st.st_mode)) return std::string(kNotRegular);
        if (::access(path.c_str(), writing ? W_OK : R_OK) != 0) return ErrorText(errno);
        if (!writing) return {};
    } else if (!writing || errno != ENOENT) {
        // Only a missing file that is to be written gets past this branch: it can still be
        // created, if its folder allows.
        return ErrorText(errno);
    }
    // A new or replaced file is written beside it, in its folder.
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare name such as "a.XGS" has an empty parent path.
    if (folder.empty()) folder = ".";
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return ErrorText(errno);
    return {};
}

bool IsSavingError(std::string_view text) {
    constexpr std::array<std::string_view, 3> kSaving{kUnableToOpenForSaving, kUnableToOpenSyx,
                                                      kUnableToOpenMidiForSaving};
    for (std::string_view s : kSaving)
        if (text == s) return true;
    return false;
}

// ---- Standard input and output --------------------------------------------------

BoundedFile ReadStandardInput(std::size_t limit) {
    BoundedFile file;
    std::array<char, 65536> chunk{};
    std::cin.clear();
    // The last chunk is usually short and makes read() fail, so gcount() keeps it: 100000 bytes
    // come as 65536, then 34464, then 0 ends the loop.
    while (std::cin.read(chunk.data(), chunk.size()) || std::cin.gcount() > 0) {
        const auto n = static_cast<std::size_t>(std::cin.gcount());
        // Checked before appending, so the buffer never outgrows the limit; input of exactly
        // `limit` bytes is accepted.
        if (file.bytes.size() + n > limit) {
            file.bytes.clear();
            file.status = FileReadStatus::TooLarge;
            return file;
        }
        file.bytes.insert(file.bytes.end(), chunk.data(), chunk.data() + n);
    }
    // End of input sets eofbit and failbit but not badbit, which marks a real read error.
    file.status = std::cin.bad() ? FileReadStatus::CannotOpen : FileReadStatus::Ok;
    return file;
}

BoundedFile ReadInputFile(const std::string& path, std::size_t limit) {
    return path == kStandardStream ? ReadStandardInput(limit) : ReadBoundedFile(path, limit);
}

bool WriteOutputFile(const std::string& path, std::span<const uint8_t> bytes, std::ostream& out) {
    if (path != kStandardStream) return WriteFileAtomic(path, bytes);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Flushed before the state is tested, so that a failure to write out buffered bytes counts as
    // well.
    out.flush();
    return static_cast<bool>(out);
}

} // namespace ondrix::cli
