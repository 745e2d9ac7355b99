// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ConfigFile.h"

#include <gtest/gtest.h>
#include <optional>

namespace ondrix {
namespace {

// What ReadConfig gives, field by field, so that rows can be typed out.
struct Expected {
    // Rows fill these by position. In {0, 0, 0, 5, 0, 0, 0, 0, 0, 11, 1, 120.0} the 5 is the
    // device, 11 the time base and 1 the format. The synth choice and SYNTH IN are not compared
    // here.
    int in, outA, outB, device, thru, midiFile, controller, parts, syx, timeBase, format;
    double tempo;
};

// The checks are EXPECTs under one trace, so a failing row reports each wrong field together with
// its name.
void ExpectValues(const ConfigValues& v, const Expected& e, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(v.inEntry, e.in);
    EXPECT_EQ(v.outAEntry, e.outA);
    EXPECT_EQ(v.outBEntry, e.outB);
    EXPECT_EQ(v.deviceNumber, e.device);
    EXPECT_EQ(v.midiThru, e.thru);
    EXPECT_EQ(v.midiFile, e.midiFile);
    EXPECT_EQ(v.controller, e.controller);
    EXPECT_EQ(v.parts, e.parts);
    EXPECT_EQ(v.syxFile, e.syx);
    EXPECT_EQ(v.timeBase, e.timeBase);
    EXPECT_EQ(v.format, e.format);
    EXPECT_DOUBLE_EQ(v.tempo, e.tempo);
}

// One input and one output device besides "NONE".
DeviceLists OneDeviceEach() {
    return {{"NONE", "KEYBOARD"}, {"NONE", "MU80"}};
}

// Values outside their range fall back to the default and are not clamped. Tempo accepts 10 to 250
// with both ends included, so 9.5 and 250.5 both give 120. TimeBase accepts 0 to 11, so 12 and -1
// give 11. Device accepts 0 to 255, so 256 gives 0. A device entry has to exist in its list: with
// one output, OutA=2 becomes 0.
TEST(ConfigFile, ReadingDefaultsAndValidation) {
    struct Row {
        const char* name;
        // Numbers are read as decimal prefixes: "+7.9" gives 7, " 1st" gives 1, and "0x1" stops at
        // the x and gives 0. In the long value the last digit, 2, is cut, which leaves zeros and a
        // 1, so the device is 1.
        const char* file;
        // Controller, Parts, MidiFile and SyxFile pass through unchecked, even -2 or 9, so code
        // that uses them has to cope with odd numbers.
        Expected expected;
    };
    // clang-format off
    const Row rows[] = {
        {"no file", "",
            {0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 1, 120.0f}},
        {"every key", "[DEVICES]\nIn=1\nOutA=1\nOutB=1\n[MODULE]\nDevice=5\n[OPTIONS]\nMidiThru=1\n"
                      "MidiFile=1\nController=2\nParts=1\nSyxFile=1\nTimeBase=3\nFormat=0\nTempo=97.5\n",
            {1, 1, 1, 5, 1, 1, 2, 1, 1, 3, 0, 97.5f}},
        {"tempo 300", "[OPTIONS]\nTempo=300\n", {0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 1, 120.0}},
        {"tempo 9.5", "[OPTIONS]\nTempo=9.5\n", {0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 1, 120.0}},
        {"tempo 10", "[OPTIONS]\nTempo=10\n", {0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 1, 10.0}},
        {"tempo 250", "[OPTIONS]\nTempo=250.000000\n", {0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 1, 250.0}},
        {"tempo 250.5", "[OPTIONS]\nTempo=250.5\n", {0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 1, 120.0}},
        {"tempo text", "[OPTIONS]\nTempo=fast\n", {0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 1, 120.0}},
        {"tempo 1e999", "[OPTIONS]\nTempo=1e999\n", {0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 1, 120.0}},
        {"timebase 12", "[OPTIONS]\nTimeBase=12\n", {0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 1, 120.0f}},
        {"timebase -1", "[OPTIONS]\nTimeBase=-1\n", {0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 1, 120.0f}},
        {"timebase 0", "[OPTIONS]\nTimeBase=0\n", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 120.0f}},
        {"format 2", "[OPTIONS]\nFormat=2\n", {0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 1, 120.0f}},
        {"device 255", "[MODULE]\nDevice=255\n", {0, 0, 0, 255, 0, 0, 0, 0, 0, 11, 1, 120.0f}},
        {"device 16 kept", "[MODULE]\nDevice=16\n", {0, 0, 0, 16, 0, 0, 0, 0, 0, 11, 1, 120.0f}},
        {"device 256", "[MODULE]\nDevice=256\n", {0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 1, 120.0f}},
        {"device -3", "[MODULE]\nDevice=-3\n", {0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 1, 120.0f}},
        {"thru 300", "[OPTIONS]\nMidiThru=300\n", {0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 1, 120.0f}},
        {"unchecked keys", "[OPTIONS]\nController=7\nParts=-2\nMidiFile=5\nSyxFile=9\n",
            {0, 0, 0, 0, 0, 5, 7, -2, 9, 11, 1, 120.0f}},
        {"OutA names entry 2 of 1", "[DEVICES]\nOutA=2\n",
            {0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 1, 120.0f}},
        {"In -1", "[DEVICES]\nIn=-1\n", {0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 1, 120.0f}},
        {"decimal prefixes", "[DEVICES]\nOutB= 1st\n[MODULE]\nDevice=+7.9\n[OPTIONS]\nFormat=0x1\n",
            {0, 0, 1, 7, 0, 0, 0, 0, 0, 11, 0, 120.0f}},
        // Values are read into 20 characters: the 20th digit is cut.
        {"long value", "[MODULE]\nDevice=00000000000000000012\n",
            {0, 0, 0, 1, 0, 0, 0, 0, 0, 11, 1, 120.0f}},
        {"names in any case", "[options]\ntempo=100\nTIMEBASE=4\n",
            {0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 1, 100.0f}},
    };
    // clang-format on
    for (const auto& r : rows)
        ExpectValues(ReadConfig(ProfileDocument(r.file), OneDeviceEach()), r.expected, r.name);
}

// A missing key and the exact text NONE both mean that nothing is stored. Any other text that is
// not recognised, even an empty one, gives the MU80 pair {0, 1}. The comparison is exact: "mu50"
// is not MU50, and "NONEX" is not NONE.
TEST(ConfigFile, SynthSetting) {
    struct Row {
        const char* file;
        std::optional<SynthChoice> expected;
    };
    const Row rows[] = {
        {"", std::nullopt},
        {"[OPTIONS]\nTempo=100\n", std::nullopt},
        {"[OPTIONS]\nSynth=NONE\n", std::nullopt},
        {"[OPTIONS]\nSynth=MU80\n", SynthChoice{0, 1}},
        {"[OPTIONS]\nSynth=MU50\n", SynthChoice{1, 1}},
        {"[OPTIONS]\nSynth=DB50\n", SynthChoice{1, 0}},
        {"[OPTIONS]\nSynth=SW60\n", SynthChoice{1, 2}},
        {"[OPTIONS]\nSynth=LVL1\n", SynthChoice{1, 3}},
        {"[OPTIONS]\nSynth=mu50\n", SynthChoice{0, 1}}, // other text: the MU80
        {"[OPTIONS]\nSynth=\n", SynthChoice{0, 1}},
        {"[OPTIONS]\nSynth=NONEX\n", SynthChoice{0, 1}},
    };
    for (const auto& r : rows) EXPECT_EQ(ReadSynthSetting(ProfileDocument(r.file)), r.expected);

    // The way back from a choice to its text.
    struct Written {
        SynthChoice synth;
        const char* text;
    };
    // With a first number of 0 the second does not matter: {0, 0} and {0, 1} both write MU80, so
    // {0, 0} would read back as {0, 1}. With 1, an unknown second number such as 9 writes DB50.
    const Written written[] = {{{0, 1}, "MU80"}, {{0, 0}, "MU80"}, {{1, 1}, "MU50"},
                               {{1, 2}, "SW60"}, {{1, 3}, "LVL1"}, {{1, 0}, "DB50"},
                               {{1, 9}, "DB50"}};
    for (const auto& w : written) EXPECT_EQ(SynthConfigValue(w.synth), w.text);
}

// Starting from an empty document, the writer creates the sections itself, with a blank line
// between them. Entry 0 stores an empty name rather than NONE, and the tempo gets six decimals.
TEST(ConfigFile, WritesEveryKeyInOrder) {
    ProfileDocument doc;
    WriteConfig(doc, ConfigValues{}, OneDeviceEach());
    EXPECT_EQ(doc.Text(), "[DEVICES]\n"
                          "In=0\n"
                          "OutA=0\n"
                          "OutB=0\n"
                          "SynthIn=0\n"
                          "InName=\n"
                          "OutAName=\n"
                          "OutBName=\n"
                          "SynthInName=\n"
                          "\n"
                          "[MODULE]\n"
                          "Device=0\n"
                          "\n"
                          "[OPTIONS]\n"
                          "MidiThru=0\n"
                          "Synth=MU80\n"
                          "MidiFile=0\n"
                          "Controller=0\n"
                          "Parts=0\n"
                          "SyxFile=0\n"
                          "TimeBase=11\n"
                          "Format=1\n"
                          "Tempo=120.000000\n");
}

// Sections and keys are matched in any letter case and keep the spelling the file has: "tempo=90"
// becomes "tempo=97.500000" on its own line under [options]. Keys that are missing go to the end
// of their section, before the blank line, in writing order. That is why OutA stays ahead of In,
// and why the missing [MODULE] comes last.
TEST(ConfigFile, UnknownSectionsAndKeysSurviveAWrite) {
    ProfileDocument doc("; written by hand\n"
                        "[Window]\n"
                        "Left=40\n"
                        "\n"
                        "[options]\n"
                        "Theme=dark\n"
                        "tempo=90\n"
                        "\n"
                        "[DEVICES]\n"
                        "OutA=1\n");
    ConfigValues v;
    // Entry 1 is looked up in the output list, which is how OutAName=MU80 gets into the result.
    v.outAEntry = 1;
    v.deviceNumber = 3;
    v.midiThru = 1;
    v.synth = {1, MODEL_SW60};
    v.tempo = 97.5;
    WriteConfig(doc, v, OneDeviceEach());
    EXPECT_EQ(doc.Text(), "; written by hand\n"
                          "[Window]\n"
                          "Left=40\n"
                          "\n"
                          "[options]\n"
                          "Theme=dark\n"
                          "tempo=97.500000\n"
                          "MidiThru=1\n"
                          "Synth=SW60\n"
                          "MidiFile=0\n"
                          "Controller=0\n"
                          "Parts=0\n"
                          "SyxFile=0\n"
                          "TimeBase=11\n"
                          "Format=1\n"
                          "\n"
                          "[DEVICES]\n"
                          "OutA=1\n"
                          "In=0\n"
                          "OutB=0\n"
                          "SynthIn=0\n"
                          "InName=\n"
                          "OutAName=MU80\n"
                          "OutBName=\n"
                          "SynthInName=\n"
                          "\n"
                          "[MODULE]\n"
                          "Device=3\n");
}

TEST(ConfigFile, WrittenValuesReadBack) {
    // Enough devices for the three entries to differ, so swapped keys would show.
    const DeviceLists devices{{"NONE", "KEYS", "PADS"}, {"NONE", "MU80", "SC-88", "DB50XG"}};
    ConfigValues v;
    // Each value set here differs from its default, so a key that was not written or not read
    // would come back as the default and fail.
    v.inEntry = 2;
    v.outAEntry = 3;
    v.outBEntry = 1;
    // Above the 16 or so devices a menu might list, yet within 0 to 255, so it has to be kept.
    v.deviceNumber = 200;
    v.midiThru = 1;
    v.midiFile = 1;
    v.controller = 2;
    v.parts = 1;
    v.syxFile = 1;
    v.timeBase = 4;
    v.format = 0;
    // Written as 123.450000. Six decimals are enough here, but a tempo with more of them would
    // come back rounded.
    v.tempo = 123.45;
    ProfileDocument doc;
    WriteConfig(doc, v, devices);
    // The text is parsed anew, so the check covers what a file would hold and not just the
    // document in memory.
    ExpectValues(ReadConfig(ProfileDocument(doc.Text()), devices),
                 {2, 3, 1, 200, 1, 1, 2, 1, 1, 4, 0, 123.45}, "round trip");
}

// The stored device name wins over the stored entry number when that device
// is present; otherwise the number rule applies as without names.
TEST(ConfigFile, DeviceNameOverNumber) {
    // SYNTH is listed twice, as entries 1 and 3. With OutA=2 the number points at SC-88, so the
    // name decides and finds the first SYNTH, 1. With OutA=3 the numbered entry already bears the
    // name, so 3 is kept.
    const DeviceLists devices{{"NONE", "KEYS", "PADS"}, {"NONE", "SYNTH", "SC-88", "SYNTH"}};
    struct Row {
        const char* name;
        // A stored name that is not listed gives 0 even if its number is valid: OutA=3 with GONE
        // must not select the SYNTH at 3. An empty name or NONE counts as no name, so In=2 with
        // InName=NONE stays 2. Key names match in any case, while device names have to match
        // exactly.
        const char* devicesSection;
        int in, outA, outB;
    };
    const Row rows[] = {
        {"names win", "In=1\nInName=PADS\nOutA=2\nOutAName=SYNTH\nOutB=1\nOutBName=SC-88\n", 2, 1,
         2},
        {"absent name: never another device at its number",
         "In=2\nInName=GONE\nOutA=3\nOutAName=GONE\n", 0, 0, 0},
        {"absent name, no entry", "In=5\nInName=GONE\n", 0, 0, 0},
        {"same-named devices: number picks", "OutA=3\nOutAName=SYNTH\n", 0, 3, 0},
        {"empty name: number", "OutA=2\nOutAName=\n", 0, 2, 0},
        {"NONE is no device name", "In=2\nInName=NONE\n", 2, 0, 0},
        {"name without number", "OutBName=SC-88\n", 0, 0, 2},
        {"names in any key case", "outaname=SC-88\n", 0, 2, 0},
        {"names compare exactly", "OutA=1\nOutAName=sc-88\n", 0, 0, 0},
    };
    for (const auto& r : rows) {
        // The row holds only the keys, so the section header is put in front.
        const auto v =
            ReadConfig(ProfileDocument(std::string("[DEVICES]\n") + r.devicesSection), devices);
        EXPECT_EQ(v.inEntry, r.in) << r.name;
        EXPECT_EQ(v.outAEntry, r.outA) << r.name;
        EXPECT_EQ(v.outBEntry, r.outB) << r.name;
    }
}

TEST(ConfigFile, DevicesPluggedInAnotherOrderAreFoundAgain) {
    ConfigValues v;
    // Entry 2 is PADS when written. In the second lists 2 is KEYS, so going by the number would
    // select the wrong device; the name leads to 1.
    v.inEntry = 2;
    v.outAEntry = 1;
    ProfileDocument doc;
    WriteConfig(doc, v, {{"NONE", "KEYS", "PADS"}, {"NONE", "MU80", "SC-88"}});

    const auto again = ReadConfig(doc, {{"NONE", "PADS", "KEYS"}, {"NONE", "SC-88", "MU80"}});
    EXPECT_EQ(again.inEntry, 1);   // PADS
    EXPECT_EQ(again.outAEntry, 2); // MU80
    // Nothing was chosen for OUT B, so an empty name was stored and the entry stays 0.
    EXPECT_EQ(again.outBEntry, 0);
}

// An absent device, or no MIDI system at all (only NONE listed), never
// costs the configuration its port names; a device chosen instead, or NONE
// chosen while the device is there, is stored as chosen.
TEST(ConfigFile, AnAbsentDeviceKeepsItsNameThroughAWrite) {
    const ProfileDocument stored(
        "[DEVICES]\nIn=1\nInName=KEYS\nOutA=2\nOutAName=MU80\nOutB=1\nOutBName=SC-88\n");
    // Default lists stand for a system without MIDI.
    const DeviceLists none;
    ConfigValues v = ReadConfig(stored, none);
    // The entry drops to 0, but the name stays in ConfigValues. That name is how the next write
    // can tell an absent device from a deliberate NONE.
    EXPECT_EQ(v.outAEntry, 0);
    EXPECT_EQ(v.outAName, "MU80");
    ProfileDocument written = stored;
    // The entries are all 0 at this point, so names taken from the entries alone would be wiped.
    WriteConfig(written, v, none);
    EXPECT_EQ(written.GetString("DEVICES", "InName", ""), "KEYS");
    EXPECT_EQ(written.GetString("DEVICES", "OutAName", ""), "MU80");
    EXPECT_EQ(written.GetString("DEVICES", "OutBName", ""), "SC-88");

    // Back again: found by name.
    const DeviceLists back{{"NONE", "KEYS"}, {"NONE", "SC-88", "MU80"}};
    const ConfigValues again = ReadConfig(written, back);
    EXPECT_EQ(again.inEntry, 1);
    EXPECT_EQ(again.outAEntry, 2);
    EXPECT_EQ(again.outBEntry, 1);

    // Present, and the user chose otherwise.
    ConfigValues chosen = again;
    // The values still carry MU80 as the name read before. MU80 is listed, so the new entry 1
    // decides and SC-88 is stored.
    chosen.outAEntry = 1;
    // Entry 0 again, as in the write without devices, but SC-88 is present now, so 0 means NONE
    // and the name is cleared.
    chosen.outBEntry = 0;
    WriteConfig(written, chosen, back);
    EXPECT_EQ(written.GetString("DEVICES", "OutAName", ""), "SC-88");
    EXPECT_EQ(written.GetString("DEVICES", "OutBName", ""), "");
}

// SYNTH IN is chosen from the input devices, as IN is, and kept by name the
// same way: found again where the system now lists it, remembered while it is
// absent.
TEST(ConfigFile, TheSynthInputIsKeptByNameFromTheInputDevices) {
    // KEYS is entry 1 among the inputs and 2 among the outputs. Looking up SYNTH IN in the output
    // list would therefore store KEYS instead of MU80 OUT.
    const DeviceLists devices{{"NONE", "KEYS", "MU80 OUT"}, {"NONE", "MU80 IN", "KEYS"}};
    ConfigValues v;
    v.inEntry = 1;
    v.synthInEntry = 2;
    ProfileDocument doc;
    WriteConfig(doc, v, devices);
    EXPECT_EQ(doc.GetString("DEVICES", "SynthIn", ""), "2");
    EXPECT_EQ(doc.GetString("DEVICES", "SynthInName", ""), "MU80 OUT");
    EXPECT_EQ(doc.GetString("DEVICES", "InName", ""), "KEYS");

    // The entry numbers expected when the same stored document is read with other device lists.
    struct Case {
        const char* what;
        DeviceLists devices;
        int in, synthIn;
    };
    // In the third case the inputs end at 1 while the outputs do have an entry 2, B. SYNTH IN must
    // become 0 and not follow the number into the wrong list.
    const Case cases[] = {
        {"as written", devices, 1, 2},
        {"listed in another order", {{"NONE", "MU80 OUT", "KEYS"}, {"NONE"}}, 2, 1},
        {"absent, though an output has its number", {{"NONE", "KEYS"}, {"NONE", "A", "B"}}, 1, 0},
        {"no MIDI system", {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ConfigValues read = ReadConfig(doc, c.devices);
        EXPECT_EQ(read.inEntry, c.in);
        EXPECT_EQ(read.synthInEntry, c.synthIn);
        // The name is kept whether or not the device was found; only the entry changes.
        EXPECT_EQ(read.synthInName, "MU80 OUT");
        // Written again as read: the name survives the device's absence.
        ProfileDocument again = doc;
        // Each case writes to its own copy, so one case cannot affect the document the next one
        // reads.
        WriteConfig(again, read, c.devices);
        EXPECT_EQ(again.GetString("DEVICES", "SynthInName", ""), "MU80 OUT");
    }
}

// Reading sets both the working and the stored format from the one configured value, and turns
// time base index 2 into a division of 96.
TEST(ConfigFile, MidiSettingsFromAndToTheConfiguration) {
    ConfigValues v;
    v.format = 0;
    v.controller = 1;
    v.parts = 1;
    v.timeBase = 2;
    v.tempo = 88.0;
    const auto s = MidiSettingsFromConfig(v);
    EXPECT_EQ(s.format, 0);
    EXPECT_EQ(s.storedFormat, 0);
    EXPECT_EQ(s.content, CONTENT_XF);
    EXPECT_EQ(s.parts, 1);
    EXPECT_EQ(s.timebaseIndex, 2);
    EXPECT_EQ(s.division, 96);
    EXPECT_DOUBLE_EQ(s.tempo, 88.0);

    // The configuration reader lets any Controller number through, so the conversion has to map an
    // unknown one such as 7 to a valid content choice.
    v.controller = 7;
    EXPECT_EQ(MidiSettingsFromConfig(v).content, CONTENT_EDITS_ONLY);

    // A merged format 0 file changes the working format, not the stored one.
    auto merged = s;
    merged.format = 0;
    merged.storedFormat = 1;
    // The division no longer matches index 2, which stands for 96. The time base is stored from
    // the index, so the configuration keeps 2.
    merged.division = 100;
    ConfigValues out;
    StoreMidiSettings(merged, out);
    // Taken from storedFormat; the working format 0 must not reach the configuration.
    EXPECT_EQ(out.format, 1);
    EXPECT_EQ(out.timeBase, 2);
    EXPECT_EQ(out.controller, CONTENT_XF);
    EXPECT_EQ(out.parts, 1);
    EXPECT_DOUBLE_EQ(out.tempo, 88.0);
}

} // namespace
} // namespace ondrix
