// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's settings between runs: the "ONDRIX.INI" file with its
// [DEVICES], [MODULE] and [OPTIONS] sections, read at start and written at
// close.

#include "app/PrivateProfile.h"
#include "app/TextFile.h"
#include "files/MidiFileSettings.h"
#include "model/SynthModels.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ondrix {

inline constexpr std::string_view kConfigFileName = "ONDRIX.INI";

// Each stored value is read into a buffer of this many characters, the
// terminator included, so longer values are cut to one character less.
inline constexpr size_t kConfigValueChars = 20;

struct SynthChoice {
    int family = 0;
    int model = MODEL_MU;
    bool operator==(const SynthChoice&) const = default;
};

// The port lists as the panel shows them: entry 0 is "NONE", entry k stands
// for device k - 1. IN and SYNTH IN offer the same list, as outputs A and B do.
struct DeviceLists {
    std::vector<std::string> input{"NONE"};
    std::vector<std::string> output{"NONE"};
};

// Every stored setting. The member defaults are what a missing file gives.
struct ConfigValues {
    int inEntry = 0; // selected list entries
    int outAEntry = 0;
    int outBEntry = 0;
    int synthInEntry = 0;
    // The device names stored for the ports: kept while their device (or the
    // MIDI system) is absent, so that it is found again when it is back.
    std::string inName;
    std::string outAName;
    std::string outBName;
    std::string synthInName;
    int deviceNumber = 0; // 0..255 as stored; messages use its low four bits
    int midiThru = 0;
    SynthChoice synth;    // written here; read by ReadSynthSetting
    int midiFile = 0;     // "&Save Midi Files" option
    int controller = 0;   // Midi Content
    int parts = 0;        // Number Of Parts: 0 = 16, 1 = 32
    int syxFile = 0;      // "Save S&YX" option
    int timeBase = 11;    // index into the timebase list
    int format = 1;       // Standard MIDI File format
    double tempo = 120.0; // beats per minute
};

// [OPTIONS] Synth: nothing when it is missing or "NONE" (the user is asked);
// the four model keys give their model and any other text the MU80.
std::optional<SynthChoice> ReadSynthSetting(const ProfileDocument& doc);
// The text stored for a model: "MU80" for family 0; for family 1 "MU50",
// "SW60", "LVL1" for models 1, 2, 3 and "DB50" for any other.
std::string_view SynthConfigValue(SynthChoice synth);

// All settings but the synth, validated. A port's stored device name wins
// over its stored entry number: the device of that name when it is in the
// list, else entry 0 (the device is absent; its name stays remembered). The
// number alone, without a name, is used if it names an entry, else entry 0.
ConfigValues ReadConfig(const ProfileDocument& doc, const DeviceLists& devices);

// Stores every key, changed or not, and the names of the selected devices;
// a port on entry 0 whose remembered device is absent from the list keeps
// that name. Leaves all other sections and keys as they are.
void WriteConfig(ProfileDocument& doc, const ConfigValues& values, const DeviceLists& devices);

// The MIDI file settings as the configuration gives them: the working format
// and `division` follow the stored Format and TimeBase; a Midi Content
// outside the three choices reads as Edits Only.
MidiFileSettings MidiSettingsFromConfig(const ConfigValues& values);
// Copies the stored MIDI file settings back for writing.
void StoreMidiSettings(const MidiFileSettings& settings, ConfigValues& values);

struct ConfigLoadResult {
    ProfileDocument document; // empty unless the file was read
    ReadStatus status = ReadStatus::Missing;
    std::string error;
};

// A missing file is not an error: it gives an empty document, so every
// setting takes its default.
ConfigLoadResult LoadConfigFile(const std::filesystem::path& path);

// Updates the file as it is now on disk and replaces it in one step. A file
// that exists but cannot be read is left alone and reported, so that its
// other contents are not lost.
WriteResult SaveConfigFile(const std::filesystem::path& path, const ConfigValues& values,
                           const DeviceLists& devices);

} // namespace ondrix
