// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cli.h"

#include "Commands.h"
#include "ConfigDefaults.h"
#include "Messages.h"
#include "app/VersionBlock.h"
#include "model/SynthModels.h"

#include <new>
#include <ostream>
#include <string_view>

namespace ondrix::cli {

namespace {

constexpr const char* kConfigHelp =
    "Take the defaults of --synth, --device and the MIDI file settings (--format, --content, "
    "--parts, --timebase, --tempo) from this configuration file of the program (ONDRIX.INI); "
    "options given still win, and the file is never written. Without --config no "
    "configuration is read, not even the program's own.";

// The first word on the command line that is not an option of the program
// (nor --config's value) when it names no command; else empty.
std::string UnknownCommand(int argc, char** argv, const CLI::App& app) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--config") {
            ++i;
            continue;
        }
        if (arg.starts_with("-")) continue;
        for (const CLI::App* sub : app.get_subcommands({})) // every command
            if (sub->check_name(std::string(arg))) return {};
        return std::string(arg);
    }
    return {};
}

} // namespace

CLI::Option* AddSynthOption(CLI::App& cmd, std::string& value) {
    std::vector<std::string> names;
    for (const auto& m : SynthModels()) names.emplace_back(m.configValue);
    return cmd
        .add_option("--synth", value, "Tone generator model (default MU80, or the --config file's)")
        ->check(CLI::IsMember(names));
}

CLI::Option* AddDeviceOption(CLI::App& cmd, int& value) {
    return cmd
        .add_option("--device", value, "XG device number, 0-15 (default 0, or the --config file's)")
        ->check(CLI::Range(0, 15));
}

int Run(int argc, char** argv, std::ostream& out, std::ostream& err) {
    return Run(argc, argv, out, err, false);
}

int Run(int argc, char** argv, std::ostream& out, std::ostream& rawErr, bool errIsTerminal) {
    // Every message on stderr starts with the program's name.
    MessageStream err(rawErr, errIsTerminal);
    CLI::App app{"Ondrix: editor for XG tone generators, from the command line", "ondrix-cli"};
    app.require_subcommand(1, 1);
    // Set before the commands are added, which inherit it: --config may
    // also follow the command.
    app.fallthrough();
    bool version = false;
    app.add_flag("--version", version,
                 "Print the version, the licence and the build's Qt, RtMidi and JACK versions");
    std::string configPath;
    CLI::Option* config = app.add_option("--config", configPath, kConfigHelp)->type_name("FILE");
    // Inherited by the commands' help too.
    app.footer("The defaults named are the built-in ones. With --config FILE the file's synth, "
               "device number and MIDI file settings take their place (options given still "
               "win); without it no configuration file is read.");
    Action action;
    AddNewCommand(app, action);
    AddSyxCommand(app, action);
    AddInfoCommand(app, action);
    AddMidCommand(app, action);
    AddMergeCommand(app, action);
    AddPortsCommand(app, action);
    AddSendCommand(app, action);
    AddPlayCommand(app, action);
    AddRenderCommand(app, action);
    AddDiffCommand(app, action);
    AddPullCommand(app, action);
    AddDetectCommand(app, action);

    if (const std::string unknown = UnknownCommand(argc, argv, app); !unknown.empty()) {
        err << "unknown command: " << unknown << std::endl;
        rawErr << app.help();
        return kExitUsage;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e, out, rawErr);
    } catch (const CLI::ParseError& e) {
        // --version alone needs no command.
        if (version && dynamic_cast<const CLI::RequiredError*>(&e) != nullptr) {
            out << VersionText("ondrix-cli");
            return kExitOk;
        }
        // One line saying what was wrong, then the usage of the command at hand.
        const CLI::App* usage = &app;
        for (const CLI::App* sub : app.get_subcommands()) usage = sub;
        err << e.what() << std::endl;
        rawErr << usage->help();
        // diff answers 1 for "different", so its usage errors are trouble, as with diff(1).
        return usage->get_name() == "diff" ? kExitFailure : kExitUsage;
    }
    if (version) {
        out << VersionText("ondrix-cli");
        return kExitOk;
    }
    if (!action) return kExitUsage;
    Defaults defaults;
    if (config->count() > 0) {
        auto loaded = LoadDefaults(configPath, err);
        if (!loaded) return kExitFailure;
        defaults = std::move(*loaded);
    }
    try {
        return action(Streams{out, err}, defaults);
    } catch (const std::bad_alloc&) {
        // A song too dense for this machine's memory ends the command, not the process.
        err << "Not enough memory: use a smaller file" << std::endl;
        return kExitFailure;
    }
}

} // namespace ondrix::cli
