// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EditorCore.h"

#include "app/AllSoundOff.h"
#include "model/EffectTypeResolution.h"

namespace ondrix {

EditorCore::EditorCore(int synthFamily, int synthModel) {
    SetUp(synthFamily, synthModel);
}

void EditorCore::SetUp(int synthFamily, int synthModel) {
    EndExport();
    state_ = EditState{};
    state_.synthFamily = synthFamily;
    state_.synthModel = synthModel;
    InitWorkImage(work_, synthFamily);

    state_.currentPart = 0;
    state_.currentChannel = work_[img::Part(0) + part::kRcvChannel];
    RecountFreeElements();

    for (int slot = 0; slot < kControlSlots; ++slot)
        slotRows_[static_cast<std::size_t>(slot)] = static_cast<int16_t>(slot);
    unsaved_ = false;
    output_.ResetParameterNumberGroups();
    parts_ = PartList{};
    RefreshParts();
    FindCurrentEffectTypes();
}

void EditorCore::RecountFreeElements() {
    // Each port's sixteen parts share one pool of elements; the counter shows
    // the pool of the current part.
    constexpr int kPartsPerPool = 16;
    constexpr int kElementsPerPool = 32;
    const int first = state_.currentPart / kPartsPerPool * kPartsPerPool;
    int reserved = 0;
    for (int p = first; p < first + kPartsPerPool; ++p)
        reserved += work_[img::Part(p) + part::kElementReserve];
    state_.freeElements = kElementsPerPool - reserved;
}

void EditorCore::FindCurrentEffectTypes() {
    state_.effectType =
        ondrix::FindCurrentEffectTypes(work_, state_.synthFamily, state_.synthModel);
}

void EditorCore::LoadTypeDefaults(int block, int typeValue) {
    ondrix::LoadTypeDefaults(work_, block, typeValue, state_.synthFamily, state_.synthModel);
}

int EditorCore::SlotRow(int slot) const {
    if (slot < 0 || slot >= kControlSlots) return slot;
    return slotRows_[static_cast<std::size_t>(slot)];
}

void EditorCore::BindSlot(int slot, int row) {
    if (slot < 0 || slot >= kControlSlots || !IsBindingRow(row)) return;
    slotRows_[static_cast<std::size_t>(slot)] = static_cast<int16_t>(row);
    hooks_->RebindControl(slot, row);
}

void EditorCore::BindEffectPage(int effectBlock) {
    static constexpr std::array<int, kEffectBlocks> kFirstRow{
        kRowFirstEffectParam, kRowChorusFirst, kRowVariationFirst, kRowInsertionFirst};
    if (effectBlock < 0 || effectBlock >= kEffectBlocks) return;
    const int first = kFirstRow[static_cast<std::size_t>(effectBlock)];
    // The effect page's slots are those of the reverb page's rows.
    for (int k = 0; k <= kRowReverbParamLast - kRowReverbReturn; ++k)
        BindSlot(kRowReverbReturn + k, first + k);
}

void EditorCore::SelectEqBand(int band) {
    state_.eqBand = band;
    BindSlot(kRowEqFrequency, band == 0   ? kRowEqFrequency
                              : band == 4 ? kRowEqHighFrequency
                                          : kRowEqMidFrequency);
    hooks_->EnableControl(kRowEqShape, band == 0 || band == 4);
    for (int id = kRowEqGain; id <= kRowEqShape; ++id) hooks_->RedrawControl(id);
}

void EditorCore::SetFramePath(std::string path) {
    framePath_ = std::move(path);
    hooks_->SetFrameCaption(framePath_);
}

namespace {

// How the part list is read again from a replaced image.
enum class PartRead : uint8_t {
    None,        // the replacing step read it already
    KitDefaults, // a drum setup whose kit changed takes the kit's defaults
    OwnDrumData, // the image brought its own drum data, which stays
};

enum class UnsavedFlag : uint8_t { Keep, Clear, Set };

// What adopting an image of each cause does besides reading it again.
struct Adoption {
    bool drumKeyOff;
    PartRead parts;
    bool eqBandOne;
    UnsavedFlag unsaved;
    bool reloadMixer;
};

constexpr Adoption AdoptionOf(ImageCause cause) {
    using enum PartRead;
    using enum UnsavedFlag;
    switch (cause) {
    case ImageCause::Reset:
        return {true, KitDefaults, true, Clear, false};
    case ImageCause::FileLoad:
        return {true, None, false, Clear, true};
    case ImageCause::Merge:
        return {true, OwnDrumData, false, Clear, true};
    case ImageCause::Syx:
    case ImageCause::Pull:
        return {true, OwnDrumData, false, Set, true};
    case ImageCause::Received:
        return {false, OwnDrumData, false, Set, true};
    case ImageCause::Undo:
    case ImageCause::Paste:
        break;
    }
    return {false, KitDefaults, false, Keep, true};
}

} // namespace

void EditorCore::AdoptImage(ImageCause cause, bool sendAll) {
    const Adoption a = AdoptionOf(cause);
    if (a.drumKeyOff) SetParam(0, kRowDrumKeyMode, state_.currentPart);
    // The part refresh also takes the current part's receive channel, which
    // thru and the test controller follow, from the new image.
    if (a.parts == PartRead::OwnDrumData) RefreshPartsKeepingDrumData(*this);
    if (a.parts == PartRead::KitDefaults) RefreshParts();
    const int p = state_.currentPart;
    RecountFreeElements();
    FindCurrentEffectTypes();
    hooks_->RefreshEffectPage();
    hooks_->SelectControllerNumbers(GetParam(kRowAc1Number, p), GetParam(kRowAc2Number, p));
    if (a.eqBandOne) SelectEqBand(0);
    // The EQ type list shows a selection of its own, which a repaint would
    // not change.
    hooks_->SelectEqType(GetParam(kRowEqType, p));
    if (a.unsaved != UnsavedFlag::Keep) unsaved_ = a.unsaved == UnsavedFlag::Set;
    if (sendAll) RefreshSynth();
    // Which controls are enabled and shown follows the new image.
    hooks_->PanelUpdate();
    if (a.reloadMixer) hooks_->ReloadMixer();
    hooks_->InvalidatePanel();
}

void EditorCore::SendAllSoundOff() {
    ondrix::SendAllSoundOff(*this);
}

} // namespace ondrix
