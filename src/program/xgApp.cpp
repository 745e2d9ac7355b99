// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/xgApp.h"

#include "app/MenuCommands.h"
#include "app/MessageTitles.h"
#include "app/ProgramSettings.h"
#include "app/SynthPull.h"
#include "app/SynthSettings.h"
#include "controls/PanelArt.h"
#include "controls/QtText.h"
#include "files/EditorFiles.h"
#include "files/MidiFileCommands.h"
#include "files/MidiMerge.h"
#include "midi/DetectSession.h"
#include "midi/MidiErrors.h"
#include "model/ParamNames.h"
#include "model/SynthModels.h"
#include "panel/MixerDlg.h"
#include "panel/SynthPanelPorts.h"
#include "program/FlushingProgress.h"
#include "program/ProgramArt.h"
#include "program/TransportBar.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QProgressBar>
#include <QProgressDialog>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

namespace ondrix {
namespace {

// Lets a focused switch, button, list or text box take Space before the
// window's play/pause shortcut does: it accepts the shortcut override, so the
// key press reaches the control.
class SpaceForFocusedControls final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::ShortcutOverride) return false;
        const auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() != Qt::Key_Space || key->modifiers() != Qt::NoModifier) return false;
        if (qobject_cast<QAbstractButton*>(watched) != nullptr ||
            qobject_cast<QComboBox*>(watched) != nullptr ||
            qobject_cast<QLineEdit*>(watched) != nullptr ||
            qobject_cast<QAbstractItemView*>(watched) != nullptr)
            e->accept();
        return false;
    }
};

constexpr std::string_view kFileErrorTitle = "File Error";
// Header values of the song list at start: 19 tracks (16 parts, the system
// and the A/D tracks, and the header track).
constexpr uint16_t kStartTrackCount = 19;
// How often a synth exchange is stepped while its local event loop runs.
constexpr int kExchangeTickMs = 5;
// How often a MIDI system that is gone is looked for: soon enough to seem
// at once, rare enough to cost nothing.
constexpr int kMidiWatchMs = 1500;
// How long, in watch ticks, a remembered device is waited for once the
// system is back (a minute): after that its list opens it when it drops down.
constexpr int kMidiAwaitTicks = 40;

// Runs a local event loop, calling `step` every few milliseconds until it
// returns true; the synth's answers keep coming in through the input handling.
void StepUntilDone(const std::function<bool()>& step) {
    QEventLoop loop;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (step()) loop.quit();
    });
    timer.start(kExchangeTickMs);
    loop.exec();
}

} // namespace

void ProgramMidiErrors::ReportMidiError(int code) {
    if (systemGone_ && code == MIDIERR_NO_DRIVER) {
        systemGone_();
        return;
    }
    boxes_.ReportMidiError(code);
}

xgApp::xgApp(ProgramServices services, AppOptions options)
    : services_(std::move(services)), options_(std::move(options)), prompt_(services_.boxes),
      midiErrors_(services_.boxes), fileErrors_(services_.boxes), fileMessages_(services_.boxes),
      playbackErrors_(services_.boxes), songs_(fileErrors_) {}

xgApp::~xgApp() {
    // No more input notices from the MIDI thread, then the windows go.
    if (ports_) ports_->SetInputWakeUp(nullptr);
    // The ports close after the window: a server lost meanwhile is no news.
    midiErrors_.SetSystemGone([] {});
    services_.dialogs.SetSynthDetector(nullptr);
    if (panel_ != nullptr) Core().SetStatusSink(nullptr);
    playback_.reset();
    frame_.reset();
}

