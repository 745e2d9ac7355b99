// SPDX-License-Identifier: GPL-3.0-or-later
// The program as a user meets it: start-up, the menus, the commands, the
// close check, with scripted answers for every dialog and message box.

#include "MouseDrag.h"
#include "ProgramFixture.h"
#include "app/MenuCommands.h"
#include "controls/NewKnob.h"
#include "controls/NewStateb.h"
#include "controls/QtText.h"
#include "files/FileIo.h"
#include "files/SmfBuilder.h"
#include "panel/MixerDlg.h"
#include "support/SetupFiles.h"
#include "support/XgBytes.h"

#include <QAction>
#include <QGraphicsView>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollBar>
#include <QStatusBar>

namespace ondrix::test {
namespace {

// Runs the program through its menu commands and checks what it shows, stores and sends. A typical
// test writes the configuration text, calls Start, queues answers in boxes, files or dialogs, and
// then gives a command. The answers have to be queued first, because the command asks for them
// while it runs. The asked lists then hold the questions that were put, and log holds the MIDI
// messages that went out. Several tests clear the log after an edit, so that only the command
// under test is counted.
std::vector<std::string> FilesIn(const std::filesystem::path& d) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(d))
        names.push_back(e.path().filename().string());
    // directory_iterator gives the entries in no fixed order, so without the sort two listings of
    // an unchanged folder could compare unequal.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(ProgramTest, FirstStartWithoutConfigurationAsksForTheSynthAndSendsNothing) {
    dialogs.synthChoices = {"SW60"};
    Start();
    EXPECT_EQ(dialogs.synthDialogs, 1);
    EXPECT_EQ(Core().State().synthFamily, 1);
    EXPECT_EQ(Core().State().synthModel, MODEL_SW60);
    EXPECT_TRUE(boxes.asked.empty()); // the dialog's answer is taken without the change question
    EXPECT_EQ(app->Frame().windowTitle(), QStringLiteral("Ondrix"));
    // Runs whatever start-up left in the event queue, so that a message sent from there would be
    // counted too.
    QApplication::processEvents();
    EXPECT_EQ(log.Size(), 0u);
}

TEST_F(ProgramTest, WithoutAStoredSynthEveryStartAsksUntilTheSettingsAreWritten) {
    WriteConfigText("[DEVICES]\nOutA=0\n");
    // One answer for each start that is expected to ask: the first takes DB50 and the second MU50.
    // The third start finds the stored MU50, so the dialog count has to stay at 2.
    dialogs.synthChoices = {"DB50", "MU50"};
    Start(false);
    app.reset(); // ended without closing the window: nothing written
    Start(false);
    EXPECT_EQ(dialogs.synthDialogs, 2);
    EXPECT_EQ(Core().State().synthModel, MODEL_MU);
    // Closing the window is what writes the settings. The reset further up destroyed the program
    // without it, and so the second start had to ask again.
    EXPECT_TRUE(app->Frame().close());
    EXPECT_EQ(ConfigKey("OPTIONS", "Synth"), "MU50");
    app.reset();
    Start(false);
    EXPECT_EQ(dialogs.synthDialogs, 2);
    EXPECT_EQ(Core().State().synthFamily, 1);
}

TEST_F(ProgramTest, AStoredSynthIsTakenWithoutTheDialogAndOpensTheStoredPortsSilently) {
    struct Row {
        const char* stored;
        int family, model;
    };
    // MU50 and MU80 share MODEL_MU and differ only in the family, 1 against 0, so both values have
    // to be checked. A stored name that is not known, such as XYZ, ends with the same values as
    // MU80 and does not bring up the dialog.
    const Row rows[] = {{"DB50", 1, MODEL_DB50}, {"MU50", 1, MODEL_MU}, {"SW60", 1, MODEL_SW60},
                        {"LVL1", 1, MODEL_LVL1}, {"MU80", 0, MODEL_MU}, {"XYZ", 0, MODEL_MU}};
    for (const Row& r : rows) {
        WriteConfigText(std::string("[DEVICES]\nOutA=1\nIn=1\n[OPTIONS]\nSynth=") + r.stored +
                        "\n");
        Start(false);
        EXPECT_EQ(dialogs.synthDialogs, 0) << r.stored;
        EXPECT_EQ(Core().State().synthFamily, r.family) << r.stored;
        EXPECT_EQ(Core().State().synthModel, r.model) << r.stored;
        EXPECT_TRUE(ports->IsOpen(PortList::OutA));
        EXPECT_TRUE(ports->IsOpen(PortList::In));
        EXPECT_EQ(log.Size(), 0u) << r.stored;
        // Ends the program before the next row rewrites the configuration, so that each row is
        // read by a new start.
        app.reset();
    }
}

