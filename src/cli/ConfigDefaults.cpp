// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigDefaults.h"

#include "Commands.h"
#include "app/ConfigFile.h"

#include <ostream>

namespace ondrix::cli {

Defaults DefaultsFromConfig(const ProfileDocument& doc) {
    // The port keys are not used here: no device list is needed.
    const ConfigValues values = ReadConfig(doc, DeviceLists{});
    Defaults d;
    if (const auto synth = ReadSynthSetting(doc))
        d.synth = std::string(SynthFor(synth->family, synth->model).configValue);
    d.device = values.deviceNumber;
    d.midi = MidiSettingsFromConfig(values);
    return d;
}

std::optional<Defaults> LoadDefaults(const std::filesystem::path& path, std::ostream& err) {
    const ConfigLoadResult loaded = LoadConfigFile(path);
    switch (loaded.status) {
    case ReadStatus::Read:
        return DefaultsFromConfig(loaded.document);
    case ReadStatus::Missing:
        // Named on the command line, a missing file is a mistake, not a
        // first run.
        CliFileMessages(err, path.string())
            .ShowFileMessage(kUnableToOpen, kFileErrorCaption, MessageIcon::Warning);
        return std::nullopt;
    case ReadStatus::Failed:
        break;
    }
    err << loaded.error << "\n";
    return std::nullopt;
}

} // namespace ondrix::cli
