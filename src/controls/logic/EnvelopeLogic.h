// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The envelope display (LCDCtrl) without its window: where the points and
// handles of the amplitude or pitch envelope lie for the model's values, which
// colours and texts they get, and how a handle drag or a right click changes
// the model.

#include "controls/logic/ControlHost.h"
#include "controls/logic/DragMath.h"
#include "controls/logic/PanelPalette.h"
#include "model/BindingRows.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace ondrix {

inline constexpr int kEnvelopePoints = 5;
inline constexpr int kNoHandle = 10;
inline constexpr int kHandleHit = 8;  // a handle is hit within 8 x 8 pixels from its corner
inline constexpr int kHandleSize = 9; // drawn from (x, y) to (x + 9, y + 9)

enum class EnvelopeMode : int { Pitch = 0, Amplitude = 1 };

// Binding rows the display edits.
inline constexpr std::array<int, 3> kAmpEnvelopeRows{kRowEgAttack, kRowEgDecay, kRowEgRelease};
inline constexpr std::array<int, 3> kDrumEnvelopeRows{kRowDrumEgAttack, kRowDrumEgDecay1,
                                                      kRowDrumEgDecay2};

// Values of the five points: a (a time or rate) and b (a level, pitch only).
struct EnvelopeValues {
    std::array<int, kEnvelopePoints> a{64, 64, 64, 64, 64};
    std::array<int, kEnvelopePoints> b{64, 64, 64, 64, 64};
};

// Point corners for the values. Amplitude: segments of a/2 pixels from x 46,
// or 64 - a/2 for the drum rates (a higher rate is a shorter segment), the
// sustain segment always 32. Pitch: only points 0 to 3.
std::array<Point, kEnvelopePoints> AmplitudePoints(const EnvelopeValues& v, bool drumRates);
std::array<Point, kEnvelopePoints> PitchPoints(const EnvelopeValues& v);

constexpr bool IsEditablePoint(EnvelopeMode mode, int i) {
    return mode == EnvelopeMode::Amplitude ? (i == 1 || i == 2 || i == 4) : (i == 0 || i == 3);
}

// The handle's fill: a palette index, or black (std::nullopt) for the fixed
// points.
constexpr std::optional<int> HandleColour(bool atDefault, bool selected) {
    if (atDefault) return selected ? 14 : 6;
    return selected ? 11 : 3;
}

// A hit handle's limited step: dx (and dy) kept so the value stays in range,
// the maximum applied first.
constexpr int LimitStep(int step, int value, int minValue, int maxValue) {
    if (value + step > maxValue) step = maxValue - value;
    if (value + step < minValue) step = minValue - value;
    return step;
}

struct EnvelopeHandle {
    Rect square;               // (x, y) .. (x + 9, y + 9)
    std::optional<int> colour; // palette index; nullopt = black
};
struct EnvelopeLabel {
    Rect box;
    std::string text;
};
struct EnvelopeLook {
    std::vector<Point> polyline; // through the handle centres
    std::vector<EnvelopeHandle> handles;
    std::vector<EnvelopeLabel> labels;
    bool opaqueText = false; // pitch texts are drawn on the display colour
};

class EnvelopeLogic {
  public:
    explicit EnvelopeLogic(ControlHost& host);

    EnvelopeMode Mode() const { return mode_; }
    // The handles come alive again at the next paint, bound for the new mode.
    void SetMode(EnvelopeMode mode) {
        mode_ = mode;
        bindingA_.fill(std::nullopt);
        bindingB_.fill(std::nullopt);
        selected_ = kNoHandle;
    }

    // Reads the model, places the points and remembers them for the hit test.
    EnvelopeLook Paint();

    // Each returns true when the display must be repainted. The widget takes
    // the focus and the capture when LeftDown selected a handle.
    bool LeftDown(Point p);
    bool Move(Point p, bool leftHeld);
    void LeftUp() { selected_ = kNoHandle; }
    bool RightDown(Point p);
    bool FocusLost();

    // The keys: ChooseHandle picks the next (or previous) handle that can be
    // edited; KeyMove moves the chosen one (the first when none is) as a drag
    // of dx pixels to the right and dy up would. Both read the model first.
    bool ChooseHandle(int direction);
    bool KeyMove(int dx, int dy);
    // The value row of the chosen handle's time (or rate); nullopt when none.
    std::optional<ParamBinding> ChosenBinding() const;

    int Selected() const { return selected_; }
    const std::array<Point, kEnvelopePoints>& Points() const { return points_; }

  private:
    void LoadBindings();
    int HitPoint(Point p) const;
    bool AtDefault(int i, bool withLevel) const;
    EnvelopeLook PaintAmplitude();
    EnvelopeLook PaintPitch();

    ControlHost& host_;
    EnvelopeMode mode_ = EnvelopeMode::Amplitude;
    std::array<Point, kEnvelopePoints> points_{
        {{46, 53}, {78, 0}, {110, 26}, {142, 26}, {174, 53}}};
    EnvelopeValues values_{};
    std::array<std::optional<ParamBinding>, kEnvelopePoints> bindingA_{};
    std::array<std::optional<ParamBinding>, kEnvelopePoints> bindingB_{};
    int selected_ = kNoHandle;
    Point anchor_{};
};

} // namespace ondrix
