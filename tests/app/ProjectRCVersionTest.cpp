// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProjectRCVersion.h"

#include "app/AboutTexts.h"

#include <gtest/gtest.h>

namespace ondrix {
namespace {

// Builds version resource trees by hand and checks path lookup, the product strings and the lines
// of the about box made from them. The helpers make a container with children, a text entry and a
// list of translation numbers. The first translation number names the string table to read, and
// the strings found there go on into the about texts. Without a translation there is no data, and
// the lines fall back to their labels.
VersionEntry Node(std::string key, std::vector<VersionEntry> children = {}) {
    VersionEntry e;
    e.key = std::move(key);
    e.children = std::move(children);
    return e;
}

VersionEntry Str(std::string key, std::string text) {
    VersionEntry e;
    e.key = std::move(key);
    e.text = std::move(text);
    return e;
}

// The numbers name string tables: 0x040904E4 belongs to the table "040904e4". Their order matters,
// because the first one chooses the table.
VersionEntry Translation(std::vector<uint32_t> numbers) {
    VersionEntry e;
    e.key = "Translation";
    e.numbers = std::move(numbers);
    return e;
}

// A block written by hand, with keys in the letter case some resource
// compilers produce.
VersionEntry HandWrittenBlock() {
    // VarFileInfo must stay the last child, with Translation as its first entry; the test for
    // missing data removes them by position.
    return Node("VS_VERSION_INFO",
                {Node("STRINGFILEINFO",
                      {Node("040904E4", {Str("PRODUCTNAME", "Ondrix"), Str("productversion", "2.0"),
                                         Str("LegalCopyright", "(C) Us")})}),
                 Node("VarFileInfo", {Translation({0x040904E4})})});
}

TEST(ProjectRCVersion, QueryPathOfATranslation) {
    // The table name is always eight lower-case hex digits, so 0x409 is padded to 00000409.
    EXPECT_EQ(StringQueryPath(0x040904E4, "ProductName"),
              "\\StringFileInfo\\040904e4\\ProductName");
    EXPECT_EQ(StringQueryPath(0x00000409, "SpecialBuild"),
              "\\StringFileInfo\\00000409\\SpecialBuild");
}

TEST(ProjectRCVersion, KeysMatchWithoutRegardToCase) {
    const auto block = HandWrittenBlock();
    // Asserted first because the next line dereferences the result.
    ASSERT_NE(FindVersionEntry(block, "\\stringfileinfo\\040904e4\\ProductName"), nullptr);
    EXPECT_EQ(FindVersionEntry(block, "\\StringFileInfo\\040904e4\\ProductName")->text, "Ondrix");
    // A lone backslash means the root, and the address shows that the lookup returns the caller's
    // own entry and not a copy.
    EXPECT_EQ(FindVersionEntry(block, "\\"), &block);
    // "Product" is only the beginning of an existing key; a key has to match in full.
    EXPECT_EQ(FindVersionEntry(block, "\\StringFileInfo\\040904e4\\Product"), nullptr);
    EXPECT_EQ(FindVersionEntry(block, "\\StringFileInfo\\040904e5\\ProductName"), nullptr);

    const ProjectRCVersion version(block);
    EXPECT_EQ(version.Translation(), 0x040904E4u);
    std::string_view name, number, copyright, special;
    EXPECT_TRUE(version.GetProductName(name));
    EXPECT_TRUE(version.GetProductVersion(number));
    EXPECT_TRUE(version.GetCopyright(copyright));
    EXPECT_FALSE(version.GetSpecialBuild(special));
    EXPECT_EQ(name, "Ondrix");
    EXPECT_EQ(number, "2.0");
    EXPECT_EQ(copyright, "(C) Us");

    const auto texts = MakeAboutTexts(version);
    EXPECT_EQ(texts.versionLine, "Ondrix Version 2.0");
    EXPECT_EQ(texts.copyright, "(C) Us");
    EXPECT_EQ(texts.specialBuild, "");
}

TEST(ProjectRCVersion, OnlyTheFirstTranslationsTableIsRead) {
    // The tables and the translation numbers are in opposite order. Taking the first table would
    // give "English"; following the first number, 0x040704B0, gives "Deutsch".
    auto block = Node("VS_VERSION_INFO",
                      {Node("StringFileInfo", {Node("040904e4", {Str("ProductName", "English")}),
                                               Node("040704b0", {Str("ProductName", "Deutsch")})}),
                       Node("VarFileInfo", {Translation({0x040704B0, 0x040904E4})})});
    const ProjectRCVersion version(std::move(block));
    std::string_view name;
    ASSERT_TRUE(version.GetProductName(name));
    EXPECT_EQ(name, "Deutsch");
}

TEST(ProjectRCVersion, MissingDataAnswersFalseAndTheLinesKeepTheirLabels) {
    auto noTranslation = HandWrittenBlock();
    // Removes VarFileInfo, so the string table is still there but nothing names it.
    noTranslation.children.pop_back();
    auto emptyTranslation = HandWrittenBlock();
    // Here the Translation entry remains, but holds no number.
    emptyTranslation.children.back().children.front().numbers.clear();
    std::optional<VersionEntry> cases[] = {std::nullopt, noTranslation, emptyTranslation};
    for (auto& block : cases) {
        const ProjectRCVersion version(std::move(block));
        EXPECT_FALSE(version.HasData());
        // A getter that fails must leave its argument alone, so the text set here has to survive
        // all four calls.
        std::string_view text = "untouched";
        EXPECT_FALSE(version.GetProductName(text));
        EXPECT_FALSE(version.GetProductVersion(text));
        EXPECT_FALSE(version.GetCopyright(text));
        EXPECT_FALSE(version.GetSpecialBuild(text));
        EXPECT_EQ(text, "untouched");
        const auto texts = MakeAboutTexts(version);
        // With name and number missing, the blanks that would join them to the label are dropped
        // too.
        EXPECT_EQ(texts.versionLine, "Version");
        EXPECT_EQ(texts.copyright, "Copyright");
        EXPECT_EQ(texts.specialBuild, "");
    }
}

TEST(ProjectRCVersion, SpecialBuildAndLongLabel) {
    VersionStrings s;
    s.productName = "Ondrix";
    s.productVersion = "2.0";
    s.legalCopyright = "(C) Us";
    s.specialBuild = "Test build for the MU80";
    // The block comes from BuildVersionBlock, so this also shows that what it builds can be read
    // back.
    const ProjectRCVersion version(BuildVersionBlock(s, 0x040904E4));
    const auto texts = MakeAboutTexts(version, "Release");
    EXPECT_EQ(texts.versionLine, "Ondrix Release 2.0");
    EXPECT_EQ(texts.specialBuild, "Test build for the MU80");

    // The label is read from its control into 128 characters.
    const std::string longLabel(200, 'v');
    // One of the 128 characters is the terminating null, so 127 of the 200 letters remain. Only
    // the label is cut; the number still follows it.
    EXPECT_EQ(MakeAboutTexts(version, longLabel).versionLine,
              "Ondrix " + std::string(127, 'v') + " 2.0");
}

TEST(ProjectRCVersion, TheProgramsOwnBlockCarriesTheProjectVersion) {
    // Without an argument the version reads the program's own block.
    const ProjectRCVersion version;
    EXPECT_EQ(version.Translation(), 0x040904E4u);
    std::string_view name, number, copyright;
    ASSERT_TRUE(version.GetProductName(name));
    ASSERT_TRUE(version.GetProductVersion(number));
    ASSERT_TRUE(version.GetCopyright(copyright));
    EXPECT_EQ(name, "Ondrix");
    EXPECT_EQ(number, ONDRIX_TEST_PROJECT_VERSION);
    // Only its presence is checked, so the wording can change without touching this test.
    EXPECT_FALSE(copyright.empty());
    EXPECT_EQ(MakeAboutTexts(version).versionLine,
              std::string("Ondrix Version ") + ONDRIX_TEST_PROJECT_VERSION);
}

} // namespace
} // namespace ondrix
