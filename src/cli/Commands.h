#pragma once
// The subcommands of ondrix-cli. Each Add* registers its options on the
// application and returns the action that runs once parsing succeeded.

#include <CLI/CLI.hpp>
#include <functional>
#include <iosfwd>

namespace ondrix::cli {

struct Streams {
    std::ostream& out;
    std::ostream& err;
};

using Action = std::function<int(Streams)>;

// Adds --synth with the five model names; `value` receives the choice.
CLI::Option* AddSynthOption(CLI::App& cmd, std::string& value);

void AddNewCommand(CLI::App& app, Action& action);
void AddPortsCommand(CLI::App& app, Action& action);
void AddSendCommand(CLI::App& app, Action& action);

} // namespace ondrix::cli
