// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 128-key keyboard (TKeyBrd) without its window. The left button drags
// the ends of the current part's note range (or picks the drum key while
// drum-key edit is on); the right button plays notes, with glissando.

#include "controls/logic/ControlHost.h"
#include "controls/logic/DragMath.h"
#include "model/BindingRows.h"

#include <array>
#include <cstdint>

namespace ondrix {

inline constexpr int kOctavePixels = 56; // 14 units of 4 pixels
inline constexpr int kWhiteKeyPixels = 8;
inline constexpr int kHighestNote = 127;
inline constexpr uint8_t kNoteOn = 0x90;

// Left edge of note n.
constexpr int KeyX(int n) {
    const int k = n % 12;
    return kOctavePixels * (n / 12) + 4 * (k + (k >= 5 ? 1 : 0));
}

// The note under pixel column x, 0..127. Both halves of a white key give the
// white key; each black-key column gives the black key.
constexpr int NoteAt(int x) {
    const int u = (x % kOctavePixels) / 4;
    const int note = 12 * (x / kOctavePixels) + u - (u >= 5 ? 1 : 0) - (u >= 13 ? 1 : 0);
    return ClampToRange(note, 0, kHighestNote);
}

// The note range as the model holds it: low note in the low byte, high note
// in the high byte.
struct NoteRange {
    int low = 0;
    int high = kHighestNote;
};
constexpr NoteRange UnpackRange(int v) {
    return {v & 0xFF, (v >> 8) & 0xFF};
}
constexpr int PackRange(NoteRange r) {
    return r.low + 256 * r.high;
}

// The three stretches of a keyboard paint: normal keys, the in-range keys
// from the low note's left edge to 8 pixels past the high note's, normal keys.
struct KeyStretch {
    int left;
    int right;
    bool inRange;
};
std::array<KeyStretch, 3> KeyStretches(NoteRange r, int width);

class KeyboardLogic {
  public:
    KeyboardLogic(ControlHost& host, const ParamBinding& binding)
        : host_(host), binding_(binding) {}

    const ParamBinding& Binding() const { return binding_; }

    // Reads the model.
    std::array<KeyStretch, 3> Paint(int width);

    // Each returns true when the keyboard must be repainted. The widget takes
    // the focus on a left press and captures the mouse for both buttons.
    bool LeftDown(int x);
    bool Move(int x, bool leftHeld, bool rightHeld);
    void LeftUp() { pressed_ = false; }
    void RightDown(int x);
    void RightUp();
    // A key moves one end of the range (`high`, else the low one) by
    // `steps` notes, within 0..127 and never past the other end; sent as a
    // touch of the new note is. False when it did not move.
    bool StepEnd(bool high, int steps);
    // In drum-key edit the keys pick the drum key instead: by `steps` notes
    // from the one picked (from below the first when none is), or `key`
    // itself, within kFirstDrumKey..kLastDrumKey. The range stays and
    // nothing is sent. False when the key did not change.
    bool DrumKeyEdit() const { return host_.State().drumKeyMode != 0; }
    bool StepDrumKey(int steps);
    bool PickDrumKey(int key);

    bool Pressed() const { return pressed_; }
    int SoundingNote() const { return note_; }

  private:
    enum class End { Low, High };

    NoteRange ModelRange() const;
    void WriteRange(int touched);
    bool DragTo(int n);
    void Glide(int n);
    int Velocity() const;

    ControlHost& host_;
    ParamBinding binding_;
    NoteRange range_{};
    End end_ = End::Low;
    bool pressed_ = false;
    int note_ = 0;
};

} // namespace ondrix
