// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/logic/EnvelopeLogic.h"

#include "model/BindingTable.h"

#include <cstdio>

namespace ondrix {
namespace {

// Turns the model's envelope values into points, handles and labels, and turns pointer and key
// input on a handle back into parameter writes. Paint has to come first: it looks up the bindings
// for the current mode, reads the values and places the points, and the hit test, the drag and the
// reset work from that stored state. LeftDown picks a handle and sets the anchor, Move writes
// limited steps and advances the anchor, and RightDown writes the defaults. The key methods
// repaint first, and a key move then goes through the same Move as a drag.
constexpr int kHandleCentre = 5; // the polyline joins the handles' centres

std::string Signed3(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%3d", v);
    return buf;
}

std::string SignedPair(int a, int b) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%3d,%3d", a, b);
    return buf;
}

Rect HandleSquare(Point p) {
    return {p.x, p.y, p.x + kHandleSize, p.y + kHandleSize};
}

} // namespace

std::array<Point, kEnvelopePoints> AmplitudePoints(const EnvelopeValues& v, bool drumRates) {
    std::array<Point, kEnvelopePoints> p{{{46, 53}, {0, 0}, {0, 26}, {0, 26}, {0, 53}}};
    constexpr int kSustainLength = 32; // point 3 has no value of its own
    // Each x is the previous one plus its segment, so a longer segment shifts every point after
    // it. With all values at 64 the segments are 32 pixels for both kinds of rate, and x runs 46,
    // 78, 110, 142, 174.
    for (int i = 1; i < kEnvelopePoints; ++i) {
        const auto k = static_cast<std::size_t>(i);
        int length = kSustainLength;
        if (i != 3) length = drumRates ? 64 - v.a[k] / 2 : v.a[k] / 2;
        p[k].x = p[k - 1].x + length;
    }
    return p;
}

std::array<Point, kEnvelopePoints> PitchPoints(const EnvelopeValues& v) {
    std::array<Point, kEnvelopePoints> p{};
    // Values of 64 and 64 give x 120 - 32 = 88 and y 26 - 16 + 16 = 26, level with the fixed
    // points. A level of 127 gives y 11, higher on the display.
    p[0] = {120 - v.a[0] / 2, 26 - v.b[0] / 4 + 16};
    p[1] = {120, 26};
    p[2] = {184, 26};
    p[3] = {184 + v.a[3] / 2, 26 - v.b[3] / 4 + 16};
    p[4] = {174, 53}; // not part of the pitch envelope
    return p;
}

EnvelopeLogic::EnvelopeLogic(ControlHost& host) : host_(host) {}

void EnvelopeLogic::LoadBindings() {
    // The two modes fill different slots, so a binding left from the other mode would still be
    // read by Paint and make its handle live.
    bindingA_.fill(std::nullopt);
    bindingB_.fill(std::nullopt);
    if (mode_ == EnvelopeMode::Amplitude) {
        const auto& rows = host_.State().drumKeyMode ? kDrumEnvelopeRows : kAmpEnvelopeRows;
        bindingA_[1] = LookupBinding(rows[0]);
        bindingA_[2] = LookupBinding(rows[1]);
        bindingA_[4] = LookupBinding(rows[2]);
    } else {
        bindingA_[0] = LookupBinding(kRowPitchAttackTime);
        bindingB_[0] = LookupBinding(kRowPitchInitialLevel);
        bindingA_[3] = LookupBinding(kRowPitchReleaseTime);
        bindingB_[3] = LookupBinding(kRowPitchReleaseLevel);
    }
}

// A missing binding counts as not at default. With withLevel set, time and level must both match,
// so a pitch handle with only one changed value loses the default colour.
bool EnvelopeLogic::AtDefault(int i, bool withLevel) const {
    const auto k = static_cast<std::size_t>(i);
    const int part = host_.CurrentPart();
    if (!bindingA_[k] || values_.a[k] != host_.GetDefault(*bindingA_[k], part)) return false;
    if (!withLevel) return true;
    return bindingB_[k] && values_.b[k] == host_.GetDefault(*bindingB_[k], part);
}

