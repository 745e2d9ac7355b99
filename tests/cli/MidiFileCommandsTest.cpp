// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EditorCore.h"
#include "files/FileIo.h"
#include "files/FileMessages.h"
#include "files/MidiExport.h"
#include "files/MidiFileReader.h"
#include "files/MidiMerge.h"
#include "files/SmfBuilder.h"
#include "files/SongTestSupport.h"
#include "model/ParamImage.h"
#include "support/CliRun.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ondrix {
namespace {

using Bytes = std::vector<uint8_t>;
using test::Ev;
using test::RunCli;
using test::SmfBuilder;

// Runs the mid and merge commands on files in a temporary folder and compares what they write with
// the same work done in-process. WriteSetup and Loaded make the same setup twice, once as a file
// for the command and once inside an EditorCore. CoreExport then exports the core to memory, and
// the two results must match byte for byte. A change to one of these two helpers therefore needs
// the same change in the other. The remaining tests cover the exit codes: 1 for usage errors, 2
// for failures that write nothing and 3 for a song read only in part.
class MidiFileCommandsTest : public ::testing::Test {
  protected:
    std::string Out(const std::string& name) const { return (dir / name).string(); }
    // A file that is missing reads as empty, so a comparison with real content fails instead of
    // the test crashing.
    Bytes Read(const std::string& path) const { return ReadWholeFile(path).value_or(Bytes{}); }
    std::string Write(const std::string& name, const Bytes& bytes) const {
        EXPECT_TRUE(WriteFileAtomic(Out(name), bytes));
        return Out(name);
    }
    // A setup as `family` starts, part 4's volume at 90.
    std::string WriteSetup(const std::string& name, int family = 0) const {
        ParamImage image{};
        InitWorkImage(image, family);
        image[img::Part(3) + 11] = 90;
        return Write(name, Bytes(image.begin(), image.end()));
    }

    // What the core exports for that setup, in-process, as the program would.
    static Bytes CoreExport(EditorCore& core, MidiFileSettings settings,
                            SongList* keptFrom = nullptr, KeptSongHeaders* kept = nullptr) {
        test::RecordingSink errors;
        SongList list(errors);
        KeptSongHeaders none;
        MemoryOutput out;
        // Without keptFrom and kept, an empty song list and empty headers are used, so the export
        // holds the setup alone. A test that merged a song has to pass both.
        EXPECT_TRUE(ExportMidiFile(
            core, {keptFrom ? *keptFrom : list, settings, kept ? *kept : none}, out));
        return out.Bytes();
    }
    // Returns the core it was given, so the call can stand inside CoreExport's argument list.
    static EditorCore& Loaded(EditorCore& core, int family) {
        core.SetUp(family, family == 0 ? MODEL_MU : MODEL_MU);
        core.WorkImage()[img::Part(3) + 11] = 90;
        // The volume is stored in the image before these two calls, so what they work out from the
        // image takes it into account.
        core.RefreshParts();
        core.FindCurrentEffectTypes();
        return core;
    }
    // Parses the bytes with the test reader, so a header counts only if the whole file reads
    // without error.
    static SmfHeader HeaderOf(const Bytes& file) {
        const test::ReadRun back(file);
        EXPECT_TRUE(back.ok);
        return back.list.header;
    }