TEST_F(ProgramTest, SwMixerIsOfferedOnlyForTheSw60xg) {
    const std::pair<const char*, bool> rows[] = {
        {"MU80", false}, {"MU50", false}, {"DB50", false}, {"SW60", true}, {"LVL1", false}};
    for (const auto& [model, offered] : rows) {
        WriteConfigText(std::string("[OPTIONS]\nSynth=") + model + "\n");
        Start(false);
        EXPECT_EQ(Enabled(cmd::kSwMixer), offered) << model;
        // The command is given even where its menu entry is disabled. The command itself must
        // therefore refuse to open the mixer for the other models, and not rely on the menu.
        app->Command(cmd::kSwMixer);
        EXPECT_EQ(app->Mixer().isVisible(), offered) << model;
        app.reset();
    }
}

TEST_F(ProgramTest, MenusCarryTheTextsAndTheStoredCheckMarks) {
    WriteConfigText("[OPTIONS]\nSynth=MU80\nMidiFile=1\nSyxFile=0\nZoom=150\n");
    Start();
    QStringList titles;
    for (QAction* a : app->Frame().menuBar()->actions()) titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&Setup", "&Utils", "&View", "&Help"}));
    EXPECT_EQ(app->Action(cmd::kExit)->text(), QStringLiteral("E&xit\tAlt+F4"));
    EXPECT_EQ(app->Action(cmd::kLoadEditorFile)->text(), QStringLiteral("&Load Editor File..."));
    EXPECT_TRUE(app->Action(cmd::kSaveMidiFiles)->isChecked());
    EXPECT_FALSE(app->Action(cmd::kSaveSyx)->isChecked());
    EXPECT_TRUE(app->Action(cmd::kZoom150)->isChecked());

    // Each command flips its own check mark: MidiFile goes from 1 to 0 and SyxFile from 0 to 1.
    // The keys are read after the close, which stores the settings.
    app->Command(cmd::kSaveMidiFiles);
    app->Command(cmd::kSaveSyx);
    EXPECT_FALSE(app->Action(cmd::kSaveMidiFiles)->isChecked());
    EXPECT_TRUE(app->Action(cmd::kSaveSyx)->isChecked());
    EXPECT_TRUE(app->Frame().close());
    EXPECT_EQ(ConfigKey("OPTIONS", "MidiFile"), "0");
    EXPECT_EQ(ConfigKey("OPTIONS", "SyxFile"), "1");
    EXPECT_EQ(ConfigKey("OPTIONS", "Zoom"), "150");
}

// ---- The close check ----------------------------------------------------------

class CloseTest : public ProgramTest {
  protected:
    // Opens three ports, so that a close has three to count, and makes an edit, so that the close
    // has to ask. The log is cleared last, which leaves only messages of the close in it.
    void StartWithEditAndPorts() {
        WriteConfigText("[DEVICES]\nIn=1\nOutA=1\nOutB=1\n[OPTIONS]\nSynth=MU50\n");
        Start();
        MakeEdit();
        log.Clear();
    }
    // A function with a return value cannot use ASSERT, so the count is checked with EXPECT. The
    // reference points into boxes.asked and should be used before another question is added there.
    const AskedBox& OnlyQuestion() {
        EXPECT_EQ(boxes.asked.size(), 1u);
        return boxes.asked.front();
    }
};

TEST_F(CloseTest, CancelLeavesEverythingAsItWas) {
    StartWithEditAndPorts();
    // Taken before the close, since a cancelled close must not write the settings either.
    const std::string before = LoadConfigFile(configPath).document.Text();
    boxes.answers = {BoxAnswer::Cancel};
    // close() returns false when the window refused the close event.
    EXPECT_FALSE(app->Frame().close());

    const AskedBox& q = OnlyQuestion();
    EXPECT_EQ(q.text, "Unsaved Edits...Save First?");
    EXPECT_EQ(q.title, "Warning");
    EXPECT_EQ(q.icon, BoxIcon::Error);
    EXPECT_EQ(q.buttons, BoxButtons::YesNoCancel);
    EXPECT_TRUE(app->Frame().isVisible());
    EXPECT_TRUE(Core().UnsavedEdits());
    EXPECT_EQ(ports->closes, 0);
    EXPECT_TRUE(ports->IsOpen(PortList::OutA));
    // Help is released only once the close is certain. The test that answers No expects one
    // release, and this one none.
    EXPECT_EQ(dialogs.helpReleases, 0);
    EXPECT_EQ(LoadConfigFile(configPath).document.Text(), before);
    EXPECT_TRUE(files.asked.empty());
}

