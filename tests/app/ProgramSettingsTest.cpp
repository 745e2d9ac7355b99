#include "app/ProgramSettings.h"

#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace ondrix {
namespace {

TEST(ProgramSettings, ZoomReadsOnlyTheOfferedSteps) {
    struct Row {
        const char* text; // nullptr: no key
        int zoom;
    };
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
    EXPECT_EQ(ReadMidiApiSetting(ProfileDocument("[devices]\nmidiapi=ALSA\n")), "ALSA");
    // The key belongs to [DEVICES]; the same key elsewhere is not the setting.
    EXPECT_EQ(ReadMidiApiSetting(ProfileDocument("[OPTIONS]\nMidiApi=jack\n")), "");
}

TEST(ProgramSettings, SaveWritesTheEditorKeysAndTheZoomAndKeepsTheRest) {
    test::TempDir dir;
    const auto path = dir / "ONDRIX.INI";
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
    EXPECT_EQ(loaded.document.Text().rfind("; mine", 0), 0u);
}

TEST(ProgramSettings, AZoomTheMenuDoesNotOfferIsStoredAsTheDefault) {
    ProfileDocument doc;
    WriteZoomSetting(doc, 125);
    EXPECT_EQ(doc.GetString("OPTIONS", "Zoom", ""), "100");
}

} // namespace
} // namespace ondrix
