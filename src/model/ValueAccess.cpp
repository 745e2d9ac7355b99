// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and planning writes: the one place where the rules of the binding
// table are applied to the parameter image and the selection state.

#include "model/ValueAccess.h"

#include "model/DrumKits.h"
#include "model/EffectTypes.h"
#include "model/ParamLocation.h"
#include "model/SynthModels.h"
#include "model/VoiceTables.h"

namespace ondrix {
namespace {

// Both ends are included, so ranges are written as 0 to count - 1.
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

// Address of the Effect Type of each effect block.
constexpr std::array<std::array<uint8_t, 3>, kEffectBlocks> kEffectTypeAddress{
    {{0x02, 0x01, 0x00}, {0x02, 0x01, 0x20}, {0x02, 0x01, 0x40}, {0x03, 0x00, 0x00}}};

// Parameter number 0..15 of an effect parameter row, or -1.
constexpr int EffectParamNumber(const ParamBinding& b) {
    // `run` is a parameter number only on rows with this value text; the part matrix rows use the
    // same field for a part index.
    return b.text == ValueText::EffectParam ? b.run : -1;
}

// The rows of the part matrix address their own part, whatever the current one.
constexpr bool IsPartMatrixRow(const ParamBinding& b) {
    return (b.rule == RowRule::RcvChannel || b.rule == RowRule::ElementReserve) &&
           In(b.run, 0, kParts - 1) && b.imageOffset != kNoStorage;
}

// The two drum parts (10 and 26) reserve no elements on the smaller models.
constexpr bool IsDrumPartReserve(const ParamBinding& b) {
    // `run` counts parts from 0, so 9 and 25 are parts 10 and 26.
    return b.run == 9 || b.run == 25;
}

// The context default of a row read from DefaultImage; nullopt: read the image.
std::optional<int16_t> ContextDefault(const ParamImage& work, const EditState& s,
                                      const ParamBinding& b) {
    const int family = DefaultsFamily(s.synthFamily);

    // effectType holds an index into the block's type list. When it is outside the list no default
    // is given here, and unless a later test matches, the caller reads the image.
    if (const int p = EffectParamNumber(b); p >= 0 && In(s.effectBlock, 0, 3)) {
        const auto types = EffectBlock(s.effectBlock).types;
        const int entry = s.effectType[Z(s.effectBlock)];
        if (In(entry, 0, static_cast<int>(types.size()) - 1))
            return TypeDefault(types[Z(entry)], family, p);
    }
    if (IsEqBandRow(b)) {
        if (!In(s.eqBand, 0, 4)) return I16(64);
        const int type = work[img::kEq];
        // Turns the row's offset and the chosen band into an index into the preset's 20 values,
        // four to a band: offset 90 with band 2 gives 90 - 88 + 8 = 10. The EQ type comes from the
        // working image, not from the defaults.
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
    // A group of 16 parts holds one drum part, so these defaults reserve 15 * 2 = 30 of the 32
    // elements. The MU80 family falls through and reads the image.
    if (b.rule == RowRule::ElementReserve && family == FAMILY_SMALL)
        return I16(IsDrumPartReserve(b) ? 0 : 2);
    return std::nullopt;
}

// Builds a plan: image bytes, the parameter changes or the controller form
// that carry them, and the test position a controller destination plays.
class Planner {
  public:
    // Keeps references only, so the state and the binding must outlive the planner. Neither is
    // changed: all results gather in w_.
    Planner(const EditState& s, const ParamBinding& b) : s_(s), b_(b) {}

    // Stores `data` at `offset` and carries it as one parameter change (or
    // the controller form while ctrlMessages is on). Out of the image:
    // nothing at all.
    void Commit(std::size_t offset, const std::array<uint8_t, 3>& address,
                std::span<const uint8_t> data, int controllerValue) {
        // Checked before anything is recorded, so bytes that don't fit leave no message,
        // controller form or test behind either.
        if (!Fits(offset, data.size())) return;
        Store(offset, data);
        if (s_.ctrlMessages == 0) {
            Change(address, data);
        } else {
            w_.controllerForm = true;
            w_.controllerValue = controllerValue;
        }
        // A changed controller destination is heard at once with the
        // source's current test position.
        if (b_.follow == FollowUp::PlayControllerTest && s_.ctrlTest != 0 &&
            In(s_.currentChannel, 0, kTestChannels - 1) && In(s_.ctrlSource, 0, kCtrlSources - 1))
            Test(s_.ctrlSource, s_.ctrlTestValues[Z(s_.currentChannel)][Z(s_.ctrlSource)]);
    }
    // Bytes stored without a message of their own (they join the next ones).
    void Store(std::size_t offset, std::span<const uint8_t> data) {
        // Only the first stored byte sets the plan's offset; later bytes are appended. Several
        // Store calls in one plan must therefore cover adjoining offsets in rising order, as
        // PlanBank and PlanNoteLimits do with o and o + 1.
        if (w_.byteCount == 0) w_.offset = offset;
        for (uint8_t d : data) w_.bytes[w_.byteCount++] = d;
    }
    // Each call adds a separate message and does not look at ctrlMessages; a caller that uses it
    // directly must test that itself.
    void Change(const std::array<uint8_t, 3>& address, std::span<const uint8_t> data) {
        XgParamChange& c = w_.changes[w_.changeCount++];
        c.address = address;
        for (uint8_t d : data) c.data[c.size++] = d;
    }
    void Test(int source, int value) {
        w_.testController = true;
        w_.testSource = source;
        w_.testValue = value;
    }
    // The first call copies the current state, later calls return the same copy, so several edits
    // in one plan add up. The mere presence of the copy counts as a write in Done, so call this
    // only when the selection is to change.
    EditState& State() {
        if (!w_.state) w_.state = s_;
        return *w_.state;
    }
    // There is one action slot: a later call replaces an earlier one, including the PanelUpdate
    // that Done may set.
    void Act(WriteAction action, int value = 0) {
        w_.action = action;
        w_.actionValue = value;
    }
    void Redraw(int control) { w_.redraw = control; }
    // The plan with the row's follow-up: only a write that stores, sends or
    // changes the selection is followed up.
    ParamWrite Done() {
        // An action or a controller test alone does not count. Selecting an EQ band, for instance,
        // plans only an action and is returned without a follow-up.
        const bool wrote =
            w_.byteCount != 0 || w_.changeCount != 0 || w_.controllerForm || w_.state.has_value();
        if (!wrote) return w_;
        switch (b_.follow) {
        case FollowUp::RedrawScaleTuning:
            Redraw(kRowScaleTuning);
            break;
        case FollowUp::RedrawFreeElements:
            Redraw(kRowFreeElements);
            break;
        case FollowUp::PanelUpdate:
            Act(WriteAction::PanelUpdate);
            break;
        // Nothing is left to do for these: Commit has already planned the controller test, and
        // PlanParamCommit reports the refresh of the parts.
        case FollowUp::PlayControllerTest:
        case FollowUp::RefreshPartsOnCommit:
        case FollowUp::None:
            break;
        }
        return w_;
    }

  private:
    const EditState& s_;
    const ParamBinding& b_;
    ParamWrite w_{};
};

// Limits the reserve so that the 16 parts of the target's group together stay within 32 elements,
// then records the new free count along with the byte.
void PlanElementReserve(Planner& plan, const ParamImage& work, const ParamBinding& b, int value) {
    const int target = b.run;
    const std::size_t o = img::Part(target) + Z(b.imageOffset);
    const int current = work[o];
    // Parts 0..15 and 16..31 have separate limits, so part 20 is summed over 16..31.
    const int first = target < 16 ? 0 : 16;
    int sum = 0;
    for (int p = first; p < first + 16; ++p) sum += work[img::Part(p) + part::kElementReserve];
    // The sum includes the target's present value, so `free` is what it may gain, not the most it
    // may hold. With a sum of 30 and a present value of 2, a request for 6 asks for 4 more where 2
    // are free, and becomes 4.
    const int free = 32 - sum;
    if (value - current > free) value = current + free;
    // A group already over its limit (a loaded file) must not drive the
    // value below zero.
    if (value < 0) value = 0;
    // Must come after both clamps, or the display would count elements that were not given. In a
    // group with sum 40, a part at 2 is forced to 0 and the count goes from -8 to -6.
    plan.State().freeElements = free - (value - current);
    const std::array<uint8_t, 1> data{U8(value)};
    plan.Commit(o, {0x08, U8(b.addrMid + target), U8(b.addrLow)}, data, value);
}

// Takes two kinds of value: below 256 a row of the bank table, from 256 on a raw MSB with LSB 0,
// so 382 means MSB 126. Raw values pass controller value 0 to Commit.
void PlanBank(Planner& plan, const EditState& s, const ParamBinding& b, int value, int part) {
    int msb = 0;
    int lsb = 0;
    int controllerValue = 0;
    if (value >= 256) {
        msb = value - 256;
        if (msb > 127) return;
    } else {
        // Values between the last bank row and 255 belong to neither kind and plan nothing.
        if (!In(value, 0, kBanks - 1)) return;
        msb = value == kSfxBank ? 64 : 0;
        lsb = Bank(value).lsb;
        controllerValue = value;
    }
    const auto loc = LocateParam(b, part, s);
    // Room for both bytes is checked first, since Store does no check and Commit would refuse only
    // the LSB, leaving half a pair.
    if (!loc || !Fits(loc->offset, 2)) return;
    const std::array<uint8_t, 1> high{U8(msb)};
    plan.Store(loc->offset, high);
    // Change ignores the message mode, so the MSB's message is held back here in controller mode.
    // Commit makes the same choice for the LSB and sets the single controller form for the pair.
    if (s.ctrlMessages == 0) plan.Change(loc->address, high);
    const std::array<uint8_t, 1> low{U8(lsb)};
    plan.Commit(loc->offset + 1, {loc->address[0], loc->address[1], 0x02}, low, controllerValue);
}

// The value packs both limits as high * 256 + low: 32512 is low 0 and high 127. ReadParam packs
// them the same way.
void PlanNoteLimits(Planner& plan, const EditState& s, const ParamBinding& b, int value, int part) {
    // In drum key mode ReadParam shows the drum key as both limits, so a write would put that key
    // over the part's own range. With controller messages on, nothing is stored or sent.
    if (s.drumKeyMode != 0 || s.ctrlMessages != 0 || value < 0) return;
    const auto loc = LocateParam(b, part, s);
    if (!loc || !Fits(loc->offset, 2)) return;
    const std::array<uint8_t, 1> low{U8(value % 256)};
    const std::array<uint8_t, 1> high{U8(value / 256)};
    plan.Store(loc->offset, low);
    plan.Store(loc->offset + 1, high);
    // The limits go out as two messages at neighbouring addresses, low first, matching the order
    // of the stored bytes.
    plan.Change(loc->address, low);
    plan.Change({loc->address[0], loc->address[1], U8(loc->address[2] + 1)}, high);
}

} // namespace

// ---- Reading ---------------------------------------------------------------

int16_t ReadParam(const ParamImage& image, const ParamImage& work, const EditState& s,
                  const ParamBinding& b, int part) {
    // Rows that live in the selection state are answered first and never touch the image. The
    // others go on to the context defaults, the part matrix and finally the located byte. 64 is
    // the answer wherever an index or an offset is out of range.
    switch (b.rule) {
    case RowRule::DeviceNumber:
        return I16(s.deviceNumber);
    case RowRule::ScaleNote:
        return I16(s.scaleNote);
    case RowRule::CtrlSource:
        return I16(s.ctrlSource);
    case RowRule::EffectBlock:
        return 0;
    case RowRule::FreeElements:
        return I16(s.freeElements);
    case RowRule::EqBand:
        // Bands are shown from 1 but kept from 0; PlanParamWrite takes the 1 off again.
        return I16(s.eqBand + 1);
    case RowRule::MidiThru:
        return I16(s.midiThru);
    case RowRule::CtrlMessages:
        return I16(s.ctrlMessages);
    case RowRule::DrumKeyMode:
        return I16(s.drumKeyMode);
    case RowRule::CtrlTest:
        return I16(s.ctrlTest);
    case RowRule::CtrlWheel:
        if (!In(s.currentChannel, 0, kTestChannels - 1) || !In(s.ctrlSource, 0, kCtrlSources - 1))
            return 64;
        return s.ctrlTestValues[Z(s.currentChannel)][Z(s.ctrlSource)];
    case RowRule::EffectType: {
        if (!In(s.effectBlock, 0, kEffectBlocks - 1)) return 64;
        const std::size_t e = kEffectTypeOffset[Z(s.effectBlock)];
        // The two bytes are joined with 256, not 128: bytes 1 and 2 read as 258, which the write
        // splits with the same base.
        return I16(image[e] * 256 + image[e + 1]);
    }
    case RowRule::NoteLimits:
        // The key stands for both limits: key 36 gives 36 * 256 + 36 = 9252. Outside drum key mode
        // the row leaves this switch and is read from the image below.
        if (s.drumKeyMode != 0) return I16(s.drumKey * 256 + s.drumKey);
        break;
    default:
        break;
    }

    // Compares addresses, not contents: only the DefaultImage object itself gets context defaults,
    // and a copy of it is read as plain bytes. `work` supplies the context, such as the EQ type in
    // use.
    if (&image == &DefaultImage())
        if (const auto v = ContextDefault(work, s, b)) return *v;

    // Comes before LocateParam because the row's own part in `run` counts here, not the `part`
    // argument.
    if (IsPartMatrixRow(b)) return image[img::Part(b.run) + Z(b.imageOffset)];

    const auto loc = LocateParam(b, part, s);
    if (!loc) return 64;
    const std::size_t o = loc->offset;
    switch (b.rule) {
    case RowRule::MasterTune:
        if (!Fits(o, 4)) return 64;
        // Each byte carries four bits and the first one is left out: 0, 4, 0, 0 reads as 1024.
        return I16(image[o + 1] * 256 + image[o + 2] * 16 + image[o + 3]);
    case RowRule::Detune:
        if (!Fits(o, 2)) return 64;
        // Two four-bit halves, high first: 8 and 0 read as 128.
        return I16(image[o] * 16 + image[o + 1]);
    case RowRule::NoteLimits:
        if (!Fits(o, 2)) return 64;
        // Here the low limit is stored first, unlike the other pairs, which lead with the high
        // byte.
        return I16(image[o] + image[o + 1] * 256);
    case RowRule::ParamPair:
        if (!Fits(o, 2)) return 64;
        // Two 7-bit halves, high first: 1 and 5 read as 133.
        return I16(image[o] * 128 + image[o + 1]);
    case RowRule::Bank:
        if (!Fits(o, 2)) return 64;
        // The row shows a bank table index, not the raw MSB and LSB.
        return I16(BankIndexOf(image[o], image[o + 1]));
    case RowRule::ScaleTuning:
        if (!In(s.scaleNote, 0, 11) || !Fits(o + Z(s.scaleNote), 1)) return 64;
        return image[o + Z(s.scaleNote)];
    case RowRule::ControlDepth: {
        if (!In(s.ctrlSource, 0, kCtrlSources - 1)) return 64;
        // The slots are the offsets of the sources' depths from the row's first byte; a negative
        // slot marks a source without one.
        const int slot = ControlDepthSlot(s.ctrlSource);
        if (slot < 0) return 64;
        return image[o + Z(slot)];
    }
    default:
        return Fits(o, 1) ? image[o] : I16(64);
    }
}

// ---- Planning a write --------------------------------------------------------

ParamWrite PlanParamWrite(const ParamImage& work, const EditState& s, const ParamBinding& b,
                          int value, int part) {
    // Only describes the write: image and state stay as they are, and the returned plan holds the
    // bytes, messages, new state and actions. This first switch finishes rules that need no
    // located parameter or have a planner of their own; the rest fall through to the image rules
    // below.
    Planner plan(s, b);
    switch (b.rule) {
    case RowRule::DeviceNumber:
        plan.State().deviceNumber = value;
        return plan.Done();
    case RowRule::ScaleNote:
        plan.State().scaleNote = value;
        return plan.Done();
    case RowRule::CtrlSource:
        plan.State().ctrlSource = value;
        return plan.Done();
    case RowRule::EffectBlock:
        return plan.Done();
    case RowRule::FreeElements:
        return plan.Done(); // display only: writing it would bypass the element limit
    case RowRule::EqBand:
        // Planned as an action with the band counted from 0; the state copy is not touched here.
        plan.Act(WriteAction::SelectEqBand, value - 1);
        return plan.Done();
    case RowRule::MidiThru:
        plan.State().midiThru = value;
        return plan.Done();
    case RowRule::CtrlMessages:
        plan.State().ctrlMessages = value;
        return plan.Done();
    case RowRule::DrumKeyMode:
        plan.Act(WriteAction::DrumKeyMode, value);
        return plan.Done();
    case RowRule::CtrlWheel:
        if (!In(s.currentChannel, 0, kTestChannels - 1) || !In(s.ctrlSource, 0, kCtrlSources - 1))
            return plan.Done();
        // The position is kept for each channel and source, so Commit can play it again when a
        // destination changes. The test is planned whatever ctrlTest says.
        plan.State().ctrlTestValues[Z(s.currentChannel)][Z(s.ctrlSource)] = I16(value);
        plan.Test(s.ctrlSource, value);
        return plan.Done();
    case RowRule::CtrlTest:
        // A toggle: `value` is ignored, and any non-zero state goes to 0, zero to 127.
        plan.State().ctrlTest = s.ctrlTest != 0 ? 0 : 127;
        return plan.Done();
    case RowRule::EffectType: {
        if (!In(s.effectBlock, 0, kEffectBlocks - 1)) return plan.Done();
        // Undoes the packing of ReadParam: 258 becomes bytes 1 and 2.
        const std::array<uint8_t, 2> data{U8(value / 256), U8(value % 256)};
        plan.Commit(kEffectTypeOffset[Z(s.effectBlock)], kEffectTypeAddress[Z(s.effectBlock)], data,
                    value);
        return plan.Done();
    }
    case RowRule::NoteLimits:
        PlanNoteLimits(plan, s, b, value, part);
        return plan.Done();
    case RowRule::Bank:
        PlanBank(plan, s, b, value, part);
        return plan.Done();
    default:
        break;
    }

    // Must precede LocateParam, as in ReadParam: editing another part's cell in the matrix must
    // not write to the current part.
    if (IsPartMatrixRow(b)) {
        if (b.rule == RowRule::ElementReserve) {
            PlanElementReserve(plan, work, b, value);
            return plan.Done();
        }
        const int target = b.run;
        const std::array<uint8_t, 1> data{U8(value)};
        plan.Commit(img::Part(target) + Z(b.imageOffset),
                    {0x08, U8(b.addrMid + target), U8(b.addrLow)}, data, value);
        // The current channel mirrors the current part's receive channel and selects the stored
        // controller test positions, so it has to move with it. Other parts' cells leave it alone.
        if (target == s.currentPart) plan.State().currentChannel = value;
        return plan.Done();
    }

    auto loc = LocateParam(b, part, s);
    if (!loc) return plan.Done();
    std::size_t o = loc->offset;
    auto address = loc->address;
    switch (b.rule) {
    case RowRule::MasterTune: {
        // Splits the value into four-bit pieces behind a leading 0: 1024 becomes 0, 4, 0, 0. Bits
        // above the twelfth are dropped.
        const std::array<uint8_t, 4> data{0, U8((value / 256) % 16), U8((value / 16) % 16),
                                          U8(value % 16)};
        plan.Commit(o, address, data, value);
        return plan.Done();
    }
    case RowRule::Detune: {
        // Four bits to a byte: 128 becomes 8 and 0.
        const std::array<uint8_t, 2> data{U8((value / 16) % 16), U8(value % 16)};
        plan.Commit(o, address, data, value);
        return plan.Done();
    }
    case RowRule::ParamPair: {
        // Seven bits to a byte: 133 becomes 1 and 5.
        const std::array<uint8_t, 2> data{U8(value / 128), U8(value % 128)};
        plan.Commit(o, address, data, value);
        return plan.Done();
    }
    case RowRule::ScaleTuning:
        if (!In(s.scaleNote, 0, 11)) return plan.Done();
        // Image offset and message address must move by the same step, or the stored byte and the
        // one sent would name different notes. Note 3 adds 3 to both.
        o += Z(s.scaleNote);
        address[2] = U8(address[2] + s.scaleNote);
        break;
    case RowRule::ControlDepth: {
        if (!In(s.ctrlSource, 0, kCtrlSources - 1)) return plan.Done();
        const int slot = ControlDepthSlot(s.ctrlSource);
        if (slot < 0) return plan.Done(); // PAT has no control depth: nothing stored or sent
        // The same slot moves offset and address together, matching the byte ReadParam shows for
        // this source.
        o += Z(slot);
        address[2] = U8(address[2] + slot);
        break;
    }
    default:
        break;
    }
    // Reached by plain one-byte rows and by the two rules above that only shifted the place. The
    // value is not limited here; the conversion keeps its low eight bits.
    const std::array<uint8_t, 1> data{U8(value)};
    plan.Commit(o, address, data, value);
    return plan.Done();
}

// Kept apart from the write plan: it depends on the binding alone, so it can be asked without a
// value or a state.
CommitAction PlanParamCommit(const ParamBinding& b) {
    return b.follow == FollowUp::RefreshPartsOnCommit ? CommitAction::RefreshParts
                                                      : CommitAction::None;
}

// Gives the drum setup index of the current part: modes 2..5 become 0..3. Mode 1 plays drums
// without a setup and yields -1, as do normal parts, stray modes and a part number out of range.
int CurrentDrumSelection(const ParamImage& work, const EditState& s) {
    const int p = s.currentPart;
    if (!In(p, 0, kParts - 1)) return -1;
    const int mode = work[img::Part(p) + part::kPartMode];
    return In(mode, 2, 5) ? mode - 2 : -1;
}

} // namespace ondrix
