#pragma once
// Where the MIDI file writer puts its bytes: one byte at a time, with a seek
// back to patch a length. A memory buffer and a disk file implement it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace ondrix {

class SmfOutput {
  public:
    virtual ~SmfOutput() = default;
    // Stores one byte at the current position and moves on; false when the
    // byte was not stored.
    virtual bool Put(uint8_t byte) = 0;
    // The current position, in bytes from where the output started.
    virtual uint64_t Position() const = 0;
    // Moves to a position not beyond the end; false when that failed.
    virtual bool Seek(uint64_t position) = 0;
};

// An output into a byte vector (tests, benchmarks, and anything that wants
// the file in memory first).
class MemoryOutput final : public SmfOutput {
  public:
    bool Put(uint8_t byte) override;
    uint64_t Position() const override { return position_; }
    bool Seek(uint64_t position) override;

    const std::vector<uint8_t>& Bytes() const { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
    std::size_t position_ = 0;
};

// An output into a file on disk, created or truncated when opened.
class FileOutput final : public SmfOutput {
  public:
    explicit FileOutput(const std::string& path);

    bool IsOpen() const { return file_ != nullptr; }
    // Flushes and closes; false when anything written did not reach the disk.
    bool Close();

    bool Put(uint8_t byte) override;
    uint64_t Position() const override { return position_; }
    bool Seek(uint64_t position) override;

  private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    uint64_t position_ = 0;
};

} // namespace ondrix
