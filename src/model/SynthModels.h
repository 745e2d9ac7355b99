// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tone generator models the editor serves and everything that differs
// between them: the rest of the code asks a model's record by capability and
// never compares synthFamily or synthModel itself.

#include <optional>
#include <span>
#include <string_view>

namespace ondrix {

// synthModel values.
inline constexpr int MODEL_DB50 = 0;
inline constexpr int MODEL_MU = 1; // MU50, and given for the MU80
inline constexpr int MODEL_SW60 = 2;
inline constexpr int MODEL_LVL1 = 3;

// synthFamily values, and the index of the factory and default tables a model reads.
inline constexpr int FAMILY_MU80 = 0;
inline constexpr int FAMILY_SMALL = 1; // every model but the MU80

// Which entries of the effect type lists a model offers.
enum class EffectTypeSet {
    Mu80,  // the entries marked for the MU80 family
    Small, // the entries marked for the other family
    Basic, // only the entries every XG model has (XG Level 1)
};

struct SynthModelInfo {
    int radioId; // button id in the Select Synth dialog
    std::string_view buttonText;
    int family;                   // synthFamily
    int model;                    // synthModel
    std::string_view configValue; // text in the configuration file, also the CLI's name
    int logoImage;                // panel picture of the model's logo
    int defaultsFamily;           // factory and default tables: FAMILY_MU80 or FAMILY_SMALL
    int parts;                    // parts the model plays (32 or 16)
    int midiFileParts;            // parts a MIDI file export may write
    int drumSetups;               // drum setups a part mode may select
    int effectBlocks;             // reverb, chorus, variation and (4) insertion
    int ctrlSources;              // controller sources offered
    bool secondPort;              // MIDI input B: output port B, receive channels 17..32
    bool masterAttenuator;        // the system's Master Attenuator
    bool multiEq;                 // the multi EQ
    bool adParts;                 // A/D parts and their page
    bool adInputGain;             // the A/D Input Gain switch
    bool soundCardSetting;        // the sound card setting byte can take over the variation
    bool swMixer;                 // the SW Mixer command
    bool levelOneParams;          // only the XG Level 1 part, effect and controller rows
    bool extraVoices;             // the voices and drum key names marked '*' in the tables
    EffectTypeSet effectTypes;    // the entries of the type lists
    bool pitchChange;             // variation PITCH CHANGE offered in the type list
    bool pitchChangeAtStartup;    // PITCH CHANGE recognised in the startup setup
};

// The five models in the dialog's order: MU80, MU50, DB50XG, SW60XG, XG Level 1.
std::span<const SynthModelInfo> SynthModels();

// Look-up by configuration text ("MU80", "MU50", "DB50", "SW60", "LVL1"), exact case.
std::optional<SynthModelInfo> FindSynthByConfig(std::string_view value);

// The one rule for a synthFamily value: 1 is the small family, any other value
// the MU80's (family 0), so a stray value reads the MU80's tables.
int NormalFamily(int family);

// The model record for a family/model pair: the MU80 for the MU80 family
// whatever the model; an unknown model of the small family reads as the DB50XG
// (model 0), as the configuration file and the logo always took it.
const SynthModelInfo& SynthFor(int family, int model);

// Whether two family/model pairs name the same model.
bool SameSynth(int family, int model, int otherFamily, int otherModel);

// Shorthands for the capabilities asked most.
int EffectBlocksOffered(int family);
int CtrlSourcesOffered(int family, int model);
bool MixerOffered(int family, int model);
int MaxMidiFileParts(int family);
int DefaultsFamily(int family);
bool ExtraVoicesOffered(int family);

} // namespace ondrix
