// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SmfOutput.h"

namespace ondrix {

// Appends bytes to a memory vector or a C stream; the vector's size serves as the position, while
// the file output counts what stdio accepted.
bool SmfOutput::Write(std::span<const uint8_t> bytes) {
    for (const uint8_t b : bytes)
        if (!Put(b)) return false;
    return true;
}

bool MemoryOutput::Put(uint8_t byte) {
    bytes_.push_back(byte);
    return true;
}

bool MemoryOutput::Write(std::span<const uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return true;
}

FileOutput::FileOutput(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {}

bool FileOutput::Close() {
    if (!file_) return false;
    const bool flushed = std::fflush(file_.get()) == 0 && std::ferror(file_.get()) == 0;
    // fclose stands before the flush result, so the stream is closed even after a failed flush.
    // release() gives up ownership first, which keeps the deleter from closing it again.
    return std::fclose(file_.release()) == 0 && flushed;
}

bool FileOutput::Put(uint8_t byte) {
    if (!file_ || std::fputc(byte, file_.get()) == EOF) return false;
    ++position_;
    return true;
}

bool FileOutput::Write(std::span<const uint8_t> bytes) {
    if (!file_) return false;
    const std::size_t n = std::fwrite(bytes.data(), 1, bytes.size(), file_.get());
    // A short write still advances the position by the bytes accepted.
    position_ += n;
    return n == bytes.size();
}

} // namespace ondrix