    test::TempDir dir;
};

TEST_F(MidiFileCommandsTest, MidWritesWhatTheProgramExports) {
    const std::string in = WriteSetup("IN.XGS");
    const auto r = RunCli({"mid", in, "-o", Out("OUT.MID")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.out.empty());
    EXPECT_TRUE(r.err.empty());
    EditorCore core;
    // If the command wrote nothing, Read gives no bytes and this comparison fails.
    EXPECT_EQ(Read(Out("OUT.MID")), CoreExport(Loaded(core, 0), MidiFileSettings{}));
}

TEST_F(MidiFileCommandsTest, MidOptionsAreTheMidiFileSettings) {
    const std::string in = WriteSetup("IN.XGS");
    const std::string out = Out("OUT.MID");
    struct Case {
        std::vector<std::string> options;
        MidiFileSettings settings;
        // The device number is kept apart from the settings because it belongs to the core's
        // state, not to MidiFileSettings.
        int device;
    };
    // Parts and timebase are given as choices, not as amounts: parts 1 stands for --parts 32, and
    // timebase index 2 for --timebase 96.
    auto settings = [](int format, int content, int parts, int timebaseIndex, double tempo) {
        MidiFileSettings s;
        s.format = format;
        s.content = content;
        s.parts = parts;
        SelectTimebase(s, timebaseIndex);
        s.tempo = tempo;
        return s;
    };
    // Options a case leaves out must show their defaults: format 1, edits only, parts 0, timebase
    // index 11 and tempo 120. A changed default in the program has to be followed here.
    const Case cases[] = {
        {{"--format", "0"}, settings(0, CONTENT_EDITS_ONLY, 0, 11, 120.0f), 0},
        {{"--content", "xf", "--timebase", "96"}, settings(1, CONTENT_XF, 0, 2, 120.0f), 0},
        {{"--content", "sysex", "--parts", "32"}, settings(1, CONTENT_SYSEX, 1, 11, 120.0f), 0},
        {{"--tempo", "97.5", "--device", "3"}, settings(1, CONTENT_EDITS_ONLY, 0, 11, 97.5), 3},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"mid", in, "-o", out};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto r = RunCli(args);
        ASSERT_EQ(r.code, 0) << r.err;
        EditorCore core;
        // The state is set after Loaded, whose SetUp call could otherwise come after the device
        // number and overwrite it.
        Loaded(core, 0).State().deviceNumber = c.device;
        EXPECT_EQ(Read(out), CoreExport(core, c.settings)) << c.options.front();
    }
    RunCli({"mid", in, "-o", out, "--format", "0"});
    // Format 0 puts everything into a single track.
    EXPECT_EQ(HeaderOf(Read(out)).trackCount, 1);
    RunCli({"mid", in, "-o", out, "--content", "sysex", "--parts", "32"});
    // 32 part tracks and three others.
    EXPECT_EQ(HeaderOf(Read(out)).trackCount, 35);
}

TEST_F(MidiFileCommandsTest, MidOfAnotherSynthHasItsLayout) {
    const std::string in = WriteSetup("IN.XGS", 1);
    // The command asks for 32 parts, yet the count below stays at 16: the synth's own layout
    // limits the option.
    ASSERT_EQ(RunCli({"mid", in, "-o", Out("OUT.MID"), "--synth", "MU50", "--parts", "32"}).code,
              0);
    // 16 parts, the system track, no A/D track.
    EXPECT_EQ(HeaderOf(Read(Out("OUT.MID"))).trackCount, 18);
    EditorCore core(1, MODEL_MU);
    MidiFileSettings s;
    // The same choice as --parts 32 on the command line, so both exports start from equal
    // settings.
    s.parts = 1;
    EXPECT_EQ(Read(Out("OUT.MID")), CoreExport(Loaded(core, 1), s));
}

TEST_F(MidiFileCommandsTest, MergeWritesTheMergedSetupAndTheExportAfterIt) {
    // The first track sets the tempo: 0x0927C0 is 600000 microseconds a quarter, or 100 beats per
    // minute. The second sets channel 1's volume (controller 7) to 55, then holds a note for 96
    // ticks, one quarter.
    const Bytes song =
        SmfBuilder(1, 96)
            .Track({test::MetaEv(0, 0x51, {0x09, 0x27, 0xC0})})
            .Track({Ev(0, {0xB0, 7, 55}), Ev(0, {0x90, 60, 100}), Ev(96, {0x80, 60, 0})})
            .Build();
    const std::string mid = Write("SONG.MID", song);
    const std::string base = WriteSetup("BASE.XGS");
    const auto r = RunCli({"merge", mid, "-o", Out("OUT.XGS"), "--into", base, "--mid",
                           Out("OUT.MID"), "--content", "xf"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.err.empty());

    // The same merge in-process.
    EditorCore core;
    Loaded(core, 0);
    test::RecordingSink errors;
    // The merge puts the song into this list and its headers into kept; the export further down
    // needs both to write the song after the setup.
    SongList list(errors);
    MidiFileSettings settings;
    KeptSongHeaders kept;
    const MergeResult merged = MergeMidiFile(core, {list, settings, kept}, song, mid);
    // Has to hold before the exports are compared, since without a kept song there is nothing to
    // follow the setup.
    ASSERT_TRUE(merged.songKept);
    const Bytes image = Read(Out("OUT.XGS"));
    // std::equal below takes its length from the file alone, so a file longer than the core's
    // image would make it read past the end of that image.
    ASSERT_EQ(image.size(), kImageSize);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), core.WorkImage().begin()));
    // Controller 7 on channel 1 has become the volume of part 1, counted from 0 in the image.
    EXPECT_EQ(image[img::Part(0) + 11], 55);
    EXPECT_EQ(image[img::Part(3) + 11], 90) << "the base's own edit";

    // The settings object that went through the merge is used again for the export, with only the
    // content changed to match --content xf.
    settings.content = CONTENT_XF;
    EXPECT_EQ(Read(Out("OUT.MID")), CoreExport(core, settings, &list, &kept));
    const SmfHeader h = HeaderOf(Read(Out("OUT.MID")));
    EXPECT_EQ(h.division, 96) << "the merged file's";
}