TEST_F(CloseTest, NoClosesWithoutSavingAndStoresTheSettings) {
    StartWithEditAndPorts();
    boxes.answers = {BoxAnswer::No};
    EXPECT_TRUE(app->Frame().close());
    EXPECT_EQ(OnlyQuestion().text, "Unsaved Edits...Save First?");
    EXPECT_TRUE(files.asked.empty());
    // One close for each port that StartWithEditAndPorts opened: In, OutA and OutB.
    EXPECT_EQ(ports->closes, 3);
    EXPECT_FALSE(ports->IsOpen(PortList::OutA));
    EXPECT_EQ(dialogs.helpReleases, 1);
    // Every key of the file, with what the program had.
    for (const char* key : {"In", "OutA", "OutB"}) EXPECT_EQ(ConfigKey("DEVICES", key), "1") << key;
    EXPECT_EQ(ConfigKey("MODULE", "Device"), "0");
    EXPECT_EQ(ConfigKey("OPTIONS", "Synth"), "MU50");
    // The configuration written at the start had only Synth in this section, so these keys must
    // have been added by the program. Their values do not matter here, only that none is missing.
    for (const char* key : {"MidiThru", "MidiFile", "Controller", "Parts", "SyxFile", "TimeBase",
                            "Format", "Tempo", "Zoom"})
        EXPECT_NE(ConfigKey("OPTIONS", key), "(none)") << key;
    EXPECT_TRUE(log.Messages().empty());
}

// No MIDI system at start: no box, the status line says it and what to do.
TEST_F(ProgramTest, NoMidiSystemAtStartIsToldOnTheStatusLineNotInABox) {
    WriteConfigText("[OPTIONS]\nSynth=MU80\n");
    // Set before Start, because the MIDI system is looked for during start-up.
    noMidiSystem = true;
    Start();
    EXPECT_TRUE(boxes.asked.empty());
    EXPECT_EQ(app->Frame().StatusMessage(), QtText(kNoMidiSystem));
}

// A device that is not there at start is not erased from the configuration.
TEST_F(ProgramTest, AnAbsentDeviceStaysInTheConfigurationAfterClosing) {
    // OutA=1 alone opens a port in the other tests. Here a name is stored with it that fits no
    // device, and the name has to win over the number; otherwise another device would be opened in
    // its place.
    WriteConfigText("[DEVICES]\nOutA=1\nOutAName=GONE SYNTH\n[OPTIONS]\nSynth=MU80\n");
    Start();
    EXPECT_FALSE(ports->IsOpen(PortList::OutA)) << "never another device in its place";
    EXPECT_TRUE(app->Frame().close());
    EXPECT_EQ(ConfigKey("DEVICES", "OutAName"), "GONE SYNTH");
}

TEST_F(CloseTest, YesSavesThroughTheSaveDialogThenCloses) {
    StartWithEditAndPorts();
    boxes.answers = {BoxAnswer::Yes};
    const auto saved = dir / "MINE.XGS";
    // The scripted path is taken by the save dialog that the answer Yes brings up. The close goes
    // on only after that save has succeeded.
    files.answers = {saved.string()};
    EXPECT_TRUE(app->Frame().close());
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked[0].title, "Save Ondrix File");
    const auto bytes = ReadWholeFile(saved.string());
    ASSERT_TRUE(bytes);
    // 8672 bytes is the length of a whole setup, the same number the gauge has as its maximum when
    // everything is sent.
    EXPECT_EQ(bytes->size(), 8672u);
    EXPECT_EQ((*bytes)[4], 90); // the edit
    EXPECT_EQ(ports->closes, 3);
}

TEST_F(CloseTest, YesWithACancelledSaveDialogKeepsTheProgramOpen) {
    StartWithEditAndPorts();
    boxes.answers = {BoxAnswer::Yes};
    // An answer without a path stands for a cancelled dialog. The close has to be called off then,
    // or the edits that the user wanted to save would be lost.
    files.answers = {std::nullopt};
    EXPECT_FALSE(app->Frame().close());
    EXPECT_TRUE(Core().UnsavedEdits());
    EXPECT_EQ(ports->closes, 0);
}

TEST_F(CloseTest, WithoutEditsNothingIsAsked) {
    WriteConfigText("[DEVICES]\nOutA=1\n[OPTIONS]\nSynth=MU80\n");
    Start();
    EXPECT_TRUE(app->Frame().close());
    EXPECT_TRUE(boxes.asked.empty());
    // Only OutA is configured here, so one close is expected instead of the three above.
    EXPECT_EQ(ports->closes, 1);
    EXPECT_FALSE(ports->IsOpen(PortList::OutA));
}

// ---- Files --------------------------------------------------------------------

TEST_F(ProgramTest, SavingANormalPartAsADrumPartIsRefusedAndWritesNoFile) {
    WriteConfigText("[OPTIONS]\nSynth=MU80\nMidiFile=1\nSyxFile=1\n");
    Start();
    // Listed after Start, so that a file made during start-up does not count as one written by the
    // command.
    const auto files0 = FilesIn(dir.path());
    // The extension .XGD asks for a drum part. MidiFile and SyxFile are both on, so answers for
    // those two dialogs are queued as well; the refusal has to come before either of them is used.
    files.answers = {(dir / "KIT.XGD").string(), (dir / "KIT.MID").string(),
                     (dir / "KIT.SYX").string()};
    app->Command(cmd::kSaveEditorFile);

    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0].text, "Non editable drum....Please save as .XGP");
    EXPECT_EQ(boxes.asked[0].title, "Save Aborted");
    EXPECT_EQ(boxes.asked[0].icon, BoxIcon::Error);
    EXPECT_EQ(boxes.asked[0].buttons, BoxButtons::Ok);
    EXPECT_EQ(files.asked.size(), 1u); // neither the MIDI nor the SYX dialog follows
    EXPECT_EQ(FilesIn(dir.path()), files0);
    EXPECT_EQ(app->Frame().windowTitle(), QStringLiteral("Ondrix"));
}

