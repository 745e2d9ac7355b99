// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/VoiceTables.h"

#include "model/SynthModels.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace ondrix {
namespace {

// Names are stored exactly as the panel lists show them: the "&&" pairs, the trailing blanks
// and the charts' own spellings are part of the data.
constexpr std::array<VoiceEntry, 128> kCapitalVoices{{
    {0, "Grand Piano"},
    {1, "Brite Piano"},
    {2, "Electric Grand"},
    {3, "Honky Tonk"},
    {4, "Electric Piano1"},
    {5, "Electric Piano2"},
    {6, "Harpsicord"},
    {7, "Clavicord"},
    {8, "Celesta"},
    {9, "Glockenspiel"},
    {10, "Music Box"},
    {11, "Vibes"},
    {12, "Marimba"},
    {13, "Xylophone"},
    {14, "Tubular Bell"},
    {15, "Dulcimer"},
    {16, "Drawbar Organ"},
    {17, "Percusive Orgn"},
    {18, "Rock Organ"},
    {19, "Church Organ"},
    {20, "Reed Organ"},
    {21, "Accordion"},
    {22, "Harmnica"},
    {23, "Tango Accordian"},
    {24, "Nylon Guitar"},
    {25, "Steel Guitar"},
    {26, "Jazz Guitar"},
    {27, "Clean Guitar"},
    {28, "Mute Guitar"},
    {29, "Overdrive"},
    {30, "Distortion Guitar"},
    {31, "Guitar Harmonics"},
    {32, "Acoustic Bass"},
    {33, "Finger Bass."},
    {34, "Picked Bass"},
    {35, "Fretless Bass"},
    {36, "Slap Bass1"},
    {37, "Slap Bass2"},
    {38, "Syn Bass1"},
    {39, "Syn Bass2"},
    {40, "Violin"},
    {41, "Viola"},
    {42, "Cello"},
    {43, "Contrabass"},
    {44, "Tremelo Strings"},
    {45, "Pizzicato Strings"},
    {46, "Harp"},
    {47, "Timpani"},
    {48, "Strings1"},
    {49, "Strings2"},
    {50, "Syn. String1"},
    {51, "Syn. String2"},
    {52, "Choir Aah"},
    {53, "Voice Ooh"},
    {54, "Syn. Voice"},
    {55, "Orchestra Hit"},
    {56, "Trumpet"},
    {57, "Trombone"},
    {58, "Tuba"},
    {59, "Mute. Trumpet"},
    {60, "French Horn"},
    {61, "Brass Section"},
    {62, "Syn. Brass1"},
    {63, "Syn. Brass2"},
    {64, "Soprano Sax"},
    {65, "Alto Sax"},
    {66, "Tenor Sax"},
    {67, "Baritone Sax"},
    {68, "Oboe"},
    {69, "English Horn"},
    {70, "Bassoon"},
    {71, "Clarinet"},
    {72, "Piccolo"},
    {73, "Flute"},
    {74, "Recorder"},
    {75, "Pan Flute"},
    {76, "Bottle"},
    {77, "Shakhchi"},
    {78, "Whistle"},
    {79, "Ocarina"},
    {80, "Square Lead"},
    {81, "Saw Lead"},
    {82, "Caliope Lead"},
    {83, "Chiffer Lead"},
    {84, "Charang Lead"},
    {85, "Voice Lead"},
    {86, "Fifth Lead"},
    {87, "Bass && Lead"},
    {88, "New Age Pad"},
    {89, "Warm Pad"},
    {90, "PolySynth Pad"},
    {91, "Choir Pad"},
    {92, "Bowed Pad"},
    {93, "Metal Pad"},
    {94, "Halo Pad"},
    {95, "Sweep Pad"},
    {96, "Rain"},
    {97, "Sound Track"},
    {98, "Crystal"},
    {99, "Atmosphere"},
    {100, "Bright"},
    {101, "Goblins"},
    {102, "Echoes"},
    {103, "Sci - Fi"},
    {104, "Sitar"},
    {105, "Banjo"},
    {106, "Shamisen"},
    {107, "Koto"},
    {108, "Kalimba"},
    {109, "Bag Pipe"},
    {110, "Fiddle"},
    {111, "Shanai"},
    {112, "Tinkle Bell"},
    {113, "Agogo"},
    {114, "Steel Drum"},
    {115, "Woodblock"},
    {116, "Taiko Drum"},
    {117, "Melo Tom"},
    {118, "Syn. Drum"},
    {119, "Reverse Cymbl"},
    {120, "Fret Noiz"},
    {121, "Breath Noiz"},
    {122, "Seashore"},
    {123, "Tweet"},
    {124, "Telephone"},
    {125, "Helicopter"},
    {126, "Applause"},
    {127, "Gunshot"},
}};
// The programs jump from 7 to 11, so position and program part ways here. FindVoiceIndex(1, 11)
// returns position 8, and FindVoiceIndex(1, 8) returns -1 because program 8 has no entry.
constexpr std::array<VoiceEntry, 10> kKspVoices{{
    {0, "Grand PianoK"},
    {1, "Brite PianoK"},
    {2, "Elec Gr.PianoK"},
    {3, "Honky TonkK"},
    {4, "El. Piano1K"},
    {5, "El. Piano2K"},
    {6, "Harpsi.K"},
    {7, "Clavi.K"},
    {11, "VibesK"},
    {12, "MarimbaK"},
}};
// This list belongs to bank index 2, whose LSB is 3. Lookups take the index, so FindVoice(2, 52)
// gives "Syn. Choir"; BankIndexOf converts from the LSB.
constexpr std::array<VoiceEntry, 3> kStereoVoices{{
    {48, "Syn. Strings"},
    {49, "Syn. SlwStr"},
    {52, "Syn. Choir"},
}};
// A program missing from a list like this one is not an error: FindVoice returns nullopt for it,
// and the voice list shows bank 0's name in that row instead.
constexpr std::array<VoiceEntry, 4> kSingleVoices{{
    {39, "Mello Syn.Brass2"},
    {60, "French Horn Solo"},
    {80, "Square 2"},
    {81, "Saw 2"},
}};
constexpr std::array<VoiceEntry, 7> kSlowVoices{{
    {40, "Slow Violin"},
    {44, "Slow Tremelo Str"},
    {48, "Slow Strings"},
    {49, "Legato Strings"},
    {80, "LM Square"},
    {81, "Thick Saw"},
    {102, "Echo Pad2"},
}};
// The star at the start of a name is read by VoiceOffered, so it is a flag as well as text.
// FindVoice and FindVoiceIndex ignore it and return program 30 here for any model.
constexpr std::array<VoiceEntry, 4> kFstdecVoices{{
    {30, "*Dst Rhythm Gtr"},
    {39, "Seq Bass"},
    {62, "Quack Brass"},
    {98, "Syn Drum Cmp"},
}};
// Hiding a starred voice does not renumber the list. "Popcorn" stays at position 1 even when the
// voice before it is not offered, so item data means the same for every model.
constexpr std::array<VoiceEntry, 3> kDblAttVoices{{
    {61, "*Sfrznd Brass"},
    {98, "Popcorn"},
    {102, "Echo Pan"},
}};
// A search drops blanks but keeps ampersands, so "Big && Low" is compared as "BIG&&LOW".
constexpr std::array<VoiceEntry, 7> kBrightVoices{{
    {24, "Nylon Gt2"},
    {25, "Steel Guitar2"},
    {52, "Choir Aahs2"},
    {56, "Trumpet2"},
    {58, "Tuba 2"},
    {87, "Big && Low"},
    {89, "Thick Pad"},
}};
constexpr std::array<VoiceEntry, 2> kBank17Voices{{
    {56, "Brite Trumpet"},
    {89, "Soft Pad"},
}};
constexpr std::array<VoiceEntry, 13> kDarkVoices{{
    {0, "Mello Gr.Piano"},
    {4, "Mello Elec.Piano1"},
    {26, "Mello Guitar"},
    {33, "Finger Dark"},
    {38, "Syn Bass1 Dark"},
    {39, "Clk Syn Bass"},
    {57, "Trmbone2"},
    {63, "Soft Brass"},
    {80, "Hollow"},
    {81, "Dyna Saw"},
    {89, "Sine Pad"},
    {98, "Tiny Bell"},
    {99, "Warm Atmosphere"},
}};
constexpr std::array<VoiceEntry, 4> kBank19Voices{{
    {39, "Syn Bass2 Dark"},
    {80, "Shmoog"},
    {81, "Digi Saw"},
    {99, "Hollow Rls"},
}};
// The next bank after LSB 20 has LSB 24. BankIndexOf(0, 21) therefore does not fall back to this
// bank but moves up to ATTACK, index 12.
constexpr std::array<VoiceEntry, 4> kResonantVoices{{
    {38, "Fast Res Bass"},
    {62, "Rez Syn Brass"},
    {81, "Big Lead"},
    {95, "Shwimmer"},
}};
constexpr std::array<VoiceEntry, 7> kAttackVoices{{
    {17, "70s Perc Organ1"},
    {30, "*Dist Guitar2"},
    {38, "Acid Bass"},
    {48, "Arco Strings"},
    {62, "Poly Brass"},
    {81, "Heavy Synth"},
    {85, "Synth Aah"},
}};
constexpr std::array<VoiceEntry, 3> kReleaseVoices{{
    {6, "Harpsi.2"},
    {24, "Nylon Guitar3"},
    {81, "Waspy Synth"},
}};
constexpr std::array<VoiceEntry, 7> kRezoswpVoices{{
    {7, "Clavi Wah"},
    {33, "Flange Bass"},
    {36, "Reso Slap"},
    {50, "Reso Strings"},
    {62, "Syn Brass3"},
    {95, "Converge"},
    {97, "Prologue"},
}};
constexpr std::array<VoiceEntry, 2> kMutedVoices{{
    {34, "Mute Pk Bass"},
    {105, "Mute Banjo"},
}};
// Variants of one instrument share its program number across banks: program 16 is "Drawbar Organ"
// in bank 0 and "Det. DrwOrgan" here. Changing a program number would detach the variant from its
// row in the list.
constexpr std::array<VoiceEntry, 18> kDetune1Voices{{
    {2, "Detuned CP80"},
    {4, "Chorus EP1"},
    {5, "Chorus EP2"},
    {16, "Det. DrwOrgan"},
    {17, "Det. PercOrgan"},
    {19, "Church Organ3"},
    {21, "Accordion It."},
    {22, "Harmonica 2"},
    {26, "Jazz Amp"},
    {27, "Chorus Guitar"},
    {35, "Fretless2"},
    {36, "Punch Thumb"},
    {39, "Smth Bass 2"},
    {52, "Mel Choir"},
    {56, "Warm Trumpet"},
    {60, "French Horn2"},
    {62, "Jump Brass"},
    {104, "Det. Sitar"},
}};
constexpr std::array<VoiceEntry, 4> kDetune2Voices{{
    {5, "DX Hard"},
    {16, "60s DrawOrgan1"},
    {17, "Lite Organ"},
    {35, "Fretless 3"},
}};
constexpr std::array<VoiceEntry, 3> kDetune3Voices{{
    {5, "DXLegend"},
    {16, "60s DrawOrgan2"},
    {35, "Fretless 4"},
}};
// Programs 30 and 50 are starred. For a family without the extra voices these two rows show bank
// 0's "Distortion Guitar" and "Syn. String1".
constexpr std::array<VoiceEntry, 14> kOctave1Voices{{
    {6, "Harpsi.3"},
    {15, "Dulcimer2"},
    {16, "70s DrawOrgan1"},
    {19, "Church Organ2"},
    {25, "12 String Gtr"},
    {30, "*Dist Guitar 3"},
    {38, "Clav. Bass"},
    {48, "60s Strings"},
    {50, "*Syn. Strings 3"},
    {55, "Orch Hit 2"},
    {61, "Tp && Tb Sec"},
    {86, "Big Five"},
    {98, "Rnd Glock"},
    {104, "Sitar 2"},
}};
constexpr std::array<VoiceEntry, 2> kOctave2Voices{{
    {16, "Draw Organ2"},
    {30, "*Power Guitar2"},
}};
constexpr std::array<VoiceEntry, 4> kFifth1Voices{{
    {16, "60s Draw Organ3"},
    {17, "Perc Organ 2"},
    {30, "*Power Guitar 1"},
    {60, "Horn Orchestra"},
}};
constexpr std::array<VoiceEntry, 2> kFifth2Voices{{
    {16, "Even Bar"},
    {30, "*Dst. 5ths"},
}};
// A single entry shows both ways a lookup can miss. For program 60 the search stops at 61, which
// is not equal; for 62 it runs to the end of the list. Both give -1.
constexpr std::array<VoiceEntry, 1> kBendVoices{{
    {61, "Brass Fall"},
}};
// With several entries on a line the order runs across and then down. A new voice has to go in at
// its place by program number, or the build stops at the check on rising programs.
constexpr std::array<VoiceEntry, 26> kTuttiVoices{{
    {0, "PianoStr"},         {2, "El. Gr. Piano1"}, {4, "Hard El.Piano"},   {16, "16+2 2/3"},
    {19, "NotreDam"},        {20, "Puff Organ"},    {25, "Nylon && Steel"}, {28, "Funk Guitar1"},
    {30, "Feedback Guitar"}, {32, "Jazz Rhythm"},   {33, "Bass && DstEG"},  {38, "TeknoBass"},
    {39, "Modular Bass"},    {44, "Susp String"},   {46, "YangChin"},       {48, "Orchestra"},
    {49, "Warm String"},     {52, "Choir String"},  {54, "Syn Vox 2"},      {61, "Brass Sec 2"},
    {63, "SynBrass4"},       {64, "Sax Section"},   {66, "Breath Tn.Sax"},  {81, "PulseSaw"},
    {98, "GlockChi"},        {99, "Nylon EP."},
}};
constexpr std::array<VoiceEntry, 15> kBank41Voices{{
    {0, "Dream"},
    {2, "El.Gr.Piano2"},
    {5, "DX+Analog"},
    {25, "Steel && Body"},
    {28, "Mute Steel Gtr"},
    {30, "Feedback Gtr2"},
    {39, "DX Bass"},
    {48, "Orchestra2"},
    {49, "Kingdom"},
    {54, "Choral"},
    {61, "HiBrass"},
    {63, "ChoirBrass"},
    {66, "SoftTenor"},
    {81, "Dr. Lead"},
    {98, "ClearBell"},
}};
constexpr std::array<VoiceEntry, 4> kBank42Voices{{
    {5, "DX Koto EP"},
    {48, "Tremolo Orch"},
    {61, "Mello Brass"},
    {98, "Chorus Bell"},
}};
constexpr std::array<VoiceEntry, 7> kVSwitchVoices{{
    {24, "Vel.Gt.Hrm"},
    {28, "Funk Guitar2"},
    {29, "Guitar Pinch"},
    {30, "*Rk Rhythm 2"},
    {33, "Finger Slap"},
    {37, "Velo Slap"},
    {65, "Hypr Alto"},
}};
// The blank at the end of "VeloStr " is part of the stored text. Searches are not affected by it,
// because SearchForm removes blanks from names and query alike.
constexpr std::array<VoiceEntry, 12> kVXfadeVoices{{
    {4, "VX El.P1"},
    {5, "VX El.P2"},
    {11, "HardVibe"},
    {28, "Jazz Man"},
    {30, "*RockRhythm"},
    {32, "VXUprght"},
    {33, "FngBass2"},
    {48, "VeloStr "},
    {62, "AnaVelBr"},
    {63, "VelBrss2"},
    {81, "VeloLead"},
    {96, "ClaviPad"},
}};
// Each array's size is written out by hand. Adding an entry means raising it; a size left too
// large would fill the end with zero entries, whose program 0 breaks the rising order and fails
// the check below.
constexpr std::array<VoiceEntry, 50> kWaveVoices{{
    {4, "60sEl.P"},     {7, "PulseClv"},   {10, "Orge1"},     {12, "SineMrmb"},  {16, "Organ Ba"},
    {18, "RotaryOr"},   {19, "OrgFlute"},  {23, "TngoAcd2"},  {27, "*CleanGt2"}, {31, "*AcoHarmo"},
    {33, "*JazzBass"},  {38, "Oscar"},     {39, "X WireBa"},  {49, "70sStr"},    {50, "Syn Str4"},
    {52, "StrngAah"},   {53, "*VoiceDoo"}, {54, "*AnaVoice"}, {55, "Impact"},    {59, "*MuteTrp2"},
    {62, "AnaBrss1"},   {63, "AnaBrss2"},  {66, "TnrSax 2"},  {75, "*PanFlut2"}, {80, "Mellow"},
    {82, "*Vent Syn"},  {83, "Rubby"},     {84, "DistLead"},  {85, "VoxLead"},   {87, "Fat&Prky"},
    {88, "Fantasy2"},   {89, "Horn Pad"},  {90, "PolyPd80"},  {91, "Heaven2"},   {92, "Glacier"},
    {93, "Tine Pad"},   {95, "PolarPad"},  {96, "HrmoRain"},  {97, "Ancestrl"},  {98, "SynMalet"},
    {99, "NylnHarp"},   {100, "FantaBel"}, {101, "GobSyn"},   {102, "EchoBell"}, {103, "Starz"},
    {108, "*BigKalim"}, {111, "Shanai2"},  {117, "Mel Tom2"}, {118, "Ana Tom"},  {119, "*Rev Cym2"},
}};
constexpr std::array<VoiceEntry, 30> kBank65Voices{{
    {7, "PierceCl"},   {16, "70sDrOr2"}, {18, "SloRotar"},  {19, "TrmOrgFl"},  {31, "GtFeedbk"},
    {33, "ModAlem"},   {38, "SqrBass"},  {49, "Str Ens3"},  {50, "SS Str"},    {52, "*Male Aah"},
    {55, "*BrssStab"}, {80, "SoloSine"}, {82, "Pure Pad"},  {84, "WireLead"},  {87, "SoftWurl"},
    {89, "RotarStr"},  {90, "ClickPad"}, {91, "*Lite Pad"}, {92, "GlassPad"},  {93, "Pan Pad"},
    {95, "Sweepy"},    {96, "AfrcnWnd"}, {97, "*Rave"},     {98, "SftCryst"},  {99, "Harp Vox"},
    {101, "50sSciFi"}, {102, "Big Pan"}, {103, "*Odyssey"}, {117, "Real Tom"}, {118, "ElecPerc"},
}};
constexpr std::array<VoiceEntry, 15> kBank66Voices{{
    {16, "CheezOrg"},
    {18, "FstRotar"},
    {31, "GtrHrmo2"},
    {38, "RubberBa"},
    {55, "*DoublHit"},
    {80, "SineLead"},
    {90, "Ana Pad"},
    {91, "Itopia"},
    {95, "Celstial"},
    {96, "Caribean"},
    {98, "LoudGlok"},
    {99, "AtmosPad"},
    {101, "Ring Pad"},
    {102, "SynPiano"},
    {117, "Rock Tom"},
}};
constexpr std::array<VoiceEntry, 8> kBank67Voices{{
    {16, "DrawOrg3"},
    {55, "*BrStab80"},
    {90, "SquarPad"},
    {91, "CC Pad"},
    {98, "XmasBell"},
    {99, "Planet"},
    {101, "Ritual"},
    {102, "Creation"},
}};
constexpr std::array<VoiceEntry, 3> kBank68Voices{{
    {98, "VibeBell"},
    {101, "ToHeaven"},
    {102, "Stardust"},
}};
constexpr std::array<VoiceEntry, 3> kBank69Voices{{
    {98, "DigiBell"},
    {101, "*MilkyWay"},
    {102, "Reso Pan"},
}};
constexpr std::array<VoiceEntry, 2> kBank70Voices{{
    {98, "AirBells"},
    {101, "Night"},
}};
constexpr std::array<VoiceEntry, 2> kBank71Voices{{
    {98, "BellHarp"},
    {101, "Glisten"},
}};
constexpr std::array<VoiceEntry, 2> kBank72Voices{{
    {98, "Gamelmba"},
    {101, "*Puffy"},
}};
// LSB 96 follows 72 in the table, so BankIndexOf sends any LSB from 73 to 96 to this bank, index
// 38, provided the MSB is not that of the SFX bank.
constexpr std::array<VoiceEntry, 27> kBank96Voices{{
    {12, "*Balafon"},  {14, "ChrchBel"},   {15, "Cimbalom"},   {24, "Ukulele"},   {25, "Mandolin"},
    {26, "*PdlSteel"}, {28, "*Mu.DstGt"},  {35, "SynFretl"},   {38, "Hammer"},    {53, "*VoiceHmm"},
    {56, "*FluglHrn"}, {71, "*BassClar"},  {75, "*Kawala"},    {81, "Seq Ana"},   {100, "Smokey"},
    {101, "BelChoir"}, {104, "Tambra"},    {105, "Rabab"},     {106, "*Tsugaru"}, {107, "T.Koto"},
    {111, "Pungi"},    {112, "Bonang "},   {113, "*Atrigane"}, {114, "*Tablas"},  {115, "Castanet"},
    {116, "Gr.Cassa"}, {119, "*RevSnar1"},
}};
constexpr std::array<VoiceEntry, 11> kBank97Voices{{
    {12, "Balafon2"},
    {14, "Carillon"},
    {15, "Santur"},
    {35, "Smooth"},
    {104, "Tamboura"},
    {105, "Gopichnt"},
    {107, "Kanoon"},
    {111, "Hichriki"},
    {112, "Gender"},
    {114, "GlasPerc"},
    {119, "*RevSnar2"},
}};
constexpr std::array<VoiceEntry, 5> kBank98Voices{{
    {12, "Log Drum"},
    {105, "Oud"},
    {112, "Gamelan "},
    {114, "ThaiBell"},
    {119, "*RevKick1"},
}};
constexpr std::array<VoiceEntry, 2> kBank99Voices{{
    {112, "S.Gamlan "},
    {119, "*RevConBD"},
}};
constexpr std::array<VoiceEntry, 2> kBank100Voices{{
    {112, "Rama Cym"},
    {119, "*Rev Tom1"},
}};
// This is the last bank before SFX, with LSB 101. For a higher LSB the loop in BankIndexOf finds
// no row and the result is the SFX index.
constexpr std::array<VoiceEntry, 2> kBank101Voices{{
    {112, "AsianBel"},
    {119, "*Rev Tom2"},
}};
// Programs 6 to 15 and the other gaps have no voice here. Unlike other banks, this one does not
// borrow bank 0's names in the list: NormalRows fills the gaps with kSilenceName.
constexpr std::array<VoiceEntry, 49> kSfxVoices{{
    {0, "Guitar Cut Noise "},
    {1, "Guitar Cut Noise 2"},
    {2, "*Dist. Cut Noise"},
    {3, "String Slap"},
    {4, "*Bass Slide"},
    {5, "*Pick Scrape"},
    {16, "Flute Key Click"},
    {32, "Rain"},
    {33, "Thunder"},
    {34, "Wind"},
    {35, "Stream "},
    {36, "Bubble"},
    {37, "Feed"},
    {48, "Dog"},
    {49, "Horse Gallop"},
    {50, "Bird 2"},
    {51, "*Kitty"},
    {52, "*Growl"},
    {53, "*Haunted "},
    {54, "Ghost"},
    {55, "Maou "},
    {64, "Dial Tone"},
    {65, "Door Creaking"},
    {66, "Door Slam"},
    {67, "Scratch"},
    {68, "Scratch 2"},
    {69, "Windchime"},
    {70, "Telephone Ring 2"},
    {80, "Engine Start"},
    {81, "Tyre Screech"},
    {82, "Car Passing"},
    {83, "Crash"},
    {84, "Siren"},
    {85, "Train"},
    {86, "Jetplane "},
    {87, "Starship"},
    {88, "Burst Noise"},
    {89, "Coaster"},
    {90, "Submarine"},
    {96, "Laughing"},
    {97, "Screaming"},
    {98, "Punch "},
    {99, "Heartbeat"},
    {100, "Footsteps"},
    {101, "*Applause2"},
    {112, "Machine Gun"},
    {113, "Laser Gun"},
    {114, "Explosion"},
    {115, "Firework"},
}};
// The row position is the bank index used by the lookups, the voice list and the bank text, so
// inserting a row renumbers those after it. Row 0 must stay the full list of 128 programs, since
// other banks borrow its names. The LSBs must rise up to the SFX row because BankIndexOf takes the
// first that is large enough; no compile-time check covers that order. The voices are views of the
// arrays above, not copies.
constexpr std::array<BankRow, kBanks> kBankRows{{
    {"CAPITAL", 0, 0, kCapitalVoices},    {"KSP", 0, 1, kKspVoices},
    {"STEREO", 0, 3, kStereoVoices},      {"SINGLE", 0, 6, kSingleVoices},
    {"SLOW", 0, 8, kSlowVoices},          {"FSTDEC", 0, 12, kFstdecVoices},
    {"DBL ATT", 0, 14, kDblAttVoices},    {"BRIGHT", 0, 16, kBrightVoices},
    {"BANK 17", 0, 17, kBank17Voices},    {"DARK", 0, 18, kDarkVoices},
    {"BANK 19", 0, 19, kBank19Voices},    {"RESONANT", 0, 20, kResonantVoices},
    {"ATTACK", 0, 24, kAttackVoices},     {"RELEASE", 0, 25, kReleaseVoices},
    {"REZOSWP", 0, 27, kRezoswpVoices},   {"MUTED", 0, 28, kMutedVoices},
    {"DETUNE1", 0, 32, kDetune1Voices},   {"DETUNE2", 0, 33, kDetune2Voices},
    {"DETUNE3", 0, 34, kDetune3Voices},   {"OCTAVE1", 0, 35, kOctave1Voices},
    {"OCTAVE2", 0, 36, kOctave2Voices},   {"5TH 1", 0, 37, kFifth1Voices},
    {"5TH 2", 0, 38, kFifth2Voices},      {"BEND", 0, 39, kBendVoices},
    {"TUTTI", 0, 40, kTuttiVoices},       {"BANK 41", 0, 41, kBank41Voices},
    {"BANK 42", 0, 42, kBank42Voices},    {"V.SWITCH", 0, 43, kVSwitchVoices},
    {"V.XFADE", 0, 45, kVXfadeVoices},    {"WAVE", 0, 64, kWaveVoices},
    {"BANK 65", 0, 65, kBank65Voices},    {"BANK 66", 0, 66, kBank66Voices},
    {"BANK 67", 0, 67, kBank67Voices},    {"BANK 68", 0, 68, kBank68Voices},
    {"BANK 69", 0, 69, kBank69Voices},    {"BANK 70", 0, 70, kBank70Voices},
    {"BANK 71", 0, 71, kBank71Voices},    {"BANK 72", 0, 72, kBank72Voices},
    {"BANK 96", 0, 96, kBank96Voices},    {"BANK 97", 0, 97, kBank97Voices},
    {"BANK 98", 0, 98, kBank98Voices},    {"BANK 99", 0, 99, kBank99Voices},
    {"BANK 100", 0, 100, kBank100Voices}, {"BANK 101", 0, 101, kBank101Voices},
    {"SFX", 64, 0, kSfxVoices},
}};

// The comparison is strict, so two entries with the same program fail as well as a wrong order.
// Starting at 1 lets an empty list or a single entry pass without reading outside it.
constexpr bool ProgramsRise(std::span<const VoiceEntry> voices) {
    for (size_t i = 1; i < voices.size(); ++i)
        if (voices[i - 1].program >= voices[i].program) return false;
    return true;
}

// Being constexpr, this runs in the static_assert below: a misplaced entry in any bank stops the
// build, and nothing is checked at run time.
constexpr bool AllBanksRise() {
    for (const auto& bank : kBankRows)
        if (!ProgramsRise(bank.voices)) return false;
    return true;
}

// FindVoice relies on the order for its binary search.
static_assert(AllBanksRise(), "voice lists must rise in program number");
// Ties kSfxBank to the row with MSB 64. If a bank were inserted before SFX and the constant left
// as it was, the build would stop here. BankIndexOf compares with this row's MSB, and BankText
// prints "64/" for it as fixed text.
static_assert(kBankRows[kSfxBank].msb == 64);

} // namespace

