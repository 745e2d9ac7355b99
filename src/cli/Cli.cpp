#include "Cli.h"

#include "Commands.h"
#include "model/SynthModels.h"

#include <ostream>

namespace ondrix::cli {

CLI::Option* AddSynthOption(CLI::App& cmd, std::string& value) {
    std::vector<std::string> names;
    for (const auto& m : SynthModels()) names.emplace_back(m.configValue);
    return cmd.add_option("--synth", value, "Tone generator model (default MU80)")
        ->check(CLI::IsMember(names));
}

int Run(int argc, char** argv, std::ostream& out, std::ostream& err) {
    CLI::App app{"Ondrix: editor for XG tone generators, from the command line", "ondrix-cli"};
    app.require_subcommand(1, 1);
    Action action;
    AddNewCommand(app, action);
    AddSyxCommand(app, action);
    AddInfoCommand(app, action);
    AddMidCommand(app, action);
    AddMergeCommand(app, action);
    AddPortsCommand(app, action);
    AddSendCommand(app, action);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e, out, err);
    } catch (const CLI::ParseError& e) {
        // One line saying what was wrong, then the usage of the command at hand.
        const CLI::App* usage = &app;
        for (const CLI::App* sub : app.get_subcommands()) usage = sub;
        err << "ondrix-cli: " << e.what() << "\n" << usage->help();
        return kExitUsage;
    }
    return action ? action(Streams{out, err}) : kExitUsage;
}

} // namespace ondrix::cli
