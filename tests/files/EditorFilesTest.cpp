// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/EditorFiles.h"

#include "files/FileIo.h"
#include "support/CoreFixture.h"
#include "support/FileUiFakes.h"
#include "support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace ondrix {
namespace {

using test::Bytes;
using test::ShownMessage;

// ---- Names --------------------------------------------------------------------

TEST(EditorFileNames, KindByTheFirstDotOfTheWholePath) {
    // Saving and loading have separate expectations because one name can mean different kinds, as
    // .PRT does.
    struct Case {
        const char* path;
        const char* extension;
        EditorFileKind save;
        EditorFileKind load;
    };
    using K = EditorFileKind;
    // The extension runs from the first dot after the last forward slash. A backslash counts as an
    // ordinary character, so a dot in a backslash folder starts the extension there. The kind
    // needs an exact upper-case match, which is why .xgp, .Xgd and .OLD.XGP all fall back to a
    // whole setup.
    const Case cases[] = {
        {"MIX.XGS", ".XGS", K::Setup, K::Setup},
        {"MIX.XGP", ".XGP", K::Part, K::Part},
        {"MIX.XGD", ".XGD", K::DrumPart, K::DrumPart},
        {"MIX.PRT", ".PRT", K::Setup, K::Part}, // read, never written
        {"name.xgp", ".xgp", K::Setup, K::Setup},
        {"MIX.Xgd", ".Xgd", K::Setup, K::Setup},
        {"MIX.MID", ".MID", K::Setup, K::Setup},
        {"MIX", "", K::Setup, K::Setup},
        {"C:\\SONGS.V2\\MIX", ".V2\\MIX", K::Setup, K::Setup},
        {"C:\\SONGS.V2\\MIX.XGP", ".V2\\MIX.XGP", K::Setup, K::Setup},
        {"MIX.OLD.XGP", ".OLD.XGP", K::Setup, K::Setup},
        {"/home/songs/PIANO.XGP", ".XGP", K::Part, K::Part},
        // A dotted folder does not decide the kind of the file in it.
        {"/home/j.smith/PIANO.XGP", ".XGP", K::Part, K::Part},
        {"/home/j.smith/KIT.XGD", ".XGD", K::DrumPart, K::DrumPart},
        {"/home/j.smith/MIX", "", K::Setup, K::Setup},
        {"./MIX.PRT", ".PRT", K::Setup, K::Part},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(SaveKindForPath(c.path), c.save) << c.path;
        EXPECT_EQ(LoadKindForPath(c.path), c.load) << c.path;
    }
}

TEST(EditorFileNames, ReplaceExtension) {
    EXPECT_EQ(ReplaceExtension("Ondrix", ".XGS"), "Ondrix.XGS");
    // The cut is made at the same dot that PathExtension finds, so here everything from ".V2" on
    // is replaced.
    EXPECT_EQ(ReplaceExtension("C:\\SONGS.V2\\MIX", ".XGS"), "C:\\SONGS.XGS");
    EXPECT_EQ(ReplaceExtension("MIX.XGP", ".MID"), "MIX.MID");
    EXPECT_EQ(ReplaceExtension("A.B.C", ".SYX"), "A.SYX");
    EXPECT_EQ(ReplaceExtension("", ".XGS"), ".XGS");
    EXPECT_EQ(ReplaceExtension("/home/j.smith/MIX", ".XGS"), "/home/j.smith/MIX.XGS");
    EXPECT_EQ(ReplaceExtension("/home/j.smith/MIX.XGP", ".MID"), "/home/j.smith/MIX.MID");
}

TEST(EditorFileNames, ExpectedLengths) {
    using K = EditorFileKind;
    EXPECT_EQ(ExpectedFileLength(K::Setup, 8672), 8672u);
    EXPECT_EQ(ExpectedFileLength(K::Setup, 8656), 8656u);
    // The second argument is the actual length. A setup may have 8672 or 8656 bytes, and for other
    // lengths the answer is 8656, which then differs from the actual length and marks the file as
    // wrong.
    EXPECT_EQ(ExpectedFileLength(K::Setup, 8671), 8656u);
    EXPECT_EQ(ExpectedFileLength(K::Setup, 0), 8656u);
    EXPECT_EQ(ExpectedFileLength(K::Part, 8672), 104u);
    // A drum part file is a part block of 104 bytes followed by a drum setup of 1264.
    EXPECT_EQ(ExpectedFileLength(K::DrumPart, 104), 1368u);
}

TEST(EditorFileDialogs, SaveAndLoadSettings) {
    const FileDialogSpec save = SaveEditorFileDialog("C:\\SONGS.V2\\MIX");
    EXPECT_TRUE(save.save);
    EXPECT_EQ(save.title, "Save Ondrix File");
    EXPECT_EQ(save.filter,
              "System Setup (*.XGS)|*.XGS|Part Setup (*.XGP)|*.XGP|Drum Setup (*.XGD)|*.XGD|");
    EXPECT_EQ(save.filterIndex, 1);
    EXPECT_EQ(save.defaultExtension, "ALL");
    EXPECT_TRUE(save.overwritePrompt);
    // The suggested name goes through the extension change, so it loses everything from the first
    // dot on.
    EXPECT_EQ(save.initialName, "C:\\SONGS.XGS");

    const FileDialogSpec load = LoadEditorFileDialog("C:\\SONGS.V2\\MIX");
    EXPECT_FALSE(load.save);
    EXPECT_EQ(load.title, "");
    // Open offers every file it takes first, then the three editor files, SYX
    // and MIDI files.
    EXPECT_EQ(load.filter, "Ondrix Files (*.XGS;*.XGP;*.XGD;*.PRT;*.SYX;*.MID;*.MIDI)|"
                           "*.XGS;*.XGP;*.XGD;*.PRT;*.SYX;*.MID;*.MIDI|" +
                               std::string(save.filter) +
                               "SYX File (*.SYX)|*.SYX|Midi File (*.MID)|*.MID;*.MIDI|");
    EXPECT_EQ(load.defaultExtension, "XGS");
    EXPECT_FALSE(load.overwritePrompt);
    // Unlike the save dialog, the load dialog starts with the path unchanged.
    EXPECT_EQ(load.initialName, "C:\\SONGS.V2\\MIX");

    const FileDialogSpec midi = SaveMidiFileDialog("D:\\A.XGP");
    EXPECT_EQ(midi.title, "Save Midi File");
    EXPECT_EQ(midi.filter, "Midi File (*.MID)|*.MID|");
    EXPECT_EQ(midi.defaultExtension, "MID");
    EXPECT_EQ(midi.initialName, "D:\\A.MID");
}

// ---- Files ----------------------------------------------------------------------

class EditorFilesTest : public test::CoreFixture {
  protected:
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    // The assertion makes this helper return early but does not stop the calling test, which would
    // go on without the file.
    void Write(const std::string& name, const Bytes& bytes) const {
        ASSERT_TRUE(WriteFileAtomic(dir / name, bytes));
    }
    // A file that can't be read comes back as empty bytes, so a comparison fails instead of
    // crashing. Tests that need a file to be absent ask the file system.
    Bytes Read(const std::string& name) const {
        return ReadWholeFile(dir / name).value_or(Bytes{});
    }
    // Returns a copy of the 104 bytes of part p, counted from 0, so it keeps its contents when the
    // image is reset or loaded over later.
    Bytes Block(int p) const {
        const auto at = core.WorkImage().begin() + static_cast<std::ptrdiff_t>(img::Part(p));
        return Bytes(at, at + 104);
    }
    Bytes Setup(int s) const {
        const auto at = core.WorkImage().begin() + static_cast<std::ptrdiff_t>(img::DrumSetup(s));
        return Bytes(at, at + 1264);
    }
    // Gives every byte of part p a pattern that marks it, keeping part mode
    // and voice so the refresh sees a plain normal part.
    void MarkPart(int p, uint8_t seed) {
        // The remainder keeps the bytes within 0 to 127. Seed 3 gives 3 to 106 without wrapping.
        for (std::size_t i = 0; i < 104; ++i)
            core.WorkImage()[img::Part(p) + i] = static_cast<uint8_t>((seed + i) % 128);
        // This has to follow the loop, which writes over the part mode byte as well.
        core.WorkImage()[img::Part(p) + part::kPartMode] = 0;
    }
    bool Saved(const std::string& name) {
        return WriteEditorFile(core, Path(name), messages).has_value();
    }
    // Reads straight into the core without a dialog. Sending to the synth belongs to the
    // LoadEditorFile command, not to this call.
    bool Loaded(const std::string& name) { return ReadEditorFile(core, Path(name), messages); }

