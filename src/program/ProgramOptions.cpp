// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/ProgramOptions.h"

#include "model/SynthModels.h"

namespace ondrix {
namespace {

// Turns the command line into options or an error text. ParseProgramOptions goes through the
// arguments once, left to right, and stops at the first error, leaving what it had already set.
// The two text helpers return nothing for a spelling they don't accept, and the parser words the
// message. Zoom may be given as a factor or a percentage but is kept as a percentage, so 1.5 and
// 150 both give 150.
std::optional<int> ZoomFromText(const std::string& t) {
    if (t == "1" || t == "100") return 100;
    if (t == "1.5" || t == "150") return 150;
    if (t == "2" || t == "200") return 200;
    return std::nullopt;
}

std::optional<int> PageFromText(const std::string& t) {
    // Exactly one digit is accepted, so "07" is refused as well as "8"; '5' - '0' gives 5.
    if (t.size() == 1 && t[0] >= '0' && t[0] <= '7') return t[0] - '0';
    return std::nullopt;
}

} // namespace

std::string ProgramUsage() {
    // The names, ranges and defaults here are plain text, so a change in the parser has to be
    // repeated by hand.
    return "Usage: ondrix [--config FILE] [--synth MODEL] [--zoom Z] [--no-midi] [FILE]\n"
           "       ondrix --screenshot FILE.png [--synth MU80|MU50|DB50|SW60|LVL1]"
           " [--page 0..7] [--zoom 1|1.5|2]\n"
           "       ondrix --help | --version\n"
           "  FILE               open this file at start: a setup file (.XGS, .XGP, .XGD,\n"
           "                     .PRT) as Load, a SYX file as Load, a MIDI file as Merge Midi\n"
           "  --config FILE      settings file (default $XDG_CONFIG_HOME/ondrix/ONDRIX.INI)\n"
           "  --screenshot FILE  save a picture of the window as PNG and quit; no ports are\n"
           "                     opened and no settings read or written\n"
           "  --synth MODEL      the tone generator shown (default MU80)\n"
           "  --page N           the display page shown, 0..7 (default 0)\n"
           "  --zoom Z           the panel's zoom (default 1)\n"
           "  --no-midi          use no MIDI system (the port lists offer only NONE)\n"
           "  --startup-report   print the time to the first painted frame and the peak\n"
           "                     memory, then quit\n"
           "  --version          print the version, the licence and the build's Qt, RtMidi\n"
           "                     and JACK versions\n"
           "  -h, --help         print this help\n";
}

bool AsksHelpOrVersion(const std::vector<std::string>& args) {
    // Position doesn't matter and other arguments are not checked, so an unknown argument before
    // --help does not hide it.
    for (const std::string& a : args)
        if (a == "--help" || a == "-h" || a == "--version") return true;
    return false;
}

ParsedOptions ParseProgramOptions(const std::vector<std::string>& args) {
    ParsedOptions out;
    ProgramOptions& o = out.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves `i` onto it, so the loop's own step then goes past it.
        // For "--page 3" at index 0, `i` becomes 1, the value is "3" and the loop goes on at 2.
        // `a` still refers to the option's name, which the tests and messages below rely on.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (!a.starts_with("-") && !o.file) {
            // Only the first argument without a dash becomes the file; a second one falls through
            // to the unknown argument error.
            o.file = a;
        } else if (a == "--no-midi") {
            o.noMidi = true;
        } else if (a == "--startup-report") {
            o.startupReport = true;
        } else if (a == "--config" || a == "--screenshot" || a == "--synth" || a == "--page" ||
                   a == "--zoom") {
            // The value is fetched once for all five options, so a missing one is reported in a
            // single place. When an option is repeated the last value wins: "--page 1 --page 5"
            // gives 5.
            const auto v = value();
            if (!v) {
                out.error = a + " needs a value";
                return out;
            }
            if (a == "--config") {
                o.configPath = *v;
            } else if (a == "--screenshot") {
                o.screenshot = *v;
            } else if (a == "--synth") {
                const auto m = FindSynthByConfig(*v);
                if (!m) {
                    out.error = "unknown synth " + *v + " (MU80, MU50, DB50, SW60 or LVL1)";
                    return out;
                }
                o.synth = SynthChoice{m->family, m->model};
            } else if (a == "--page") {
                const auto p = PageFromText(*v);
                if (!p) {
                    out.error = "--page takes 0 to 7, not " + *v;
                    return out;
                }
                o.page = *p;
            } else {
                // Stored before it is checked, so after a bad value the zoom is empty, even if an
                // earlier --zoom had set it.
                o.zoom = ZoomFromText(*v);
                if (!o.zoom) {
                    out.error = "--zoom takes 1, 1.5 or 2, not " + *v;
                    return out;
                }
            }
        } else {
            out.error = "unknown argument " + a;
            return out;
        }
    }
    return out;
}

} // namespace ondrix
