// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/logic/KeyboardLogic.h"

#include "model/BindingTable.h"

#include <algorithm>
#include <cstdlib>

namespace ondrix {

// Maps pointer columns to notes, and from them edits the current part's note range, picks drum
// keys and plays notes. A left press chooses the end of the range to move and later moves drag
// that end; these and the key steps re-read the range from the model, write it back packed and
// then report the touched note. The right button keeps one sounding note in note_, and a glide
// ends it before starting the next.
std::array<KeyStretch, 3> KeyStretches(NoteRange r, int width) {
    const int from = std::clamp(KeyX(r.low), 0, width);
    const int to = std::clamp(KeyX(r.high) + kWhiteKeyPixels, from, width);
    return {{{0, from, false}, {from, to, true}, {to, width, false}}};
}

std::array<KeyStretch, 3> KeyboardLogic::Paint(int width) {
    return KeyStretches(ModelRange(), width);
}

NoteRange KeyboardLogic::ModelRange() const {
    return UnpackRange(host_.GetParam(binding_, host_.CurrentPart()));
}

void KeyboardLogic::WriteRange(int touched) {
    host_.SetParam(PackRange(range_), binding_, host_.CurrentPart());
    host_.SelectDrumKey(touched);
}

bool KeyboardLogic::LeftDown(int x) {
    pressed_ = true;
    const int n = NoteAt(x);
    range_ = ModelRange();
    // The nearer end moves; a tie moves the low end, a note above the range
    // the high end.
    if (std::abs(n - range_.high) < std::abs(n - range_.low) || n > range_.high) {
        range_.high = n;
        end_ = End::High;
    } else {
        range_.low = n;
        end_ = End::Low;
    }
    WriteRange(n); // sent even when nothing changed: the touch also picks the drum key
    return true;
}

bool KeyboardLogic::DragTo(int n) {
    range_ = ModelRange();
    if ((end_ == End::Low ? range_.low : range_.high) == n) return false;
    // Crossing the other end swaps the roles, so the old far end stays put.
    if (end_ == End::Low && n > range_.high) {
        // With a range of 40..60 and the low end dragged to 65, low becomes 60 and the high end
        // takes over at 65.
        range_.low = range_.high;
        end_ = End::High;
    } else if (end_ == End::High && n < range_.low) {
        range_.high = range_.low;
        end_ = End::Low;
    }
    (end_ == End::Low ? range_.low : range_.high) = n;
    WriteRange(n);
    return true;
}

bool KeyboardLogic::StepEnd(bool high, int steps) {
    range_ = ModelRange();
    int& end = high ? range_.high : range_.low;
    const int moved = high ? std::clamp(end + steps, range_.low, kHighestNote)
                           : std::clamp(end + steps, 0, range_.high);
    if (moved == end) return false;
    end = moved;
    WriteRange(moved);
    return true;
}

bool KeyboardLogic::StepDrumKey(int steps) {
    const int key = host_.State().drumKey;
    const bool picked = key >= kFirstDrumKey && key <= kLastDrumKey;
    return PickDrumKey((picked ? key : kFirstDrumKey - 1) + steps);
}

bool KeyboardLogic::PickDrumKey(int key) {
    if (!DrumKeyEdit()) return false;
    const int to = std::clamp(key, kFirstDrumKey, kLastDrumKey);
    if (to == host_.State().drumKey) return false;
    host_.SelectDrumKey(to);
    return true;
}

int KeyboardLogic::Velocity() const {
    // Read again for each note started, so a changed limit already applies to the next key of a
    // glissando.
    return host_.GetParam(LookupBinding(kRowVelocityLimitHigh), host_.CurrentPart());
}

void KeyboardLogic::RightDown(int x) {
    pressed_ = true;
    note_ = NoteAt(x);
    host_.SendPartShort(kNoteOn, static_cast<uint8_t>(note_), static_cast<uint8_t>(Velocity()));
}

void KeyboardLogic::Glide(int n) {
    // Without this test each pointer move within one key would strike it again.
    if (n == note_) return;
    // In MIDI a note-on with velocity 0 ends the note. It has to go out before note_ changes, or
    // the old key would keep sounding.
    host_.SendPartShort(kNoteOn, static_cast<uint8_t>(note_), 0);
    note_ = n;
    host_.SendPartShort(kNoteOn, static_cast<uint8_t>(note_), static_cast<uint8_t>(Velocity()));
}

bool KeyboardLogic::Move(int x, bool leftHeld, bool rightHeld) {
    if (!pressed_) return false;
    const int n = NoteAt(x);
    // The right button wins when both are held, so playing leaves the range alone; it changes
    // nothing drawn, hence no repaint.
    if (rightHeld) {
        Glide(n);
        return false;
    }
    if (leftHeld) return DragTo(n);
    return false;
}

void KeyboardLogic::RightUp() {
    pressed_ = false;
    // note_ holds the last key the glide reached, so that key is released and not the one first
    // pressed.
    host_.SendPartShort(kNoteOn, static_cast<uint8_t>(note_), 0);
}

} // namespace ondrix