    test::TempDir dir;
    test::RecordingFileMessages messages;
};

TEST_F(EditorFilesTest, PartFileGoesFromOnePartIntoTheCurrentOne) {
    MarkPart(4, 3);
    const Bytes part5 = Block(4);
    core.State().currentPart = 4;
    core.SetUnsavedEdits(true);
    ASSERT_TRUE(Saved("NAME.XGP"));
    EXPECT_EQ(Read("NAME.XGP"), part5);
    // A successful save clears the unsaved mark and makes the saved path the current one.
    EXPECT_FALSE(core.UnsavedEdits());
    EXPECT_EQ(core.FramePath(), Path("NAME.XGP"));

    core.ResetEditor();
    // Taken after the reset and before the load, so the loop below compares with exactly what the
    // load found.
    const ParamImage before = core.WorkImage();
    // The file does not say which part it came from. It was saved from part 5 and must land in
    // part 12, because that is the current one now.
    core.State().currentPart = 11;
    ASSERT_TRUE(Loaded("NAME.XGP"));
    EXPECT_EQ(Block(11), part5);
    for (std::size_t i = 0; i < kImageSize; ++i)
        if (i < img::Part(11) || i >= img::Part(12)) {
            ASSERT_EQ(core.WorkImage()[i], before[i]) << i;
        }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(EditorFilesTest, WholeSetupsByAnyOtherName) {
    // This is the last byte of the image, so a save that left out the final sixteen bytes would
    // show.
    core.WorkImage()[8671] = 0x11;
    core.WorkImage()[500] = 0x22;
    const ParamImage saved = core.WorkImage();
    for (const char* name : {"name.xgp", "MIX.PRT", "MIX", "MIX.XGS"}) {
        ASSERT_TRUE(Saved(name)) << name;
        EXPECT_EQ(Read(name), Bytes(saved.begin(), saved.end())) << name;
    }
    // name.xgp and MIX load back as whole setups; MIX.PRT is a part file to
    // the loader, so its 8672 bytes are refused.
    for (const char* name : {"name.xgp", "MIX"}) {
        // Without the reset the image would still hold the saved bytes and the comparison would
        // prove nothing.
        core.ResetEditor();
        ASSERT_TRUE(Loaded(name)) << name;
        EXPECT_EQ(core.WorkImage(), saved) << name;
    }
    EXPECT_FALSE(Loaded("MIX.PRT"));
}

TEST_F(EditorFilesTest, DottedFolderDoesNotChangeTheKindOfAFile) {
    // A dot in a folder name (a home folder like /home/j.smith) once turned
    // every file in it into a whole setup and cut the next suggested name.
    std::filesystem::create_directory(dir / "SONGS.V2");
    core.WorkImage()[img::Part(0) + part::kVolume] = 0x33;
    ASSERT_TRUE(Saved("SONGS.V2/MIX.XGP"));
    // The size tells the kinds apart: a part file has 104 bytes, a whole setup 8672.
    EXPECT_EQ(Read("SONGS.V2/MIX.XGP").size(), img::kPartSize);
    core.ResetEditor();
    ASSERT_TRUE(Loaded("SONGS.V2/MIX.XGP"));
    EXPECT_EQ(core.WorkImage()[img::Part(0) + part::kVolume], 0x33);
    // Loading made the file's path the current one, so the next suggestion stays in the dotted
    // folder and changes just the file's extension.
    EXPECT_EQ(SaveEditorFileDialog(core.FramePath()).initialName, Path("SONGS.V2/MIX.XGS"));
}

TEST_F(EditorFilesTest, OlderWholeSetupKeepsTheLastSixteenBytes) {
    // The shorter setup length is the image without its last sixteen bytes, 8672 - 16 = 8656.
    Bytes file(DefaultImage().begin(), DefaultImage().begin() + 8656);
    file[300] = 0x44;
    Write("OLD.XGS", file);
    // Marks the tail with a value put there before the load, so that both zeroing it and filling
    // it from the file would show.
    for (std::size_t i = 8656; i < kImageSize; ++i) core.WorkImage()[i] = 0x5A;
    ASSERT_TRUE(Loaded("OLD.XGS"));
    EXPECT_EQ(core.WorkImage()[300], 0x44);
    for (std::size_t i = 8656; i < kImageSize; ++i) EXPECT_EQ(core.WorkImage()[i], 0x5A) << i;
}

TEST_F(EditorFilesTest, WrongLengthsAreRefusedAndChangeNothing) {
    // The lengths sit just beside the accepted ones or belong to another kind. A .PRT file of 8672
    // bytes is refused because that name loads as a part of 104.
    const struct {
        const char* name;
        std::size_t length;
    } cases[] = {
        {"A.XGS", 8671},  {"A.XGS", 8673}, {"A.XGS", 0},    {"A.XGS", 104},
        {"A.XGS", 20000}, {"A.XGP", 103},  {"A.XGP", 105},  {"A.PRT", 8672},
        {"A.XGD", 1367},  {"A.XGD", 104},  {"A.XGD", 8672},
    };
    core.SetUnsavedEdits(true);
    // Makes the image differ from a fresh one, so a refused load that reset it would be noticed.
    core.WorkImage()[1000] = 0x77;
    const ParamImage before = core.WorkImage();
    for (const auto& c : cases) {
        Write(c.name, Bytes(c.length, 0x01));
        // Cleared for each case because the whole list is compared, which also proves that one
        // message is shown and not several.
        messages.shown.clear();
        EXPECT_FALSE(Loaded(c.name)) << c.name << " " << c.length;
        EXPECT_EQ(messages.shown,
                  (std::vector<ShownMessage>{{"Not an Ondrix File or incorrect file extension",
                                              "File Error", MessageIcon::Warning}}));
    }
    EXPECT_EQ(core.WorkImage(), before);
    EXPECT_EQ(core.FramePath(), "Ondrix");
    EXPECT_TRUE(core.UnsavedEdits());
}

TEST_F(EditorFilesTest, UnreadableFilesAreRefusedAndChangeNothing) {
    const ParamImage before = core.WorkImage();
    // A folder exists under a valid name but can't be read as a file, so it gets the same message
    // as an absent one.
    std::filesystem::create_directory(dir / "FOLDER.XGS");
    for (const char* name : {"ABSENT.XGS", "FOLDER.XGS"}) {
        messages.shown.clear();
        EXPECT_FALSE(Loaded(name)) << name;
        EXPECT_EQ(messages.shown, (std::vector<ShownMessage>{{"Unable to open file", "File Error",
                                                              MessageIcon::Warning}}));
    }
    EXPECT_EQ(core.WorkImage(), before);
    EXPECT_EQ(core.FramePath(), "Ondrix");
}

TEST_F(EditorFilesTest, DrumPartSaveIsRefusedForAPartWithoutDrumSetup) {
    core.SetUnsavedEdits(true);
    // Neither mode puts the part on a drum setup, so there would be no drum data to write after
    // the part block.
    for (int mode : {0, 1}) {
        core.WorkImage()[img::Part(2) + part::kPartMode] = static_cast<uint8_t>(mode);
        core.State().currentPart = 2;
        messages.shown.clear();
        EXPECT_FALSE(Saved("KIT.XGD"));
        EXPECT_EQ(messages.shown,
                  (std::vector<ShownMessage>{{"Non editable drum....Please save as .XGP",
                                              "Save Aborted", MessageIcon::Error}}));
    }
    // The refusal comes before anything is written, so no empty or partial file is left.
    EXPECT_FALSE(std::filesystem::exists(dir / "KIT.XGD"));
    EXPECT_TRUE(core.UnsavedEdits());
    EXPECT_EQ(core.FramePath(), "Ondrix");
}

TEST_F(EditorFilesTest, DrumPartCarriesItsDrumSetupWithoutKitDefaults) {
    // Part 3 on drum setup 2 playing ROOM KIT, with its own drum data.
    auto& w = core.WorkImage();
    // Part mode 3 puts the part on drum setup 2, index 1 in the image.
    w[img::Part(2) + part::kPartMode] = 3;
    w[img::Part(2) + part::kBankMsb] = 127;
    w[img::Part(2) + part::kProgram] = 8;
    // The pattern 0 to 98, repeated, stands in for edited drum data, so kit defaults written over
    // it would show.
    for (std::size_t i = 0; i < 1264; ++i) w[img::DrumSetup(1) + i] = static_cast<uint8_t>(i % 99);
    core.State().currentPart = 2;
    ASSERT_TRUE(Saved("KIT.XGD"));
    const Bytes file = Read("KIT.XGD");
    ASSERT_EQ(file.size(), 1368u);
    // The expected file is built by hand: the part block first, then the drum setup that its part
    // mode selects.
    Bytes expected = Block(2);
    const Bytes setup = Setup(1);
    expected.insert(expected.end(), setup.begin(), setup.end());
    EXPECT_EQ(file, expected);

    // Loaded into part 20 after a reset: the block, then drum setup 2 from the
    // file, although the setup's kit changed to ROOM KIT.
    core.ResetEditor();
    // The target part differs from the source, but the drum setup does not: the loaded block
    // brings part mode 3 with it, so the drum data goes to setup 2 again.
    core.State().currentPart = 19;
    ASSERT_TRUE(Loaded("KIT.XGD"));
    EXPECT_EQ(Block(19), Bytes(file.begin(), file.begin() + 104));
    EXPECT_EQ(Setup(1), setup);
    EXPECT_EQ(core.State().setupKit[1], 2);
    EXPECT_EQ(core.State().drumSetup, 1);
    EXPECT_EQ(core.Parts().rows[19].text, "ROOM KIT");
    // The flag must be on after the load, even though this load kept the kit's defaults out of the
    // setup.
    EXPECT_TRUE(core.Parts().fillDrumDefaults);
}

TEST_F(EditorFilesTest, DrumFileWhosePartSelectsNoDrumSetupLeavesTheSetupsAlone) {
    // The length is right for a drum part file, so the load succeeds. The block copied in below
    // selects no drum setup, so the remaining 0x09 bytes have nowhere to go.
    Bytes file(1368, 0x09);
    std::copy_n(DefaultImage().begin() + static_cast<std::ptrdiff_t>(img::Part(0)), 104,
                file.begin()); // a normal part
    Write("ODD.XGD", file);
    const ParamImage before = core.WorkImage();
    ASSERT_TRUE(Loaded("ODD.XGD"));
    // Runs from the first drum setup to the end of the image, so a write into any of them would be
    // found.
    for (std::size_t i = img::kDrumSetups; i < kImageSize; ++i)
        ASSERT_EQ(core.WorkImage()[i], before[i]) << i;
}

TEST_F(EditorFilesTest, WholeSetupLoadKeepsTheFileDrumDataAndReadsTheEffectTypes) {
    ParamImage file = DefaultImage();
    file[img::Part(9) + part::kProgram] = 16; // part 10: ROCK KIT on drum setup 1
    // Fills drum setup 1 with a value of its own, so the changed kit of part 10 can't replace it
    // unnoticed.
    std::fill(file.begin() + img::DrumSetup(0), file.begin() + img::DrumSetup(1), uint8_t{5});
    file[img::kVariation] = 0x45; // ROTARY SPKR
    Write("ROCK.XGS", Bytes(file.begin(), file.end()));
    ASSERT_TRUE(Loaded("ROCK.XGS"));
    // The image must equal the file byte for byte, although the kit and effect type are worked out
    // anew from it.
    EXPECT_EQ(core.WorkImage(), file);
    EXPECT_EQ(core.State().setupKit[0], 3);
    EXPECT_EQ(core.State().effectType[FX_VARIATION], 32);
    EXPECT_EQ(core.Parts().rows[9].text, "ROCK KIT");
    // Reading a file updates the core alone and sends nothing.
    EXPECT_EQ(Sent().Size(), 0u);
}

TEST_F(EditorFilesTest, FailedSaveShowsItsMessageAndChangesNothing) {
    core.SetUnsavedEdits(true);
    // The save does not create missing folders.
    EXPECT_FALSE(Saved("NO/SUCH/FOLDER.XGS"));
    EXPECT_EQ(messages.shown, (std::vector<ShownMessage>{{"Unable to open file for saving",
                                                          "File Error", MessageIcon::Warning}}));
    EXPECT_TRUE(core.UnsavedEdits());
    EXPECT_EQ(core.FramePath(), "Ondrix");
}

TEST_F(EditorFilesTest, SaveOverAnExistingFileReplacesItWhole) {
    // The old file is longer than the 8672 bytes written, so a leftover tail of 328 bytes would
    // make the comparison fail.
    Write("MIX.XGS", Bytes(9000, 0xEE));
    ASSERT_TRUE(Saved("MIX.XGS"));
    EXPECT_EQ(Read("MIX.XGS"), Bytes(core.WorkImage().begin(), core.WorkImage().end()));
}

// ---- The commands ---------------------------------------------------------------

class SaveCommandTest : public EditorFilesTest {
  protected:
    // The outcome is judged by what was asked, shown and written. The fallback kind matters when
    // the first dialog is cancelled.
    void Save(int fallbackKind, bool midi, bool syx) {
        SaveEditorFile(core, dialogs, messages, {fallbackKind, midi, syx, &midiStep});
    }
    test::ScriptedDialogs dialogs;
    test::RecordingMidiExportStep midiStep{ExportOutcome::Written};
};

TEST_F(SaveCommandTest, ConfirmedSaveRunsBothExportsWithTheKindSaved) {
    core.State().currentPart = 9; // on drum setup 1 in the default image
    // Answers are used in the order of the dialogs: the editor file, then the SYX file. The MIDI
    // step is a fake of its own and takes none of them.
    dialogs.answers = {Path("KIT.XGD"), Path("KIT.SYX")};
    Save(EXPORT_SETUP, true, true);
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[0].title, "Save Ondrix File");
    EXPECT_EQ(dialogs.asked[0].initialName, "Ondrix.XGS");
    EXPECT_EQ(dialogs.asked[1].title, "Save SYX File");
    EXPECT_EQ(dialogs.asked[1].initialName, Path("KIT.SYX"));
    EXPECT_EQ(midiStep.initialNames, std::vector<std::string>{Path("KIT.MID")});
    EXPECT_EQ(Read("KIT.XGD").size(), 1368u);
    // The fallback asked for a whole setup, which would give 12990 bytes. The smaller size shows
    // that the kind just saved decides the export.
    EXPECT_EQ(Read("KIT.SYX").size(), 2259u);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SaveCommandTest, CancelledFirstDialogStillExportsWithTheFallbackKind) {
    const std::pair<int, std::size_t> runs[] = {{EXPORT_PART, 126}, {EXPORT_SETUP, 12990}};
    for (const auto& [fallback, size] : runs) {
        // An empty answer means the dialog was cancelled. Unlike a failed save, this does not end
        // the command.
        dialogs.answers = {std::nullopt, Path("OUT.SYX")};
        dialogs.asked.clear();
        midiStep.initialNames.clear();
        core.SetUnsavedEdits(true);
        Save(fallback, true, true);
        EXPECT_EQ(Read("OUT.SYX").size(), size);
        // Nothing was saved, so the export names still come from the untouched default path.
        EXPECT_EQ(midiStep.initialNames, std::vector<std::string>{"Ondrix.MID"});
        ASSERT_EQ(dialogs.asked.size(), 2u);
        EXPECT_EQ(dialogs.asked[1].initialName, "Ondrix.SYX");
        // Exporting does not count as saving, so the unsaved mark stays.
        EXPECT_TRUE(core.UnsavedEdits());
    }
}

TEST_F(SaveCommandTest, RefusedOrFailedSaveEndsTheCommand) {
    core.State().currentPart = 0; // a normal part
    dialogs.answers = {Path("KIT.XGD"), Path("KIT.SYX")};
    Save(EXPORT_PART, true, true);
    EXPECT_TRUE(midiStep.initialNames.empty());
    // One dialog was asked, so the SYX answer was never used. The refused save ended the command
    // before both exports.
    EXPECT_EQ(dialogs.asked.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir / "KIT.SYX"));

