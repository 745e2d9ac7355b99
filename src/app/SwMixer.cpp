// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SwMixer.h"

#include "app/EditorCore.h"
#include "app/MessageTitles.h"
#include "midi/XgMessages.h"
#include "model/ParamNames.h"

#include <optional>

namespace ondrix {
namespace {

// Byte indexes M[i] of the block.
constexpr int kCardMode = 0;   // switch 411
constexpr int kCardInput = 1;  // switch 412
constexpr int kAdSystem = 2;   // switch 413
constexpr int kFirstMixer = 3; // M[3]..M[14]: model 7Ah, address low = i - 3
constexpr int kLastMixer = 14;
constexpr int kSwitch415 = 9;
constexpr int kSwitches416And417 = 10;
constexpr int kSwitch414 = 13;
constexpr int kLinks = 15; // not sent

// Knob 400 + i edits M[kKnobByte[i]].
constexpr std::array<int, kMixerKnobCount> kKnobByte{3, 4, 5, 6, 14, 7, 8, 11, 12};

struct KnobPair {
    int link;  // its link switch
    int first; // knob ids
    int second;
};
constexpr std::array<KnobPair, 4> kPairs{{
    {418, 400, 401},
    {419, 402, 403},
    {420, 405, 406},
    {421, 407, 408},
}};

std::size_t Offset(int byteIndex) {
    return kMixerBlock + static_cast<std::size_t>(byteIndex);
}

uint8_t Byte(const ParamImage& image, int byteIndex) {
    return image[Offset(byteIndex)];
}

bool IsKnob(int id) {
    return id >= kMixerKnobFirst && id < kMixerKnobFirst + kMixerKnobCount;
}

int KnobByte(int id) {
    return kKnobByte[static_cast<std::size_t>(id - kMixerKnobFirst)];
}

// The pair a knob or a link switch belongs to.
std::optional<KnobPair> PairOfKnob(int id) {
    for (const KnobPair& p : kPairs)
        if (p.first == id || p.second == id) return p;
    return std::nullopt;
}
std::optional<KnobPair> PairOfLink(int id) {
    for (const KnobPair& p : kPairs)
        if (p.link == id) return p;
    return std::nullopt;
}

bool LinkOn(const ParamImage& image, int linkId) {
    return ((Byte(image, kLinks) >> (linkId - kMixerFirstLink)) & 1) != 0;
}

// Stores `value` in M[byteIndex] and sends it as its parameter change. The
// link byte is the editor's own and is never sent. The block is saved with
// the setup, so a change counts as an unsaved edit like any other.
void StoreAndSend(EditorCore& core, int byteIndex, int value) {
    const auto data = static_cast<uint8_t>(value);
    core.WorkImage()[Offset(byteIndex)] = data;
    core.SetUnsavedEdits(true);
    if (byteIndex == kLinks) return;

    uint8_t model = kModelMixer;
    std::array<uint8_t, 4> staged{0x00, 0x00, 0x00, data};
    if (byteIndex == kCardMode || byteIndex == kCardInput) {
        model = kModelSoundCard;
        staged = {0x01, 0x00, static_cast<uint8_t>(byteIndex), data};
    } else if (byteIndex == kAdSystem) {
        model = kModelXg;
        staged = {0x11, 0x00, 0x00, data};
    } else {
        staged[2] = static_cast<uint8_t>(byteIndex - kFirstMixer);
    }
    core.SendXgMessage(staged, false, model);
}

void CardModeClicked(EditorCore& core, int state) {
    // Switching the card's mode makes the device reset its XG parameters:
    // with unsaved edits the user may have them sent again afterwards.
    const bool restore =
        core.UnsavedEdits() && core.GetPrompt().AskYesNo(kMixerResetQuestion, kWarningTitle);
    StoreAndSend(core, kCardMode, state);
    // The two dependent settings start cleared; the device has reset them.
    if (state != 0) core.WorkImage()[Offset(kCardInput)] = 0;
    core.WorkImage()[Offset(kAdSystem)] = 0;
    if (restore)
        core.RefreshSynth();
    else
        core.ResetEditor();
}

// The byte M[i] a switch edits, or -1.
int SwitchByte(int id) {
    switch (id) {
    case 411:
        return kCardMode;
    case 412:
        return kCardInput;
    case 413:
        return kAdSystem;
    case 414:
        return kSwitch414;
    case 415:
        return kSwitch415;
    case 416:
    case 417:
        return kSwitches416And417;
    default:
        return id >= kMixerFirstLink && id < kMixerFirstLink + 4 ? kLinks : -1;
    }
}

// A mixer byte's address low, as the window labels it: "0B".
std::string MixerAddress(int byteIndex) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const int low = byteIndex - kFirstMixer;
    return {kHex[(low >> 4) & 0xF], kHex[low & 0xF]};
}

} // namespace

