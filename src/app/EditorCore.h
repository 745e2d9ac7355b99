// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's core object: the working image, the selection state, the
// unsaved-edits flag, the ports and message buffers, and the operations that
// read, write and send parameters. The program's panel owns one and forwards
// to it; the CLI and the tests own one without any window. It is not copyable:
// it hands references to its own parts to the collaborators it calls.

#include "app/EditorHooks.h"
#include "app/StatusLine.h"
#include "files/SetupEditor.h"
#include "midi/Clock.h"
#include "midi/ControllerPath.h"
#include "midi/ExportSink.h"
#include "midi/MidiOutput.h"
#include "midi/MidiPorts.h"
#include "midi/XgMessages.h"
#include "midi/XgReceive.h"
#include "model/BindingTable.h"
#include "model/EditState.h"
#include "model/ParamBinding.h"
#include "model/ParamImage.h"
#include "model/PartVoiceSel.h"
#include "model/SynthModels.h"
#include "model/ValueAccess.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace ondrix {

// Control ids that have a slot record: 0..311 (the binding rows, the
// controller wheel 310 and the test switch 311).
inline constexpr int kControlSlots = 312;

// The application name: the frame's title before any file was used.
inline constexpr std::string_view kProgramName = "Ondrix";

// The image range a refresh's gauge runs over.
inline constexpr int kRefreshRange = static_cast<int>(kImageSize);

class EditorCore final : public SetupEditor {
  public:
    explicit EditorCore(int synthFamily = 0, int synthModel = MODEL_MU);
    EditorCore(const EditorCore&) = delete;
    EditorCore& operator=(const EditorCore&) = delete;

    // The core's share of the panel set-up: the working image initialised for
    // the family, every EditState field at its start value (deviceNumber and
    // midiThru as the configuration reader leaves them when it finds nothing:
    // 0 and 1), the slots on their own rows, the unsaved-edits flag clear,
    // then the part list and the effect types read from the image.
    void SetUp(int synthFamily, int synthModel);

    // ---- Model -------------------------------------------------------------
    ParamImage& WorkImage() override { return work_; }
    const ParamImage& WorkImage() const override { return work_; }
    EditState& State() override { return state_; }
    const EditState& State() const override { return state_; }
    bool UnsavedEdits() const { return unsaved_; }
    void SetUnsavedEdits(bool unsaved) override { unsaved_ = unsaved; }

    // ---- Value access ------------------------------------------------------
    // The value a control bound to `b` shows for `part`. Reading DefaultImage()
    // gives the context defaults (selected effect type, EQ type, drum kit,
    // family); any other image is read as stored.
    int16_t GetParam(const ParamImage& image, const ParamBinding& b, int part) const override;
    int16_t GetParam(const ParamBinding& b, int part) const { return GetParam(work_, b, part); }
    // By binding row number (must be a binding row).
    int16_t GetParam(int row, int part) const override {
        return GetParam(work_, LookupBinding(row), part);
    }

    // Stores `value` into the working image and sends it (XG parameter change,
    // or the channel-message form while ctrlMessages is on), or applies an
    // editor-state row.
    void SetParam(int value, const ParamBinding& b, int part) override;
    void SetParam(int value, int row, int part) override {
        SetParam(value, LookupBinding(row), part);
    }
    // A control ended a gesture on `b` (released, stepped by a key, typed):
    // what the row's record plans for a commit (the program's part refresh
    // and voice list), whether or not the gesture changed the value.
    void CommitParam(const ParamBinding& b);

    // ---- Part list and effect types ----------------------------------------
    // The part refresh: every part's PartVoiceSel, row text and item data from
    // the working image (ITEM_NOT_DEFAULT against DefaultImage), the current
    // part's bank caption, drumSetup, currentChannel and drum-key switch
    // state; a drum setup whose part plays another kit records the kit in
    // setupKit and, while fillDrumDefaults is set, receives the kit's default
    // drum parameters. Nothing is sent. Tells the panel: EnableControl for the
    // drum-key switch 165 and (off) for 351, 352, 317, 318, then
    // RefreshPartDisplay.
    void RefreshParts() override;
    PartList& Parts() override { return parts_; }
    const PartList& Parts() const override { return parts_; }
    // The drum setup (0..3) the current part's part mode selects in the
    // working image, or -1.
    int CurrentDrumSelection() const override;
    // effectType of every block from the working image (start-up filter).
    void FindCurrentEffectTypes() override;
    // The defaults of the type `typeValue` stands for in the model's type
    // list, into the block's parameter bytes of the working image; not sent.
    void LoadTypeDefaults(int block, int typeValue) override;