TEST_F(MidiFileCommandsTest, MergeIntoTheSynthsInitialSetupWithoutAnExport) {
    // Status 0xB2 is a controller on channel 3, and controller 10 is pan, so the merge should set
    // the pan of Part(2) to 20.
    const Bytes song =
        SmfBuilder(0, 480).Track({Ev(0, {0xB2, 10, 20}), Ev(0, {0x90, 1, 1})}).Build();
    const std::string mid = Write("SONG.MID", song);
    ASSERT_EQ(RunCli({"merge", mid, "-o", Out("OUT.XGS"), "--synth", "DB50"}).code, 0);
    ParamImage expected{};
    InitWorkImage(expected, 1);
    expected[img::Part(2) + part::kPan] = 20;
    // The whole image is compared, so the merge may change that one pan value and nothing else.
    EXPECT_EQ(Read(Out("OUT.XGS")), Bytes(expected.begin(), expected.end()));
}

TEST_F(MidiFileCommandsTest, FailuresExitTwoAndWriteNothing) {
    const std::string setup = WriteSetup("IN.XGS");
    const std::string shorter = Write("SHORT.XGS", Bytes(8000, 0));
    const std::string notMidi = Write("BAD.MID", Bytes(40, 'x'));
    // Cut inside its first event: nothing read, nothing to keep.
    const std::string cut = Write("CUT.MID", [] {
        Bytes b = SmfBuilder(0, 96).Track({Ev(0, {0x90, 1, 1}), Ev(9, {0x80, 1, 0})}).Build();
        // The ten bytes lost are the end of track (4), the note off (4) and the last two of the
        // four bytes of the note on.
        b.resize(b.size() - 10);
        return b;
    }());
    // Sparse: above the bound for a MIDI file without taking the disk.
    const std::string huge = Write("HUGE.MID", Bytes{});
    // One byte over the bound is enough to be refused.
    std::filesystem::resize_file(huge, kLargestInputFile + 1);
    const std::string out = Out("OUT.X");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // Each message is compared whole, including the path and the system's reason. Out("") is the
    // folder itself, and /dev/zero would never come to an end if it were read. The last case has a
    // bad song and a bad base, and the error names the base, so the base is checked before the
    // song is parsed.
    const Case cases[] = {
        {{"mid", Out("ABSENT.XGS"), "-o", out},
         "ondrix-cli: Unable to open file: " + Out("ABSENT.XGS") + ": No such file or directory\n"},
        {{"mid", shorter, "-o", out},
         "ondrix-cli: Not an Ondrix File or incorrect file extension: " + shorter + "\n"},
        {{"merge", Out("ABSENT.MID"), "-o", out},
         "ondrix-cli: Unable to open file: " + Out("ABSENT.MID") + ": No such file or directory\n"},
        {{"merge", notMidi, "-o", out}, "ondrix-cli: Midi File Error: Bad Header\n"},
        {{"merge", cut, "-o", out, "--mid", Out("OUT.MID")},
         "ondrix-cli: Midi File Error: Unexpected File End\n"},
        {{"merge", Out(""), "-o", out},
         "ondrix-cli: Unable to open file: " + Out("") + ": Is a directory\n"},
        {{"merge", "/dev/zero", "-o", out},
         "ondrix-cli: Unable to open file: /dev/zero: Not a regular file\n"},
        {{"merge", huge, "-o", out}, "ondrix-cli: File too large: " + huge + "\n"},
        {{"merge", notMidi, "-o", out, "--into", shorter},
         "ondrix-cli: Not an Ondrix File or incorrect file extension: " + shorter + "\n"},
    };
    for (const auto& c : cases) {
        const auto r = RunCli(c.args);
        EXPECT_EQ(r.code, 2) << c.err;
        EXPECT_EQ(r.err, c.err);
        // Both output names are looked for after each case, so a failure may not leave one of the
        // pair behind.
        EXPECT_FALSE(std::filesystem::exists(out)) << c.err;
        EXPECT_FALSE(std::filesystem::exists(Out("OUT.MID"))) << c.err;
    }
    // The setup is good this time and the target folder is absent, so the failure comes from the
    // saving side, with its own wording.
    const std::string unwritable = Out("no/folder/OUT.MID");
    const auto r = RunCli({"mid", setup, "-o", unwritable});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "ondrix-cli: Unable to open Midi file for saving: " + unwritable +
                         ": No such file or directory\n");
}

