// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DrumKits.h"

#include "model/SynthModels.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

namespace ondrix {
namespace {

// Kit 0 names every standard key; the other drum kits list only the keys where they differ,
// the SFX kits all of theirs. Names are kept as the panel shows them, trailing blanks included.
constexpr std::array<DrumKeyName, 72> kStandardKitKeys{{
    {13, "SURDO MUTE"},     {14, "SURDO OPEN"},      {15, "HI Q"},
    {16, "WHIP SLAP"},      {17, "SCRATCH PUSH"},    {18, "SCRATCH PULL"},
    {19, "FINGER SNAPS"},   {20, "CLICK NOISE"},     {21, "METRONONE CLICK"},
    {22, "METRONOME BELL"}, {23, "SEQ CLICK L"},     {24, "SEQ CLICK H"},
    {25, "BRUSH TAP"},      {26, "BRUSH SWIRL L"},   {27, "BRUSH SLAP"},
    {28, "BRUSH SWIRL H"},  {29, "SNARE ROLL"},      {30, "CASTANET"},
    {31, "SNARE L"},        {32, "STICKS"},          {33, "BASS DRUM L"},
    {34, "OPEN RIM SHOT"},  {35, "BASS DRUM M"},     {36, "BASS DRUM H"},
    {37, "SIDE STICK"},     {38, "SNARE M"},         {39, "HAND CLAP"},
    {40, "SNARE H"},        {41, "FLOOR TOM L"},     {42, "HI-HAT CLOSED"},
    {43, "FLOOR TOM H"},    {44, "HI-HAT PEDAL"},    {45, "LOW TOM"},
    {46, "HI-HAT OPEN"},    {47, "MID TOM L"},       {48, "MID TOM H"},
    {49, "CRASH CYMBAL 1"}, {50, "HIGH TOM"},        {51, "RIDE CYMBAL 1"},
    {52, "CHINESE CYMBAL"}, {53, "RIDE CYMBAL CUP"}, {54, "TAMBOURINE"},
    {55, "SPLASH CYMBAL"},  {56, "COWBELL"},         {57, "CRASH CYMBAL 2"},
    {58, "VIBRASLAP"},      {59, "RIDE CYMBAL 2"},   {60, "BONGO H"},
    {61, "BONGO L"},        {62, "CONGA H MUTE"},    {63, "CONGA H OPEN"},
    {64, "CONGA L"},        {65, "TIMBALE H"},       {66, "TIMBALE L"},
    {67, "AGOGO H"},        {68, "AGOGO L"},         {69, "CABASA"},
    {70, "MARACAS"},        {71, "SAMBA WHISTLE H"}, {72, "SAMBA WHISTLE L"},
    {73, "GUIRO SHORT"},    {74, "GUIRO LONG"},      {75, "CLAVES"},
    {76, "WOOD BLOCK H"},   {77, "WOOD BLOCK L"},    {78, "CUICA MUTE"},
    {79, "CUICA OPEN"},     {80, "TRIANGLE MUTE"},   {81, "TRIANGLE OPEN"},
    {82, "SHAKER"},         {83, "JINGLE BELL"},     {84, "BELLTREE"},
}};
// An override list holds just the keys whose names differ from kit 0. Here key 34 reads "OPEN RIM
// SHOT 2 ", while key 37 is absent and so shows kit 0's "SIDE STICK".
constexpr std::array<DrumKeyName, 5> kStandardKit2Keys{{
    {34, "OPEN RIM SHOT 2 "},
    {35, "BASS DRUM M 2 "},
    {36, "BASS DRUM H 2 "},
    {38, "SNARE M 2 "},
    {40, "SNARE H 2 "},
}};
constexpr std::array<DrumKeyName, 7> kRoomKitKeys{{
    {36, "BD ROOM "},
    {41, "ROOM TOM 1 "},
    {43, "ROOM TOM 2 "},
    {45, "ROOM TOM 3 "},
    {47, "ROOM TOM 4 "},
    {48, "ROOM TOM 5 "},
    {50, "ROOM TOM 6 "},
}};
constexpr std::array<DrumKeyName, 12> kRockKitKeys{{
    {31, "SD ROCK M "},
    {33, "BASS DRUM M "},
    {35, "BASS DRUM H "},
    {36, "BD ROCK "},
    {38, "SD ROCK "},
    {40, "SD ROCK RIM "},
    {41, "ROCK TOM 1 "},
    {43, "ROCK TOM 2 "},
    {45, "ROCK TOM 3 "},
    {47, "ROCK TOM 4 "},
    {48, "ROCK TOM 5 "},
    {50, "ROCK TOM 6 "},
}};
// Keys 78 and 79 replace kit 0's two CUICA names with the scratch sounds that kit 0 has at 17 and
// 18, so a name does not identify a key across kits.
constexpr std::array<DrumKeyName, 16> kElectroKitKeys{{
    {28, "REVERSE CYMBAL "},
    {30, "HI Q "},
    {31, "SNARE M "},
    {33, "BASS DRUM H 4 "},
    {35, "BD ROCK "},
    {36, "BD GATE "},
    {38, "SD ROCK L "},
    {40, "SD ROCK H "},
    {41, "E TOM 1 "},
    {43, "E TOM 2 "},
    {45, "E TOM 3 "},
    {47, "E TOM 4 "},
    {48, "E TOM 5 "},
    {50, "E TOM 6 "},
    {78, "SCRATCH PUSH "},
    {79, "SCRATCH PULL "},
}};
constexpr std::array<DrumKeyName, 27> kAnalogKitKeys{{
    {28, "REVERSE CYMBAL "},     {30, "HI Q "},
    {31, "SD ROCK H "},          {33, "BASS DRUM M "},
    {35, "BD ANALOG L "},        {36, "BD ANALOG H "},
    {37, "ANALOG SIDE STICK "},  {38, "ANALOG SNARE L "},
    {40, "ANALOG SNARE H "},     {41, "ANALOG TOM 1 "},
    {42, "ANALOG HH CLOSED 1 "}, {43, "ANALOG TOM 2 "},
    {44, "ANALOG HH CLOSED 2 "}, {45, "ANALOG TOM 3 "},
    {46, "Analog HH Open "},     {47, "ANALOG TOM 4 "},
    {48, "ANALOG TOM 5 "},       {49, "ANALOG CYMBAL "},
    {50, "ANALOG TOM 6 "},       {56, "ANALOG COWBELL "},
    {62, "ANALOG CONGA H "},     {63, "ANALOG CONGA M "},
    {64, "ANALOG CONGA L "},     {70, "ANALOG MARACAS "},
    {75, "ANALOG CLAVES "},      {78, "SCRATCH PUSH "},
    {79, "SCRATCH PULL "},
}};
constexpr std::array<DrumKeyName, 7> kJazzKitKeys{{
    {36, "BD JAZZ "},
    {41, "JAZZ TOM 1 "},
    {43, "JAZZ TOM 2 "},
    {45, "JAZZ TOM 3 "},
    {47, "JAZZ TOM 4 "},
    {48, "JAZZ TOM 5 "},
    {50, "JAZZ TOM 6 "},
}};
constexpr std::array<DrumKeyName, 10> kBrushKitKeys{{
    {31, "BRUSH SLAP L "},
    {36, "BD SOFT "},
    {38, "BRUSH SLAP "},
    {40, "BRUSH TAP "},
    {41, "BRUSH TOM 1 "},
    {43, "BRUSH TOM 2 "},
    {45, "BRUSH TOM 3 "},
    {47, "BRUSH TOM 4 "},
    {48, "BRUSH TOM 5 "},
    {50, "BRUSH TOM 6 "},
}};
// The JAZZ TOM names are repeated from the jazz kit because the look-up falls back to kit 0 alone,
// not to a neighbouring kit.
constexpr std::array<DrumKeyName, 11> kClassicKitKeys{{
    {36, "GRAN CASA "},
    {41, "JAZZ TOM 1 "},
    {43, "JAZZ TOM 2 "},
    {45, "JAZZ TOM 3 "},
    {47, "JAZZ TOM 4 "},
    {48, "JAZZ TOM 5 "},
    {49, "HAND CYM. OPEN L "},
    {50, "JAZZ TOM 6 "},
    {51, "HAND CYM. CLOSED L "},
    {57, "HAND CYM. OPEN H "},
    {59, "HAND CYM. CLOSE H "},
}};
// A leading '*' is data that DrumKeyDisplayName tests: such a name appears only if
// ExtraVoicesOffered accepts the synth family. The keys here run past 84, where kit 0 has no
// names.
constexpr std::array<DrumKeyName, 21> kSfx1KitKeys{{
    {36, "GTR CUT NOISE "},
    {37, "GTR CUT NOISE 2 "},
    {38, "*DIST. CUT NOISE "},
    {39, "STRING SLAP "},
    {40, "*BASS SLIDE "},
    {41, "*PICK SCRAPE "},
    {52, "FL.KEY.CLICK"},
    {68, "RAIN "},
    {69, "THUNDER "},
    {70, "WIND "},
    {71, "STREAM "},
    {72, "BUBBLE "},
    {73, "FEED "},
    {84, "DOG "},
    {85, "HORSE GALLOP "},
    {86, "BIRD 2 "},
    {87, "*KITTY "},
    {88, "*GROWL "},
    {89, "*HAUNTED "},
    {90, "GORST "},
    {91, "MAOU "},
}};
constexpr std::array<DrumKeyName, 28> kSfx2KitKeys{{
    {36, "DIAL TONE "},   {37, "DOOR CREAKING "}, {38, "DOOR SLAM "},       {39, "SCRATCH "},
    {40, "SCRATCH 2 "},   {41, "WINDCHIME "},     {42, "TELEPHONE RING2 "}, {52, "ENGINE START "},
    {53, "TIRE SCRECH "}, {54, "CAR PASSING "},   {55, "CRASH "},           {56, "SIREN "},
    {57, "TRAIN "},       {58, "JETPLANE "},      {59, "STARSHIP "},        {60, "BURST NOISE "},
    {61, "COASTER "},     {62, "SVMARINE "},      {68, "LAUGHING "},        {69, "SCREAMING "},
    {70, "PUNCH "},       {71, "HEARTBEAT "},     {72, "FOOTSTEPS "},       {73, "*APPLAUS2 "},
    {84, "MACHINE GUN "}, {85, "LASER GUN "},     {86, "EXPLOSION "},       {87, "FIREWORK "},
}};
// The position of a row is the kit index used by Kit and DrumKeyDisplayName, so reordering rows
// changes what an index means. The number in the second column cannot serve as a key by itself: 0
// and 1 each occur twice, for the first two kits and again for the SFX kits.
constexpr std::array<KitRow, kKits> kKitRows{{
    {"STANDARD KIT", 0, kStandardKitKeys},
    {"STANDARD KIT 2", 1, kStandardKit2Keys},
    {"ROOM KIT", 8, kRoomKitKeys},
    {"ROCK KIT", 16, kRockKitKeys},
    {"ELECTRO KIT", 24, kElectroKitKeys},
    {"ANALOG KIT", 25, kAnalogKitKeys},
    {"JAZZ KIT", 32, kJazzKitKeys},
    {"BRUSH KIT", 40, kBrushKitKeys},
    {"CLASSIC KIT", 48, kClassicKitKeys},
    {"SFX 1 KIT", 0, kSfx1KitKeys},
    {"SFX 2 KIT", 1, kSfx2KitKeys},
}};

// Indexed by part mode minus 1, so the order must follow the mode numbers 1 to 5.
constexpr std::array<std::string_view, 5> kDrumPartModeNames{"STD DRUM", "DRUM S1", "DRUM S2",
                                                             "DRUM S3", "DRUM S4"};

// Equal neighbours fail too, which rules out duplicate keys. Starting at 1 lets an empty or
// one-entry list pass without reading a predecessor that does not exist.
constexpr bool KeysRise(std::span<const DrumKeyName> keys) {
    for (size_t i = 1; i < keys.size(); ++i)
        if (keys[i - 1].key >= keys[i].key) return false;
    return true;
}

constexpr bool AllKitsWellFormed() {
    for (const auto& kit : kKitRows) {
        if (!KeysRise(kit.keys)) return false;
        // DrumKeyDisplayName turns away keys outside this range before it searches, so an entry
        // beyond the limits could never be shown.
        for (const auto& k : kit.keys)
            if (k.key < kFirstDrumKey || k.key > kLastDrumKey) return false;
    }
    return true;
}

// The look-up below is a binary search over the keys.
static_assert(AllKitsWellFormed(), "key lists must rise and stay within the drum keys");
// Rising from 13 to 84 with 72 entries: kit 0's name of key k sits at k - 13.
static_assert(kStandardKitKeys.size() == kLastStandardKey - kFirstDrumKey + 1);
// Size and end points alone would still allow a gap hidden by a duplicate. Together with the
// strict rise checked above, they force the 72 entries to be every key from 13 to 84, which direct
// indexing depends on.
static_assert(kStandardKitKeys.front().key == kFirstDrumKey);
static_assert(kStandardKitKeys.back().key == kLastStandardKey);

// Finds the name a kit lists itself, without falling back to kit 0; nullopt tells the caller to
// keep what it already has.
std::optional<std::string_view> OwnKeyName(const KitRow& kit, int key) {
    // lower_bound gives the first entry whose key is not below the wanted one, which need not be a
    // match. In the room kit, key 42 lands on the entry for 43.
    const auto it = std::lower_bound(kit.keys.begin(), kit.keys.end(), key,
                                     [](const DrumKeyName& k, int v) { return k.key < v; });
    // The end test must come first: key 60 in the room kit is above its last entry, 50, and leaves
    // nothing to dereference.
    if (it == kit.keys.end() || it->key != key) return std::nullopt;
    return it->name;
}

} // namespace

// The span views the constant table, so it stays valid for the whole run, and its positions are
// the indices Kit takes.
std::span<const KitRow> KitTable() {
    return kKitRows;
}

// Throws on a bad index, unlike DrumKeyDisplayName, which answers with the placeholder text. The
// reference points into the constant table and does not expire.
const KitRow& Kit(int index) {
    if (index < 0 || index >= kKits) throw std::out_of_range("kit index out of range");
    return kKitRows[static_cast<size_t>(index)];
}

// Builds the name in layers, each overwriting the last: placeholder, kit 0's name, then the kit's
// own. For the room kit, key 36 ends as "BD ROOM " and key 42 keeps "HI-HAT CLOSED".
std::string DrumKeyDisplayName(int kit, int key, int synthFamily) {
    std::string_view text = kNoDrumKeyText;
    // Both later table accesses cast to size_t, where a negative value would become a huge index,
    // so bad kits and keys must leave here.
    if (key < kFirstDrumKey || key > kLastDrumKey || kit < 0 || kit >= kKits)
        return std::string(text);
    // Kits from kFirstSfxKit up skip this step, so keys they do not list keep the placeholder. The
    // upper limit matters because drum keys go beyond 84, whose index 71 is the last in the
    // standard list.
    if (kit < kFirstSfxKit && key <= kLastStandardKey)
        text = kStandardKitKeys[static_cast<size_t>(key - kFirstDrumKey)].name;
    const auto own = OwnKeyName(kKitRows[static_cast<size_t>(kit)], key);
    // A starred name that is not offered leaves the earlier text in place; when it is offered, the
    // star stays in the returned string.
    if (own && (ExtraVoicesOffered(synthFamily) || !own->starts_with('*'))) text = *own;
    return std::string(text);
}

// Modes 1 to 5 map to entries 0 to 4; any other mode, 0 included, gives an empty view.
std::string_view DrumPartModeName(int partMode) {
    if (partMode < 1 || partMode > static_cast<int>(kDrumPartModeNames.size())) return {};
    return kDrumPartModeNames[static_cast<size_t>(partMode - 1)];
}

// Modes 2 to 5 become setups 0 to 3, so mode 3, "DRUM S2", gives 1. Mode 1, "STD DRUM", has no
// setup and gives -1 like every other value, so check the result before using it as an index.
int DrumSetupForPartMode(int partMode) {
    return partMode >= 2 && partMode <= 5 ? partMode - 2 : -1;
}

} // namespace ondrix