void xgApp::InitMainWindow() {
    if (options_.configPath) {
        auto loaded = LoadConfigFile(*options_.configPath);
        if (loaded.status == ReadStatus::Failed)
            services_.boxes.ShowBox(loaded.error, kFileErrorTitle, BoxIcon::Warning,
                                    BoxButtons::Ok);
        configDoc_ = std::move(loaded.document);
    }
    zoom_ = options_.zoom.value_or(ReadZoomSetting(configDoc_));
    recent_ = ReadRecentFiles(configDoc_);

    frame_ = std::make_unique<TMainFrame>(QtText(kProgramTitle));
    frame_->setWindowIcon(ProgramIcon());
    frame_->SetCloseCheck([this] { return CanClose(); });
    frame_->SetFitWithinScreen(options_.fitWithinScreen);

    // The model: given, stored, or asked for (without the change question).
    std::optional<SynthChoice> synth = options_.synth;
    if (!synth) synth = ReadSynthSetting(configDoc_);
    if (!synth) {
        EditState choice;
        services_.dialogs.RunSynthDialog(frame_.get(), choice);
        synth = SynthChoice{choice.synthFamily, choice.synthModel};
    }

    // The ports first: the panel sends through them.
    starting_ = true;
    midiWatch_ = new QTimer(frame_.get());
    midiWatch_->setInterval(kMidiWatchMs);
    QObject::connect(midiWatch_, &QTimer::timeout, frame_.get(), [this] { WatchMidiSystem(); });
    midiErrors_.SetSystemGone([this] { MidiSystemGone(); });
    ports_ = services_.makePorts(midiErrors_);
    if (ports_ && services_.builtInSynth)
        ports_ = std::make_unique<SynthPanelPorts>(std::move(ports_),
                                                   [this] { return StartBuiltInSynth(); });
    TMainDialog::Options panelOptions;
    panelOptions.synthFamily = synth->family;
    panelOptions.synthModel = synth->model;
    panelOptions.ports = ports_.get();
    panelOptions.prompt = &prompt_;
    panelOptions.errors = &midiErrors_;
    panel_ = new TMainDialog(panelOptions);
    services_.dialogs.SetSynthDetector([this](std::string& text) { return DetectSynth(text); });
    frame_->SetPanel(panel_); // owned by the frame's view from now on

    EditorCore& core = Core();
    // Whatever shows the progress, it is painted at every step.
    progress_ = std::make_unique<FlushingProgress>(core.GetProgress());
    core.SetProgress(progress_.get());
    playback_ = std::make_unique<PlaybackControl>(core, playbackTimer_, playbackErrors_);
    transport_ = std::make_unique<SongTransport>(*playback_, Files(),
                                                 [this] { return Core().GetClock().Now(); });
    transportBar_ = new TransportBar(frame_.get(), *transport_, *frame_);
    transportBar_->SetCommand([this](void (SongTransport::*step)()) {
        if (busy_) return;
        LeaveCompare();
        (transport_.get()->*step)();
    });
    frame_->addToolBar(Qt::BottomToolBarArea, transportBar_);
    // Space plays and pauses, unless the focus is on a control that Space
    // works itself (a switch, a button, a list).
    qApp->installEventFilter(new SpaceForFocusedControls(frame_.get()));
    auto* space = new QShortcut(QKeySequence(Qt::Key_Space), frame_.get());
    QObject::connect(space, &QShortcut::activated, frame_.get(),
                     [this] { transportBar_->Run(&SongTransport::PlayPause); });

    mixerArt_ = std::make_unique<PanelResources>();
    mixer_ = new MixerDlg(frame_.get(), core, *mixerArt_);
    mixer_->SetHistory(&panel_->History());
    panel_->onReloadMixer = [this] { mixer_->ReloadFromImage(true); };
    panel_->onBeforePortChange = [this] { StopPlayback(); };
    panel_->onCompareSwitch = [this] { Command(cmd::kCompare); };
    // A refused gesture needs no answer: the status line says why.
    panel_->onEditRefused = [this](std::string_view text) {
        frame_->ShowStatus(StatusKind::Hint, text);
    };
    core.SetStatusSink(frame_.get());
    panel_->onFrameCaption = [this](std::string_view path) {
        frame_->setWindowTitle(QtText(path));
    };

    BuildMenus();
    // The stored settings and ports; nothing is sent.
    ApplyConfig(ReadConfig(configDoc_, PortLists()));

    ClearKeptSong();
    if (!options_.zoom && !HasZoomSetting(configDoc_)) zoom_ = ZoomForScreen();
    SetZoom(zoom_);
    UpdateMenus();
    starting_ = false;
}

void xgApp::MidiSystemGone() {
    if (midiWatch_->isActive() && systemBackTicks_ == 0) return; // told once while it is gone
    systemLost_ = !starting_;
    systemBackTicks_ = 0;
    frame_->ShowStatus(StatusKind::MidiSystem, systemLost_ ? kMidiServerStopped : kNoMidiSystem);
    midiWatch_->start();
}

void xgApp::WatchMidiSystem() {
    if (panel_ == nullptr || !ports_) return;
    if (systemBackTicks_ == 0) {
        if (!ports_->MidiSystemPresent()) return;
        // Told first: a refill that finds the system gone again says so after.
        frame_->ShowStatus(StatusKind::Hint, systemLost_ ? kMidiServerBack : kMidiSystemFound);
        systemBackTicks_ = 1;
        watchedLists_.clear();
    } else {
        ++systemBackTicks_;
    }
    // A device may register with the server after it: while a remembered
    // one is not open, the lists are looked at for a while longer, and
    // refilled (which opens it) when they changed.
    std::vector<std::vector<std::string>> lists;
    ports_->FillDeviceLists();
    for (PortList list : {PortList::In, PortList::OutA, PortList::OutB, PortList::SynthIn})
        lists.push_back(ports_->DeviceList(list));
    if (lists != watchedLists_) {
        watchedLists_ = std::move(lists);
        panel_->RefreshPortLists();
    }
    if (systemBackTicks_ == 0) return; // the refill found it gone again
    if (!panel_->AwaitsPortDevice() || systemBackTicks_ >= kMidiAwaitTicks) {
        midiWatch_->stop();
        systemBackTicks_ = 0;
    }
}