    // ---- Current file ------------------------------------------------------
    // The path the frame caption shows: the editor file last saved or loaded,
    // or the MIDI file last merged; the program's name until then. The file
    // dialogs take their initial names from it. Setting it tells the panel.
    const std::string& FramePath() const override { return framePath_; }
    void SetFramePath(std::string path) override;
    // After the image was replaced as a whole: drum-key edit off (not for
    // received changes, undo or paste), the part list read again (with the
    // image's own drum data kept where the cause brings its own, not after a
    // file load, whose load read it), FREE recounted, the effect types read
    // again and the effect page redrawn, the AC1, AC2 and EQ type selectors
    // taken from the image (the EQ back to band 1 on a reset), the
    // unsaved-edits flag as the cause says, the whole image sent when
    // `sendAll` (the program always; the command line, having no tone
    // generator, not), the panel update, the mixer
    // reloaded (not on a reset) and the panel repainted.
    void AdoptImage(ImageCause cause, bool sendAll = false) override;

    // ---- Control slots -----------------------------------------------------
    // The binding row a control currently holds (its own row until rebound).
    int SlotRow(int slot) const;
    ParamBinding SlotBinding(int slot) const { return LookupBinding(SlotRow(slot)); }
    // Records the rebinding and tells the panel. Ignored for a slot outside
    // 0..311 or a number that is not a binding row.
    void BindSlot(int slot, int row);
    // Effect page: slots 6..28 show rows first..first+22 of the block's group
    // (6, 191, 214, 237 for reverb, chorus, variation, insertion).
    void BindEffectPage(int effectBlock);
    // Band selection: eqBand, the frequency slot 159 rebound to row 159
    // (band 0), 167 (band 4) or 166 (bands 1..3), the shape control 161
    // enabled for bands 0 and 4 only, the band controls 158..161 redrawn.
    void SelectEqBand(int band);

    // ---- XG messages -------------------------------------------------------
    // Frames the staged bytes (what follows the model identifier) and sends
    // them to port A, or into the running export.
    void SendXgMessage(std::span<const uint8_t> staged, bool bulk, uint8_t model);
    // One area of the working image as bulk dumps (kinds BLOCK_*), paced on
    // the clock: 120 ms before the first message, 50 ms after each message but
    // the last, 10 ms after every key dump of a drum setup. During an export no
    // wait is made and the export time advances by the block step per message.
    void SendBlock(int kind, int index) override;
    // The bulk dumps of a whole setup, in file order: system, effects, EQ, the
    // 32 parts, the A/D parts and the 4 drum setups (what a SYX file and the
    // SYSEX content of a MIDI file hold).
    void SendSetupBlocks() override;
    void SendXgSystemOn() override { SendXgMessage(kXgSystemOn, false, kModelXg); }
    void SendXgAllParameterReset() { SendXgMessage(kXgAllParameterReset, false, kModelXg); }

    // ---- Channel messages --------------------------------------------------
    // The channel-message form of an edit (its row's), on the part's receive
    // channel.
    void SendControllerMessage(const ControllerForm& form, int value, int part);
    // The current position of a controller source, played to the part (never
    // written to an export, and not sent while one runs).
    void SendTestController(int source, int value, int part);
    // One channel message straight to a port (never into an export): nothing
    // for a closed port, a failure reported.
    void SendShort(OutPort which, uint8_t status, uint8_t data1, uint8_t data2) {
        output_.SendChannel(which, ChannelMessage{status, data1, data2});
    }
    // Number of RPN/NRPN groups sent or exported so far (the file export adds
    // an RPN null after them).
    uint32_t ParameterNumberGroups() const { return output_.ParameterNumberGroups(); }

    // ---- MIDI input ---------------------------------------------------------
    // One whole message from an input port. A short message from IN is
    // passed on by ThruMessage while midiThru is 1, ignored otherwise (and
    // always when it came from SYNTH IN: a tone generator's own notes are not
    // played back to it); a System Exclusive from either goes to
    // ReceiveSysEx and is never passed on. Call it on the thread that owns
    // the core, never on the MIDI system's thread.
    void ReceiveMidi(std::span<const uint8_t> message, InPort from = InPort::In);
    // An XG parameter change or bulk dump for our device number (any, with
    // SetReceiveAnyDevice) that passes the decoder's checks is written into
    // the working image; the panel follows as after a merge and the
    // unsaved-edits flag is set. Nothing is sent back. Every outcome is counted.
    XgCheck ReceiveSysEx(std::span<const uint8_t> message);
    const XgReceiveCounts& ReceivedXg() const { return received_; }
    void SetReceiveAnyDevice(bool any) { receiveAnyDevice_ = any; }
    // While set, every System Exclusive that comes in goes to `listener`
    // instead of the working image (getting the setup from the synth), and
    // ReceiveSysEx returns Request. Empty to clear.
    void SetSysExListener(std::function<void(std::span<const uint8_t>)> listener) {
        sysExListener_ = std::move(listener);
    }
    // Sends the message on to the current part (RouteThru, midi/Thru.h): a
    // channel message re-channelled to currentChannel on its port, unchanged
    // to port A when that channel is off; system messages unchanged to A.
    void ThruMessage(std::span<const uint8_t> message);

