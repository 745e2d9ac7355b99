#include "Cli.h"

#include <CLI/CLI.hpp>
#include <ostream>

namespace ondrix::cli {

int Run(int argc, char** argv, std::ostream& out, std::ostream& err) {
    CLI::App app{"Ondrix: editor for XG tone generators", "ondrix-cli"};
    app.require_subcommand(1);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        err << "ondrix-cli: " << e.what() << "\n" << app.help();
        return kExitUsage;
    }
    return kExitOk;
}

} // namespace ondrix::cli
