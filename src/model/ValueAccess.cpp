// GetParam and SetParam: the one place where the rules of the binding table
// are applied to the parameter image and the selection state.

#include "app/EditorCore.h"
#include "model/DrumKits.h"
#include "model/EffectTypes.h"
#include "model/ParamLocation.h"
#include "model/VoiceTables.h"

namespace ondrix {
namespace {

constexpr bool In(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}
constexpr int16_t I16(int v) {
    return static_cast<int16_t>(v);
}
constexpr uint8_t U8(int v) {
    return static_cast<uint8_t>(v);
}
constexpr std::size_t Z(int v) {
    return static_cast<std::size_t>(v);
}
constexpr bool Fits(std::size_t offset, std::size_t n) {
    return offset + n <= kImageSize;
}
constexpr int FamilyIndex(int synthFamily) {
    return synthFamily == 0 ? 0 : 1;
}

// First byte and address of the Effect Type of each effect block.
constexpr std::array<std::size_t, kEffectBlocks> kEffectTypeOffset{
    img::kReverb, img::kChorus, img::kVariation, img::kInsertion};
constexpr std::array<std::array<uint8_t, 3>, kEffectBlocks> kEffectTypeAddress{
    {{0x02, 0x01, 0x00}, {0x02, 0x01, 0x20}, {0x02, 0x01, 0x40}, {0x03, 0x00, 0x00}}};

// Parameter number 0..15 of an effect parameter row, or -1.
constexpr int EffectParamNumber(int index) {
    for (int first : {13, 198, 221, 244})
        if (In(index, first, first + 15)) return index - first;
    return -1;
}

constexpr bool IsVariationPairRow(int index) {
    return In(index, 221, 230);
}
constexpr bool IsControlDepthRow(int index) {
    return index == 220 || index == 243;
}

// Byte offset of a source's control depth inside the five stored depths
// (MW, Bend, CAT, AC1, AC2); -1 for PAT, which has none.
constexpr int ControlDepthSlot(int source) {
    if (source == SRC_PAT) return -1;
    return source < SRC_PAT ? source : source - 1;
}

} // namespace

// ---- GetParam --------------------------------------------------------------

int16_t EditorCore::GetParam(const ParamImage& image, const ParamBinding& b, int part) const {
    const EditState& s = state_;
    switch (b.index) {
    case 4:
        return I16(s.deviceNumber);
    case 44:
        return I16(s.scaleNote);
    case 57:
        return I16(s.ctrlSource);
    case 58:
        return 0;
    case 143:
        return I16(s.freeElements);
    case 157:
        return I16(s.eqBand + 1);
    case 163:
        return I16(s.midiThru);
    case 164:
        return I16(s.ctrlMessages);
    case 165:
        return I16(s.drumKeyMode);
    case 311:
        return I16(s.ctrlTest);
    case 310:
        if (!In(s.currentChannel, 0, kTestChannels - 1) || !In(s.ctrlSource, 0, kCtrlSources - 1))
            return 64;
        return s.ctrlTestValues[Z(s.currentChannel)][Z(s.ctrlSource)];
    case 59: {
        if (!In(s.effectBlock, 0, kEffectBlocks - 1)) return 64;
        const std::size_t e = kEffectTypeOffset[Z(s.effectBlock)];
        return I16(image[e] * 256 + image[e + 1]);
    }
    case 78:
        if (s.drumKeyMode != 0) return I16(s.drumKey * 256 + s.drumKey);
        break;
    default:
        break;
    }

    if (&image == &DefaultImage())
        if (const auto v = ContextDefault(b)) return *v;

    // The part matrix: each row addresses its own part, whatever `part` is.
    if (In(b.index, 79, 142) && b.imageOffset != kNoStorage) {
        const int target = b.index < 111 ? b.index - 79 : b.index - 111;
        return image[img::Part(target) + Z(b.imageOffset)];
    }

    const auto loc = LocateParam(b, part, s);
    if (!loc) return 64;
    const std::size_t o = loc->offset;
    if (b.index == 2) {
        if (!Fits(o, 4)) return 64;
        return I16(image[o + 1] * 256 + image[o + 2] * 16 + image[o + 3]);
    }
    if (b.index == 30 || b.index == 78 || b.index == 147 || IsVariationPairRow(b.index)) {
        if (!Fits(o, 2)) return 64;
        if (b.index == 30) return I16(image[o] * 16 + image[o + 1]);
        if (b.index == 78) return I16(image[o] + image[o + 1] * 256);
        if (b.index != 147) return I16(image[o] * 128 + image[o + 1]);
        if (image[o] == 64) return kSfxBank;
        for (int i = 0; i < kBanks; ++i)
            if (Bank(i).lsb >= image[o + 1]) return I16(i);
        return kSfxBank;
    }
    if (b.index == 45) {
        if (!In(s.scaleNote, 0, 11) || !Fits(o + Z(s.scaleNote), 1)) return 64;
        return image[o + Z(s.scaleNote)];
    }
    if (IsControlDepthRow(b.index)) {
        if (!In(s.ctrlSource, 0, kCtrlSources - 1)) return 64;
        const int slot = ControlDepthSlot(s.ctrlSource);
        if (slot < 0) return 64;
        return image[o + Z(slot)];
    }
    return Fits(o, 1) ? image[o] : I16(64);
}

std::optional<int16_t> EditorCore::ContextDefault(const ParamBinding& b) const {
    const EditState& s = state_;
    const int family = FamilyIndex(s.synthFamily);

    if (const int p = EffectParamNumber(b.index); p >= 0 && In(s.effectBlock, 0, 3)) {
        const auto types = EffectBlock(s.effectBlock).types;
        const int entry = s.effectType[Z(s.effectBlock)];
        if (In(entry, 0, static_cast<int>(types.size()) - 1))
            return TypeDefault(types[Z(entry)], family, p);
    }
    if (IsEqBandRow(b)) {
        if (!In(s.eqBand, 0, 4)) return I16(64);
        const int type = work_[img::kEq];
        const int k = b.imageOffset - 88 + 4 * s.eqBand;
        if (In(type, 0, kEqTypes - 1) && In(k, 0, 19)) return I16(EqPreset(type)[Z(k)]);
    }
    if (b.block == BLK_DRUM) {
        if (!In(s.drumKey, kFirstDrumKey, kLastDrumKey) || !In(s.drumSetup, 0, kDrumSetups - 1) ||
            !In(b.imageOffset, 0, 15))
            return I16(64);
        int kit = s.setupKit[Z(s.drumSetup)];
        if (!In(kit, 0, kDrumKits - 1)) kit = 0; // no kit chosen yet: the standard kit
        return I16(DrumDefaultsKey(family, kit, s.drumKey)[Z(b.imageOffset)]);
    }
    if (In(b.index, 111, 142) && family == 1)
        return I16((b.index == 120 || b.index == 136) ? 0 : 2);
    return std::nullopt;
}

// ---- SetParam --------------------------------------------------------------

void EditorCore::SetParam(int value, const ParamBinding& b, int part) {
    EditState& s = state_;
    switch (b.index) {
    case 4:
        s.deviceNumber = value;
        return;
    case 44:
        s.scaleNote = value;
        hooks_->RedrawControl(45);
        return;
    case 57:
        s.ctrlSource = value;
        return;
    case 58:
        return;
    case 143:
        return; // display only: writing it would bypass the element limit
    case 157:
        SelectEqBand(value - 1);
        return;
    case 163:
        s.midiThru = value;
        return;
    case 164:
        s.ctrlMessages = value;
        hooks_->PanelUpdate();
        return;
    case 165:
        SetDrumKeyMode(value);
        return;
    case 310:
        if (!In(s.currentChannel, 0, kTestChannels - 1) || !In(s.ctrlSource, 0, kCtrlSources - 1))
            return;
        s.ctrlTestValues[Z(s.currentChannel)][Z(s.ctrlSource)] = I16(value);
        SendTestController(s.ctrlSource, value, part);
        return;
    case 311:
        s.ctrlTest = s.ctrlTest != 0 ? 0 : 127;
        return;
    case 59: {
        if (!In(s.effectBlock, 0, kEffectBlocks - 1)) return;
        const std::array<uint8_t, 2> data{U8(value / 256), U8(value % 256)};
        Commit(b, part, kEffectTypeOffset[Z(s.effectBlock)], kEffectTypeAddress[Z(s.effectBlock)],
               data, value);
        return;
    }
    case 78:
        SetNoteLimits(value, b, part);
        return;
    case 147:
        SetBank(value, b, part);
        return;
    default:
        break;
    }

    if (In(b.index, 79, 110) && b.imageOffset != kNoStorage) {
        const int target = b.index - 79;
        const std::array<uint8_t, 1> data{U8(value)};
        Commit(b, part, img::Part(target) + Z(b.imageOffset),
               {0x08, U8(b.addrMid + target), U8(b.addrLow)}, data, value);
        if (target == s.currentPart) s.currentChannel = value;
        return;
    }
    if (In(b.index, 111, 142) && b.imageOffset != kNoStorage) {
        SetElementReserve(value, b, part);
        return;
    }

    auto loc = LocateParam(b, part, s);
    if (!loc) return;
    std::size_t o = loc->offset;
    auto address = loc->address;
    if (b.index == 2) {
        const std::array<uint8_t, 4> data{0, U8((value / 256) % 16), U8((value / 16) % 16),
                                          U8(value % 16)};
        Commit(b, part, o, address, data, value);
        return;
    }
    if (b.index == 30) {
        const std::array<uint8_t, 2> data{U8((value / 16) % 16), U8(value % 16)};
        Commit(b, part, o, address, data, value);
        return;
    }
    if (IsVariationPairRow(b.index)) {
        const std::array<uint8_t, 2> data{U8(value / 128), U8(value % 128)};
        Commit(b, part, o, address, data, value);
        return;
    }
    if (b.index == 45) {
        if (!In(s.scaleNote, 0, 11)) return;
        o += Z(s.scaleNote);
        address[2] = U8(address[2] + s.scaleNote);
    } else if (IsControlDepthRow(b.index)) {
        if (!In(s.ctrlSource, 0, kCtrlSources - 1)) return;
        const int slot = ControlDepthSlot(s.ctrlSource);
        if (slot < 0) return; // PAT has no control depth: nothing stored or sent
        o += Z(slot);
        address[2] = U8(address[2] + slot);
    }
    const std::array<uint8_t, 1> data{U8(value)};
    Commit(b, part, o, address, data, value);
}

void EditorCore::Commit(const ParamBinding& b, int part, std::size_t offset,
                        const std::array<uint8_t, 3>& address, std::span<const uint8_t> data,
                        int controllerValue) {
    if (!Fits(offset, data.size())) return;
    for (std::size_t i = 0; i < data.size(); ++i) work_[offset + i] = data[i];
    unsaved_ = true;
    if (state_.ctrlMessages == 0)
        SendParameterChange(address, data);
    else
        SendControllerMessage(b.index, controllerValue, part);

    // A changed controller destination is heard at once with the source's
    // current test position.
    const EditState& s = state_;
    if (In(b.index, 49, 54) && s.ctrlTest != 0 && In(s.currentChannel, 0, kTestChannels - 1) &&
        In(s.ctrlSource, 0, kCtrlSources - 1))
        SendTestController(s.ctrlSource, s.ctrlTestValues[Z(s.currentChannel)][Z(s.ctrlSource)],
                           part);
}

void EditorCore::SendParameterChange(const std::array<uint8_t, 3>& address,
                                     std::span<const uint8_t> data) {
    std::array<uint8_t, 7> staged{};
    std::size_t n = 0;
    for (uint8_t a : address) staged[n++] = a;
    for (uint8_t d : data) staged[n++] = d;
    SendXgMessage(std::span<const uint8_t>(staged.data(), n), false, kModelXg);
}

void EditorCore::SetDrumKeyMode(int value) {
    EditState& s = state_;
    s.drumKeyMode = value;
    s.drumKey = kNoDrumKey;
    hooks_->SetControlText(165, kNoDrumKeyText);
    if (value != 0) {
        s.drumSetup = CurrentDrumSelection();
        for (int slot = 29; slot <= 47; ++slot) BindSlot(slot, slot + 139);
    } else {
        for (int slot = 29; slot <= 47; ++slot) {
            BindSlot(slot, slot);
            hooks_->EnableControl(slot, true);
        }
    }
    hooks_->PanelUpdate();
}

int EditorCore::CurrentDrumSelection() const {
    const int p = state_.currentPart;
    if (!In(p, 0, kParts - 1)) return -1;
    const int mode = work_[img::Part(p) + part::kPartMode];
    return In(mode, 2, 5) ? mode - 2 : -1;
}

void EditorCore::SetElementReserve(int value, const ParamBinding& b, int part) {
    const int target = b.index - 111;
    const std::size_t o = img::Part(target) + Z(b.imageOffset);
    const int current = work_[o];
    const int first = target < 16 ? 0 : 16;
    int sum = 0;
    for (int p = first; p < first + 16; ++p) sum += work_[img::Part(p) + part::kElementReserve];
    const int free = 32 - sum;
    if (value - current > free) value = current + free;
    // A group already over its limit (a loaded file) must not drive the
    // value below zero.
    if (value < 0) value = 0;
    state_.freeElements = free - (value - current);
    const std::array<uint8_t, 1> data{U8(value)};
    Commit(b, part, o, {0x08, U8(b.addrMid + target), U8(b.addrLow)}, data, value);
}

void EditorCore::SetBank(int value, const ParamBinding& b, int part) {
    int msb = 0;
    int lsb = 0;
    int controllerValue = 0;
    if (value >= 256) {
        msb = value - 256;
        if (msb > 127) return;
    } else {
        if (!In(value, 0, kBanks - 1)) return;
        msb = value == kSfxBank ? 64 : 0;
        lsb = Bank(value).lsb;
        controllerValue = value;
    }
    const auto loc = LocateParam(b, part, state_);
    if (!loc || !Fits(loc->offset, 2)) return;
    work_[loc->offset] = U8(msb);
    unsaved_ = true;
    if (state_.ctrlMessages == 0) {
        const std::array<uint8_t, 1> data{U8(msb)};
        SendParameterChange(loc->address, data);
    }
    const std::array<uint8_t, 1> data{U8(lsb)};
    Commit(b, part, loc->offset + 1, {loc->address[0], loc->address[1], 0x02}, data,
           controllerValue);
}

void EditorCore::SetNoteLimits(int value, const ParamBinding& b, int part) {
    if (state_.drumKeyMode != 0 || state_.ctrlMessages != 0 || value < 0) return;
    const auto loc = LocateParam(b, part, state_);
    if (!loc || !Fits(loc->offset, 2)) return;
    const std::array<uint8_t, 1> low{U8(value % 256)};
    const std::array<uint8_t, 1> high{U8(value / 256)};
    work_[loc->offset] = low[0];
    work_[loc->offset + 1] = high[0];
    unsaved_ = true;
    SendParameterChange(loc->address, low);
    SendParameterChange({loc->address[0], loc->address[1], U8(loc->address[2] + 1)}, high);
}

} // namespace ondrix
