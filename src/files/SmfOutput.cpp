#include "files/SmfOutput.h"

namespace ondrix {

bool MemoryOutput::Put(uint8_t byte) {
    if (position_ == bytes_.size()) {
        bytes_.push_back(byte);
    } else {
        bytes_[position_] = byte;
    }
    ++position_;
    return true;
}

bool MemoryOutput::Seek(uint64_t position) {
    if (position > bytes_.size()) return false;
    position_ = static_cast<std::size_t>(position);
    return true;
}

FileOutput::FileOutput(const std::string& path) : file_(std::fopen(path.c_str(), "w+b")) {}

bool FileOutput::Close() {
    if (!file_) return false;
    const bool flushed = std::fflush(file_.get()) == 0 && std::ferror(file_.get()) == 0;
    return std::fclose(file_.release()) == 0 && flushed;
}

bool FileOutput::Put(uint8_t byte) {
    if (!file_ || std::fputc(byte, file_.get()) == EOF) return false;
    ++position_;
    return true;
}

bool FileOutput::Seek(uint64_t position) {
    // Positions are within a file this output wrote, far below the range of long.
    if (!file_ || std::fseek(file_.get(), static_cast<long>(position), SEEK_SET) != 0) return false;
    position_ = position;
    return true;
}

} // namespace ondrix