synth::XgSynth* xgApp::StartBuiltInSynth() {
    if (synthAudio_) return &synthAudio_->Synth();
    if (synthFailed_) return nullptr;
    const SynthSettings settings = ReadSynthSettings(configDoc_);
    platform::SynthAudioOptions o;
    o.soundFont = settings.soundFont;
    o.sampleRate = settings.sampleRate;
    o.bufferFrames = settings.bufferFrames;
    o.gain = settings.gainPercent / 100.0;
    const EditState& s = Core().State();
    o.synthFamily = s.synthFamily;
    o.synthModel = s.synthModel;
    // The audio system chosen, else the first of them that works.
    std::vector<platform::AudioSystem> systems{platform::AudioSystem::Jack,
                                               platform::AudioSystem::PulseAudio,
                                               platform::AudioSystem::Alsa};
    if (const auto chosen = platform::ParseAudioSystem(settings.audioSystem)) systems = {*chosen};
    std::string error;
    bool noAudio = false;
    for (platform::AudioSystem system : systems) {
        o.system = system;
        synthAudio_ = services_.startSynth ? services_.startSynth(o, error, &noAudio)
                                           : platform::SynthAudio::Start(o, error, &noAudio);
        if (synthAudio_ || !noAudio) break;
    }
    if (!synthAudio_ && noAudio && systems.size() > 1)
        error = "The built-in synth found no audio system to play through (JACK, PulseAudio / "
                "PipeWire or ALSA). Ondrix goes on without it; Setup > Built-in Synth chooses one.";
    if (!synthAudio_) {
        synthFailed_ = true; // said once; the editor goes on without it
        services_.boxes.ShowBox(error, kProgramTitle, BoxIcon::Warning, BoxButtons::Ok);
        return nullptr;
    }
    return &synthAudio_->Synth();
}

void xgApp::BuiltInSynthSettings() {
    SynthSettings settings = ReadSynthSettings(configDoc_);
    if (!services_.dialogs.RunBuiltInSynthSettings(frame_.get(), settings)) return;
    WriteSynthSettings(configDoc_, settings);
    if (options_.configPath) {
        const WriteResult written = SaveSynthSettings(*options_.configPath, settings);
        if (!written)
            services_.boxes.ShowBox(written.error, kFileErrorTitle, BoxIcon::Warning,
                                    BoxButtons::Ok);
    }
    // A synth sounding starts again with the new settings, on the outputs
    // that had it; a start that failed before may be tried again.
    synthFailed_ = false;
    if (!ports_ || !services_.builtInSynth || !synthAudio_) return;
    auto& ports = static_cast<SynthPanelPorts&>(*ports_);
    const bool onA = ports.SynthChosen(OutPort::A);
    const bool onB = ports.SynthChosen(OutPort::B);
    StopPlayback();
    if (onA) panel_->SelectPortEntry(PortList::OutA, 0);
    if (onB) panel_->SelectPortEntry(PortList::OutB, 0);
    synthAudio_.reset();
    if (onA) panel_->SelectPortEntry(PortList::OutA, ports.SynthEntry());
    if (onB) panel_->SelectPortEntry(PortList::OutB, ports.SynthEntry());
}

DeviceLists xgApp::PortLists() const {
    return DeviceLists{panel_->PortNames(PortList::In), panel_->PortNames(PortList::OutA)};
}

void xgApp::ApplyConfig(const ConfigValues& values) {
    config_ = values;
    panel_->SelectPortEntry(PortList::In, values.inEntry);
    panel_->SelectPortEntry(PortList::SynthIn, values.synthInEntry);
    // At the first start, and whenever the stored OUT A is no device here,
    // the built-in synth plays the panel.
    int outA = values.outAEntry;
    if (outA == 0 && services_.builtInSynth && ports_)
        outA = static_cast<SynthPanelPorts&>(*ports_).SynthEntry();
    panel_->SelectPortEntry(PortList::OutA, outA);
    panel_->SelectPortEntry(PortList::OutB, values.outBEntry);
    // Devices named but absent: shown missing, opened when they appear.
    panel_->RememberPortDevice(PortList::In, values.inName);
    panel_->RememberPortDevice(PortList::SynthIn, values.synthInName);
    panel_->RememberPortDevice(PortList::OutA, values.outAName);
    panel_->RememberPortDevice(PortList::OutB, values.outBName);
    EditState& s = Core().State();
    s.deviceNumber = values.deviceNumber;
    s.midiThru = values.midiThru;
    midiSettings_ = MidiSettingsFromConfig(values);
    songs_.header.smfFormat = static_cast<uint16_t>(midiSettings_.format);
    songs_.header.trackCount = kStartTrackCount;
    songs_.header.division = static_cast<uint16_t>(midiSettings_.division);
}

void xgApp::Show() {
    frame_->show();
}

