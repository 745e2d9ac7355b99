// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EditClipboard.h"

#include "app/EditorCore.h"
#include "model/EffectTypes.h"
#include "model/ParamNames.h"

#include <algorithm>

namespace ondrix {
namespace {

// A block's copied bytes: its type and parameters 1..10, then 11..16.
struct EffectRuns {
    // Offsets into the parameter image. The two runs lie apart there but back to back in an
    // EffectCopy.
    std::size_t main = 0;
    std::size_t mainSize = 0; // type and parameters 1..10
    std::size_t ext = 0;      // parameters 11..16
};

constexpr std::size_t kTypeAndTenParams = 2 + 10;
// The variation block's first ten parameters take two bytes each, so its main run is 22 bytes
// where the other blocks have 12.
constexpr std::size_t kTypeAndTenPairs = 2 + 20;

// Indexed by block number, as kBlockNames is; both tables must keep the same order.
constexpr std::array<EffectRuns, kEffectBlocks> kEffectRuns{{
    {img::kReverb, kTypeAndTenParams, img::kReverbExt},
    {img::kChorus, kTypeAndTenParams, img::kChorusExt},
    {img::kVariation, kTypeAndTenPairs, img::kVariationExt},
    {img::kInsertion, kTypeAndTenParams, img::kInsertionExt},
}};

constexpr std::array<const char*, kEffectBlocks> kBlockNames{"Reverb", "Chorus", "Variation",
                                                             "Insertion"};

bool ValidBlock(int block) {
    return block >= 0 && block < kEffectBlocks;
}
bool ValidKey(int setup, int key) {
    return setup >= 0 && setup < kDrumSetups && key >= kFirstDrumKey && key <= kLastDrumKey;
}

// The named parameters whose first byte lies in [from, from + size).
std::string NamedLines(const ParamImage& image, int synthFamily, int synthModel,
                       std::initializer_list<std::pair<std::size_t, std::size_t>> ranges) {
    std::string text;
    // The outer loop goes over the parameters, so the lines follow the order of NamedParams and
    // not that of the ranges. Testing the first byte alone lists a two-byte parameter once.
    for (const NamedParam& p : NamedParams(image, synthFamily, synthModel))
        for (const auto& [from, size] : ranges)
            if (p.field.offset >= from && p.field.offset < from + size)
                text += p.name + ": " + p.text + "\n";
    return text;
}

} // namespace

ClipTarget ChooseClipTarget(const EditState& state, ClipFocus focus) {
    if (focus.partList) return ClipTarget::Part;
    if (focus.effectControls) return ClipTarget::Effect;
    if (state.drumKeyMode != 0) return ClipTarget::DrumKey;
    return ClipTarget::Part;
}

std::string ClipTargetName(ClipTarget target, const EditState& state) {
    switch (target) {
    case ClipTarget::DrumKey:
        // Setups count from 0 in the state and from 1 in the text, while the key number is shown
        // as it is: setup 0, key 36 gives "Drum Setup 1 Key 36".
        if (!ValidKey(state.drumSetup, state.drumKey)) return "Drum Key";
        return "Drum Setup " + std::to_string(state.drumSetup + 1) + " Key " +
               std::to_string(state.drumKey);
    case ClipTarget::Effect:
        return ValidBlock(state.effectBlock)
                   ? kBlockNames[static_cast<std::size_t>(state.effectBlock)]
                   : "Effect";
    case ClipTarget::Part:
        break;
    }
    return "Part " + std::to_string(state.currentPart + 1);
}

// ---- Drum keys ---------------------------------------------------------------------

std::optional<DrumKeyCopy> CopyDrumKey(const ParamImage& image, int setup, int key) {
    if (!ValidKey(setup, key)) return std::nullopt;
    DrumKeyCopy copy;
    // Where the bytes came from; PasteDrumKey goes by its own setup and key arguments and reads
    // only the bytes.
    copy.setup = setup;
    copy.key = key;
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(img::DrumKey(setup, key)),
                img::kDrumKeySize, copy.bytes.begin());
    return copy;
}

std::string DrumKeyCopyText(const ParamImage& image, int setup, int key, int synthFamily,
                            int synthModel) {
    if (!ValidKey(setup, key)) return {};
    return NamedLines(image, synthFamily, synthModel,
                      {{img::DrumKey(setup, key), img::kDrumKeySize}});
}

