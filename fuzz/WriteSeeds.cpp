// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the reader's test files (good and broken) into a folder, one file
// each, as seeds for the fuzz target.

#include "files/SmfCorpus.h"

#include <cstdio>
#include <string>

namespace {

bool WriteSeed(const std::string& folder, std::string_view name, std::span<const uint8_t> bytes) {
    const std::string path = folder + "/" + std::string(name) + ".mid";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_midi_seeds FOLDER\n");
        return 1;
    }
    const std::string folder = argv[1];
    int written = 0;
    for (const auto& f : ondrix::corpus::kGoodFiles) written += WriteSeed(folder, f.name, f.bytes);
    for (const auto& f : ondrix::corpus::kBrokenFiles)
        written += WriteSeed(folder, f.name, f.bytes);
    std::printf("%d seeds in %s\n", written, folder.c_str());
    return 0;
}
