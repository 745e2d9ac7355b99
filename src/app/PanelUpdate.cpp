// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PanelUpdate.h"

#include "model/BindingRows.h"
#include "model/EffectTypes.h"
#include "model/PartVoiceSel.h"
#include "model/SynthModels.h"

namespace ondrix {
namespace {

// The sound-card setting of the SW mixer's switch 412 (image byte 8657):
// while it is set, the A/D inputs and the variation block belong to the
// sound card's own mixer.
constexpr std::size_t kSoundCardSetting = img::kSoundCard + 1;

// The conditions the rules are written in.
struct Conditions {
    bool e;                  // XG editing: the controller-message switch is off
    const SynthModelInfo* m; // what the model has
    bool p;                  // the model has all 32 parts
    bool l1;                 // only the XG Level 1 rows
    bool d;                  // the current part is a drum part
    bool k;                  // drum-key edit
    int v;                   // Variation Connection: 1 system, 0 insertion
    bool x;                  // the variation block is not the sound card's
    bool a;                  // the A/D part can be edited
    int block;
    int source;
    int type; // the selected type entry of the current block
};

// Gathers what the rules need from the core once, so that they all judge the same state.
Conditions Evaluate(const EditorCore& core) {
    const EditState& s = core.State();
    Conditions c{};
    c.e = s.ctrlMessages == 0;
    c.m = &SynthFor(s.synthFamily, s.synthModel);
    c.p = c.m->parts == kParts;
    c.l1 = c.m->levelOneParams;
    // An out-of-range part falls back to 0, which keeps the index into the part list valid.
    const int part = s.currentPart >= 0 && s.currentPart < kParts ? s.currentPart : 0;
    c.d = core.Parts().sel[static_cast<std::size_t>(part)].kind == VOICE_DRUM;
    c.k = s.drumKeyMode != 0;
    c.v = core.GetParam(kRowVariationConnection, part);
    // The image byte counts only on models that have the sound-card setting; on others it is
    // ignored whatever it holds.
    const bool soundCard = c.m->soundCardSetting && core.WorkImage()[kSoundCardSetting] != 0;
    c.block = s.effectBlock >= 0 && s.effectBlock < kEffectBlocks ? s.effectBlock : 0;
    // With the setting on and the reverb block selected, x stays true but a is false: x drops only
    // for the variation block, a for either.
    c.x = !(soundCard && c.block == FX_VARIATION);
    c.a = c.e && !soundCard;
    c.source = s.ctrlSource;
    // The type is taken as stored; EffectParameters checks its range before using it as an index.
    c.type = s.effectType[static_cast<std::size_t>(c.block)];
    return c;
}

// Writes the conditions out as control states. It keeps references only, so the core, the
// conditions and the result must outlive it. Methods may set the same control more than once, and
// the last write wins.
class Rules {
  public:
    Rules(const EditorCore& core, const Conditions& c, PanelAvailability& out)
        : core_(core), c_(c), out_(out) {}

    void Enable(int id, bool on) { out_.At(id).enabled = on; }
    // Both ends belong to the range, and first must not be above last, or nothing is set.
    void Enable(int first, int last, bool on) {
        for (int id = first; id <= last; ++id) Enable(id, on);
    }
    void Show(int first, int last, bool on) {
        for (int id = first; id <= last; ++id) out_.At(id).shown = on;
    }
    // Asks for the slot's current binding, not its own row, so during drum-key edit the answer is
    // about the drum-key row it shows.
    bool NoStorage(int slot) const { return core_.SlotBinding(slot).imageOffset == kNoStorage; }

    void PortsAndSystem();
    void PartKnobs();
    void Eq();
    void EffectSlots();
    void EffectParameters();
    void Controllers();
    void PartMatrix();
    void ReceiveSwitches();
    void Display(int page);
    void AdPage(int page);

