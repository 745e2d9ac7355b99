// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SyxImport.h"

#include "app/EditorCore.h"
#include "files/EditorFiles.h"
#include "files/FileIo.h"
#include "model/SynthModels.h"
#include "support/CoreFixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace ondrix {
namespace {

using test::B;
using test::Bytes;

// Keeps the texts in the order shown and drops title and icon, which these tests do not compare.
class RecordingMessages final : public FileMessages {
  public:
    void ShowFileMessage(std::string_view text, std::string_view, MessageIcon) override {
        texts.emplace_back(text);
    }
    std::vector<std::string> texts;
};

// A file that lives as long as the object. The process id in the name keeps test processes running
// side by side apart; two live objects with the same name in one process would share a path, and
// the first to go would delete it.
struct TempFile {
    std::filesystem::path path;
    TempFile(const char* name, const Bytes& bytes)
        : path(std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_" + name)) {
        // EXPECT and not ASSERT, since ASSERT returns from the function and cannot be used in a
        // constructor. After a failed write the test therefore runs on.
        EXPECT_TRUE(WriteFileAtomic(path.string(), bytes));
    }
    ~TempFile() { std::filesystem::remove(path); }
};

// Parts count from 0 in the image, so Part(2) is part 3. The parameter change at address 08 02 0B
// lands on this byte.
constexpr std::size_t kPart3Volume = img::Part(2) + part::kVolume;

// Drum key byte i: i + 1, but the three on/off switches (Key Assign, Rcv
// Note Off, Rcv Note On) ON.
uint8_t KeyByte(int i) {
    // Bytes 7, 8 and 11 give 8, 1 and 12. Apart from the switches the values differ from one
    // another, so a byte stored in the wrong place shows.
    return static_cast<uint8_t>(i >= 8 && i <= 10 ? 1 : i + 1);
}

// Written by hand: a parameter change (part 3 volume 77, device 0), a GM
// System On, a bulk dump of drum setup 1 key 36 (device 5) and a running
// text between them that is no message at all.
Bytes HandWrittenSyx() {
    // This message is nine bytes long, and the bad checksum case below cuts exactly nine from the
    // front: change both together.
    Bytes f = B({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x02, 0x0B, 77, 0xF7});
    const Bytes gm = B({0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7});
    f.insert(f.end(), gm.begin(), gm.end());
    f.push_back(0x55); // a stray byte
    Bytes dump = B({0xF0, 0x43, 0x05, 0x4C, 0x00, 0x10, 0x30, 36, 0x00});
    for (int i = 0; i < 16; ++i) dump.push_back(KeyByte(i));
    int sum = 0;
    // The sum skips F0 43 05 4C and covers count, address and data.
    for (std::size_t i = 4; i < dump.size(); ++i) sum += dump[i];
    // Count and address add up to 16 + 48 + 36 = 100 and the key bytes to 109. 209 mod 128 is 81,
    // so the checksum is 128 - 81 = 47. The outer modulo turns 128 into 0 when the sum is a
    // multiple of 128; 128 would not fit in 7 bits.
    dump.push_back(static_cast<uint8_t>((128 - sum % 128) % 128));
    dump.push_back(0xF7);
    f.insert(f.end(), dump.begin(), dump.end());
    return f;
}

TEST(SyxImport, AHandWrittenFileTakesItsXgMessagesAndCountsTheRest) {
    EditorCore core(0, MODEL_MU);
    const SyxImportResult r = ImportSyxBytes(core, HandWrittenSyx());
    EXPECT_TRUE(r.taken);
    // The two messages carry device numbers 0 and 5 and both are applied, so an import does not
    // pick by device number.
    EXPECT_EQ(r.counts.Applied(), 2);
    EXPECT_EQ(r.otherSysEx, 1);
    EXPECT_EQ(r.strayBytes, 1);
    EXPECT_EQ(core.WorkImage()[kPart3Volume], 77);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(core.WorkImage()[img::DrumKey(0, 36) + static_cast<std::size_t>(i)], KeyByte(i));
    EXPECT_EQ(SyxImportSummary(r),
              "SYX import: 2 XG messages taken, 0 failed, 1 other System Exclusive skipped");
}

TEST(SyxImport, XgSystemOnResetsWhatCameBeforeAndCutMessagesCountAsFailed) {
    EditorCore core(0, MODEL_MU);
    // Set before the import and not mentioned in the file, so the reset has to clear this too, not
    // just the change that the file makes first.
    core.WorkImage()[img::Part(5) + part::kVolume] = 3;
    // A change, XG System On, a change cut off by the next message, a change.
    Bytes f = B({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x01, 0x0B, 50, 0xF7});
    for (uint8_t b : B({0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7})) f.push_back(b);
    // Six bytes with neither data nor F7. The F0 of the next message ends it, and that next
    // message must still be read whole.
    for (uint8_t b : B({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x03})) f.push_back(b);
    for (uint8_t b : B({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x02, 0x0B, 77, 0xF7})) f.push_back(b);
    const SyxImportResult r = ImportSyxBytes(core, f);
    EXPECT_TRUE(r.taken);
    EXPECT_EQ(r.counts.resets, 1);
    EXPECT_EQ(r.counts.Failed(), 1);
    // The 50 for part 2 and the 3 for part 6 are gone; the change after the reset stays. The
    // comparison takes in the whole image, so any other leftover would show.
    ParamImage expected = DefaultImage();
    expected[kPart3Volume] = 77;
    EXPECT_EQ(core.WorkImage(), expected);
    EXPECT_EQ(SyxImportSummary(r), "SYX import: 3 XG messages taken, 1 failed, 0 other System "
                                   "Exclusive skipped; XG System On: the setup was reset to the "
                                   "defaults");
}

TEST(SyxImport, AFileWithoutAGoodXgMessageIsRefusedAndChangesNothing) {
    struct Case {
        const char* what;
        Bytes file;
        std::string_view message;
    };
    // Without the parameter change the drum dump is the one XG message left. The checksum is the
    // last byte but one, before F7; flipping its lowest bit gives 46 for 47, still a 7-bit value,
    // so the checksum alone is wrong.
    Bytes badChecksum = HandWrittenSyx();
    badChecksum.erase(badChecksum.begin(), badChecksum.begin() + 9); // drop the change
    badChecksum[badChecksum.size() - 2] ^= 0x01;
    // Two refusals are told apart: kNoXgInSyx where the file holds no XG message, and
    // kNoGoodXgInSyx where it holds some but none can be taken.
    const Case cases[] = {
        {"only GM System On", B({0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}), kNoXgInSyx},
        {"empty", {}, kNoXgInSyx},
        {"unfinished XG message", B({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x02, 0x0B, 77}),
         kNoGoodXgInSyx},
        {"bad checksum", badChecksum, kNoGoodXgInSyx},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new core for each case, with the flag cleared, so a change seen below comes from this
        // file.
        EditorCore core(0, MODEL_MU);
        core.SetUnsavedEdits(false);
        const ParamImage before = core.WorkImage();
        const TempFile file("import.syx", c.file);
        RecordingMessages messages;
        EXPECT_FALSE(ReadSyxFile(core, file.path.string(), false, messages));
        // Comparing the whole list also checks that one refusal shows one message.
        EXPECT_EQ(messages.texts, std::vector<std::string>{std::string(c.message)});
        EXPECT_EQ(core.WorkImage(), before);
        EXPECT_FALSE(core.UnsavedEdits());
    }
}

TEST(SyxImport, ReadingAFileRefreshesThePartsAndSetsTheUnsavedFlag) {
    EditorCore core(0, MODEL_MU);
    core.SetUnsavedEdits(false);
    // The mixed case of the extension is deliberate: IsSyxPath must accept it.
    const TempFile file("Edited.SyX", HandWrittenSyx());
    EXPECT_TRUE(IsSyxPath(file.path.string()));
    RecordingMessages messages;
    ASSERT_TRUE(ReadSyxFile(core, file.path.string(), false, messages));
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_TRUE(core.UnsavedEdits());
    // Reads the volume through the editor's parameter rows, not the image; parts count from 0 here
    // as well.
    EXPECT_EQ(core.GetParam(kRowVolume, 2), 77);
}

} // namespace
} // namespace ondrix