    // ---- Whole device ------------------------------------------------------
    // Sends the whole working image, 42 blocks, with progress positions.
    void RefreshSynth();
    // Asks; on Yes sends XG All Parameter Reset, restores bytes 8656..8658,
    // resets the editor and has the mixer reload. Returns whether it ran.
    bool ResetAll();
    // Image, unsaved flag, drum-key edit, EQ band and the panel back to the
    // defaults. Nothing is sent.
    void ResetEditor();
    // The FREE counter taken again from the image, after the image was
    // replaced (synth change, load, merge, reset).
    void RecountFreeElements();
    // The panel's XG reset button: asks only with unsaved edits; unless the
    // answer is No sends XG System On and resets the editor.
    bool XgReset();
    // Bytes 8656..8658 (sound card and A/D system) from DefaultImage.
    void RestoreSoundCardBytes();

    // ---- Export redirection ------------------------------------------------
    // While an export runs every message goes to the sink instead of the
    // ports, stamped with the export time, and SendBlock does not wait.
    // blockStepTicks: the export-time step after each block message
    // (ExportTicks(25000, tempo, division)).
    void BeginSongExport(SongSink& sink, uint32_t blockStepTicks) {
        output_.BeginSongExport(sink, blockStepTicks);
    }
    // SYX file mode: XG messages go to the sink whole; channel messages are
    // dropped (a SYX file holds System Exclusive only).
    void BeginSyxExport(SyxSink& sink) { output_.BeginSyxExport(sink); }
    void EndExport() { output_.EndExport(); }
    bool ExportRunning() const { return output_.ExportRunning(); }
    uint32_t ExportTime() const { return output_.ExportTime(); }
    void SetExportTime(uint32_t time) { output_.SetExportTime(time); }
    void AdvanceExportTime(uint32_t ticks) { output_.AdvanceExportTime(ticks); }

    // The silencing of both ports (SendAllSoundOff).
    void SendAllSoundOff() override;
    MidiOutput& Output() override { return output_; }
    const MidiOutput& Output() const override { return output_; }

    // ---- Collaborators -----------------------------------------------------
    // Ports are not owned; nullptr means no port (closed). A port must stay
    // alive while it is attached.
    void SetOutPort(OutPort which, MidiOutPort* port) { output_.SetPort(which, port); }
    MidiOutPort* OutPortHandle(OutPort which) const { return output_.Port(which); }
    void SetInPort(MidiInPort* port) { inPort_ = port; }
    MidiInPort* InPortHandle() const { return inPort_; }
    // nullptr restores the built-in default (steady clock, no-op hooks, a
    // prompt answering No, no progress display, errors ignored).
    void SetClock(Clock* clock) { output_.SetClock(clock); }
    void SetPanelHooks(PanelHooks* hooks) { hooks_ = hooks ? hooks : &nullHooks_; }
    void SetPrompt(Prompt* prompt) { prompt_ = prompt ? prompt : &noPrompt_; }
    void SetProgress(RefreshProgress* progress) {
        progress_ = progress ? progress : &nullProgress_;
    }
    void SetErrorReporter(MidiErrorReporter* r) { output_.SetErrorReporter(r); }
    // Where received edits and failed checks are told; nullptr: nowhere.
    void SetStatusSink(StatusSink* sink) { status_ = sink; }
    StatusSink* GetStatusSink() const { return status_; }
    Clock& GetClock() const { return output_.GetClock(); }
    Prompt& GetPrompt() const { return *prompt_; }
    PanelHooks& GetPanelHooks() const { return *hooks_; }
    RefreshProgress& GetProgress() const { return *progress_; }

  private:
    // Value access: a planned write applied (bytes, state, messages, panel).
    void ApplyWrite(const ParamWrite& w, const ParamBinding& b, int part);
    void SetDrumKeyMode(int value);
    void SendParameterChange(const XgParamChange& change);
    // Part refresh: a drum setup's kit recorded, its defaults copied when asked.
    void KeepDrumSetupKit(int setup, int kit);

    ParamImage work_{};
    EditState state_{};
    bool unsaved_ = false;
    XgReceiveCounts received_{};
    bool receiveAnyDevice_ = false;
    std::function<void(std::span<const uint8_t>)> sysExListener_;
    PartList parts_{};
    std::string framePath_{kProgramName};
    std::array<int16_t, kControlSlots> slotRows_{};

    MidiInPort* inPort_ = nullptr;
    MidiOutput output_;

    PanelHooks nullHooks_;
    FixedPrompt noPrompt_{false};
    RefreshProgress nullProgress_;
    PanelHooks* hooks_ = &nullHooks_;
    Prompt* prompt_ = &noPrompt_;
    RefreshProgress* progress_ = &nullProgress_;
    StatusSink* status_ = nullptr;
};

} // namespace ondrix