EnvelopeLook EnvelopeLogic::Paint() {
    LoadBindings();
    const int part = host_.CurrentPart();
    // Slots without a binding go back to the neutral 64 here instead of keeping what an earlier
    // paint read.
    values_ = EnvelopeValues{};
    for (std::size_t k = 0; k < kEnvelopePoints; ++k) {
        if (bindingA_[k]) values_.a[k] = host_.GetParam(*bindingA_[k], part);
        if (bindingB_[k]) values_.b[k] = host_.GetParam(*bindingB_[k], part);
    }
    return mode_ == EnvelopeMode::Amplitude ? PaintAmplitude() : PaintPitch();
}

EnvelopeLook EnvelopeLogic::PaintAmplitude() {
    points_ = AmplitudePoints(values_, host_.State().drumKeyMode != 0);
    EnvelopeLook look;
    for (const Point& p : points_)
        look.polyline.push_back({p.x + kHandleCentre, p.y + kHandleCentre});
    for (int i = 0; i < kEnvelopePoints; ++i) {
        const Point p = points_[static_cast<std::size_t>(i)];
        EnvelopeHandle h{HandleSquare(p), std::nullopt};
        if (IsEditablePoint(mode_, i)) {
            h.colour = HandleColour(AtDefault(i, false), i == selected_);
            const int top = i == 2 ? p.y + 4 : p.y;
            // Labels count from the centre: a stored 64 shows as 0 and a stored 40 as -24.
            look.labels.push_back({{p.x - 20, top, p.x, top + 12},
                                   Signed3(values_.a[static_cast<std::size_t>(i)] - 64)});
        }
        look.handles.push_back(h);
    }
    return look;
}

EnvelopeLook EnvelopeLogic::PaintPitch() {
    points_ = PitchPoints(values_);
    EnvelopeLook look;
    look.opaqueText = true;
    // Stops before point 4, which would otherwise add a handle and pull the line back to x 174.
    for (int i = 0; i < 4; ++i) {
        const Point p = points_[static_cast<std::size_t>(i)];
        EnvelopeHandle h{HandleSquare(p), std::nullopt};
        if (IsEditablePoint(mode_, i)) h.colour = HandleColour(AtDefault(i, true), i == selected_);
        look.handles.push_back(h);
        look.polyline.push_back({p.x + kHandleCentre, p.y + kHandleCentre});
    }
    const Point p0 = points_[0], p3 = points_[3];
    look.labels.push_back({{p0.x - 40, p0.y, p0.x - 10, p0.y + 12},
                           SignedPair(values_.a[0] - 64, values_.b[0] - 64)});
    look.labels.push_back({{p3.x + 10, p3.y, p3.x + 40, p3.y + 12},
                           SignedPair(values_.a[3] - 64, values_.b[3] - 64)});
    return look;
}

// Returns a slot index or kNoHandle, which is 10 and lies outside the arrays, so callers must test
// for it before they index.
int EnvelopeLogic::HitPoint(Point p) const {
    int hit = kNoHandle;
    for (int i = 0; i < kEnvelopePoints; ++i) {
        const Point c = points_[static_cast<std::size_t>(i)];
        const Rect area{c.x, c.y, c.x + kHandleHit, c.y + kHandleHit};
        // A handle is live only once a paint has bound it for the current mode.
        if (area.Contains(p) && IsEditablePoint(mode_, i) && bindingA_[static_cast<std::size_t>(i)])
            hit = i;
    }
    return hit;
}

bool EnvelopeLogic::LeftDown(Point p) {
    selected_ = HitPoint(p);
    if (selected_ == kNoHandle) return false;
    anchor_ = p;
    return true;
}

