// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level bar (MyBar) without its window: the fill rectangle and colour for
// the model's value, and the fader-like drag.

#include "controls/logic/ControlHost.h"
#include "controls/logic/DragMath.h"
#include "controls/logic/PanelPalette.h"

#include <string>
#include <string_view>

namespace ondrix {

enum class BarMode : int { Centre = 0, Bottom = 1 }; // pan bars fill from the centre

inline constexpr int kBarTravel = 61;

// The filled rectangle of a bar of the given size at `value`.
Rect BarFillRect(int value, int minValue, int maxValue, BarMode mode, int width, int height);

// Fill colour: teal shades at the default, olive and yellow when changed; the
// brighter one while the bar has the focus.
constexpr Rgb BarFillColour(bool atDefault, bool focused) {
    if (atDefault) return focused ? kCyan : kDarkCyan;
    return PaletteColour(focused ? 11 : 3);
}

class BarLogic {
  public:
    BarLogic(ControlHost& host, const ParamBinding& binding, int part)
        : host_(host), binding_(binding), part_(part) {}

    const ParamBinding& Binding() const { return binding_; }
    void Rebind(const ParamBinding& binding) { binding_ = binding; }
    BarMode Mode() const { return mode_; }
    void SetMode(BarMode mode) { mode_ = mode; }
    int Part() const { return part_; }

    struct Look {
        Rect background; // the display colour behind the bar
        Rect fill;
        Rgb colour;
    };
    Look Paint(bool focused, int width, int height);

    // Each returns true when the bar must be repainted.
    bool LeftDown(int y);
    bool Move(int y, bool leftHeld);
    void LeftUp();
    bool RightDown(int y, bool leftHeld);
    void RightUp(int y, bool leftHeld);
    bool Char(int ch);
    // As KnobLogic's: the value as its text, and a typed value written as one edit.
    std::string ShownText() const;
    std::string Type(std::string_view typed);
    // The value now, and a move to `target` (clamped) as one edit; true when
    // it changed the value.
    int Value() const { return ModelValue(); }
    bool MoveTo(int target);

    bool Dragging() const { return dragging_; }
    float Scale() const { return anchor_.scale; }

  private:
    int ModelValue() const { return host_.GetParam(binding_, part_); }
    void Anchor(int y, float scale) { anchor_ = DragAnchor{ModelValue(), Point{0, y}, scale}; }
    void Write();
    bool WriteIfChanged();

    ControlHost& host_;
    ParamBinding binding_;
    int part_;
    BarMode mode_ = BarMode::Bottom;
    int value_ = 0;
    int current_ = 0;
    DragAnchor anchor_{};
    bool dragging_ = false;
};

} // namespace ondrix