// ---- Menus ------------------------------------------------------------------

void xgApp::BuildMenus() {
    QMenuBar* bar = frame_->menuBar();
    for (const Menu& m : MainMenus()) {
        QMenu* menu = bar->addMenu(QtText(m.title));
        QActionGroup* choices = nullptr;
        for (const MenuItem& item : m.items) {
            if (item.id == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* a = menu->addAction(QtText(item.text));
            a->setObjectName(QStringLiteral("command%1").arg(item.id));
            if (!item.shortcut.empty()) a->setShortcut(QKeySequence(QtText(item.shortcut)));
            if (item.check != MenuCheck::None) a->setCheckable(true);
            if (item.check == MenuCheck::Choice) {
                if (choices == nullptr) choices = new QActionGroup(menu);
                choices->addAction(a);
            }
            const int id = item.id;
            QObject::connect(a, &QAction::triggered, frame_.get(), [this, id] { Command(id); });
            actions_[id] = a;
            if (id == cmd::kRedo)
                a->setShortcuts(
                    {QKeySequence(QtText(item.shortcut)), QKeySequence(QtText(kRedoAltShortcut))});
        }
        if (m.items.front().id == cmd::kSave) {
            // The recent files follow Load, filled each time the menu opens.
            recentMenu_ = new QMenu(QStringLiteral("Open &Recent"), menu);
            recentMenu_->setObjectName(QStringLiteral("recentFiles"));
            const QList<QAction*> items = menu->actions();
            const int load = static_cast<int>(items.indexOf(Action(cmd::kLoadEditorFile)));
            QAction* before = load + 1 < items.size() ? items[load + 1] : nullptr;
            menu->insertMenu(before, recentMenu_);
            QObject::connect(menu, &QMenu::aboutToShow, frame_.get(), [this] { FillRecentMenu(); });
        }
        if (m.items.front().id == cmd::kUndo) {
            QObject::connect(menu, &QMenu::aboutToShow, frame_.get(),
                             [this] { UpdateEditItems(true); });
            QObject::connect(menu, &QMenu::aboutToHide, frame_.get(),
                             [this] { UpdateEditItems(false); });
        }
    }
}

QAction* xgApp::Action(int id) const {
    const auto it = actions_.find(id);
    return it != actions_.end() ? it->second : nullptr;
}

bool xgApp::CommandAvailable(int id) const {
    return CommandEnabled(id, panel_->Core().State());
}

void xgApp::UpdateMenus() {
    // The player shows the song a command kept, replaced or stopped.
    if (transportBar_) transportBar_->Refresh();
    for (auto& [id, action] : actions_) action->setEnabled(CommandAvailable(id));
    Action(cmd::kSaveMidiFiles)->setChecked(config_.midiFile != 0);
    Action(cmd::kSaveSyx)->setChecked(config_.syxFile != 0);
    if (QAction* z = Action(ZoomCommand(zoom_))) z->setChecked(true);
    Action(cmd::kCompare)->setChecked(panel_->Compare().Active());
}

// ---- Commands -----------------------------------------------------------------

void xgApp::Command(int id) {
    if (busy_ || !CommandAvailable(id)) return;
    // Every other command works on the edited setup: comparing ends first.
    if (id != cmd::kCompare && id != cmd::kHelp && id != cmd::kAbout) LeaveCompare();
    EditorCore& core = Core();
    switch (id) {
    case cmd::kSave:
        SaveInPlace();
        break;
    case cmd::kSaveEditorFile:
        SaveCommand(EXPORT_PART);
        break;
    case cmd::kLoadEditorFile:
        LoadCommand();
        break;
    case cmd::kCompareWithFile:
        CompareWithFileCommand();
        break;
    case cmd::kMergeMidi:
        MergeCommand();
        break;
    case cmd::kClearMidi:
        StopPlayback();
        ClearKeptSong();
        break;
    case cmd::kExit:
        frame_->close();
        break;
    case cmd::kSaveMidiFiles:
        config_.midiFile = config_.midiFile != 0 ? 0 : 1;
        break;
    case cmd::kSaveSyx:
        config_.syxFile = config_.syxFile != 0 ? 0 : 1;
        break;
    case cmd::kSetupMidi:
        services_.dialogs.RunMidiFileSettings(frame_.get(), midiSettings_, core.State().synthFamily,
                                              HasKeptSong());
        songs_.header.smfFormat = static_cast<uint16_t>(midiSettings_.format);
        songs_.header.division = static_cast<uint16_t>(midiSettings_.division);
        break;
    case cmd::kSelectSynth:
        // The panel repaints for the new model with the editor's reset; the
        // built-in synth becomes that model too, after its XG System On.
        if (ChangeSynth(core, *this) == SynthChangeResult::Changed && synthAudio_)
            synthAudio_->Synth().SetModel(core.State().synthFamily, core.State().synthModel);
        break;
    case cmd::kSwMixer:
        ShowMixer();
        break;
    case cmd::kBuiltInSynth:
        BuiltInSynthSettings();
        break;
    case cmd::kRefreshSynth:
        StopPlayback();
        Refresh();
        break;
    case cmd::kPlayMidi:
        transport_->PlayFromStart();
        break;
    case cmd::kStopMidi:
        StopPlayback();
        break;
    case cmd::kResetAll:
        StopPlayback();
        panel_->ResetAll();
        break;
    case cmd::kGetSetupFromSynth:
        StopPlayback();
        PullFromSynth(false);
        break;
    case cmd::kMidiMonitor:
        ShowMidiMonitor();
        break;
    case cmd::kCompareWithSynth:
        StopPlayback();
        PullFromSynth(true);
        break;
    case cmd::kHelp:
        services_.dialogs.OpenHelp(frame_.get());
        break;
    case cmd::kAbout:
        services_.dialogs.RunAbout(frame_.get());
        break;
    case cmd::kCompare:
        StopPlayback();
        busy_ = true;
        panel_->Compare().Toggle();
        busy_ = false;
        break;
    case cmd::kCopy:
        CopyCommand();
        break;
    case cmd::kPaste:
        StopPlayback();
        busy_ = true;
        PasteCommand();
        busy_ = false;
        break;
    case cmd::kUndo:
    case cmd::kRedo:
        UndoCommand(id == cmd::kRedo);
        break;
    case cmd::kZoom100:
    case cmd::kZoom150:
    case cmd::kZoom200:
        SetZoom(ZoomPercent(id));
        break;
    default:
        break;
    }
    UpdateMenus();
}

void xgApp::ShowPartsIfVoices() {
    if (panel_->VoiceListMode() == 1) panel_->RefreshPartDisplay();
}

void xgApp::SaveCommand(int fallbackKind) {
    Save(fallbackKind, std::nullopt);
}

void xgApp::SaveInPlace() {
    const std::string path = Core().FramePath();
    if (!IsSavedEditorFile(path)) {
        SaveCommand(EXPORT_PART);
        return;
    }
    Save(EXPORT_PART, path);
}

// Save As when no path is given (the dialog asks), else the file again.
void xgApp::Save(int fallbackKind, const std::optional<std::string>& path) {
    StopPlayback();
    ShowPartsIfVoices();
    SaveCommandOptions options;
    options.fallbackKind = fallbackKind;
    options.saveMidiFiles = config_.midiFile != 0;
    options.saveSyx = config_.syxFile != 0;
    MidiFileExportStep midiExport(Files(), services_.files, fileMessages_);
    options.midiExport = &midiExport;
    if (path)
        SaveEditorFileTo(Core(), *path, services_.files, fileMessages_, options);
    else
        SaveEditorFile(Core(), services_.files, fileMessages_, options);
    if (Core().UnsavedEdits()) return;
    panel_->History().MarkSaved();
    if (IsSavedEditorFile(Core().FramePath())) NoteRecentFile(Core().FramePath());
}

void xgApp::OpenFile(const std::string& path) {
    if (busy_) return;
    LeaveCompare();
    if (HasUnsavedEdits()) {
        switch (AskSaveFirst()) {
        case SaveAnswer::Cancel:
            return;
        case SaveAnswer::Yes:
            if (!SaveEdits()) return;
            break;
        case SaveAnswer::No:
            break;
        }
    }
    OpenChosen(path);
    UpdateMenus();
}

void xgApp::OpenChosen(const std::string& path) {
    StopPlayback();
    ShowPartsIfVoices();
    const bool midi = OpenKindForPath(path) == OpenedAs::Midi;
    if (midi) ClearKeptSong();
    bool opened = false;
    busy_ = true; // the open ends with the whole image sent
    RecordFileStep(midi ? "Merge" : "Load",
                   [&] { opened = OpenFileAt(Core(), Files(), path, fileMessages_); });
    busy_ = false;
    if (opened) NoteRecentFile(path);
}

void xgApp::NoteRecentFile(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    recent_ = RecentFilesWith(recent_, error ? path : absolute.lexically_normal().string());
}

void xgApp::FillRecentMenu() {
    // A file that went away since is dropped from the list.
    recent_ = ExistingRecentFiles(recent_);
    recentMenu_->clear();
    for (std::size_t k = 0; k < recent_.size(); ++k) {
        const std::string& path = recent_[k];
        const QString name = QtText(std::filesystem::path(path).filename().string());
        QAction* a = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(k + 1).arg(name));
        a->setToolTip(QtText(path));
        a->setObjectName(QStringLiteral("recent%1").arg(k + 1));
        QObject::connect(a, &QAction::triggered, frame_.get(), [this, path] { OpenFile(path); });
    }
    recentMenu_->setEnabled(!recent_.empty());
}