  private:
    const EditorCore& core_;
    const Conditions& c_;
    PanelAvailability& out_;
};

void Rules::PortsAndSystem() {
    Enable(314, c_.m->secondPort); // output port B: only the MU80 has a second MIDI input
    Enable(kRowMasterVolume, c_.e);
    Enable(kRowDeviceNumber, c_.e);
    Enable(kRowMasterAttenuator, c_.e && c_.m->masterAttenuator);
}

void Rules::PartKnobs() {
    // Drum parts and Level 1 models lose scale tuning and portamento. Otherwise portamento stays
    // on even when XG editing is off, unlike the scale controls.
    if (c_.d || c_.l1) {
        Enable(kRowScaleNote, kRowScaleTuning, false);
        Enable(kRowPortamentoTime, false);
        Enable(kRowPortamentoSwitch, false);
    } else {
        Enable(kRowScaleNote, kRowScaleTuning, c_.e);
        Enable(kRowPortamentoTime, true);
        Enable(kRowPortamentoSwitch, true);
    }
    for (int id : {int{kRowDetune}, int{kRowNoteShift}, int{kRowVelocitySenseDepth},
                   int{kRowVelocitySenseOffset}, int{kRowDryLevel}, int{kRowKeyOnAssign}})
        Enable(id, c_.e);
    Enable(kRowVelocityLimitHigh, kRowVelocityLimitLow, !c_.l1 && c_.e);
    // Drum-key edit corrects the settings above, so it must come after them. Slots whose drum-key
    // row has no storage go off first; then portamento time and the detune to note shift range get
    // their own rule, whatever the loop decided.
    if (c_.k) {
        for (int slot = kFirstDrumKeySlot; slot <= kLastDrumKeySlot; ++slot)
            if (NoStorage(slot)) Enable(slot, false);
        Enable(kRowPortamentoTime, c_.e);
        Enable(kRowDetune, kRowNoteShift, true);
    }
}

void Rules::Eq() {
    Enable(kRowEqType, c_.e && c_.m->multiEq);
    Enable(kRowEqBand, kRowEqShape, c_.e && c_.m->multiEq);
}

void Rules::EffectSlots() {
    // Overrides the dry level set by PartKnobs, so it has to run later. A connection value other
    // than 0 or 1 leaves both controls as they were.
    if (c_.v == 1) {
        Enable(kRowVariationSend, true);
        Enable(kRowDryLevel, c_.e && !c_.k);
    } else if (c_.v == 0) {
        Enable(kRowVariationSend, kRowDryLevel, false);
    }
    for (int s = 0; s <= 6; ++s) {
        const bool variation = c_.block == FX_VARIATION;
        // On the variation block, insertion turns off offsets 0 to 3 and system turns off 5 and 6.
        // Offset 4 is left to the other conditions in both cases.
        const bool off = NoStorage(kRowReverbReturn + s) || (variation && c_.v == 0 && s < 4) ||
                         (variation && c_.v == 1 && s > 4);
        Enable(kRowReverbReturn + s, !off && c_.e && c_.x);
    }
}

void Rules::EffectParameters() {
    const auto types = EffectBlock(c_.block).types;
    // An unknown type uses parameter set 0 instead of reading past the type list.
    const bool known = c_.type >= 0 && c_.type < static_cast<int>(types.size());
    const EffectParamSet& params =
        ParamSet(known ? types[static_cast<std::size_t>(c_.type)].paramSet : 0);
    for (int i = 0; i < kEffectParams; ++i) {
        int avail = params[static_cast<std::size_t>(i)].availability;
        // A dry/wet parameter only applies to an insertion effect: always on
        // the insertion block, on the variation block while it is inserted.
        const bool inserted = c_.block == FX_INSERTION || (c_.block == FX_VARIATION && c_.v != 1);
        // Clearing the value removes every mark, so the test below fails for all models. On the
        // reverb block, for instance, 7 becomes 0 and the control is off.
        if (avail == 7 && !inserted) avail = 0;
        // Availability is a set of bits; the parameter is offered when the bit of the model's
        // defaults family is among them.
        const bool offered = (avail & AvailabilityMark(c_.m->defaultsFamily)) != 0;
        // Level 1 models keep only the first ten parameters, indexes 0 to 9.
        Enable(kRowReverbParamFirst + i, !(c_.l1 && i >= 10) && offered && c_.e && c_.x);
    }
    Enable(kRowEffectBlock, c_.e);
    Enable(kRowEffectType, c_.e && c_.x);
}

void Rules::Controllers() {
    // Pitch control stays usable for pitch bend even while XG editing is off.
    Enable(kRowPitchControl, c_.e || c_.source == SRC_BEND);
    Enable(kRowAmplitudeControl, kRowLfoFmodDepth, c_.e);
    // Level 1 narrows the settings above. Modulation wheel and bend lose only the LFO amplitude
    // depth, while any other source loses the whole range, pitch control included.
    if (c_.l1) {
        Enable(kRowAc1Number, kRowAc2Number, false);
        if (c_.source == SRC_MW || c_.source == SRC_BEND)
            Enable(kRowLfoAmodDepth, false);
        else
            Enable(kRowPitchControl, kRowLfoFmodDepth, false);
    } else {
        Enable(kRowAc1Number, kRowAc2Number, c_.e);
    }
}

void Rules::PartMatrix() {
    // The first 16 parts depend on XG editing alone; the upper 16 further down also need a model
    // with all 32 parts.
    Enable(kRowRcvChannel, kRowRcvChannel + 15, c_.e);
    Enable(kRowElementReserve, kRowElementReserve + 15, c_.e);
    Enable(391, 406, c_.p);
    Enable(kRowRcvChannel + 16, kRowRcvChannelLast, c_.e && c_.p);
    Enable(kRowElementReserve + 16, kRowElementReserveLast, c_.e && c_.p);
}

void Rules::ReceiveSwitches() {
    // Returns early, so the mono/poly control is not touched for Level 1 models.
    if (c_.l1) {
        Enable(kRowRcvSwitchFirst, kRowRcvSwitchLast, false);
        return;
    }
    Enable(kRowRcvSwitchFirst, kRowRcvSwitchLast, c_.e);
    // A drum part ignores poly after touch, portamento, soft pedal and bank select.
    if (c_.d)
        for (int id : {int{kRowRcvSwitchFirst + 4}, int{kRowRcvSwitchFirst + 13},
                       int{kRowRcvSwitchFirst + 15}, int{kRowRcvSwitchLast}})
            Enable(id, false);
    // Depends on the part kind only, not on XG editing.
    Enable(kRowMonoPoly, !c_.d);
}

void Rules::Display(int page) {
    // These pages hide the whole range 410 to 442. The variation page joins them only while the
    // effect is inserted; as a system effect it shows the range like an ordinary page.
    if (page == PAGE_AMP_EG || page == PAGE_PITCH_EG || page == PAGE_AD ||
        (page == PAGE_VARIATION && c_.v == 0)) {
        Show(410, 442, false);
    } else if (page == PAGE_PAN) {
        // The pan page keeps the range but hides its first control.
        Show(410, 410, false);
        Show(411, 442, true);
    } else {
        Show(410, 442, true);
    }
    // Both envelopes share one control, and out_.envelope tells which of them it stands for. The
    // amplitude envelope is always enabled; the pitch envelope needs XG editing, no drum-key edit
    // and more than Level 1.
    if (page == PAGE_AMP_EG) {
        Show(kRowEgAttack, kRowEgAttack, true);
        out_.envelope = EnvelopeChoice::Amplitude;
        Enable(kRowEgAttack, true);
    } else if (page == PAGE_PITCH_EG) {
        Show(kRowEgAttack, kRowEgAttack, true);
        out_.envelope = EnvelopeChoice::Pitch;
        Enable(kRowEgAttack, c_.e && !c_.k && !c_.l1);
    } else {
        Show(kRowEgAttack, kRowEgAttack, false);
    }
    Show(360, 360, c_.m->adParts);
}

void Rules::AdPage(int page) {
    const bool shown = page == PAGE_AD;
    Enable(kRowAdVolume, kRowAdInputGain, c_.a);
    // Narrows the last control of the range just set, so the order of these two lines matters.
    Enable(kRowAdInputGain, c_.a && c_.m->adInputGain);
    // With the variation effect inserted, the A/D variation send and dry level go off again.
    if (c_.v == 0) Enable(kRowAdVariationSend, kRowAdDryLevel, false);
    // Enabling above ignores the page; only visibility depends on it.
    Show(kRowAdVolume, kRowAdInputGain, shown);
    Enable(407, 408, c_.a);
    Enable(kRowAdRcvProgram, kRowAdRcvBank, c_.a);
    Show(407, 408, shown);
    Show(kRowAdRcvProgram, kRowAdRcvBank, shown);
}

} // namespace

// A read outside the id range gets a shared default entry, so the returned reference is valid for
// any id.
const ControlAvailability& PanelAvailability::operator[](int id) const {
    static const ControlAvailability kNone{};
    if (id < 0 || id >= kPanelControlIds) return kNone;
    return controls[static_cast<std::size_t>(id)];
}

// Writes go through the checked at() instead of the default entry that reads fall back to.
ControlAvailability& PanelAvailability::At(int id) {
    return controls.at(static_cast<std::size_t>(id));
}

// Starts from a fresh result each time, so nothing carries over from an earlier update. The
// conditions are evaluated once, then each rule group writes its controls. The order counts:
// EffectSlots must follow PartKnobs, since both set the dry level.
PanelAvailability ComputePanelUpdate(const EditorCore& core, int displayPage) {
    PanelAvailability out;
    const Conditions c = Evaluate(core);
    Rules rules(core, c, out);
    rules.PortsAndSystem();
    rules.PartKnobs();
    rules.Eq();
    rules.EffectSlots();
    rules.EffectParameters();
    rules.Controllers();
    rules.PartMatrix();
    rules.ReceiveSwitches();
    rules.Display(displayPage);
    rules.AdPage(displayPage);
    return out;
}

} // namespace ondrix