    dialogs.answers = {Path("NO/FOLDER.XGS"), Path("KIT.SYX")};
    dialogs.asked.clear();
    Save(EXPORT_PART, true, true);
    EXPECT_TRUE(midiStep.initialNames.empty());
    EXPECT_EQ(dialogs.asked.size(), 1u);
    // The list still holds the refusal from the first half, so the newest message is looked at.
    EXPECT_EQ(messages.shown.back().text, "Unable to open file for saving");
}

TEST_F(SaveCommandTest, MidiStepOutcomeDecidesTheSyxStep) {
    midiStep.outcome = ExportOutcome::Cancelled;
    dialogs.answers = {Path("A.XGS"), Path("A.SYX")};
    Save(EXPORT_PART, true, true);
    // A cancelled MIDI export lets the SYX export go on. The size is that of a whole setup
    // although the fallback says part, because A.XGS was saved.
    EXPECT_EQ(Read("A.SYX").size(), 12990u);

    midiStep.outcome = ExportOutcome::Failed;
    dialogs.answers = {Path("B.XGS"), Path("B.SYX")};
    Save(EXPORT_PART, true, true);
    // A failed MIDI export stops the SYX step but does not undo the editor file already saved.
    EXPECT_TRUE(std::filesystem::exists(dir / "B.XGS"));
    EXPECT_FALSE(std::filesystem::exists(dir / "B.SYX"));

    // Toggles off: neither export runs.
    dialogs.answers = {Path("C.XGS"), Path("C.SYX")};
    dialogs.asked.clear();
    midiStep.initialNames.clear();
    Save(EXPORT_PART, false, false);
    EXPECT_TRUE(midiStep.initialNames.empty());
    EXPECT_EQ(dialogs.asked.size(), 1u);
}