void xgApp::MergeCommand() {
    StopPlayback();
    ClearKeptSong();
    busy_ = true; // the merge ends with the whole image sent
    std::optional<std::string> chosen;
    RecordFileStep("Merge", [&] {
        chosen = services_.files.ChooseFile(MergeMidiFileDialog());
        if (chosen) MergeMidiFileAt(Core(), Files(), *chosen, fileMessages_);
    });
    busy_ = false;
    if (chosen && Core().FramePath() == *chosen) NoteRecentFile(*chosen);
}

void xgApp::LoadCommand() {
    // The dialog offers every file Ondrix opens; a MIDI file is merged.
    const auto chosen = services_.files.ChooseFile(LoadEditorFileDialog(Core().FramePath()));
    if (chosen) OpenChosen(*chosen);
}

void xgApp::CompareWithFileCommand() {
    constexpr std::string_view kWholeSetupFilter = "System Setup (*.XGS)|*.XGS|";
    FileDialogSpec spec;
    spec.title = "Compare With File";
    spec.filter = kWholeSetupFilter;
    spec.defaultExtension = "XGS";
    spec.fileMustExist = true;
    spec.initialName = Core().FramePath();
    const auto path = services_.files.ChooseFile(spec);
    if (!path) return;
    const EditState& s = Core().State();
    EditorCore file(s.synthFamily, s.synthModel); // read aside: the edited setup stays
    if (!ReadEditorFile(file, *path, EditorFileKind::Setup, fileMessages_)) return;
    const std::string name = std::filesystem::path(*path).filename().string();
    const auto differences =
        DiffImages(file.WorkImage(), Core().WorkImage(), s.synthFamily, s.synthModel);
    const std::string text = differences.empty() ? "The edited setup is the same as " + name + ".\n"
                                                 : DifferencesText(differences);
    services_.dialogs.ShowDifferences(frame_.get(), "Differences from " + name, text);
}

