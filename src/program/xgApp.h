// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application: it decides which tone generator is edited, builds the main
// window around the panel, answers the menu commands and closes the program
// in order. Nothing is sent to the tone generator at start.

#include "app/CloseCheck.h"
#include "app/ConfigFile.h"
#include "app/EditClipboard.h"
#include "app/MessageBoxes.h"
#include "app/PartClipboard.h"
#include "app/SynthChange.h"
#include "files/FileDialogs.h"
#include "files/KeptSongHeaders.h"
#include "files/MidiFileContext.h"
#include "files/MidiFileSettings.h"
#include "files/PlaybackControl.h"
#include "files/PlaybackTimer.h"
#include "files/SongList.h"
#include "files/SongTransport.h"
#include "panel/PanelPorts.h"
#include "panel/TMainDialog.h"
#include "platform/SynthAudio.h"
#include "program/MidiMonitorWindow.h"
#include "program/ProgramDialogs.h"
#include "program/TMainFrame.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QProgressBar;
class QTimer;

namespace ondrix {

class MixerDlg;
class FlushingProgress;
class TransportBar;

inline constexpr std::string_view kProgramTitle = "Ondrix";

// What the application is built from: the program's real parts, or scripted
// ones in the tests.
struct ProgramServices {
    MessageBoxes& boxes;
    ProgramDialogs& dialogs;
    FileDialogs& files;
    // The MIDI ports; nullptr: no MIDI system (the port lists offer NONE only).
    std::function<std::unique_ptr<PanelPorts>(MidiErrorReporter&)> makePorts;
    // The output lists offer the built-in synth ("ONDRIX SYNTH"), which is
    // OUT A whenever the stored OUT A names no device there.
    bool builtInSynth = false;
    // Starts it; empty: on the audio system (platform::SynthAudio::Start).
    std::function<std::unique_ptr<platform::SynthAudio>(const platform::SynthAudioOptions&,
                                                        std::string& error, bool* noAudio)>
        startSynth{};
};

struct AppOptions {
    // The configuration file; none: start with the defaults, store nothing.
    std::optional<std::filesystem::path> configPath;
    // The model to edit instead of the stored one (no Select Synth dialog).
    std::optional<SynthChoice> synth;
    std::optional<int> zoom; // instead of the stored zoom
    bool fitWithinScreen = true;
};

// MIDI errors in boxes, except a missing MIDI system while the program
// starts: that is no error of the user's, and the status line says it.
class ProgramMidiErrors final : public MidiErrorReporter {
  public:
    explicit ProgramMidiErrors(MessageBoxes& boxes) : boxes_(boxes) {}
    void ReportMidiError(int code) override;
    // "Driver not found!" is no box: the MIDI system is gone or was never
    // there, and `gone` tells it (on the status line).
    void SetSystemGone(std::function<void()> gone) { systemGone_ = std::move(gone); }

  private:
    BoxMidiErrors boxes_;
    std::function<void()> systemGone_;
};

class xgApp final : private SynthChangeHost, private CloseCheckHost {
  public:
    xgApp(ProgramServices services, AppOptions options);
    ~xgApp() override;
    xgApp(const xgApp&) = delete;
    xgApp& operator=(const xgApp&) = delete;

    // Reads the configuration, asks for the model when none is stored,
    // creates panel and frame, opens the stored ports. Shows nothing.
    void InitMainWindow();
    void Show();

    TMainFrame& Frame() { return *frame_; }
    TMainDialog& Panel() { return *panel_; }
    EditorCore& Core() { return panel_->Core(); }
    MixerDlg& Mixer() { return *mixer_; }
    MidiMonitorWindow* Monitor() const { return monitor_; }
    MidiFileSettings& MidiSettings() { return midiSettings_; }
    SongList& Songs() { return songs_; }
    const KeptSongHeaders& Kept() const { return kept_; }
    QProgressBar& Gauge() { return *panel_->Gauge(); }
    PlaybackControl& Playback() { return *playback_; }
    SongTransport& Transport() { return *transport_; }
    TransportBar& Player() { return *transportBar_; }

    // A menu command by identifier, as the menu or its accelerator runs it.
    void Command(int id);
    QAction* Action(int id) const;
    bool CommandAvailable(int id) const;

    // The close check of the main window: true lets it close.
    bool CanClose();

    // Opens a file as the File menu would (a setup or SYX file as Load, a
    // MIDI file as Merge Midi), after the unsaved-edits question; for a file
    // given at start or chosen from the recent files.
    void OpenFile(const std::string& path);
    // The recent files as the File menu offers them, newest first.
    const std::vector<std::string>& RecentFiles() const { return recent_; }

