// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the MIDI file writer puts its bytes: runs of bytes, written once from
// the start to the end (no seeking back), so that a pipe works as well as a
// file. A memory buffer and a disk file implement it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ondrix {

class SmfOutput {
  public:
    virtual ~SmfOutput() = default;
    // Stores one byte at the end and moves on; false when the byte was not
    // stored.
    virtual bool Put(uint8_t byte) = 0;
    // Stores a run of bytes; false when not all of them were stored. By
    // default byte by byte, stopping at the first one not stored.
    virtual bool Write(std::span<const uint8_t> bytes);
    // Bytes stored since the output started.
    virtual uint64_t Position() const = 0;
};

// An output into a byte vector (tests, benchmarks, and anything that wants
// the file in memory first).
class MemoryOutput final : public SmfOutput {
  public:
    bool Put(uint8_t byte) override;
    bool Write(std::span<const uint8_t> bytes) override;
    uint64_t Position() const override { return bytes_.size(); }

    const std::vector<uint8_t>& Bytes() const { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
};

// An output into a file on disk, created or truncated when opened.
class FileOutput final : public SmfOutput {
  public:
    explicit FileOutput(const std::string& path);

    bool IsOpen() const { return file_ != nullptr; }
    // Flushes and closes; false when anything written did not reach the disk.
    bool Close();

    bool Put(uint8_t byte) override;
    bool Write(std::span<const uint8_t> bytes) override;
    uint64_t Position() const override { return position_; }

  private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    uint64_t position_ = 0;
};

} // namespace ondrix
