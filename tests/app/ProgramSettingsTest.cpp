// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramSettings.h"

#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace ondrix {
namespace {

// Checks how the program's settings are read from and written to its INI document. Zoom is limited
// to the steps 100, 150 and 200, and falls back to 100 both when reading and when writing. One
// test saves through a real file in a temporary directory; the others work in memory or on plain
// sizes.
TEST(ProgramSettings, ZoomReadsOnlyTheOfferedSteps) {
    struct Row {
        const char* text; // nullptr: no key
        int zoom;
    };
    // The number must match a step exactly: 175 is not rounded and "1500" is not cut to 150. "
    // 150" is stored so that its blank survives, so the conversion has to skip it.
    const Row rows[] = {{nullptr, 100}, {"100", 100}, {"150", 150}, {"200", 200},
                        {" 150", 150},  {"175", 100}, {"0", 100},   {"-150", 100},
                        {"abc", 100},   {"300", 100}, {"1500", 100}};
    for (const Row& r : rows) {
        ProfileDocument doc("[OPTIONS]\nSynth=MU50\n");
        if (r.text != nullptr) doc.SetString("OPTIONS", "Zoom", r.text);
        EXPECT_EQ(ReadZoomSetting(doc), r.zoom) << (r.text ? r.text : "(none)");
    }
}

TEST(ProgramSettings, MidiApiComesFromTheDevicesSection) {
    EXPECT_EQ(ReadMidiApiSetting(ProfileDocument("[DEVICES]\nOutA=1\n")), "");
    EXPECT_EQ(ReadMidiApiSetting(ProfileDocument("[DEVICES]\nMidiApi=jack\n")), "jack");
    // Section and key match in any case, but the value comes back as it was spelled.
    EXPECT_EQ(ReadMidiApiSetting(ProfileDocument("[devices]\nmidiapi=ALSA\n")), "ALSA");
    // The key belongs to [DEVICES]; the same key elsewhere is not the setting.
    EXPECT_EQ(ReadMidiApiSetting(ProfileDocument("[OPTIONS]\nMidiApi=jack\n")), "");
}

TEST(ProgramSettings, SaveWritesTheEditorKeysAndTheZoomAndKeepsTheRest) {
    test::TempDir dir;
    const auto path = dir / "ONDRIX.INI";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // save reads the file.
    std::ofstream(path) << "; mine\n[OPTIONS]\nZoom=100\nOther=7\n";
    ConfigValues values;
    values.synth = {1, MODEL_SW60};
    values.tempo = 97.5;
    ASSERT_TRUE(SaveProgramConfig(path, values, DeviceLists{}, 200));

    const auto loaded = LoadConfigFile(path);
    ASSERT_EQ(loaded.status, ReadStatus::Read);
    EXPECT_EQ(ReadZoomSetting(loaded.document), 200);
    EXPECT_EQ(loaded.document.GetString("OPTIONS", "Other", ""), "7");
    EXPECT_EQ(loaded.document.GetString("OPTIONS", "Synth", ""), "SW60");
    EXPECT_EQ(loaded.document.GetString("OPTIONS", "Tempo", ""), "97.500000");
    // With start position 0, rfind can match only at the very beginning, so the comment must still
    // be the first line.
    EXPECT_EQ(loaded.document.Text().rfind("; mine", 0), 0u);
}

TEST(ProgramSettings, AZoomTheMenuDoesNotOfferIsStoredAsTheDefault) {
    ProfileDocument doc;
    WriteZoomSetting(doc, 125);
    EXPECT_EQ(doc.GetString("OPTIONS", "Zoom", ""), "100");
}

} // namespace
} // namespace ondrix

namespace ondrix {
namespace {

// The panel is 730 x 458 at 100 %; the menu bar and a title bar add about 54
// pixels of height that do not scale. Available areas leave room for a panel.
TEST(ProgramSettings, FirstStartZoomIsTheLargestThatFitsThreeQuartersOfTheScreen) {
    // At 200 % the window is 1460 x 970. Three quarters of 1920 x 1200 is 1440 x 900, too small,
    // so 150 is chosen; three quarters of 2560 x 1400 is 1920 x 1050, which is enough.
    constexpr PixelSize kPanel{730, 458};
    constexpr PixelSize kExtra{0, 54};
    struct ZoomCase {
        PixelSize available;
        int zoom;
    };
    const ZoomCase cases[] = {
        {{1366, 768 - 40}, 100},  {{1366, 768}, 100},   {{1920, 1080 - 40}, 150},
        {{1920, 1080}, 150},      {{1920, 1200}, 150},  {{2560, 1440 - 40}, 200},
        {{3840, 2160 - 40}, 200}, {{3840, 2160}, 200},  {{800, 600}, 100},
        {{640, 480}, 100}, // nothing fits: still 100
        // The limits themselves: 1095 x 741 at 150 % needs 1460 x 988.
        {{1460, 988}, 150},       {{1459, 988}, 100},   {{1460, 987}, 100},
    };
    for (const ZoomCase& c : cases)
        EXPECT_EQ(FirstStartZoom(kPanel, kExtra, c.available), c.zoom)
            << c.available.width << " x " << c.available.height;
}

TEST(ProgramSettings, OnlyAStoredZoomCountsAsChosen) {
    ProfileDocument doc;
    // ReadZoomSetting gives 100 both for no key and for a stored 100, so it takes this separate
    // question to tell them apart.
    EXPECT_FALSE(HasZoomSetting(doc));
    doc.SetString("OPTIONS", "Zoom", "150");
    EXPECT_TRUE(HasZoomSetting(doc));
}

} // namespace
} // namespace ondrix
