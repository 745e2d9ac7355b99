// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/PartVoiceSel.h"

#include "model/DrumKits.h"
#include "model/VoiceTables.h"

namespace ondrix {
namespace {

constexpr int kSfxKitMsb = 126;

// Bank 0's voice list names every program. The tone generator reads the
// program as a 7-bit value, so a stray byte from a file is named as heard.
std::string_view DefaultVoiceName(int program) {
    const auto voice = FindVoice(0, program & 0x7F);
    return voice ? voice->name : std::string_view{};
}

} // namespace

int FindDrumKit(int program, int msb) {
    const auto kits = KitTable();
    for (int k = 0; k < kKits; ++k) {
        if (kits[static_cast<std::size_t>(k)].program != program) continue;
        if (msb == kSfxKitMsb) k += kFirstSfxKit;
        return k < kKits ? k : -1;
    }
    return -1;
}

DecodedPartVoice DecodePartVoice(int mode, int bank, int msb, int program, int synthFamily) {
    DecodedPartVoice d;
    if (mode != 0) {
        d.sel = {VOICE_DRUM, mode, 0};
        const int kit = FindDrumKit(program, msb);
        d.defaultName = kit < 0;
        d.index = kit < 0 ? 0 : kit;
        d.sel.entry = d.index;
        d.text = Kit(d.index).name;
        return d;
    }
    d.sel = {VOICE_NORMAL, bank, program};
    const int j = FindVoiceIndex(bank, program);
    if (j >= 0) {
        const VoiceEntry& voice = Bank(bank).voices[static_cast<std::size_t>(j)];
        if (VoiceOffered(voice.name, synthFamily)) {
            d.text = voice.name;
            d.index = j;
            return d;
        }
    }
    d.text = bank == kSfxBank ? kSilenceName : DefaultVoiceName(program);
    d.defaultName = true;
    d.index = program;
    return d;
}

} // namespace ondrix
