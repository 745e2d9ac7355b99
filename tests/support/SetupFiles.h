// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files for the tests to open: any bytes written as they are, and the MU80's
// initial setup with a change applied, written whole (or cut to `length`
// bytes) into a folder.

#include "files/FileIo.h"
#include "model/ParamImage.h"
#include "support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>

namespace ondrix::test {

inline void WriteBytesFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << path;
}

inline std::string WriteSetupFile(const TempDir& dir, const std::string& name,
                                  void (*change)(ParamImage&) = nullptr,
                                  std::size_t length = kImageSize) {
    ParamImage image{};
    InitWorkImage(image, 0);
    if (change) change(image);
    const std::string path = (dir / name).string();
    EXPECT_TRUE(WriteFileAtomic(path, std::vector<uint8_t>(image.begin(), image.begin() + length)));
    return path;
}

} // namespace ondrix::test
