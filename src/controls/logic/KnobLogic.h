// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rotary knob and value box of the panel (KnobDial) without its window:
// the face and pointer dot it shows, and what each mouse and key action does
// to the model. The widget paints what Look() says and forwards its events.

#include "controls/logic/ControlHost.h"
#include "controls/logic/DragMath.h"
#include "model/BindingRows.h"

#include <string>
#include <string_view>

namespace ondrix {

// Display kinds (the binding's `style`).
inline constexpr int kStyleRotary = 3;   // knob with a pointer dot
inline constexpr int kStyleSmallBox = 9; // 10-pixel value band

// Positions in a knob's image set (KnobImageSet).
enum KnobImage : int {
    kKnobFaceDefault = 0,
    kKnobFaceDefaultFocused = 1,
    kKnobDot = 2,
    kKnobDotFocused = 3,
    kKnobFaceDisabled = 4,
    kKnobFaceChangedFocused = 5,
    kKnobFaceChanged = 6,
};

// The face for the item state and whether the value is the default.
constexpr int KnobFaceFor(bool enabled, bool focused, bool atDefault) {
    if (!enabled) return kKnobFaceDisabled;
    if (focused) return atDefault ? kKnobFaceDefaultFocused : kKnobFaceChangedFocused;
    return atDefault ? kKnobFaceDefault : kKnobFaceChanged;
}

// Top-left corner of the 4 x 4 pointer dot on a 32 x 46 knob. Over the range
// the dot sweeps 127/32 radians clockwise, from lower left over the top to
// lower right.
Point KnobDotPosition(int value, int minValue, int maxValue);

// The same on the SW mixer's 32 x 32 knob, for its value 0..127.
Point MixerKnobDotPosition(int value);

// The band the value text is centred in: 1 pixel below the top, 10 pixels
// high for the small box, 12 for every other kind.
Rect KnobTextRect(int style, int width);

class KnobLogic {
  public:
    KnobLogic(ControlHost& host, const ParamBinding& binding);

    const ParamBinding& Binding() const { return binding_; }
    // The panel puts another row into the slot (effect page, drum-key edit).
    void Rebind(const ParamBinding& binding) { binding_ = binding; }

    struct Look {
        int face = kKnobFaceDefault; // position in the image set
        bool showDot = false;
        int dot = kKnobDot;
        Point dotAt{};
        std::string text;
        Rect textRect{};
    };
    // Reads the model (work and default values) and remembers the value.
    Look Paint(bool enabled, int width);

    // Each action returns true when the knob must be repainted. The widget
    // takes the focus and the mouse capture on a left press.
    bool LeftDown(Point p);
    bool Move(Point p, bool leftHeld);
    void LeftUp();
    bool RightDown(Point p, bool leftHeld);
    void RightUp(Point p, bool leftHeld);
    bool Char(int ch);
    // The value box's text now, trimmed: what a typed entry starts from.
    std::string ShownText() const;
    // A typed value (see ValueEntry.h), applied and sent as one edit. Returns
    // what may be typed when the entry names no value of the range, else "".
    std::string Type(std::string_view typed);
    // The value now (current part), and a move to `target` (clamped to the
    // range) as one edit with the follow-ups a typed value has; true when it
    // changed the value.
    int Value() const { return ModelValue(); }
    bool MoveTo(int target);
    void FocusChanged(bool focused) { focused_ = focused; }

    bool Dragging() const { return dragging_; }
    bool Focused() const { return focused_; }
    float Scale() const { return anchor_.scale; }

  private:
    int ModelValue() const;
    void Anchor(Point p, float scale);
    bool Apply();

    ControlHost& host_;
    ParamBinding binding_;
    int value_;
    int current_ = 0;
    DragAnchor anchor_{};
    bool dragging_ = false;
    bool focused_ = false;
};

} // namespace ondrix
