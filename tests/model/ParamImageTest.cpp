// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ParamImage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace ondrix {
namespace {

using Bytes = std::vector<uint8_t>;

// Pins the factory parameter image, the drum and EQ tables and the two ways of filling a work
// image to literal bytes at literal offsets. Slice copies a range out of an image so that it can
// be compared with such a literal; it checks no bounds, so offset plus count must stay inside the
// image. Part 1 and a few drum rows are written out once and reused, the other parts being derived
// from part 1. The work image tests start from a patterned image, and the family 1 checks are
// shared between initialising and resetting.
Bytes Slice(const ParamImage& image, std::size_t offset, std::size_t count) {
    return Bytes(image.begin() + static_cast<std::ptrdiff_t>(offset),
                 image.begin() + static_cast<std::ptrdiff_t>(offset + count));
}

// N is deduced from the argument, so the same helper takes drum kits, single drum keys and EQ
// presets. Copying makes the comparison one of contents, not of addresses.
template <std::size_t N> Bytes ToBytes(std::span<const uint8_t, N> s) {
    return Bytes(s.begin(), s.end());
}

Bytes Repeat(std::size_t count, uint8_t value) {
    // The parentheses matter: braces would be read as a list of two bytes instead of a count and a
    // value.
    return Bytes(count, value);
}

// Parts are joined in the order given, so the position of a row in the literal is its offset in
// the result. In kPart1 the first rows hold 8 and 3 bytes, which puts volume at offset 11.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Part 1 as the factory sets it, byte for byte in image order.
const Bytes kPart1 = Concat({
    {6, 0, 0, 0, 0, 1, 1, 0},  // reserve, bank MSB/LSB, program, channel, mono/poly, assign, mode
    {64, 8, 0},                // note shift, detune nibbles
    {100, 64, 64, 64},         // volume, velocity depth/offset, pan
    {0, 127},                  // note limits
    {127, 0, 40, 0},           // dry, chorus, reverb, variation
    {64, 64, 64, 64, 64},      // vibrato rate/depth/delay, cutoff, resonance
    {64, 64, 64},              // EG attack, decay, release
    {64, 64, 64, 10, 0, 0},    // MW
    {66, 64, 64, 0, 0, 0},     // Bend
    Repeat(17, 1),             // receive switches
    Repeat(12, 64),            // scale tuning
    {64, 64, 64, 0, 0, 0},     // CAT
    {64, 64, 64, 0, 0, 0},     // PAT
    {16, 64, 64, 64, 0, 0, 0}, // AC1
    {17, 64, 64, 64, 0, 0, 0}, // AC2
    {0, 0},                    // portamento switch, time
    {64, 64, 64, 64},          // pitch EG
    {1, 127},                  // velocity limits
});

// 21 + 17 + 15 + 17 bytes make the 70 of an A/D part. The layout is not that of a normal part,
// though volume is again byte 11; here it is 0 instead of 100.
const Bytes kAdPart = Concat({
    {0, 0, 0, 0, 127, 1, 1, 0, 64, 8, 0, 0, 64, 64, 64, 0, 127, 127, 0, 0, 0},
    {1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},
    Repeat(15, 64),
    {0, 0, 0, 64, 64, 64, 0, 0, 0, 16, 64, 64, 64, 0, 0, 0, 17},
});

// A drum key row is 16 bytes. Byte 2 is the level, byte 7 the variation send and byte 9 the
// receive note off switch, which is how the SFX row differs from the standard kit besides bytes 5
// and 6.
const Bytes kKit0Key13 = {64, 64, 102, 3, 51, 95, 95, 127, 0, 0, 1, 64, 64, 64, 64, 64};
const Bytes kKit0Key36 = {64, 64, 127, 0, 64, 32, 32, 127, 0, 0, 1, 64, 64, 64, 64, 64};
const Bytes kSfx1Key36 = {64, 64, 127, 0, 64, 127, 127, 127, 0, 1, 1, 64, 64, 64, 64, 64};

TEST(DefaultImage, GlobalRegions) {
    struct Region {
        const char* name;
        std::size_t offset;
        Bytes bytes;
    };
    // The regions from system to insertion 11-16 follow each other without a gap and end at 132,
    // where part 1 begins. The last one starts at 8656, right after the fourth drum setup (3600 +
    // 4 * 1264). When a region changes size, the offsets of those behind it move too.
    const Region regions[] = {
        {"system", 0, {0, 4, 0, 0, 127, 0, 64}},
        {"reverb", 7, {1, 0, 18, 10, 8, 13, 49, 0, 0, 0, 0, 127, 64, 64}},
        {"reverb 11-16", 21, {0, 4, 52, 8, 64, 0}},
        {"chorus", 27, {65, 0, 5, 54, 77, 106, 0, 28, 64, 46, 64, 127, 64, 64, 0}},
        {"chorus 11-16", 42, {48, 64, 20, 0, 0, 0}},
        {"variation type", 48, {5, 0}},
        {"variation 1-10", 50, {26, 5,   13, 3,  39, 8, 39, 8, 0, 74,
                                0,  127, 0,  10, 0,  0, 0,  0, 0, 32}},
        {"variation return to depths", 70, {64, 64, 0, 0, 0, 127, 64, 64, 64, 64, 64}},
        {"variation 11-16", 81, {0, 60, 28, 64, 46, 64}},
        {"multi EQ", 87, {0, 64, 12, 7, 0, 64, 28, 7, 0, 64, 34, 7, 0, 64, 46, 7, 0, 64, 52, 7, 0}},
        {"insertion",
         108,
         {73, 0, 40, 20, 72, 53, 64, 0, 43, 74, 10, 127, 127, 64, 64, 64, 64, 64}},
        {"insertion 11-16", 126, {0, 0, 0, 0, 0, 0}},
        {"sound card, A/D system, mixer, unsent",
         8656,
         {0, 0, 0, 64, 64, 64, 64, 127, 127, 0, 3, 0, 0, 0, 64, 15}},
    };
    const ParamImage& d = DefaultImage();
    for (const auto& r : regions) {
        EXPECT_EQ(Slice(d, r.offset, r.bytes.size()), r.bytes) << r.name;
    }
}

TEST(DefaultImage, PartOneWhole) {
    // Checks the literal itself first: 104 is the distance between parts, so a byte missing from
    // the table shows up here and not as a confusing mismatch.
    ASSERT_EQ(kPart1.size(), 104u);
    EXPECT_EQ(Slice(DefaultImage(), 132, 104), kPart1);
}

TEST(DefaultImage, PartsDifferOnlyInReserveBankChannelAndMode) {
    // Element reserve of parts 1..32.
    const uint8_t reserve[32] = {6, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0,
                                 6, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0};
    const ParamImage& d = DefaultImage();
    for (int n = 1; n <= 32; ++n) {
        // Each part starts as a copy of part 1 and only the listed bytes are replaced, so a
        // difference anywhere else in its 104 bytes fails.
        Bytes expected = kPart1;
        expected[0] = reserve[n - 1];
        // Byte 4 is the receive channel, counted from 0 through all 32 parts: part 1 holds 0 and
        // part 17 holds 16.
        expected[4] = static_cast<uint8_t>(n - 1);
        // Parts 10 and 26 are the drum parts: both take bank MSB 127, but their part modes differ,
        // 2 against 4.
        if (n == 10) {
            expected[1] = 127;
            expected[7] = 2;
        }
        if (n == 26) {
            expected[1] = 127;
            expected[7] = 4;
        }
        EXPECT_EQ(Slice(d, 132 + 104 * static_cast<std::size_t>(n - 1), 104), expected)
            << "part " << n;
    }
}

TEST(DefaultImage, AdParts) {
    ASSERT_EQ(kAdPart.size(), 70u);
    // The 32 parts end at 132 + 32 * 104 = 3460. Two A/D parts of 70 bytes then reach 3600, where
    // the drum setups begin.
    EXPECT_EQ(Slice(DefaultImage(), 3460, 70), kAdPart);
    EXPECT_EQ(Slice(DefaultImage(), 3530, 70), kAdPart);
}

TEST(DefaultImage, DrumSetupsHoldStandardKit) {
    const ParamImage& d = DefaultImage();
    const Bytes kit0 = ToBytes(DrumDefaultsKit(0, 0));
    for (std::size_t s = 0; s < 4; ++s) {
        const std::size_t base = 3600 + 1264 * s;
        // The two literal rows tie the setup to known bytes; the comparison with kit0 alone would
        // also pass if the table and the image were wrong in the same way. Key 36 lies 23 rows
        // after key 13, at base + 368.
        EXPECT_EQ(Slice(d, base, 16), kKit0Key13) << "setup " << s;
        EXPECT_EQ(Slice(d, base + 16 * (36 - 13), 16), kKit0Key36) << "setup " << s;
        EXPECT_EQ(Slice(d, base, 1264), kit0) << "setup " << s;
    }
}

TEST(DrumDefaults, TellingRowsAndLayout) {
    struct Row {
        int family, kit, key;
        Bytes bytes;
    };
    const Row rows[] = {
        {0, 0, 13, kKit0Key13},
        {0, 0, 36, kKit0Key36},
        {1, 0, 36, kKit0Key36},
        {0, 9, 36, kSfx1Key36},
        // MU50 footnote: the SFX kits do not receive note off on the other models.
        {1, 9, 36, {64, 64, 127, 0, 64, 127, 127, 127, 0, 0, 1, 64, 64, 64, 64, 64}},
        // ANALOG KIT key 47, EG decay 2 printed as an unreadable "641".
        {0, 5, 47, {64, 64, 112, 0, 64, 127, 127, 127, 0, 0, 1, 64, 64, 64, 64, 64}},
        // Keys 85..91 of the non-SFX kits have no sound: the neutral row.
        {0, 0, 85, {64, 64, 64, 0, 64, 64, 64, 127, 0, 0, 1, 64, 64, 64, 64, 64}},
        {1, 8, 91, {64, 64, 64, 0, 64, 64, 64, 127, 0, 0, 1, 64, 64, 64, 64, 64}},
        // STANDARD KIT 2 on the other models keeps its printed variation send 0.
        {1, 1, 35, {64, 64, 102, 0, 64, 32, 32, 0, 0, 0, 1, 64, 64, 64, 64, 64}},
        {0, 1, 35, {64, 64, 102, 0, 64, 32, 32, 127, 0, 0, 1, 64, 64, 64, 64, 64}},
    };
    const auto all = DrumDefaults();
    for (const auto& r : rows) {
        // The table is ordered by family, kit and key. A kit has 79 keys (13 to 91) of 16 bytes,
        // 1264 in all, and a family has 11 kits, 13904 in all. Family 1, kit 1, key 35 is at 13904
        // + 1264 + 352 = 15520.
        const std::size_t index = static_cast<std::size_t>(r.family) * 13904 +
                                  static_cast<std::size_t>(r.kit) * 1264 +
                                  static_cast<std::size_t>(r.key - 13) * 16;
        const std::string where = "family " + std::to_string(r.family) + " kit " +
                                  std::to_string(r.kit) + " key " + std::to_string(r.key);
        EXPECT_EQ(Bytes(all.begin() + static_cast<std::ptrdiff_t>(index),
                        all.begin() + static_cast<std::ptrdiff_t>(index + 16)),
                  r.bytes)
            << where;
        EXPECT_EQ(ToBytes(DrumDefaultsKey(r.family, r.kit, r.key)), r.bytes) << where;
        // This compares addresses, not bytes: the kit and key accessors must point into the same
        // storage.
        EXPECT_EQ(DrumDefaultsKit(r.family, r.kit).data() + 16 * (r.key - 13),
                  DrumDefaultsKey(r.family, r.kit, r.key).data())
            << where;
    }
}

// Counts differing bytes, each comparison adding 0 or 1, so a key with three changed bytes counts
// three times.
int DiffBytes(std::span<const uint8_t, 1264> a, std::span<const uint8_t, 1264> b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

// Counts differing keys instead: a 16-byte row adds 1 however many of its bytes differ.
int DiffKeys(std::span<const uint8_t, 1264> a, std::span<const uint8_t, 1264> b) {
    int n = 0;
    for (std::size_t k = 0; k < 79; ++k) {
        n += !std::equal(a.begin() + 16 * k, a.begin() + 16 * k + 16, b.begin() + 16 * k);
    }
    return n;
}

TEST(DrumDefaults, KitRelations) {
    EXPECT_EQ(DiffBytes(DrumDefaultsKit(0, 0), DrumDefaultsKit(0, 1)), 0);
    for (int kit = 2; kit <= 8; ++kit) {
        const int n = DiffBytes(DrumDefaultsKit(0, 0), DrumDefaultsKit(0, kit));
        // A kit that merely repeated kit 0 would give 0 and fail the lower bound, while one with
        // wholesale differences would exceed the upper one.
        EXPECT_GE(n, 6) << "kit " << kit;
        EXPECT_LE(n, 24) << "kit " << kit;
    }
    for (int kit = 9; kit <= 10; ++kit) {
        // Integer division makes 79 / 2 equal 39, so at least 40 of the 79 keys must differ from
        // the standard kit.
        EXPECT_GT(DiffKeys(DrumDefaultsKit(0, 0), DrumDefaultsKit(0, kit)), 79 / 2)
            << "kit " << kit;
    }
    // The families agree on every kit except STANDARD KIT 2 and the SFX kits' note off.
    for (int kit = 0; kit <= 8; ++kit) {
        const int expected = kit == 1 ? 7 : 0;
        EXPECT_EQ(DiffBytes(DrumDefaultsKit(0, kit), DrumDefaultsKit(1, kit)), expected)
            << "kit " << kit;
    }
    for (int kit = 9; kit <= 10; ++kit) {
        for (int key = 13; key <= 91; ++key) {
            EXPECT_EQ(DrumDefaultsKey(1, kit, key)[9], 0) << "kit " << kit << " key " << key;
        }
    }
}

TEST(DrumDefaults, OutOfRangeArgumentsReadTheStandardKit) {
    // Comparing addresses shows which row is substituted. A bad kit becomes kit 0 of the same
    // family, an unknown family becomes family 0 with the kit kept, and a key is clamped to the
    // nearer end, 12 to 13 and 200 to 91.
    EXPECT_EQ(DrumDefaultsKit(0, -1).data(), DrumDefaultsKit(0, 0).data());
    EXPECT_EQ(DrumDefaultsKit(1, 11).data(), DrumDefaultsKit(1, 0).data());
    EXPECT_EQ(DrumDefaultsKit(5, 3).data(), DrumDefaultsKit(0, 3).data());
    EXPECT_EQ(DrumDefaultsKey(0, 2, 12).data(), DrumDefaultsKey(0, 2, 13).data());
    EXPECT_EQ(DrumDefaultsKey(1, 2, 200).data(), DrumDefaultsKey(1, 2, 91).data());
}

TEST(EqPresets, AllTypes) {
    const Bytes expected[] = {
        {64, 12, 7, 0, 64, 28, 7, 0, 64, 34, 7, 0, 64, 46, 7, 0, 64, 52, 7, 0},
        {58, 8, 7, 0, 66, 16, 3, 0, 68, 33, 3, 0, 60, 44, 5, 0, 58, 50, 7, 0},
        {68, 16, 7, 0, 60, 24, 20, 0, 67, 34, 7, 0, 60, 40, 20, 0, 70, 48, 7, 0},
        {71, 16, 7, 0, 68, 20, 7, 0, 60, 36, 5, 0, 68, 41, 10, 0, 66, 50, 7, 0},
        {67, 12, 7, 0, 68, 24, 7, 0, 64, 34, 5, 0, 66, 50, 7, 0, 61, 52, 7, 0},
    };
    for (int t = 0; t < kEqTypes; ++t) EXPECT_EQ(ToBytes(EqPreset(t)), expected[t]) << "type " << t;
    // A type below or above the list gets the first preset; 5 is the first number past the five
    // types.
    EXPECT_EQ(ToBytes(EqPreset(-1)), expected[0]);
    EXPECT_EQ(ToBytes(EqPreset(5)), expected[0]);
}

// A working image full of edits, so that every byte a routine leaves alone shows.
ParamImage EditedImage() {
    ParamImage w{};
    // Values stay within 0 to 127. As 7 and 128 share no factor, 128 consecutive bytes are all
    // different: offset 0 gives 3, offset 1 gives 10, offset 18 wraps to 1.
    for (std::size_t i = 0; i < w.size(); ++i) w[i] = static_cast<uint8_t>((i * 7 + 3) % 128);
    return w;
}

TEST(WorkImage, FamilyZeroIsTheDefaultImage) {
    ParamImage w = EditedImage();
    InitWorkImage(w, 0);
    EXPECT_EQ(w, DefaultImage());
}

// Offsets that the family-1 adjustments may change.
std::set<std::size_t> FamilyOneOffsets() {
    std::set<std::size_t> s;
    // The first byte of each part, its element reserve, is the only part byte that may change.
    for (std::size_t p = 0; p < 32; ++p) s.insert(132 + 104 * p);
    // These ranges are effect parameters 1-10 and 11-16 of reverb, chorus and variation. The type
    // bytes before them, such as 7 and 8, are left out and so must keep their defaults.
    for (std::size_t i = 9; i <= 18; ++i) s.insert(i);
    for (std::size_t i = 21; i <= 26; ++i) s.insert(i);
    for (std::size_t i = 29; i <= 38; ++i) s.insert(i);
    for (std::size_t i = 42; i <= 47; ++i) s.insert(i);
    for (std::size_t i = 50; i <= 69; ++i) s.insert(i);
    for (std::size_t i = 81; i <= 86; ++i) s.insert(i);
    for (std::size_t i = 3600; i < 3600 + 1264; ++i) s.insert(i);
    return s;
}

void ExpectFamilyOneImage(const ParamImage& w) {
    const Bytes kit0 = ToBytes(DrumDefaultsKit(0, 0));
    // Only setup 1 is filled from family 1; the other three stay on kit 0 of family 0.
    // KitRelations expects no difference between the families for kit 0.
    EXPECT_EQ(Slice(w, 3600, 1264), ToBytes(DrumDefaultsKit(1, 0)));
    EXPECT_EQ(Slice(w, 3600 + 16 * (36 - 13), 16), kKit0Key36);
    for (std::size_t s = 1; s < 4; ++s) EXPECT_EQ(Slice(w, 3600 + 1264 * s, 1264), kit0);

    for (int n = 1; n <= 32; ++n) {
        // The condition covers both comparisons: the drum parts 10 and 26 reserve 0 and the rest
        // 2, unlike the default image, where part 1 has 6 and part 11 has 0.
        const uint8_t expected = n == 10 || n == 26 ? 0 : 2;
        EXPECT_EQ(w[132 + 104 * static_cast<std::size_t>(n - 1)], expected) << "part " << n;
    }

    // HALL 1, CHORUS 1 and DELAY L,C,R parameters of the other models.
    EXPECT_EQ(Slice(w, 7, 14), Bytes({1, 0, 18, 10, 8, 13, 49, 0, 0, 0, 0, 40, 64, 64}));
    EXPECT_EQ(Slice(w, 21, 6), Bytes({0, 4, 52, 8, 64, 0}));
    EXPECT_EQ(Slice(w, 27, 15), Bytes({65, 0, 6, 54, 77, 106, 0, 28, 64, 46, 64, 64, 64, 64, 0}));
    EXPECT_EQ(Slice(w, 42, 6), Bytes({46, 64, 10, 0, 0, 0}));
    EXPECT_EQ(Slice(w, 48, 2), Bytes({5, 0}));
    EXPECT_EQ(Slice(w, 50, 20),
              Bytes({26, 5, 13, 3, 39, 8, 39, 8, 0, 74, 0, 100, 0, 10, 0, 0, 0, 0, 0, 32}));
    EXPECT_EQ(Slice(w, 70, 11), Bytes({64, 64, 0, 0, 0, 127, 64, 64, 64, 64, 64}));
    EXPECT_EQ(Slice(w, 81, 6), Bytes({0, 60, 28, 64, 46, 64}));

    const auto changeable = FamilyOneOffsets();
    const ParamImage& d = DefaultImage();
    std::vector<std::size_t> stray;
    // Stops at kResetSize because initialising and resetting treat the bytes from 8656 on
    // differently; each caller checks those itself.
    for (std::size_t i = 0; i < img::kResetSize; ++i) {
        if (!changeable.count(i) && w[i] != d[i]) stray.push_back(i);
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(stray.empty()) << "first stray change at offset " << stray.front();
}

TEST(WorkImage, FamilyOneInitialisation) {
    ParamImage w = EditedImage();
    InitWorkImage(w, 1);
    ExpectFamilyOneImage(w);
    // Initialising also writes the last 16 bytes, which a reset leaves as they were.
    EXPECT_EQ(Slice(w, 8656, 16), Slice(DefaultImage(), 8656, 16));
}

TEST(WorkImage, ResetRestoresAllButTheSoundCardBytes) {
    for (int family = 0; family <= 1; ++family) {
        // The untouched copy is needed afterwards to show that the sound card bytes kept their
        // edited values.
        const ParamImage edited = EditedImage();
        ParamImage w = edited;
        ResetWorkImage(w, family);
        EXPECT_EQ(Slice(w, 8656, 16), Slice(edited, 8656, 16)) << "family " << family;
        if (family == 0) {
            EXPECT_EQ(Slice(w, 0, 8656), Slice(DefaultImage(), 0, 8656));
        } else {
            ExpectFamilyOneImage(w);
        }
    }
}

} // namespace
} // namespace ondrix