// The span views static data, so callers may keep it for the life of the program.
std::span<const BankRow> BankTable() {
    return kBankRows;
}

// An index outside the table throws and never yields a substitute bank. Callers that may hold such
// a value, like BankText and BuildVoiceRows, test the range first and choose their own fallback.
// The reference points into the static table and stays valid.
const BankRow& Bank(int index) {
    if (index < 0 || index >= kBanks) throw std::out_of_range("bank index out of range");
    return kBankRows[static_cast<size_t>(index)];
}

// An MSB equal to that of the SFX bank decides alone, whatever the LSB. Any other MSB is ignored,
// and the first row whose LSB is at least the wanted one is taken: 0 gives index 0, 2 gives index
// 2 (LSB 3), and 17 gives index 8 exactly. The result is always a valid index, but it need not be
// an exact match.
int BankIndexOf(int msb, int lsb) {
    if (msb == kBankRows[kSfxBank].msb) return kSfxBank;
    for (int i = 0; i < kBanks; ++i)
        if (kBankRows[static_cast<size_t>(i)].lsb >= lsb) return i;
    return kSfxBank;
}

// Families with the extra voices are offered every name; the rest only names without a leading
// star. Only the first character counts, and an empty name is offered.
bool VoiceOffered(std::string_view name, int synthFamily) {
    return ExtraVoicesOffered(synthFamily) || !name.starts_with('*');
}

