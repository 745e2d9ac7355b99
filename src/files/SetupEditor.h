// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the file operations (setup files, MIDI export and merge, SYX export,
// playback control) need of the editor: its image and selection state, value
// access, the part list, the output and the few editor steps that follow a
// file. The editor core implements it; the file layer never sees more.

#include "midi/MidiOutput.h"
#include "model/EditState.h"
#include "model/ParamBinding.h"
#include "model/ParamImage.h"
#include "model/PartVoiceSel.h"

#include <cstdint>
#include <string>

namespace ondrix {

// Why the working image was replaced as a whole; what the editor reads again
// and how it treats the unsaved-edits flag follows from it (EditorCore::AdoptImage).
enum class ImageCause : uint8_t {
    Reset,    // the defaults (reset, XG reset, synth change); the image is saved as is
    FileLoad, // an editor file; its part refresh was the load's own
    Merge,    // a merged MIDI song: its own drum data stays
    Syx,      // a SYX file: its own drum data stays, it differs from every saved file
    Pull,     // the tone generator's own values: its drum data stays, unsaved
    Received, // parameter changes and dumps from the device: drum data stays, unsaved
    Undo,     // undo, redo and the saved-setup compare; the history keeps the flag
    Paste,    // a pasted part or effect; the paste set the flag
};

class SetupEditor {
  public:
    virtual ~SetupEditor() = default;

    virtual ParamImage& WorkImage() = 0;
    virtual const ParamImage& WorkImage() const = 0;
    virtual EditState& State() = 0;
    virtual const EditState& State() const = 0;
    virtual void SetUnsavedEdits(bool unsaved) = 0;

    // Value access with the editor's rules (reading and writing, sending).
    virtual int16_t GetParam(const ParamImage& image, const ParamBinding& b, int part) const = 0;
    virtual int16_t GetParam(int row, int part) const = 0;
    virtual void SetParam(int value, const ParamBinding& b, int part) = 0;
    virtual void SetParam(int value, int row, int part) = 0;

    // The part list and effect types, read again from the working image.
    virtual void RefreshParts() = 0;
    virtual PartList& Parts() = 0;
    virtual const PartList& Parts() const = 0;
    virtual int CurrentDrumSelection() const = 0;
    virtual void FindCurrentEffectTypes() = 0;
    virtual void LoadTypeDefaults(int block, int typeValue) = 0;

    // The current file and the steps after one replaced the image.
    virtual const std::string& FramePath() const = 0;
    virtual void SetFramePath(std::string path) = 0;
    // After an editor file was read into the image.
    void UpdateAfterFileRead(bool sendAll) { AdoptImage(ImageCause::FileLoad, sendAll); }
    // The one path after the image was replaced: everything that shows or
    // derives from it read again as `cause` says; with `sendAll` the whole
    // image is sent too.
    virtual void AdoptImage(ImageCause cause, bool sendAll = false) = 0;

    // Sending: bulk dumps of the working image, the whole setup, XG System
    // On, and the silencing of both ports.
    virtual void SendBlock(int kind, int index) = 0;
    virtual void SendSetupBlocks() = 0;
    virtual void SendXgSystemOn() = 0;
    virtual void SendAllSoundOff() = 0;
    virtual MidiOutput& Output() = 0;
    virtual const MidiOutput& Output() const = 0;
};

// The part list read again from an image that came whole from elsewhere (a
// merged song, a SYX file, the synth itself): its own drum data stays rather
// than the kits' defaults.
inline void RefreshPartsKeepingDrumData(SetupEditor& core) {
    PartList& parts = core.Parts();
    parts.fillDrumDefaults = false;
    core.RefreshParts();
    parts.fillDrumDefaults = true;
}

} // namespace ondrix