int xgApp::ZoomForScreen() const {
    const QScreen* screen = frame_->screen();
    if (screen == nullptr) return kDefaultZoom;
    // The window frame is not known before the window is shown: a title bar's
    // height is allowed for.
    constexpr int kTitleBarAllowance = 32;
    const QRect avail = screen->availableGeometry();
    const int menu =
        frame_->menuWidget() != nullptr ? frame_->menuWidget()->sizeHint().height() : 0;
    return FirstStartZoom({panel_->width(), panel_->height()}, {0, menu + kTitleBarAllowance},
                          {avail.width(), avail.height()});
}

void xgApp::RecordFileStep(std::string_view verb, const std::function<void()>& action) {
    EditHistory& history = panel_->History();
    history.BeginGesture();
    action();
    // Named by the file it read: the frame path is that file now.
    const std::string file = std::filesystem::path(Core().FramePath()).filename().string();
    history.SetGestureLabel(std::string(verb) + " " + file);
    history.EndGesture();
}

void xgApp::UndoCommand(bool redo) {
    EditHistory& history = panel_->History();
    StopPlayback();
    busy_ = true; // many changes go out as paced block dumps
    if (redo)
        history.Redo();
    else
        history.Undo();
    busy_ = false;
}

ClipTarget xgApp::CurrentClipTarget() const {
    return ChooseClipTarget(panel_->Core().State(), panel_->ClipboardFocus());
}

void xgApp::CopyCommand() {
    const EditorCore& core = Core();
    const EditState& s = core.State();
    const ParamImage& image = core.WorkImage();
    std::string text;
    switch (CurrentClipTarget()) {
    case ClipTarget::Part:
        partCopy_ = CopyPart(image, s.currentPart);
        text = PartCopyText(image, s.currentPart, s.synthFamily, s.synthModel);
        break;
    case ClipTarget::DrumKey:
        if (auto copy = CopyDrumKey(image, s.drumSetup, s.drumKey)) {
            drumKeyCopy_ = copy;
            text = DrumKeyCopyText(image, s.drumSetup, s.drumKey, s.synthFamily, s.synthModel);
        }
        break;
    case ClipTarget::Effect:
        if (auto copy = CopyEffect(image, s.effectBlock)) {
            effectCopy_ = copy;
            text = EffectCopyText(image, s.effectBlock, s.synthFamily, s.synthModel);
        }
        break;
    }
    // The text form goes to the system clipboard, for a mail or a note.
    if (!text.empty()) QGuiApplication::clipboard()->setText(QtText(text));
}