// A song missing its last byte: nothing is merged, the events read before
// the error are the song, both files are written and the exit code is 3.
TEST_F(MidiFileCommandsTest, APartlyReadFileKeepsWhatWasReadAndExitsThree) {
    Bytes song = SmfBuilder(0, 96)
                     .Track({Ev(0, {0xC0, 0x05}), Ev(0, {0x90, 60, 100}), Ev(96, {0x80, 60, 0}),
                             Ev(96, {0x90, 62, 100})})
                     .Build();
    // The lost byte belongs to the end of track, so all four channel events before it are still
    // read.
    song.pop_back();
    const std::string cut = Write("CUT.MID", song);
    const auto r = RunCli({"merge", cut, "-o", Out("OUT.XGS"), "--mid", Out("OUT.MID")});
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.err, "ondrix-cli: Midi File Error: Unexpected End Of File\n");
    // The setup is the initial one: the program change was not merged.
    ParamImage initial{};
    InitWorkImage(initial, 0);
    EXPECT_EQ(Read(Out("OUT.XGS")), Bytes(initial.begin(), initial.end()));
    // The export ends with the song as far as it was read.
    const Bytes exported = Read(Out("OUT.MID"));
    test::ReadRun back(exported);
    ASSERT_TRUE(back.ok);
    std::vector<uint32_t> channelWords;
    // Walks the list from its head and collects the channel 1 events in order; the setup's own
    // come first.
    for (const SongEvent* e = back.list.Head(); e != nullptr; e = e->nextEvent)
        if (e->eventKind == SONG_KIND_CHANNEL && e->eventChannel == 0)
            channelWords.push_back(e->eventWord);
    // Must stop the test if it fails: with fewer than four words, end() - 4 would point before the
    // start.
    ASSERT_GE(channelWords.size(), 4u);
    const std::vector<uint32_t> tail(channelWords.end() - 4, channelWords.end());
    // A word holds the status in its lowest byte and the data above it: 0x643C90 is 90 3C 64, note
    // 60 on at velocity 100.
    EXPECT_EQ(tail, (std::vector<uint32_t>{0x05C0, 0x643C90, 0x003C80, 0x643E90}));
}