TEST_F(ProgramTest, LoadingAFileOfTheWrongLengthChangesNothing) {
    WriteConfigText("[DEVICES]\nOutA=1\n[OPTIONS]\nSynth=MU80\n");
    Start();
    const auto path = dir / "SHORT.XGS";
    // The stream is a temporary that is destroyed at the end of this statement, so the 100 bytes
    // are on disk and the file is closed before the command reads it.
    std::ofstream(path, std::ios::binary) << std::string(100, '\x01');
    // A copy of the image, not a reference, so that a change made by the load would show in the
    // comparison.
    const ParamImage before = Core().WorkImage();
    files.answers = {path.string()};
    app->Command(cmd::kLoadEditorFile);

    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0].text, "Not an Ondrix File or incorrect file extension");
    EXPECT_EQ(boxes.asked[0].title, "File Error");
    EXPECT_EQ(boxes.asked[0].icon, BoxIcon::Warning);
    EXPECT_EQ(Core().WorkImage(), before);
    EXPECT_EQ(log.Size(), 0u);
    EXPECT_EQ(app->Frame().windowTitle(), QStringLiteral("Ondrix"));
}

TEST_F(ProgramTest, LoadingASetupSendsItAndShowsItsPathAsTheCaption) {
    WriteConfigText("[DEVICES]\nOutA=1\n[OPTIONS]\nSynth=SW60\n");
    Start();
    // The mixer is opened before the load, so the knob check below also shows that an open mixer
    // window follows a loaded setup.
    app->Command(cmd::kSwMixer);
    ParamImage image = DefaultImage();
    // Byte 8659 lies in the last 16 bytes of the image, where the mixer's values are kept. The
    // value 11 differs from the 64 that knob 400 has by default, so it can only come from the
    // file.
    image[8656 + 3] = 11; // knob 400
    const auto path = dir / "SONG.XGS";
    WriteBytesFile(path, image);
    files.answers = {path.string()};
    app->Command(cmd::kLoadEditorFile);

    EXPECT_TRUE(boxes.asked.empty());
    EXPECT_EQ(app->Frame().windowTitle(), QString::fromStdString(path.string()));
    // A lower bound, not an exact count: it tells a send of the whole setup from the one or two
    // messages of a single change.
    EXPECT_GT(log.Size(), 300u); // the whole setup was sent
    EXPECT_EQ(app->Mixer().Knob(400)->Value(), 11);
    EXPECT_FALSE(app->Gauge().isVisible());
}

TEST_F(ProgramTest, MergeTakesTheSetupAndKeepsTheSongForPlayAndTheSettings) {
    WriteConfigText("[DEVICES]\nOutA=1\n[OPTIONS]\nSynth=MU80\n");
    Start();
    // Part 3's volume to 100 before the first note, then a note.
    const SmfBytes song = SmfBuilder(0, 96)
                              .Track({SysExEv(0, {0x43, 0x10, 0x4C, 0x08, 0x03, 0x0B, 0x64, 0xF7}),
                                      Ev(0, {0x90, 60, 100}), Ev(96, {0x80, 60, 0})})
                              .Build();
    const auto path = dir / "SONG.MID";
    WriteBytesFile(path, song);
    // Puts a value other than 100 there first, so that the 100 found after the merge must come
    // from the song, whose message ends in 0x64, which is 100. img::Part takes the number as it
    // stands in the message, 0x03 here.
    Core().WorkImage()[img::Part(3) + part::kVolume] = 1;
    files.answers = {path.string()};
    app->Command(cmd::kMergeMidi);

    EXPECT_TRUE(boxes.asked.empty());
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked[0].filter, "Midi Bulk (*.MID)|*.MID|");
    EXPECT_EQ(Core().WorkImage()[img::Part(3) + part::kVolume], 100);
    EXPECT_EQ(app->Frame().windowTitle(), QString::fromStdString(path.string()));
    EXPECT_FALSE(app->Songs().keptSong.Empty());
    EXPECT_GT(log.Size(), 300u); // the merged setup went to the tone generator
    EXPECT_EQ(app->MidiSettings().format, 0);

    app->Command(cmd::kSetupMidi);
    // The settings dialog is told that a song is kept, and it gets family 0, the one that belongs
    // to the stored MU80.
    EXPECT_TRUE(dialogs.settingsKeptSong);
    EXPECT_EQ(dialogs.settingsFamily, 0);

    app->Command(cmd::kClearMidi);
    EXPECT_TRUE(app->Songs().keptSong.Empty());
}