void xgApp::PasteCommand() {
    EditorCore& core = Core();
    const EditState& s = core.State();
    EditHistory& history = panel_->History();
    switch (CurrentClipTarget()) {
    case ClipTarget::Part:
        if (partCopy_) PastePart(core, history, *partCopy_, s.currentPart);
        break;
    case ClipTarget::DrumKey:
        if (drumKeyCopy_) PasteDrumKey(core, history, *drumKeyCopy_, s.drumSetup, s.drumKey);
        break;
    case ClipTarget::Effect:
        if (!effectCopy_) break;
        switch (PasteEffect(core, history, *effectCopy_, s.effectBlock)) {
        case EffectPaste::OtherBlock:
            services_.boxes.ShowBox(kEffectOtherBlock, kProgramTitle, BoxIcon::Information,
                                    BoxButtons::Ok);
            break;
        case EffectPaste::TypeNotOffered:
            services_.boxes.ShowBox(kEffectTypeNotOffered, kProgramTitle, BoxIcon::Information,
                                    BoxButtons::Ok);
            break;
        case EffectPaste::Pasted:
            break;
        }
        break;
    }
}

void xgApp::LeaveCompare() {
    if (!panel_->Compare().Active()) return;
    busy_ = true;
    panel_->Compare().Leave();
    busy_ = false;
}

void xgApp::UpdateEditItems(bool menuOpen) {
    EditHistory& history = panel_->History();
    QAction* undo = Action(cmd::kUndo);
    QAction* redo = Action(cmd::kRedo);
    undo->setText(QtText(UndoItemText(history.UndoLabel())));
    redo->setText(QtText(RedoItemText(history.RedoLabel())));
    // Greyed in the open menu only: a disabled action would take its accelerator too.
    undo->setEnabled(!menuOpen || history.CanUndo());
    redo->setEnabled(!menuOpen || history.CanRedo());
    // Copy and Paste name what they work on while the menu is open.
    const ClipTarget target = CurrentClipTarget();
    const std::string name = ClipTargetName(target, Core().State());
    Action(cmd::kCopy)->setText(QtText(menuOpen ? "&Copy " + name : std::string("&Copy")));
    Action(cmd::kPaste)->setText(QtText(menuOpen ? "&Paste onto " + name : std::string("&Paste")));
}

void xgApp::SetZoom(int percent) {
    zoom_ = percent;
    frame_->SetZoom(percent);
}

void xgApp::ShowMidiMonitor() {
    if (monitor_ == nullptr) monitor_ = new MidiMonitorWindow(frame_.get(), panel_->Monitor());
    monitor_->show();
    monitor_->raise();
    monitor_->activateWindow();
}

void xgApp::ShowMixer() {
    mixer_->ReloadFromImage(false);
    mixer_->show();
    mixer_->raise();
    mixer_->activateWindow();
}

void xgApp::Refresh() {
    // The send holds the program for several seconds; MIDI input and menu
    // commands wait until it is over.
    busy_ = true;
    panel_->RefreshSynth();
    busy_ = false;
}

std::optional<SynthModelInfo> xgApp::DetectSynth(std::string& text) {
    EditorCore& core = Core();
    MidiOutPort* out = core.OutPortHandle(OutPort::A);
    if (out == nullptr || !out->IsOpen()) {
        text = "Choose output A and the input the synth is on, then detect again";
        return std::nullopt;
    }
    constexpr std::chrono::milliseconds kDetectWait{500};
    SteadyClock clock;
    DetectSession session(core.State().deviceNumber, kDetectWait, clock,
                          [out](std::span<const uint8_t> m) { out->SendLong(m); });
    core.SetSysExListener([&](std::span<const uint8_t> m) { session.Receive(m); });
    session.Start();
    // A port the MIDI system closed (its server went away) ends the wait.
    StepUntilDone([&] {
        session.Tick();
        return session.Done() || !out->IsOpen();
    });
    core.SetSysExListener(nullptr);
    text = DetectText(session);
    return session.Model();
}

void xgApp::PullFromSynth(bool compare) {
    const PullPurpose purpose = compare ? PullPurpose::Compare : PullPurpose::GetSetup;
    SteadyClock clock;
    SynthPull pull(Core(), purpose, clock);
    QProgressDialog gauge(QtText(kGetSetupCaption), QStringLiteral("Cancel"), 0,
                          static_cast<int>(pull.Total()), frame_.get());
    gauge.setWindowModality(Qt::WindowModal);
    gauge.setMinimumDuration(0);
    QObject::connect(&gauge, &QProgressDialog::canceled, &gauge, [&] { pull.Cancel(); });
    busy_ = true;
    pull.Start();
    // The ticks time out the blocks that get no answer.
    StepUntilDone([&] {
        if (const MidiOutPort* out = Core().OutPortHandle(OutPort::A);
            out == nullptr || !out->IsOpen())
            pull.Cancel(); // the MIDI system closed the port: nothing more can come
        pull.Tick();
        gauge.setValue(static_cast<int>(pull.Position()));
        return pull.Done();
    });
    busy_ = false;
    gauge.reset();
    const PullOutcome out = pull.Finish();
    const bool nothing = out.result.received == 0;
    if (!compare || nothing || out.differences.empty()) {
        services_.boxes.ShowBox(OutcomeText(out, purpose), compare ? kCompareTitle : kGetSetupTitle,
                                nothing ? BoxIcon::Warning : BoxIcon::Information, BoxButtons::Ok);
        return;
    }
    // From the list: the synth's values into the editor, or the editor's out
    // to the synth.
    const std::string text = OutcomeText(out, purpose) + "\n\n" + std::string(kCompareChoice);
    const BoxAnswer answer =
        services_.boxes.ShowBox(text, kCompareTitle, BoxIcon::Information, BoxButtons::YesNoCancel);
    if (answer == BoxAnswer::Yes) {
        panel_->History().Record(std::string(kTakeSynthValuesStep),
                                 [&] { pull.TakeSynthValues(); });
    } else if (answer == BoxAnswer::No) {
        busy_ = true; // many changes go out as paced block dumps
        pull.SendEditorValues();
        busy_ = false;
    }
}