bool EnvelopeLogic::Move(Point p, bool leftHeld) {
    if (!leftHeld || selected_ == kNoHandle) return false;
    const auto k = static_cast<std::size_t>(selected_);
    if (!bindingA_[k]) return false;
    const ParamBinding& a = *bindingA_[k];
    // For the drum rates and the pitch attack a larger value lies further left.
    const bool leftward =
        host_.State().drumKeyMode != 0 || (mode_ == EnvelopeMode::Pitch && selected_ == 0);
    // One pixel is one unit, cut to what the range still allows: at value 120 with a maximum of
    // 127, a pull of 20 pixels becomes a step of 7.
    const int dx = LimitStep(leftward ? anchor_.x - p.x : p.x - anchor_.x, values_.a[k], a.minValue,
                             a.maxValue);
    int dy = anchor_.y - p.y;
    if (bindingB_[k])
        dy = LimitStep(dy, values_.b[k], bindingB_[k]->minValue, bindingB_[k]->maxValue);

    const int part = host_.CurrentPart();
    bool wrote = false;
    if (dx != 0) {
        // The anchor follows the pointer so that the next call measures new movement only. At a
        // limit the step is 0 and the anchor stays, so the pointer has to come back past it before
        // the value turns round.
        anchor_.x = p.x;
        values_.a[k] += dx;
        host_.SetParam(values_.a[k], a, part);
        wrote = true;
    }
    if (dy != 0 && mode_ == EnvelopeMode::Pitch && bindingB_[k]) {
        anchor_.y = p.y;
        values_.b[k] += dy;
        host_.SetParam(values_.b[k], *bindingB_[k], part);
        wrote = true;
    }
    return wrote;
}

bool EnvelopeLogic::RightDown(Point p) {
    const int hit = HitPoint(p);
    if (hit == kNoHandle) return false;
    const auto k = static_cast<std::size_t>(hit);
    const int part = host_.CurrentPart();
    // HitPoint returns only handles whose time is bound, so this binding can be dereferenced. The
    // level may be absent and is tested separately.
    values_.a[k] = host_.GetDefault(*bindingA_[k], part);
    host_.SetParam(values_.a[k], *bindingA_[k], part);
    if (mode_ == EnvelopeMode::Pitch && bindingB_[k]) {
        values_.b[k] = host_.GetDefault(*bindingB_[k], part);
        host_.SetParam(values_.b[k], *bindingB_[k], part);
    }
    // Dropping the selection also ends a left drag in progress; further moves would otherwise pull
    // the value off its default.
    selected_ = kNoHandle;
    return true;
}

bool EnvelopeLogic::FocusLost() {
    selected_ = kNoHandle;
    return true;
}

bool EnvelopeLogic::ChooseHandle(int direction) {
    // SetMode clears the bindings, and without a paint to reload them no handle would qualify
    // below.
    Paint();
    const int step = direction < 0 ? -1 : 1;
    // Starting one place outside the range makes the first step land on 0 going forward, (-1 + 1 +
    // 5) % 5, or on 4 going back, (5 - 1 + 5) % 5.
    int i = selected_ == kNoHandle ? (step > 0 ? -1 : kEnvelopePoints) : selected_;
    // Five tries come round to the starting handle, so a handle that is the only choice stays
    // selected and still counts as found.
    for (int tries = 0; tries < kEnvelopePoints; ++tries) {
        i = (i + step + kEnvelopePoints) % kEnvelopePoints;
        if (IsEditablePoint(mode_, i) && bindingA_[static_cast<std::size_t>(i)]) {
            selected_ = i;
            return true;
        }
    }
    return false;
}

bool EnvelopeLogic::KeyMove(int dx, int dy) {
    if (selected_ == kNoHandle && !ChooseHandle(1)) return false;
    Paint();
    // With the anchor at the origin the target point is the step itself. Screen y grows downward
    // and Move subtracts it from the anchor, so a dy of 1 is passed as -1 and raises the level by
    // 1.
    anchor_ = Point{0, 0};
    return Move(Point{dx, -dy}, true);
}

std::optional<ParamBinding> EnvelopeLogic::ChosenBinding() const {
    if (selected_ == kNoHandle) return std::nullopt;
    return bindingA_[static_cast<std::size_t>(selected_)];
}

} // namespace ondrix