TEST_F(ProgramTest, SaveWithMidiFilesOnWritesTheSetupAndTheMidiFile) {
    WriteConfigText("[OPTIONS]\nSynth=MU50\nMidiFile=1\n");
    Start();
    MakeEdit();
    // The answers are used in the order of the dialogs, first the setup and then the MIDI file.
    // SyxFile is not switched on in the configuration, and no third dialog comes.
    files.answers = {(dir / "MIX.XGS").string(), (dir / "MIX.MID").string()};
    app->Command(cmd::kSaveEditorFile);

    EXPECT_TRUE(boxes.asked.empty());
    ASSERT_EQ(files.asked.size(), 2u);
    EXPECT_EQ(files.asked[0].title, "Save Ondrix File");
    EXPECT_EQ(files.asked[1].title, "Save Midi File");
    // The second dialog proposes the path just chosen for the setup, with the extension changed
    // from .XGS to .MID.
    EXPECT_EQ(files.asked[1].initialName, (dir / "MIX.MID").string());
    const auto setup = ReadWholeFile((dir / "MIX.XGS").string());
    const auto midi = ReadWholeFile((dir / "MIX.MID").string());
    ASSERT_TRUE(setup && midi);
    EXPECT_EQ(setup->size(), 8672u);
    // A standard MIDI file begins with the four letters of its header chunk.
    EXPECT_EQ(std::string(midi->begin(), midi->begin() + 4), "MThd");
    EXPECT_FALSE(Core().UnsavedEdits());
}

// ---- Synth change ---------------------------------------------------------------

TEST_F(ProgramTest, SynthChangeAnsweredNoRestoresTheModel) {
    WriteConfigText("[DEVICES]\nOutA=1\n[OPTIONS]\nSynth=MU50\n");
    Start();
    MakeEdit();
    log.Clear();
    dialogs.synthChoices = {"SW60"};
    boxes.answers = {BoxAnswer::No};
    app->Command(cmd::kSelectSynth);

    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0].text, "Synth Will be Reset...Perform Synth Change?");
    EXPECT_EQ(boxes.asked[0].title, "Warning");
    EXPECT_EQ(boxes.asked[0].icon, BoxIcon::Error);
    EXPECT_EQ(boxes.asked[0].buttons, BoxButtons::YesNo);
    // The dialog answered SW60, so the old family and model must be in force again after the No.
    // The disabled mixer command at the end checks the same from the side of the menu.
    EXPECT_EQ(Core().State().synthFamily, 1);
    EXPECT_EQ(Core().State().synthModel, MODEL_MU);
    EXPECT_TRUE(Core().UnsavedEdits());
    EXPECT_EQ(log.Size(), 0u);
    EXPECT_FALSE(Enabled(cmd::kSwMixer));
}

TEST_F(ProgramTest, SynthChangeAnsweredYesResetsForTheNewModel) {
    WriteConfigText("[DEVICES]\nOutA=1\n[OPTIONS]\nSynth=MU50\n");
    Start();
    MakeEdit();
    log.Clear();
    dialogs.synthChoices = {"SW60"};
    boxes.answers = {BoxAnswer::Yes};
    app->Command(cmd::kSelectSynth);

    EXPECT_EQ(Core().State().synthModel, MODEL_SW60);
    ASSERT_EQ(log.Size(), 1u); // XG System On
    EXPECT_EQ(log[0].bytes,
              (std::vector<uint8_t>{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}));
    // The reset drops the edit made above, so nothing is left that a later close would have to ask
    // about.
    EXPECT_FALSE(Core().UnsavedEdits());
    EXPECT_TRUE(Enabled(cmd::kSwMixer));
}

// ---- Whole device -----------------------------------------------------------------

// Counts the paint events of a widget.
class PanelPaintCounter final : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        // The base class returns false, which lets the event go on to the widget. Returning true
        // would swallow it, and the gauge would be counted but not painted.
        return QObject::eventFilter(o, e);
    }
};

TEST_F(ProgramTest, RefreshShowsTheGaugeWhileSendingAndHidesIt) {
    WriteConfigText("[DEVICES]\nOutA=1\n[OPTIONS]\nSynth=MU80\n");
    Start();
    // Zoomed, the panel paints only when events are processed: the gauge must
    // still be painted at its steps while the send holds the program.
    app->Command(cmd::kZoom200);
    // Works off the paint events of the zoom before the counter is installed, so that they are not
    // counted as steps of the refresh.
    QApplication::processEvents();
    PanelPaintCounter counter;
    app->Gauge().installEventFilter(&counter);
    app->Command(cmd::kRefreshSynth);
    EXPECT_GE(counter.paints, 36); // start, effects, EQ, 32 parts, A/D, 4 drum setups
    EXPECT_GT(log.Size(), 300u);
    const QProgressBar& g = app->Gauge();
    EXPECT_EQ(g.format(), QStringLiteral("Sending Data To Synth"));
    EXPECT_EQ(g.maximum(), 8672);
    // This is 3600 + 3792 = 7392, where the fourth drum setup begins. The gauge shows where a step
    // starts, so it ends below its maximum. A fourth block of 1264 would reach 8656, the start of
    // the mixer's bytes.
    EXPECT_EQ(g.value(), 3600 + 1264 * 3); // the last step shown
    EXPECT_FALSE(g.isVisible());
    // The gauge keeps its place and size in panel pixels; the 200 % zoom does not double them.
    EXPECT_EQ(g.geometry(), QRect(214, 80, 328, 89));
}

