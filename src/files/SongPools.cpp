// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SongPools.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>
#include <sys/mman.h>

namespace ondrix {

namespace {
// Chunks start small, so that a small song costs little, and double up to a
// ceiling, so that a large one needs few allocations.
constexpr std::size_t kFirstRecordChunk = 64;
// The largest chunk fills one huge page of 2 MiB: a long song then costs a
// page fault per 43690 records instead of one per 85.
constexpr std::size_t kHugePage = std::size_t{2} * 1024 * 1024;
constexpr std::size_t kMaxRecordChunk = kHugePage / sizeof(SongEvent);

// Storage for `records` records; chunks of a huge page are aligned to it and
// offered to the kernel's transparent huge pages.
SongEvent* AllocateRecords(std::size_t records) {
    const std::size_t bytes = records * sizeof(SongEvent);
    void* p = nullptr;
    if (records == kMaxRecordChunk) {
        p = std::aligned_alloc(kHugePage, kHugePage);
#ifdef MADV_HUGEPAGE
        if (p != nullptr) ::madvise(p, kHugePage, MADV_HUGEPAGE);
#endif
    } else {
        p = std::malloc(bytes);
    }
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<SongEvent*>(p);
}
constexpr std::size_t kFirstDataChunk = 1024;
constexpr std::size_t kMaxDataChunk = 64 * 1024;
constexpr std::size_t kMergeExtraRecords = 4000;
constexpr std::size_t kMergeExtraBytes = 12500;
} // namespace

PoolLimits MergePoolLimits(std::size_t fileLength) {
    return PoolLimits{fileLength / 2 + kMergeExtraRecords, fileLength + kMergeExtraBytes};
}

PoolLimits ExportPoolLimits() {
    return PoolLimits{std::nullopt, std::nullopt};
}

SongPools::Budget::Budget(std::optional<std::size_t> limit)
    : bounded_(limit.has_value()),
      free_(static_cast<long long>(std::min<std::size_t>(
          limit.value_or(0), static_cast<std::size_t>(std::numeric_limits<long long>::max())))) {}

bool SongPools::Budget::Take(std::size_t amount) {
    if (!bounded_) return true;
    // A refused request leaves the count below zero, so that every later
    // request is refused as well, whatever its size.
    if (free_ < 0 || amount > static_cast<std::size_t>(free_)) {
        free_ = -1;
        return false;
    }
    free_ -= static_cast<long long>(amount);
    return true;
}

void SongPools::FreeChunk::operator()(SongEvent* p) const {
    std::free(p);
}

bool SongPools::Budget::CanTake(std::size_t amount) const {
    return !bounded_ || (free_ >= 0 && amount <= static_cast<std::size_t>(free_));
}

bool SongPools::CanHold(std::size_t records, std::size_t bytes) const {
    return recordBudget_.CanTake(records) && byteBudget_.CanTake(bytes);
}

SongPools::Mark SongPools::Position() const {
    return {recordChunks_.size(), recordChunkSize_,     recordsInChunk_,
            dataChunks_.size(),   nextDataChunk_,       dataChunkSize_,
            dataInChunk_,         recordBudget_.Free(), byteBudget_.Free()};
}

void SongPools::Rewind(const Mark& mark) {
    recordChunks_.resize(mark.recordChunks);
    recordChunkSize_ = mark.recordChunkSize;
    recordsInChunk_ = mark.recordsInChunk;
    dataChunks_.resize(mark.dataChunks);
    nextDataChunk_ = mark.nextDataChunk;
    dataChunkSize_ = mark.dataChunkSize;
    dataInChunk_ = mark.dataInChunk;
    recordBudget_.SetFree(mark.recordsFree);
    byteBudget_.SetFree(mark.bytesFree);
}

SongPools::SongPools(PoolLimits limits)
    : recordBudget_(limits.records), byteBudget_(limits.bytes) {}

SongEvent* SongPools::TakeRecord() {
    if (!recordBudget_.Take(1)) return nullptr;
    if (recordChunks_.empty() || recordsInChunk_ == recordChunkSize_) {
        recordChunkSize_ = recordChunks_.empty() ? kFirstRecordChunk
                                                 : std::min(2 * recordChunkSize_, kMaxRecordChunk);
        recordChunks_.emplace_back(AllocateRecords(recordChunkSize_));
        recordsInChunk_ = 0;
    }
    // Cleared here rather than when the chunk is made: a rewound pool hands
    // out used records again.
    return new (recordChunks_.back().get() + recordsInChunk_++) SongEvent{};
}

uint8_t* SongPools::TakeData(std::size_t length) {
    if (!byteBudget_.Take(length)) return nullptr;
    // A run that does not fit the current chunk starts a new one; a run
    // longer than a chunk gets a chunk of its own size.
    if (dataChunks_.empty() || dataChunkSize_ - dataInChunk_ < length) {
        nextDataChunk_ =
            dataChunks_.empty() ? kFirstDataChunk : std::min(2 * nextDataChunk_, kMaxDataChunk);
        dataChunkSize_ = std::max(nextDataChunk_, length);
        dataChunks_.push_back(std::make_unique_for_overwrite<uint8_t[]>(dataChunkSize_));
        dataInChunk_ = 0;
    }
    uint8_t* run = dataChunks_.back().get() + dataInChunk_;
    dataInChunk_ += length;
    return run;
}

} // namespace ondrix