void xgApp::ClearKeptSong() {
    ::ondrix::ClearMidi(Files());
}

// ---- Synth change ---------------------------------------------------------------

void xgApp::StopPlaybackAndClearMidi() {
    StopPlayback();
    ClearKeptSong();
}

void xgApp::RunSynthDialog(EditState& state) {
    services_.dialogs.RunSynthDialog(frame_.get(), state);
}

void xgApp::CloseMixerDialog() {
    mixer_->hide();
}

void xgApp::RefillEffectBlocks(int blocks) {
    panel_->RefillEffectBlocks(blocks);
}

void xgApp::RefillCtrlSources(int sources) {
    panel_->RefillCtrlSources(sources);
}

void xgApp::SelectFirstPage() {
    panel_->SelectFirstPage();
}

// ---- Closing ----------------------------------------------------------------------

bool xgApp::CanClose() {
    switch (closeCheck_.Run(*this)) {
    case CloseDecision::Close:
        return true;
    case CloseDecision::Stay:
        return false;
    case CloseDecision::RetryLater:
        break;
    }
    QMetaObject::invokeMethod(
        frame_.get(), [this] { frame_->close(); }, Qt::QueuedConnection);
    return false;
}

void xgApp::StopPlayback() {
    if (transport_) transport_->Stop();
    if (transportBar_) transportBar_->Refresh();
}

bool xgApp::HasUnsavedEdits() const {
    return panel_->Core().UnsavedEdits();
}

SaveAnswer xgApp::AskSaveFirst() {
    switch (services_.boxes.ShowBox(kUnsavedEditsQuestion, kWarningTitle, BoxIcon::Error,
                                    BoxButtons::YesNoCancel)) {
    case BoxAnswer::Yes:
        return SaveAnswer::Yes;
    case BoxAnswer::No:
        return SaveAnswer::No;
    default:
        break;
    }
    return SaveAnswer::Cancel;
}

bool xgApp::SaveEdits() {
    // From the close prompt a cancelled dialog leaves the SYX export the
    // whole setup; the edits count as saved only when the file was written.
    LeaveCompare(); // the edited setup is what is saved
    SaveCommand(EXPORT_SETUP);
    return !HasUnsavedEdits();
}

void xgApp::ReleaseHelp() {
    services_.dialogs.ReleaseHelp();
}

void xgApp::ConfigValuesNow(ConfigValues& values) const {
    values.inEntry = panel_->PortEntry(PortList::In);
    values.outAEntry = panel_->PortEntry(PortList::OutA);
    values.outBEntry = panel_->PortEntry(PortList::OutB);
    values.synthInEntry = panel_->PortEntry(PortList::SynthIn);
    values.inName = panel_->PortDevice(PortList::In);
    values.outAName = panel_->PortDevice(PortList::OutA);
    values.outBName = panel_->PortDevice(PortList::OutB);
    values.synthInName = panel_->PortDevice(PortList::SynthIn);
    const EditState& s = panel_->Core().State();
    values.deviceNumber = s.deviceNumber;
    values.midiThru = s.midiThru;
    values.synth = SynthChoice{s.synthFamily, s.synthModel};
    StoreMidiSettings(midiSettings_, values);
}

void xgApp::WriteConfig() {
    if (!options_.configPath) return;
    ConfigValues values = config_;
    ConfigValuesNow(values);
    const WriteResult written =
        SaveProgramConfig(*options_.configPath, values, PortLists(), zoom_, recent_);
    if (!written)
        services_.boxes.ShowBox(written.error, kFileErrorTitle, BoxIcon::Warning, BoxButtons::Ok);
}

void xgApp::ClosePorts() {
    panel_->ClosePorts();
}

void xgApp::ClearMidi() {
    ClearKeptSong();
}

bool xgApp::PortsStillOpen() const {
    const EditorCore& core = panel_->Core();
    auto open = [](const auto* port) { return port != nullptr && port->IsOpen(); };
    return open(core.InPortHandle()) || open(core.OutPortHandle(OutPort::A)) ||
           open(core.OutPortHandle(OutPort::B)) || (ports_ && ports_->SynthInput().IsOpen());
}

} // namespace ondrix
