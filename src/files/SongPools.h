// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two memory pools of a song: the event records and the bytes of their
// data. Records and bytes are handed out in creation order and never freed
// one by one; the pools free everything together. Storage grows in chunks,
// so a record or a data run never moves once handed out (the list links
// records by address, and the playback library reads them in place).

#include "playiface/SongEvent.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace ondrix {

// How many records and data bytes a pool set may hand out; nullopt means
// no bound (the pool grows as long as memory lasts).
struct PoolLimits {
    std::optional<std::size_t> records;
    std::optional<std::size_t> bytes;
};

// The merge's pools for a file of `fileLength` bytes: fileLength / 2 + 4000
// records and fileLength + 12500 bytes. Every event the reader stores takes
// at least two bytes of the file and its data no more bytes than the file
// holds, so these bounds cover any file of that length.
PoolLimits MergePoolLimits(std::size_t fileLength);

// The export's pools: unbounded, because the size of an export depends on the
// setup (drum setups, bulk dumps, 32 parts) and the whole setup must fit.
PoolLimits ExportPoolLimits();

class SongPools {
  public:
    explicit SongPools(PoolLimits limits);

    SongPools(const SongPools&) = delete;
    SongPools& operator=(const SongPools&) = delete;

    // The next free record, value-initialised, or null when the record bound
    // is used up. A refused request still counts against the bound, so once
    // one request has failed every later one fails too.
    SongEvent* TakeRecord();

    // `length` contiguous bytes, or null when the byte bound is used up (with
    // the same counting rule). Never null for a granted length of 0.
    uint8_t* TakeData(std::size_t length);

    // Whether `records` records and `bytes` bytes can still be handed out.
    bool CanHold(std::size_t records, std::size_t bytes) const;

    // What has been handed out so far; Rewind gives back everything handed
    // out after the mark (those records and bytes must no longer be used).
    struct Mark {
        std::size_t recordChunks, recordChunkSize, recordsInChunk;
        std::size_t dataChunks, nextDataChunk, dataChunkSize, dataInChunk;
        long long recordsFree, bytesFree;
    };
    Mark Position() const;
    void Rewind(const Mark& mark);

  private:
    // A bound that counts down and stays exhausted after the first refusal.
    class Budget {
      public:
        explicit Budget(std::optional<std::size_t> limit);
        bool Take(std::size_t amount);
        bool CanTake(std::size_t amount) const;
        long long Free() const { return free_; }
        void SetFree(long long free) { free_ = free; }

      private:
        bool bounded_;
        long long free_;
    };

    Budget recordBudget_;
    Budget byteBudget_;
    // Record chunks: raw storage (std::free), records made as handed out.
    struct FreeChunk {
        void operator()(SongEvent* p) const;
    };
    std::vector<std::unique_ptr<SongEvent, FreeChunk>> recordChunks_;
    std::size_t recordChunkSize_ = 0; // size of the last record chunk
    std::size_t recordsInChunk_ = 0;  // used records of the last chunk
    std::vector<std::unique_ptr<uint8_t[]>> dataChunks_;
    std::size_t nextDataChunk_ = 0; // the growing chunk size
    std::size_t dataChunkSize_ = 0; // size of the last data chunk (larger for a long run)
    std::size_t dataInChunk_ = 0;   // used bytes of the last data chunk
};

} // namespace ondrix