// The song keeps its speed at another timebase; a division that is not
// ticks per quarter note is reported.
TEST_F(MidiFileCommandsTest, TheKeptSongIsRescaledAndAnUnusableDivisionIsReported) {
    const Bytes song96 =
        SmfBuilder(0, 96).Track({Ev(0, {0x90, 60, 100}), Ev(96, {0x80, 60, 0})}).Build();
    const auto r = RunCli({"merge", Write("S96.MID", song96), "-o", Out("OUT.XGS"), "--mid",
                           Out("OUT.MID"), "--timebase", "480"});
    ASSERT_EQ(r.code, 0) << r.err;
    const Bytes exported = Read(Out("OUT.MID"));
    EXPECT_EQ(HeaderOf(exported).division, 480);
    test::ReadRun back(exported);
    ASSERT_TRUE(back.ok);
    // The last two events are checked to be the note off and its note on before their times are
    // subtracted.
    ASSERT_EQ(back.list.Tail()->eventWord, 0x003C80u);
    ASSERT_EQ(back.list.Tail()->prevEvent->eventWord, 0x643C90u);
    // One quarter note before and after: 96 ticks of 96 become 480 ticks of 480.
    EXPECT_EQ(back.list.Tail()->eventTime - back.list.Tail()->prevEvent->eventTime, 480u);

    // A division of 0 gives no ticks at all; 0xE728 has its top bit set, which marks SMPTE time:
    // 0xE7 is -25, so 25 frames a second, with 0x28 = 40 ticks each.
    for (const uint16_t division : {uint16_t{0}, uint16_t{0xE728}}) {
        const Bytes song =
            SmfBuilder(0, division).Track({Ev(0, {0x90, 60, 100}), Ev(96, {0x80, 60, 0})}).Build();
        const std::string in = Write("ODD.MID", song);
        const auto odd = RunCli({"merge", in, "-o", Out("ODD.XGS")});
        // The report is only a warning: the setup is still merged and the exit code stays 0.
        EXPECT_EQ(odd.code, 0) << division;
        EXPECT_EQ(odd.err, "ondrix-cli: " + std::string(kUnusableDivision) + ": " + in + "\n")
            << division;
    }
}

TEST_F(MidiFileCommandsTest, UsageErrorsExitOne) {
    const std::string in = WriteSetup("IN.XGS");
    // The setup file is good, so each case fails by its arguments alone: either -o is left out or
    // one option has a value that is not accepted.
    const std::vector<std::vector<std::string>> cases{
        {"mid", in},
        {"mid", in, "-o", Out("O.MID"), "--timebase", "100"},
        {"mid", in, "-o", Out("O.MID"), "--format", "2"},
        {"mid", in, "-o", Out("O.MID"), "--content", "all"},
        {"mid", in, "-o", Out("O.MID"), "--parts", "24"},
        {"mid", in, "-o", Out("O.MID"), "--tempo", "300"},
        {"mid", in, "-o", Out("O.MID"), "--device", "16"},
        {"merge", in},
    };
    for (const auto& args : cases) {
        const auto r = RunCli(args);
        EXPECT_EQ(r.code, 1) << args.back();
        EXPECT_FALSE(std::filesystem::exists(Out("O.MID")));
    }
}

} // namespace
} // namespace ondrix