TEST_F(ProgramTest, InputIsPassedThroughOnTheUserInterfaceThread) {
    WriteConfigText("[DEVICES]\nIn=1\nOutA=1\n[OPTIONS]\nSynth=MU80\nMidiThru=1\n");
    Start();
    // MidiThru=1 asks for the message to go on to OutA. Receive may only queue it, and the send
    // happens when the event loop runs below.
    ports->Receive({0x90, 60, 100});
    EXPECT_EQ(log.Size(), 0u); // not on the MIDI thread's call
    QApplication::processEvents();
    ASSERT_EQ(log.Size(), 1u);
    EXPECT_EQ(log[0].bytes, (std::vector<uint8_t>{0x90, 60, 100})); // part 1 on channel 1
}

// What comes from the synth shows on the status line, not in a box; the
// song position has a place of its own that the messages leave alone.
TEST_F(ProgramTest, TheStatusLineTellsWhatCameFromTheSynth) {
    WriteConfigText("[DEVICES]\nIn=1\nOutA=1\n[OPTIONS]\nSynth=MU80\n");
    Start();
    // Set before any message arrives, so that the check at the end can show that neither status
    // text has replaced it.
    app->Frame().ShowStatus(StatusKind::SongPosition, "0:12");
    // The byte 0x02 counts parts from 0 and is shown as Part 3. After it come 0x0B for the volume
    // and the value 77, which the status line repeats.
    ports->Receive({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x02, 0x0B, 77, 0xF7});
    QApplication::processEvents();
    EXPECT_EQ(app->Frame().StatusMessage(), QStringLiteral("Part 3 Volume = 77 from the synth"));
    // The same part, but with a value that this parameter cannot take. The message is dropped, and
    // the status line names the part, the parameter and the value 100.
    ports->Receive({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x02, 0x30, 100, 0xF7});
    QApplication::processEvents();
    EXPECT_EQ(app->Frame().StatusMessage(),
              QStringLiteral("A parameter change with a value out of range (Part 3 Rcv Pitch Bend "
                             "= 100) was ignored"));
    EXPECT_EQ(app->Frame().StatusPosition(), QStringLiteral("0:12"));
    EXPECT_TRUE(boxes.asked.empty());
    // The line is looked up by its object name, so renaming it breaks this test. findChild returns
    // null when nothing matches, which is why the pointer is checked before it is used.
    auto* line = app->Frame().findChild<QStatusBar*>(QStringLiteral("statusLine"));
    ASSERT_NE(line, nullptr);
    EXPECT_GE(line->geometry().top(), app->Frame().View().geometry().bottom())
        << "at the bottom, below the panel";
}

TEST_F(ProgramTest, ResetAllAnsweredNoSendsNothing) {
    WriteConfigText("[DEVICES]\nOutA=1\n[OPTIONS]\nSynth=MU80\n");
    Start();
    MakeEdit();
    log.Clear();
    // No answer is queued for this question. The test relies on the fixture's reply in that case,
    // which has to count as a refusal.
    app->Command(cmd::kResetAll);
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0].text, "All Internal Synth edits will be lost...Perform Reset");
    EXPECT_EQ(log.Size(), 0u);
    EXPECT_TRUE(Core().UnsavedEdits());
}

TEST_F(ProgramTest, PlayWithoutAKeptSongAndStopBeforeAnyPlaySendNothing) {
    WriteConfigText("[DEVICES]\nOutA=1\n[OPTIONS]\nSynth=MU80\n");
    Start();
    // Play stays enabled without a kept song, so the command itself has to cope with having
    // nothing to play.
    EXPECT_TRUE(Enabled(cmd::kPlayMidi));
    app->Command(cmd::kStopMidi);
    app->Command(cmd::kPlayMidi);
    app->Command(cmd::kClearMidi);
    EXPECT_EQ(log.Size(), 0u);
    EXPECT_FALSE(app->Playback().Playing());
    // A timer number of 0 means that no playback timer was started.
    EXPECT_EQ(app->Playback().TimerId(), 0u);
}

// ---- The SW mixer window ------------------------------------------------------------