bool PasteDrumKey(EditorCore& core, EditHistory& history, const DrumKeyCopy& copy, int setup,
                  int key) {
    if (!ValidKey(setup, key)) return false;
    history.Record(
        "Paste Drum Setup " + std::to_string(setup + 1) + " Key " + std::to_string(key), [&] {
            ParamImage& work = core.WorkImage();
            // A full copy, since work refers to the live image. SendImageChanges compares the two
            // afterwards to find what to send.
            const ParamImage before = work;
            std::copy(copy.bytes.begin(), copy.bytes.end(),
                      work.begin() + static_cast<std::ptrdiff_t>(img::DrumKey(setup, key)));
            // Pasting equal bytes sets no unsaved flag, redraws nothing and sends nothing.
            if (work == before) return;
            core.SetUnsavedEdits(true);
            // The knobs of drum-key edit read the key again.
            core.GetPanelHooks().PanelUpdate();
            core.GetPanelHooks().InvalidatePanel();
            SendImageChanges(core, before);
        });
    // True means that the target was valid, even if the paste changed nothing.
    return true;
}

// ---- Effect blocks ----------------------------------------------------------------------

std::optional<EffectCopy> CopyEffect(const ParamImage& image, int block) {
    if (!ValidBlock(block)) return std::nullopt;
    const EffectRuns& r = kEffectRuns[static_cast<std::size_t>(block)];
    EffectCopy copy;
    copy.block = block;
    const auto at = [&image](std::size_t o) {
        return image.begin() + static_cast<std::ptrdiff_t>(o);
    };
    // copy_n returns the position after the last byte written, so parameters 11..16 follow without
    // a gap: at byte 12 for reverb, at byte 22 for variation. PasteEffect splits the copy at the
    // same place.
    auto out = std::copy_n(at(r.main), r.mainSize, copy.bytes.begin());
    std::copy_n(at(r.ext), img::kEffectExtSize, out);
    copy.size = r.mainSize + img::kEffectExtSize;
    return copy;
}

std::string EffectCopyText(const ParamImage& image, int block, int synthFamily, int synthModel) {
    if (!ValidBlock(block)) return {};
    const EffectRuns& r = kEffectRuns[static_cast<std::size_t>(block)];
    return NamedLines(image, synthFamily, synthModel,
                      {{r.main, r.mainSize}, {r.ext, img::kEffectExtSize}});
}

EffectPaste PasteEffect(EditorCore& core, EditHistory& history, const EffectCopy& copy, int block) {
    // The run sizes come from the target block, so a copy from another block would be split at the
    // wrong byte.
    if (block != copy.block || !ValidBlock(block)) return EffectPaste::OtherBlock;
    const EditState& s = core.State();
    // The type's two bytes lead the copy. Both refusals come before Record, so they leave the
    // image and the history untouched.
    const int entry = FindTypeEntry(block, copy.bytes[0], copy.bytes[1]);
    if (entry < 0 || !TypeOffered(block, entry, s.synthFamily, s.synthModel))
        return EffectPaste::TypeNotOffered;
    const EffectRuns& r = kEffectRuns[static_cast<std::size_t>(block)];
    history.Record(std::string("Paste ") + kBlockNames[static_cast<std::size_t>(block)], [&] {
        ParamImage& work = core.WorkImage();
        // Not const, because a new type makes the code below alter this copy. It serves only to
        // find what to send; the undo step does not come from it.
        ParamImage before = work;
        const auto at = [&work](std::size_t o) {
            return work.begin() + static_cast<std::ptrdiff_t>(o);
        };
        std::copy_n(copy.bytes.begin(), r.mainSize, at(r.main));
        std::copy_n(copy.bytes.begin() + static_cast<std::ptrdiff_t>(r.mainSize),
                    img::kEffectExtSize, at(r.ext));
        if (work == before) return;
        // One differing type byte is enough to make it a new type.
        const bool newType =
            work[r.main] != before[r.main] || work[r.main + 1] != before[r.main + 1];
        if (newType) {
            // What the device holds after the type change is the type's
            // defaults: every parameter counts as changed, so all are sent.
            for (std::size_t k = 2; k < r.mainSize; ++k) before[r.main + k] = work[r.main + k] ^ 1;
            // Flipping the lowest bit gives a value sure to differ from the pasted one, such as 65
            // for 64, so SendImageChanges sees a change even where old and new parameters were
            // equal. The type bytes keep their real old values. If more than 16 fields count as
            // changed, whole blocks go out in place of single parameters.
            for (std::size_t k = 0; k < img::kEffectExtSize; ++k)
                before[r.ext + k] = work[r.ext + k] ^ 1;
        }
        core.SetUnsavedEdits(true);
        core.AdoptImage(ImageCause::Paste);
        // Comes after AdoptImage, as it reads the image in its final state.
        SendImageChanges(core, before);
    });
    // Also the answer when the block already held the same bytes and nothing was sent.
    return EffectPaste::Pasted;
}

} // namespace ondrix