std::string MixerControlName(int id) {
    const int byte = IsKnob(id) ? KnobByte(id) : SwitchByte(id);
    if (byte < 0) return {};
    if (id == 416 || id == 417)
        return "Mixer " + MixerAddress(byte) + " Bit " + std::to_string(id - 416);
    if (const auto pair = PairOfLink(id))
        return "Link " + MixerAddress(KnobByte(pair->first)) + "/" +
               MixerAddress(KnobByte(pair->second));
    return ParamName(Offset(byte), DefaultImage(), 0);
}

MixerControls ReadMixerControls(const ParamImage& image) {
    MixerControls c;
    for (int i = 0; i < kMixerKnobCount; ++i)
        c.knobs[static_cast<std::size_t>(i)] = Byte(image, kKnobByte[static_cast<std::size_t>(i)]);
    auto set = [&c](int id, bool on) {
        c.switches[static_cast<std::size_t>(id - kMixerSwitchFirst)] = on ? 1 : 0;
    };
    set(411, Byte(image, kCardMode) != 0);
    set(412, Byte(image, kCardInput) != 0);
    set(413, Byte(image, kAdSystem) != 0);
    set(414, Byte(image, kSwitch414) != 0);
    set(415, Byte(image, kSwitch415) != 0);
    set(416, (Byte(image, kSwitches416And417) & 1) != 0);
    set(417, (Byte(image, kSwitches416And417) & 2) != 0);
    for (int link = kMixerFirstLink; link < kMixerFirstLink + 4; ++link)
        set(link, LinkOn(image, link));
    c.cardSwitchesEnabled = Byte(image, kCardMode) != 0;
    return c;
}

void MixerKnobChanged(EditorCore& core, int id, int value) {
    if (!IsKnob(id)) return;
    const int v = value < 0 ? 0 : value > 127 ? 127 : value;
    StoreAndSend(core, KnobByte(id), v);
    const auto pair = PairOfKnob(id);
    if (!pair || !LinkOn(core.WorkImage(), pair->link)) return;
    const int partner = pair->first == id ? pair->second : pair->first;
    StoreAndSend(core, KnobByte(partner), v);
}

void MixerSwitchClicked(EditorCore& core, int id) {
    if (id < kMixerSwitchFirst || id >= kMixerSwitchFirst + kMixerSwitchCount) return;
    const MixerControls before = ReadMixerControls(core.WorkImage());
    const int state = 1 - before.Switch(id);
    switch (id) {
    case 411:
        CardModeClicked(core, state);
        return;
    case 412:
        StoreAndSend(core, kCardInput, state);
        core.GetPanelHooks().PanelUpdate();
        return;
    case 413:
        StoreAndSend(core, kAdSystem, state);
        return;
    case 414:
        StoreAndSend(core, kSwitch414, state);
        return;
    case 415:
        StoreAndSend(core, kSwitch415, state);
        return;
    case 416:
        StoreAndSend(core, kSwitches416And417, state + 2 * before.Switch(417));
        return;
    case 417:
        StoreAndSend(core, kSwitches416And417, before.Switch(416) + 2 * state);
        return;
    default:
        break;
    }
    // A link switch.
    const int bit = 1 << (id - kMixerFirstLink);
    const int links = Byte(core.WorkImage(), kLinks) & 0x0F;
    StoreAndSend(core, kLinks, state != 0 ? (links | bit) : (links & ~bit));
    if (state == 0) return;
    const auto pair = PairOfLink(id);
    if (pair) MixerKnobChanged(core, pair->first, Byte(core.WorkImage(), KnobByte(pair->first)));
}

} // namespace ondrix