class MixerWindowTest : public ProgramTest {
  protected:
    // Waits until the mixer window is exposed, because the tests send it real mouse events. The
    // log is cleared last, so that messages from start-up and from opening the mixer do not shift
    // the indexes the tests use.
    void OpenMixer() {
        WriteConfigText("[DEVICES]\nOutA=1\n[OPTIONS]\nSynth=SW60\n");
        Start();
        app->Command(cmd::kSwMixer);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&app->Mixer()));
        log.Clear();
    }
};

TEST_F(MixerWindowTest, DraggingALinkedKnobMovesItsPartner) {
    OpenMixer();
    EXPECT_EQ(app->Mixer().windowTitle(), QStringLiteral("SWMIXER"));
    EXPECT_EQ(app->Mixer().size(), QSize(401, 243));
    NewKnob* k400 = app->Mixer().Knob(400);
    ASSERT_EQ(k400->Value(), 64);
    // Link 418 is on in the factory block: 26 pixels right raises both to 90.
    DragRightInOneMove(k400, 26);

    // The linked partner gets a message of its own, at the next address. Both carry 64 + 26 = 90.
    ASSERT_EQ(log.Size(), 2u);
    EXPECT_EQ(log[0].bytes, MixerByte(0x00, 90));
    EXPECT_EQ(log[1].bytes, MixerByte(0x01, 90));
    EXPECT_EQ(app->Mixer().Knob(401)->Value(), 90);
}

TEST_F(MixerWindowTest, TheCardSwitchWithoutEditsSendsItsMessageAndFreesTheTwoBelow) {
    OpenMixer();
    NewStateb* s411 = app->Mixer().Switch(411);
    EXPECT_FALSE(app->Mixer().Switch(412)->isEnabled());
    QTest::mouseClick(s411, Qt::LeftButton);

    EXPECT_TRUE(boxes.asked.empty());
    ASSERT_EQ(log.Size(), 1u);
    EXPECT_EQ(log[0].bytes,
              (std::vector<uint8_t>{0xF0, 0x43, 0x10, 0x49, 0x01, 0x00, 0x00, 0x01, 0xF7}));
    EXPECT_EQ(s411->State(), 1);
    EXPECT_TRUE(app->Mixer().Switch(412)->isEnabled());
    EXPECT_TRUE(app->Mixer().Switch(413)->isEnabled());
    // Switch 412 can now be used but is still off: turning the card switch on frees the two below
    // without setting this one.
    EXPECT_EQ(app->Mixer().Switch(412)->State(), 0);
}

TEST_F(MixerWindowTest, ASynthChangeClosesTheMixer) {
    OpenMixer();
    dialogs.synthChoices = {"MU50"};
    boxes.answers = {BoxAnswer::Yes};
    app->Command(cmd::kSelectSynth);
    // MU50 has no SW mixer, so a window left open would show controls for a synth that is no
    // longer chosen.
    EXPECT_FALSE(app->Mixer().isVisible());
    EXPECT_FALSE(Enabled(cmd::kSwMixer));
}

// ---- Zoom ---------------------------------------------------------------------------

// Records where the mouse reached it, in its own pixels.
class Probe final : public QWidget {
  public:
    using QWidget::QWidget;
    // A value no click inside the widget can give, so a press that never arrived fails the
    // comparison.
    QPoint pressedAt{-1, -1};

  protected:
    void mousePressEvent(QMouseEvent* e) override { pressedAt = e->position().toPoint(); }
};

TEST_F(ProgramTest, ZoomScalesTheWindowButTheMouseStaysInPanelPixels) {
    WriteConfigText("[OPTIONS]\nSynth=MU80\n");
    Start();
    // The panel is the parent and deletes the probe, so the test does not have to.
    auto* probe = new Probe(&app->Panel());
    probe->setGeometry(100, 100, 50, 50);
    probe->show();
    PanelView& view = app->Frame().View();
    EXPECT_EQ(view.size(), QSize(730, 458));

    app->Command(cmd::kZoom200);
    QApplication::processEvents();
    EXPECT_EQ(view.size(), QSize(1460, 916));
    EXPECT_TRUE(app->Action(cmd::kZoom200)->isChecked());

    // Clicks reach the window as a user's would, at the place on screen.
    auto click = [&](QPoint inView) {
        QTest::mouseClick(app->Frame().windowHandle(), Qt::LeftButton, {},
                          view.mapTo(&app->Frame(), inView));
    };
    // The point (220, 240) at 200 % is panel pixel (110, 120). Taking off the probe's corner at
    // (100, 100) leaves (10, 20).
    click(QPoint(2 * 110, 2 * 120));
    EXPECT_EQ(probe->pressedAt, QPoint(10, 20));

    app->Command(cmd::kZoom150);
    QApplication::processEvents();
    EXPECT_EQ(view.size(), QSize(1095, 687));
    // At 150 % the division is by 1.5: 168 gives 112 and 171 gives 114, so the probe should see
    // (12, 14).
    click(QPoint(168, 171)); // panel pixel (112, 114)
    EXPECT_EQ(probe->pressedAt, QPoint(12, 14));

    // Back at 100 % the panel is an ordinary child window again.
    app->Command(cmd::kZoom100);
    QApplication::processEvents();
    // A widget has a proxy only while it is embedded in a graphics scene, so null shows that the
    // panel has been taken out of it.
    EXPECT_EQ(app->Panel().graphicsProxyWidget(), nullptr);
    EXPECT_EQ(view.size(), QSize(730, 458));
    click(QPoint(130, 140));
    EXPECT_EQ(probe->pressedAt, QPoint(30, 40));
    // The zoom was last at 100 %, so it is set once more to have a value other than the default
    // for the close to store.
    app->Command(cmd::kZoom150);
    EXPECT_TRUE(app->Frame().close());
    EXPECT_EQ(ConfigKey("OPTIONS", "Zoom"), "150");
}