// The result is a position in the bank's list, the same number that unmarked voice rows carry as
// item data. A bank or program out of range gives -1 just like a missing voice, so callers need no
// check beforehand and cannot tell the two apart.
int FindVoiceIndex(int bank, int program) {
    if (bank < 0 || bank >= kBanks || program < 0 || program > 127) return -1;
    const auto voices = kBankRows[static_cast<size_t>(bank)].voices;
    // lower_bound halves the list and needs it sorted by program, which the static_assert above
    // guarantees. The comparison takes the entry first and the number second, the order in which
    // lower_bound passes them.
    const auto it = std::lower_bound(voices.begin(), voices.end(), program,
                                     [](const VoiceEntry& v, int p) { return v.program < p; });
    // lower_bound returns the first program not below the wanted one, which may be a different
    // voice or the end. In KSP, asking for 8 stops at 11. The end test must come first, since the
    // end iterator may not be dereferenced.
    if (it == voices.end() || it->program != program) return -1;
    return static_cast<int>(it - voices.begin());
}

// The entry is returned as a copy, and a missing voice as nullopt. The negative index has to be
// caught before the cast, which would turn -1 into a huge position.
std::optional<VoiceEntry> FindVoice(int bank, int program) {
    const int index = FindVoiceIndex(bank, program);
    if (index < 0) return std::nullopt;
    return kBankRows[static_cast<size_t>(bank)].voices[static_cast<size_t>(index)];
}

} // namespace ondrix
