// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ConfigFile.h"

#include "model/NameLists.h"

#include <cstdio>
#include <span>

namespace ondrix {
namespace {

// Translates between the text of an INI document and the editor's settings. LoadConfigFile gives
// the document, ReadConfig and ReadSynthSetting take values out of it, and SaveConfigFile loads
// the file again, lets WriteConfig set the keys in it and writes the result. The synth is read on
// its own: ReadConfig leaves that member at its default, so the caller has to fill it in before a
// save. Each port is stored as a list number and as a device name, and the two belong together,
// since a stored name decides over the number when read.
constexpr std::string_view kDevices = "DEVICES";
constexpr std::string_view kModule = "MODULE";
constexpr std::string_view kOptions = "OPTIONS";

constexpr std::string_view kNoSynth = "NONE";
constexpr double kDefaultTempo = 120.0;
constexpr int kLastTimeBase = 11;

struct PortKeys {
    std::string_view number;
    std::string_view name;
};
constexpr PortKeys kInKeys{"In", "InName"};
constexpr PortKeys kOutAKeys{"OutA", "OutAName"};
constexpr PortKeys kOutBKeys{"OutB", "OutBName"};
constexpr PortKeys kSynthInKeys{"SynthIn", "SynthInName"};

// The port names do not come through here: a cut device name would no longer equal its list entry,
// and ReadPort would take the device for absent.
std::string ReadValue(const ProfileDocument& doc, std::string_view section, std::string_view key,
                      std::string_view fallback) {
    auto value = doc.GetString(section, key, fallback);
    if (value.size() >= kConfigValueChars) value.resize(kConfigValueChars - 1);
    return value;
}

int ReadInt(const ProfileDocument& doc, std::string_view section, std::string_view key,
            std::string_view fallback) {
    return ProfileInt(ReadValue(doc, section, key, fallback));
}

// Device numbers and the thru switch are bytes; anything else reads as 0.
int ReadByte(const ProfileDocument& doc, std::string_view section, std::string_view key) {
    // The fallback 256 lies just outside a byte, so a missing key ends at 0 the same way as a
    // stored 300 or -1.
    const int v = ReadInt(doc, section, key, "256");
    return v >= 0 && v <= 255 ? v : 0;
}

int ReadInRange(const ProfileDocument& doc, std::string_view key, int fallback, int last) {
    // One fallback serves both a missing key and a value out of range. For Format, with fallback 1
    // and last 1, a stored 0 stays 0 and a stored 2 gives 1.
    const std::string text = std::to_string(fallback);
    const int v = ReadInt(doc, kOptions, key, text);
    return v >= 0 && v <= last ? v : fallback;
}

double ReadTempo(const ProfileDocument& doc) {
    const double t = ProfileDouble(ReadValue(doc, kOptions, "Tempo", "120"));
    // Out of range gives the default, not the nearest limit: 300 becomes 120, not 250. A NaN fails
    // both comparisons and becomes 120 too.
    return t >= 10.0 && t <= 250.0 ? t : kDefaultTempo;
}

bool NamesEntry(std::span<const std::string> list, int entry) {
    return entry >= 0 && static_cast<size_t>(entry) < list.size();
}

// With the list NONE, A, B, B and the stored name B, number 3 gives 3, while number 1 names A and
// so gives 2, the first B.
int ReadPort(const ProfileDocument& doc, const PortKeys& keys, std::span<const std::string> list) {
    const int number = ReadInt(doc, kDevices, keys.number, "");
    const std::string name = doc.GetString(kDevices, keys.name, "");
    if (!name.empty() && name != list.front()) {
        // With several devices of one name, the stored number picks among them.
        if (number >= 1 && NamesEntry(list, number) && list[number] == name) return number;
        for (size_t k = 1; k < list.size(); ++k)
            if (list[k] == name) return static_cast<int>(k);
        // Absent: never another device in its place.
        return 0;
    }
    // Reached when no name is stored or the name is that of entry 0, so only the number is left to
    // go by.
    return NamesEntry(list, number) ? number : 0;
}

std::string StoredName(const ProfileDocument& doc, const PortKeys& keys,
                       std::span<const std::string> list) {
    std::string name = doc.GetString(kDevices, keys.name, "");
    // The text of entry 0 is no device, so it is dropped here and not remembered as an absent one.
    return !list.empty() && name == list.front() ? std::string() : name;
}

std::string EntryName(std::span<const std::string> list, int entry) {
    return entry >= 1 && NamesEntry(list, entry) ? list[entry] : std::string();
}

// The name to store: the selected device's, or the remembered one of an
// absent device.
std::string NameToStore(std::span<const std::string> list, int entry,
                        const std::string& remembered) {
    if (entry >= 1) return EntryName(list, entry);
    if (remembered.empty()) return {};
    // If the device is in the list, entry 0 was a choice. Its name must go, or ReadPort would
    // select the device again at the next start in spite of the stored 0.
    for (size_t k = 1; k < list.size(); ++k)
        if (list[k] == remembered) return {}; // present, and NONE chosen
    return remembered;
}

std::string Decimal(int v) {
    return std::to_string(v);
}

std::string SixDecimals(double v) {
    char buf[64];
    // 120 becomes 120.000000, ten characters, so a tempo within the limits of ReadTempo survives
    // the cut in ReadValue whole.
    std::snprintf(buf, sizeof buf, "%f", v);
    return buf;
}

} // namespace

std::optional<SynthChoice> ReadSynthSetting(const ProfileDocument& doc) {
    const std::string value = ReadValue(doc, kOptions, "Synth", kNoSynth);
    if (value == kNoSynth) return std::nullopt;
    // An unknown text reads as the first model, the MU80.
    const SynthModelInfo m = FindSynthByConfig(value).value_or(SynthModels().front());
    return SynthChoice{m.family, m.model};
}

std::string_view SynthConfigValue(SynthChoice synth) {
    return SynthFor(synth.family, synth.model).configValue;
}

ConfigValues ReadConfig(const ProfileDocument& doc, const DeviceLists& devices) {
    ConfigValues v;
    v.inEntry = ReadPort(doc, kInKeys, devices.input);
    v.outAEntry = ReadPort(doc, kOutAKeys, devices.output);
    v.outBEntry = ReadPort(doc, kOutBKeys, devices.output);
    v.synthInEntry = ReadPort(doc, kSynthInKeys, devices.input);
    v.inName = StoredName(doc, kInKeys, devices.input);
    v.outAName = StoredName(doc, kOutAKeys, devices.output);
    v.outBName = StoredName(doc, kOutBKeys, devices.output);
    v.synthInName = StoredName(doc, kSynthInKeys, devices.input);
    v.deviceNumber = ReadByte(doc, kModule, "Device");
    v.midiThru = ReadByte(doc, kOptions, "MidiThru");
    // This and the next three values are taken as stored, without a range check;
    // MidiSettingsFromConfig checks the controller value later.
    v.controller = ReadInt(doc, kOptions, "Controller", "0");
    v.parts = ReadInt(doc, kOptions, "Parts", "0");
    v.midiFile = ReadInt(doc, kOptions, "MidiFile", "0");
    v.syxFile = ReadInt(doc, kOptions, "SyxFile", "0");
    // MidiSettingsFromConfig passes this index on to TimebaseValue, so it is brought into 0..11
    // here.
    v.timeBase = ReadInRange(doc, "TimeBase", kLastTimeBase, kLastTimeBase);
    v.format = ReadInRange(doc, "Format", 1, 1);
    v.tempo = ReadTempo(doc);
    return v;
}

void WriteConfig(ProfileDocument& doc, const ConfigValues& v, const DeviceLists& devices) {
    doc.SetString(kDevices, kInKeys.number, Decimal(v.inEntry));
    doc.SetString(kDevices, kOutAKeys.number, Decimal(v.outAEntry));
    doc.SetString(kDevices, kOutBKeys.number, Decimal(v.outBEntry));
    doc.SetString(kDevices, kSynthInKeys.number, Decimal(v.synthInEntry));
    // For a port on entry 0 with an absent device, this stores the old name beside the number 0,
    // and ReadPort finds the device by that name once it is listed again.
    doc.SetString(kDevices, kInKeys.name, NameToStore(devices.input, v.inEntry, v.inName));
    doc.SetString(kDevices, kOutAKeys.name, NameToStore(devices.output, v.outAEntry, v.outAName));
    doc.SetString(kDevices, kOutBKeys.name, NameToStore(devices.output, v.outBEntry, v.outBName));
    doc.SetString(kDevices, kSynthInKeys.name,
                  NameToStore(devices.input, v.synthInEntry, v.synthInName));
    doc.SetString(kModule, "Device", Decimal(v.deviceNumber));
    doc.SetString(kOptions, "MidiThru", Decimal(v.midiThru));
    doc.SetString(kOptions, "Synth", SynthConfigValue(v.synth));
    doc.SetString(kOptions, "MidiFile", Decimal(v.midiFile));
    doc.SetString(kOptions, "Controller", Decimal(v.controller));
    doc.SetString(kOptions, "Parts", Decimal(v.parts));
    doc.SetString(kOptions, "SyxFile", Decimal(v.syxFile));
    doc.SetString(kOptions, "TimeBase", Decimal(v.timeBase));
    doc.SetString(kOptions, "Format", Decimal(v.format));
    doc.SetString(kOptions, "Tempo", SixDecimals(v.tempo));
}

MidiFileSettings MidiSettingsFromConfig(const ConfigValues& v) {
    MidiFileSettings s;
    s.format = v.format;
    // StoreMidiSettings takes the format from here, so a change to the working format alone does
    // not get into the stored settings.
    s.storedFormat = v.format;
    s.content = v.controller >= CONTENT_EDITS_ONLY && v.controller <= CONTENT_SYSEX
                    ? v.controller
                    : CONTENT_EDITS_ONLY;
    s.parts = v.parts;
    s.timebaseIndex = v.timeBase;
    s.division = TimebaseValue(v.timeBase);
    s.tempo = v.tempo;
    return s;
}

void StoreMidiSettings(const MidiFileSettings& s, ConfigValues& v) {
    v.format = s.storedFormat;
    v.controller = s.content;
    v.parts = s.parts;
    v.timeBase = s.timebaseIndex;
    v.tempo = s.tempo;
}

ConfigLoadResult LoadConfigFile(const std::filesystem::path& path) {
    auto read = ReadTextFile(path);
    ConfigLoadResult result;
    result.status = read.status;
    result.error = std::move(read.error);
    if (read.status == ReadStatus::Read) result.document = ProfileDocument(read.text);
    return result;
}

WriteResult SaveConfigFile(const std::filesystem::path& path, const ConfigValues& values,
                           const DeviceLists& devices) {
    auto current = LoadConfigFile(path);
    // Only a failed read stops the save. A missing file goes on with an empty document, which
    // WriteConfig then fills with every key.
    if (current.status == ReadStatus::Failed)
        return WriteResult{false, "Settings not saved. " + current.error};
    WriteConfig(current.document, values, devices);
    return WriteTextFileAtomically(path, current.document.Text());
}

} // namespace ondrix