TEST_F(SaveCommandTest, LoadBringsThePanelAndTheSynthUpToDate) {
    ParamImage file = DefaultImage();
    file[img::Part(0) + part::kAc1Number] = 21;
    file[img::kEq] = 3; // ROCK
    Write("MIX.XGS", Bytes(file.begin(), file.end()));
    // Turned on beforehand so that the load has something to switch off, as checked below.
    core.SetParam(1, kRowDrumKeyMode, 0); // drum-key edit on
    core.SetUnsavedEdits(true);
    // Clears what the parameter change sent, so the counts below belong to the load.
    ClearSent();
    hooks.lines.clear();
    dialogs.answers = {Path("MIX.XGS")};
    LoadEditorFile(core, dialogs, messages);

    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].initialName, "Ondrix");
    EXPECT_FALSE(dialogs.asked[0].save);
    EXPECT_EQ(core.FramePath(), Path("MIX.XGS"));
    EXPECT_FALSE(core.UnsavedEdits());
    EXPECT_EQ(core.State().drumKeyMode, 0);
    EXPECT_TRUE(hooks.Has("ac 21 17"));
    EXPECT_TRUE(hooks.Has("eqtype 3"));
    EXPECT_TRUE(hooks.Has("parts"));
    EXPECT_TRUE(hooks.Has("effects"));
    EXPECT_EQ(hooks.lines.back(), "invalidate");
    // The order counts: the mixer is updated before the final redraw request.
    EXPECT_EQ(hooks.lines[hooks.lines.size() - 2], "mixer");
    // The whole image went out, as a refresh sends it.
    EXPECT_EQ(progress.shows, 1);
    EXPECT_GT(Sent().Size(), 394u);

    // Cancelling the dialog does nothing at all.
    ClearSent();
    dialogs.answers = {std::nullopt};
    // A byte changed by hand would be lost if the cancelled load reset or refreshed the image from
    // elsewhere.
    core.WorkImage()[5] = 9;
    LoadEditorFile(core, dialogs, messages);
    EXPECT_EQ(Sent().Size(), 0u);
    EXPECT_EQ(core.WorkImage()[5], 9);

    // A refused file sends nothing either.
    dialogs.answers = {Path("ABSENT.XGS")};
    LoadEditorFile(core, dialogs, messages);
    EXPECT_EQ(Sent().Size(), 0u);
    EXPECT_EQ(messages.shown.back().text, "Unable to open file");
}

} // namespace
} // namespace ondrix
