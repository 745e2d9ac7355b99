// SPDX-License-Identifier: GPL-3.0-or-later
// Every value text against the window its control draws, at each zoom:
// measured with the panel font's metrics, not looked at.

#include "controls/PanelArt.h"
#include "controls/ValueTextFit.h"
#include "model/BindingTable.h"
#include "model/EffectTypes.h"
#include "model/ValueDisplay.h"
#include "panel/PanelLayout.h"

#include <QString>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace ondrix::test {
namespace {

// Collects every text a knob slot can display and measures each one in the panel font against the
// window that knob draws it in, at three zooms. TextsOf picks the sources for a slot: effect
// parameters or binding rows, each formatted over its full value range. Sets drop repeated texts,
// so each distinct string is measured once per knob and zoom. A text fails when it would have to
// shrink below kMinValueTextScale.
constexpr int kLastParamKnob = kFirstParamKnob + kEffectParams - 1;

const KnobImageSet& ImagesOf(const ControlSpec& s) {
    return s.images == ImageSet::Knob       ? kKnobImages
           : s.images == ImageSet::SmallBox ? kSmallBoxImages
                                            : kValueBoxImages;
}

// Runs the whole value range under all four pairs of synth family and controller mode, because the
// same value may read differently in each.
void AddRowTexts(std::set<std::string>& out, int row) {
    const ParamBinding b = LookupBinding(row);
    for (int family : {0, 1})
        for (int ctrl : {0, 1})
            for (int v = b.minValue; v <= b.maxValue; ++v)
                out.insert(FormatValue(
                    b.index, v, ValueDisplayContext{.ctrlMessages = ctrl, .synthFamily = family}));
}

// Every parameter of every effect type of every block, as slot `n` shows it.
void AddEffectTexts(std::set<std::string>& out, int n) {
    for (int block = 0; block < kEffectBlocks; ++block)
        for (const EffectTypeEntry& type : EffectBlock(block).types) {
            const EffectParamInfo& info = ParamSet(type.paramSet)[static_cast<std::size_t>(n)];
            // An unlabelled entry adds no texts for this slot.
            if (info.label.empty()) continue;
            for (int v = info.minValue; v <= info.maxValue; ++v)
                out.insert(EffectText(info.kind, v));
        }
}

// The texts a knob slot can show.
std::set<std::string> TextsOf(const ControlSpec& s) {
    std::set<std::string> out;
    // The last knob is inclusive, and slot numbers count from 0 at kFirstParamKnob. Returning here
    // keeps the binding rows out of an effect slot's texts.
    if (s.id >= kFirstParamKnob && s.id <= kLastParamKnob) {
        AddEffectTexts(out, s.id - kFirstParamKnob);
        return out;
    }
    // Not an either-or with the drum-key check below: a slot in both groups must fit the texts of
    // both rows.
    if (s.row != kNoRow) AddRowTexts(out, s.row);
    // In drum-key edit the part knobs show the drum key's rows.
    if (s.id >= kFirstDrumKeySlot && s.id <= kLastDrumKeySlot)
        AddRowTexts(out, s.id + kDrumKeyRowShift);
    return out;
}

TEST(ValueFit, EveryValueTextFitsItsWindowAtEveryZoom) {
    const QFont font = MakePanelFont();
    for (qreal zoom : {1.0, 1.5, 2.0}) {
        int texts = 0, condensed = 0, unfit = 0;
        qreal narrowest = 1.0;
        for (const ControlSpec& s : PanelLayout()) {
            if (s.cls != ControlClass::Knob) continue;
            // The inset comes off both sides. This width is unzoomed; the zoom goes to
            // ValueTextScale separately.
            const qreal room = s.width - 2 * ValueTextInset(ImagesOf(s));
            for (const std::string& t : TextsOf(s)) {
                ++texts;
                const qreal scale = ValueTextScale(font, QString::fromStdString(t), room, zoom);
                narrowest = std::min(narrowest, scale);
                // Condensing alone is allowed and only counted; the limit below decides failure.
                if (scale < 1.0) ++condensed;
                if (scale < kMinValueTextScale) {
                    ++unfit;
                    // Non-fatal, so one run lists every text that does not fit.
                    ADD_FAILURE() << "zoom " << zoom << ": '" << t << "' of control " << s.id
                                  << " needs scale " << scale;
                }
            }
        }
        std::printf("zoom %.0f %%: %d texts, %d wider than their window (drawn condensed, "
                    "narrowest %.2f), %d do not fit\n",
                    zoom * 100, texts, condensed, narrowest, unfit);
    }
}

} // namespace
} // namespace ondrix::test