  private:
    void BuildMenus();
    void UpdateMenus();
    void ApplyConfig(const ConfigValues& values);
    void ConfigValuesNow(ConfigValues& values) const;
    DeviceLists PortLists() const;
    void SetZoom(int percent);
    // The first start's zoom, from the screen the window is on.
    int ZoomForScreen() const;
    void ShowMixer();
    void Refresh();
    void PullFromSynth(bool compare);
    void ShowMidiMonitor();
    // The MIDI system is gone (or was not there at start): told once, then
    // watched for every so often until it answers; its ports are then opened
    // again by the names they had.
    void MidiSystemGone();
    void WatchMidiSystem();
    std::optional<SynthModelInfo> DetectSynth(std::string& text);
    void ClearKeptSong();
    bool HasKeptSong() const { return !songs_.keptSong.Empty(); }
    MidiFileContext Files() { return MidiFileContext{songs_, midiSettings_, kept_}; }
    void ShowPartsIfVoices();
    void SaveCommand(int fallbackKind);
    // Save: the file being edited again, or Save As when there is none.
    void SaveInPlace();
    void Save(int fallbackKind, const std::optional<std::string>& path);
    void LoadCommand();
    // Load or merge a chosen file by its kind, as one undo step.
    void OpenChosen(const std::string& path);
    void NoteRecentFile(const std::string& path);
    void FillRecentMenu();
    // A setup file's differences from the edited setup, named, in a dialog.
    void CompareWithFileCommand();
    void MergeCommand();
    // A file command as one undo step, named "Load MYSONG.XGS".
    void RecordFileStep(std::string_view verb, const std::function<void()>& action);
    void UndoCommand(bool redo);
    void LeaveCompare();
    // Copy and Paste on what ChooseClipTarget picks.
    ClipTarget CurrentClipTarget() const;
    void CopyCommand();
    void PasteCommand();
    // The Edit menu's texts name the steps; `menuOpen` greys what cannot run.
    void UpdateEditItems(bool menuOpen);

    // SynthChangeHost
    void StopPlaybackAndClearMidi() override;
    void RunSynthDialog(EditState& state) override;
    void CloseMixerDialog() override;
    void RefillEffectBlocks(int blocks) override;
    void RefillCtrlSources(int sources) override;
    void SelectFirstPage() override;

    // CloseCheckHost
    void StopPlayback() override;
    bool HasUnsavedEdits() const override;
    SaveAnswer AskSaveFirst() override;
    bool SaveEdits() override;
    void ReleaseHelp() override;
    void WriteConfig() override;
    void ClosePorts() override;
    void ClearMidi() override;
    bool PortsStillOpen() const override;

    ProgramServices services_;
    AppOptions options_;
    BoxPrompt prompt_;
    ProgramMidiErrors midiErrors_;
    BoxMidiFileErrors fileErrors_;
    BoxFileMessages fileMessages_;
    BoxPlaybackErrors playbackErrors_;

    ProfileDocument configDoc_;
    ConfigValues config_;
    MidiFileSettings midiSettings_;
    SongList songs_;
    KeptSongHeaders kept_;
    int zoom_ = 100;
    QTimer* midiWatch_ = nullptr; // runs only while the MIDI system is gone
    bool starting_ = false;
    bool systemLost_ = false; // gone after it was there
    int systemBackTicks_ = 0; // watch ticks since it answered again; 0 while gone
    std::vector<std::vector<std::string>> watchedLists_;
    CloseCheck closeCheck_;
    bool busy_ = false;
    // What Copy took last of each kind.
    std::optional<PartCopy> partCopy_;
    std::optional<DrumKeyCopy> drumKeyCopy_;
    std::optional<EffectCopy> effectCopy_;

    // The built-in synth and its audio output, started when an output list
    // first chooses it; outlives the ports, which send to it. A start that
    // failed was reported and is not tried again.
    std::unique_ptr<platform::SynthAudio> synthAudio_;
    bool synthFailed_ = false;
    synth::XgSynth* StartBuiltInSynth();
    void BuiltInSynthSettings();
    // The ports outlive the panel, which sends through them.
    std::unique_ptr<PanelPorts> ports_;
    std::unique_ptr<PanelResources> mixerArt_;
    MmPlaybackTimer playbackTimer_;
    // The frame owns the panel window and the mixer window.
    std::unique_ptr<TMainFrame> frame_;
    TMainDialog* panel_ = nullptr;
    MixerDlg* mixer_ = nullptr;
    MidiMonitorWindow* monitor_ = nullptr; // made when first shown, owned by the frame
    std::unique_ptr<FlushingProgress> progress_;
    // Plays through the core's port A; ended before the windows go.
    std::unique_ptr<PlaybackControl> playback_;
    std::unique_ptr<SongTransport> transport_;
    TransportBar* transportBar_ = nullptr; // owned by the frame
    std::map<int, QAction*> actions_;
    std::vector<std::string> recent_; // newest first
    QMenu* recentMenu_ = nullptr;
};

} // namespace ondrix