TEST_F(ProgramTest, TabMovesThroughThePanelsTabStopsAtEveryZoom) {
    WriteConfigText("[OPTIONS]\nSynth=MU80\n");
    Start();
    std::vector<QWidget*> stops;
    // The expected Tab order is the order of creation, without widgets that are disabled, hidden
    // or reachable by mouse only. The bit test also accepts a policy that combines Tab and click.
    for (QWidget* w : app->Panel().CreationOrder())
        if ((w->focusPolicy() & Qt::TabFocus) != 0 && w->isEnabled() && w->isVisible())
            stops.push_back(w);
    ASSERT_GE(stops.size(), 3u);
    for (int zoom : {100, 200}) {
        app->Command(ZoomCommand(zoom));
        QApplication::setActiveWindow(&app->Frame());
        // The view gets the focus first and the first stop after it. When zoomed, the window's
        // focus belongs to the view, which passes the keys on to the panel.
        app->Frame().View().Viewport()->setFocus();
        stops[0]->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(stops[0]->hasFocus()) << zoom;
        for (std::size_t i = 1; i < 3; ++i) {
            // The key goes where the window's focus is (zoomed: the view,
            // which hands it to the panel).
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_TRUE(stops[i]->hasFocus()) << zoom << " " << i;
        }
    }
}

TEST_F(ProgramTest, ASmallerWindowScrollsThePanelAndEveryResizeReturnsToTheCorner) {
    WriteConfigText("[OPTIONS]\nSynth=MU80\n");
    Start();
    PanelView& view = app->Frame().View();
    for (int zoom : {100, 200}) {
        app->Command(ZoomCommand(zoom));
        // 400 by 300 is smaller than the panel even at 100 %, where it measures 730 by 458, so
        // scroll bars are needed at both zooms.
        app->Frame().resize(400, 300);
        QApplication::processEvents();
        ASSERT_TRUE(view.HorizontalScrollBar()->isVisible()) << zoom;
        view.HorizontalScrollBar()->setValue(100);
        view.VerticalScrollBar()->setValue(50);
        // Only 20 pixels wider and still too small for the panel, so the bars stay and a return to
        // 0 must come from the resize itself.
        app->Frame().resize(420, 300);
        QApplication::processEvents();
        EXPECT_EQ(view.HorizontalScrollBar()->value(), 0) << zoom;
        EXPECT_EQ(view.VerticalScrollBar()->value(), 0) << zoom;
    }
}

TEST_F(ProgramTest, ALargerWindowShowsLightGreyAroundThePanel) {
    WriteConfigText("[OPTIONS]\nSynth=MU80\n");
    Start();
    for (int zoom : {100, 150}) {
        app->Command(ZoomCommand(zoom));
        const QSize panel = app->Frame().View().ZoomedPanelSize();
        // The menu, the player and the status line keep their heights.
        const int bars = app->Frame().height() - app->Frame().View().height();
        // Leaves 100 pixels free to the right of the panel and 120 below it. The two points
        // checked lie in the middle of these strips, 50 and 60 pixels past the panel's edge.
        app->Frame().resize(panel.width() + 100, panel.height() + 120 + bars);
        QApplication::processEvents();
        const QImage shot = app->Frame().View().grab().toImage();
        EXPECT_EQ(shot.pixelColor(panel.width() + 50, 10), QColor(192, 192, 192)) << zoom;
        EXPECT_EQ(shot.pixelColor(10, panel.height() + 60), QColor(192, 192, 192)) << zoom;
    }
    // At 100 % the panel keeps the top-left corner, pixel for pixel.
    app->Command(cmd::kZoom100);
    QApplication::processEvents();
    // The window still has the size made for 150 %, so there is free space around the panel at 100
    // %. A panel centred in it would not match its own picture at the same coordinates.
    const QImage shot = app->Frame().View().grab().toImage();
    const QImage panel = app->Panel().grab().toImage();
    for (QPoint p : {QPoint(5, 5), QPoint(300, 100), QPoint(700, 440)})
        EXPECT_EQ(shot.pixelColor(p), panel.pixelColor(p)) << p.x() << "," << p.y();
}

} // namespace
} // namespace ondrix::test
