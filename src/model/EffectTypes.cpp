// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/EffectTypes.h"

#include "model/EffectTypeDefaults.h"
#include "model/SynthModels.h"

#include <cstddef>

namespace ondrix {
namespace {

// A type entry with the defaults of its type number. A type without defaults
// stops the build: the entry would otherwise load nothing when chosen.
consteval EffectTypeEntry Entry(std::string_view name, uint8_t msb, uint8_t lsb, uint8_t paramSet,
                                uint8_t availability) {
    const int row = effect_defaults::FindTypeDefaults(msb, lsb);
    // The function is consteval, so reaching this throw is a compile error and can never happen at
    // run time.
    if (row < 0) throw "effect type without default parameters";
    const EffectDefaults& defaults =
        effect_defaults::kTypeDefaults[static_cast<std::size_t>(row)].values;
    // Only the address of the shared defaults is kept. HALL 1 in the reverb and variation lists
    // has the same type number, so both entries point to the same row, and changing its defaults
    // changes both blocks.
    return {name, msb, lsb, paramSet, availability, &defaults};
}

// Entry lists, in the order the panel's type list shows them. Availability:
// 1 MU80 only, 2 the other models only, 3 both, 11 both and XG Level 1.
constexpr std::array<EffectTypeEntry, 13> kReverbTypes{{
    Entry("NO EFFECT", 0x00, 0x00, 0, 11), // 0
    Entry("HALL 1", 0x01, 0x00, 1, 11),    // 1
    Entry("HALL 2", 0x01, 0x01, 1, 11),    // 2
    Entry("ROOM 1", 0x02, 0x00, 1, 11),    // 3
    Entry("ROOM 2", 0x02, 0x01, 1, 11),    // 4
    Entry("ROOM 3", 0x02, 0x02, 1, 11),    // 5
    Entry("STAGE 1", 0x03, 0x00, 1, 11),   // 6
    Entry("STAGE 2", 0x03, 0x01, 1, 11),   // 7
    Entry("PLATE", 0x04, 0x00, 1, 11),     // 8
    Entry("WHITE ROOM", 0x10, 0x00, 2, 3), // 9
    Entry("TUNNEL", 0x11, 0x00, 2, 3),     // 10
    Entry("CANYON", 0x12, 0x00, 2, 1),     // 11
    Entry("BASEMENT", 0x13, 0x00, 2, 3),   // 12
}};

// Entries with the same MSB must stand in ascending LSB order, because MatchWith keeps the last
// one whose LSB is not above the one sought. Type 0x41 with LSB 5 thus becomes CHORUS 3, and LSB 8
// becomes CHORUS 4 where that is offered.
constexpr std::array<EffectTypeEntry, 14> kChorusTypes{{
    Entry("NO EFFECT", 0x00, 0x00, 0, 11),  // 0
    Entry("CHORUS 1", 0x41, 0x00, 10, 11),  // 1
    Entry("CHORUS 2", 0x41, 0x01, 10, 11),  // 2
    Entry("CHORUS 3", 0x41, 0x02, 10, 11),  // 3
    Entry("CHORUS 4", 0x41, 0x08, 10, 2),   // 4
    Entry("CELESTE 1", 0x42, 0x00, 10, 11), // 5
    Entry("CELESTE 2", 0x42, 0x01, 10, 11), // 6
    Entry("CELESTE 3", 0x42, 0x02, 10, 11), // 7
    Entry("CELESTE 4", 0x42, 0x08, 10, 2),  // 8
    Entry("FLANGER 1", 0x43, 0x00, 11, 11), // 9
    Entry("FLANGER 2", 0x43, 0x01, 11, 11), // 10
    Entry("FLANGER 3", 0x43, 0x08, 11, 2),  // 11
    Entry("SYMPHONIC", 0x44, 0x00, 12, 3),  // 12
    Entry("PHASER", 0x48, 0x00, 16, 1),     // 13
}};

// Positions matter here: IsPitchChange compares against kPitchChangeEntry and kBlocks names its
// default type by index. Inserting an entry ahead of either means changing those numbers too.
constexpr std::array<EffectTypeEntry, 50> kVariationTypes{{
    Entry("NO EFFECT", 0x00, 0x00, 0, 11),      // 0
    Entry("HALL 1", 0x01, 0x00, 1, 11),         // 1
    Entry("HALL 2", 0x01, 0x01, 1, 11),         // 2
    Entry("ROOM 1", 0x02, 0x00, 1, 11),         // 3
    Entry("ROOM 2", 0x02, 0x01, 1, 11),         // 4
    Entry("ROOM 3", 0x02, 0x02, 1, 11),         // 5
    Entry("STAGE 1", 0x03, 0x00, 1, 11),        // 6
    Entry("STAGE 2", 0x03, 0x01, 1, 11),        // 7
    Entry("PLATE", 0x04, 0x00, 1, 11),          // 8
    Entry("DELAY LCR", 0x05, 0x00, 3, 11),      // 9
    Entry("DELAY LR", 0x06, 0x00, 4, 11),       // 10
    Entry("ECHO", 0x07, 0x00, 5, 11),           // 11
    Entry("CROSS DELAY", 0x08, 0x00, 6, 11),    // 12
    Entry("ER1", 0x09, 0x00, 7, 11),            // 13
    Entry("ER2", 0x09, 0x01, 7, 11),            // 14
    Entry("GATE REVERB", 0x0A, 0x00, 8, 11),    // 15
    Entry("REVERSE GATE", 0x0B, 0x00, 8, 11),   // 16
    Entry("KARAOKE1", 0x14, 0x00, 9, 3),        // 17
    Entry("KARAOKE2", 0x14, 0x01, 9, 3),        // 18
    Entry("KARAOKE3", 0x14, 0x02, 9, 3),        // 19
    Entry("CHORUS 1", 0x41, 0x00, 10, 11),      // 20
    Entry("CHORUS 2", 0x41, 0x01, 10, 11),      // 21
    Entry("CHORUS 3", 0x41, 0x02, 10, 11),      // 22
    Entry("CHORUS 4", 0x41, 0x08, 10, 2),       // 23
    Entry("CELESTE 1", 0x42, 0x00, 10, 11),     // 24
    Entry("CELESTE 2", 0x42, 0x01, 10, 11),     // 25
    Entry("CELESTE 3", 0x42, 0x02, 10, 11),     // 26
    Entry("CELESTE 4", 0x42, 0x08, 10, 2),      // 27
    Entry("FLANGER 1", 0x43, 0x00, 11, 11),     // 28
    Entry("FLANGER 2", 0x43, 0x01, 11, 11),     // 29
    Entry("FLANGER 3", 0x43, 0x08, 11, 2),      // 30
    Entry("SYMPHONIC", 0x44, 0x00, 12, 11),     // 31
    Entry("ROTARY SPKR", 0x45, 0x00, 13, 11),   // 32
    Entry("TREMELO", 0x46, 0x00, 14, 11),       // 33
    Entry("AUTO PAN", 0x47, 0x00, 15, 11),      // 34
    Entry("PHASER1", 0x48, 0x00, 16, 11),       // 35
    Entry("PHASER2", 0x48, 0x08, 16, 2),        // 36
    Entry("DISTORTION", 0x49, 0x00, 17, 11),    // 37
    Entry("OVERDRIVE", 0x4A, 0x00, 17, 11),     // 38
    Entry("AMP SIM", 0x4B, 0x00, 18, 11),       // 39
    Entry("3BAND EQ(M)", 0x4C, 0x00, 19, 11),   // 40
    Entry("2BAND EQ(S)", 0x4D, 0x00, 20, 11),   // 41
    Entry("AUTO WAH", 0x4E, 0x00, 21, 11),      // 42
    Entry("PITCH CHANGE", 0x50, 0x00, 22, 1),   // 43
    Entry("AURAL EXCITER", 0x51, 0x00, 23, 1),  // 44
    Entry("TOUCH WAH", 0x52, 0x00, 24, 1),      // 45
    Entry("WAH+DISTORTION", 0x52, 0x01, 24, 1), // 46
    Entry("COMPRESSOR", 0x53, 0x00, 25, 1),     // 47
    Entry("NOISE GATE", 0x54, 0x00, 26, 1),     // 48
    Entry("THRU", 0x40, 0x00, 0, 3),            // 49
}};

// Every entry has availability 1, so a model that takes none of them ends up at entry 0, THRU,
// when a type is matched.
constexpr std::array<EffectTypeEntry, 4> kInsertionTypes{{
    Entry("THRU", 0x40, 0x00, 0, 1),         // 0
    Entry("DISTORTION", 0x49, 0x00, 17, 1),  // 1
    Entry("OVERDRIVE", 0x4A, 0x00, 17, 1),   // 2
    Entry("3BAND EQ(M)", 0x4C, 0x00, 19, 1), // 3
}};
// Rows follow the FX_ constants. The last column is an index into the block's own list, so 9 is
// DELAY LCR for the variation block and 1 is HALL 1 for reverb.
constexpr std::array<EffectBlockRow, kEffectBlocks> kBlocks{{
    {"REVERB", kReverbTypes, 1},
    {"CHORUS", kChorusTypes, 1},
    {"VARIATION", kVariationTypes, 9},
    {"DISTORTION", kInsertionTypes, 1},
}};

// The block is tested before it indexes kBlocks; the order of the conditions must stay.
bool ValidEntry(int block, int entry) {
    return block >= 0 && block < kEffectBlocks && entry >= 0 &&
           static_cast<std::size_t>(entry) < kBlocks[static_cast<std::size_t>(block)].types.size();
}

// Does no checking. TypeOffered calls ValidEntry first, and MatchWith passes only entries from its
// own loop.
const EffectTypeEntry& EntryAt(int block, int entry) {
    return kBlocks[static_cast<std::size_t>(block)].types[static_cast<std::size_t>(entry)];
}

bool IsPitchChange(int block, int entry) {
    return block == 2 && entry == kPitchChangeEntry;
}

// The first two sets test a single bit, but Basic compares the whole mark. An entry marked 3 is in
// Mu80 and Small yet not in Basic; a mask test would let it in, since the Basic mark of 11
// contains those bits as well.
bool InTypeSet(EffectTypeSet set, uint8_t avail) {
    switch (set) {
    case EffectTypeSet::Mu80:
        return (avail & AVAIL_FAMILY0) != 0;
    case EffectTypeSet::Small:
        return (avail & AVAIL_FAMILY1) != 0;
    case EffectTypeSet::Basic:
        return avail == AVAIL_BASIC;
    }
    return false;
}

// Wider than TypeOffered: it tests the bit of the model's defaults family and ignores effectTypes,
// so a model with the Basic set still recognises entries marked for its family only. PITCH CHANGE
// has its own start-up switch.
bool OfferedAtStartup(int block, int entry, int synthFamily, int synthModel) {
    const SynthModelInfo& m = SynthFor(synthFamily, synthModel);
    const uint8_t avail = EntryAt(block, entry).availability;
    return (avail & AvailabilityMark(m.defaultsFamily)) != 0 ||
           (m.pitchChangeAtStartup && IsPitchChange(block, entry));
}

// Finds the closest entry at or below the given LSB among those the filter accepts. Reverb type
// 0x02 with LSB 5 passes ROOM 1, ROOM 2 and ROOM 3 and returns entry 5. The result 0 can mean a
// real match, no match or a bad block, so callers that must tell these apart need FindTypeEntry.
template <typename Filter> int MatchWith(int block, uint8_t msb, uint8_t lsb, Filter offered) {
    if (block < 0 || block >= kEffectBlocks) return 0;
    int match = 0;
    const auto types = kBlocks[static_cast<std::size_t>(block)].types;
    for (std::size_t i = 0; i < types.size(); ++i) {
        const int entry = static_cast<int>(i);
        if (types[i].msb == msb && types[i].lsb <= lsb && offered(block, entry)) match = entry;
    }
    return match;
}

} // namespace

const EffectBlockRow& EffectBlock(int block) {
    // A bad block number yields the reverb row, so a caller that must not touch reverb by mistake
    // has to check the number itself.
    if (block < 0 || block >= kEffectBlocks) block = 0;
    return kBlocks[static_cast<std::size_t>(block)];
}

uint8_t AvailabilityMark(int synthFamily) {
    // Every family that does not resolve to FAMILY_SMALL gets the family 0 bit.
    return DefaultsFamily(synthFamily) == FAMILY_SMALL ? AVAIL_FAMILY1 : AVAIL_FAMILY0;
}

bool TypeOffered(int block, int entry, int synthFamily, int synthModel) {
    if (!ValidEntry(block, entry)) return false;
    const SynthModelInfo& m = SynthFor(synthFamily, synthModel);
    const uint8_t avail = EntryAt(block, entry).availability;
    // The second condition adds PITCH CHANGE for models whose type set would leave it out, because
    // the entry itself is marked 1.
    return InTypeSet(m.effectTypes, avail) || (m.pitchChange && IsPitchChange(block, entry));
}

// Here p counts from zero, unlike the parameter numbers in the sets: p 9 is parameter 10. A
// missing defaults pointer or a p out of range gives 0.
int16_t TypeDefault(const EffectTypeEntry& entry, int synthFamily, int p) {
    if (entry.defaults == nullptr || p < 0 || p >= kEffectParams) return 0;
    // The family is first reduced to one that has its own defaults, since it is used directly as
    // the first array index.
    const auto family = static_cast<std::size_t>(DefaultsFamily(synthFamily));
    return (*entry.defaults)[family][static_cast<std::size_t>(p)];
}

// Needs an exact MSB and LSB and ignores which models offer the type. Chorus type 0x41 with LSB 5
// gives -1 here, where MatchTypeEntry would settle on a lower LSB.
int FindTypeEntry(int block, uint8_t msb, uint8_t lsb) {
    if (block < 0 || block >= kEffectBlocks) return -1;
    const auto types = kBlocks[static_cast<std::size_t>(block)].types;
    for (std::size_t i = 0; i < types.size(); ++i)
        if (types[i].msb == msb && types[i].lsb == lsb) return static_cast<int>(i);
    return -1;
}

// Uses the same filter as the type list, so the entry found is one the user could pick, or entry
// 0.
int MatchTypeEntry(int block, uint8_t msb, uint8_t lsb, int synthFamily, int synthModel) {
    return MatchWith(block, msb, lsb,
                     [&](int b, int e) { return TypeOffered(b, e, synthFamily, synthModel); });
}

// Meant for types read from an image. It can return an entry that TypeOffered rejects, so the
// result need not appear in the list built for the same model.
int MatchTypeEntryAtStartup(int block, uint8_t msb, uint8_t lsb, int synthFamily, int synthModel) {
    return MatchWith(block, msb, lsb,
                     [&](int b, int e) { return OfferedAtStartup(b, e, synthFamily, synthModel); });
}

} // namespace ondrix
