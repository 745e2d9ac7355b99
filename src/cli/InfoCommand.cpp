// SPDX-License-Identifier: GPL-3.0-or-later
// ondrix-cli info: the parts of a setup as the part list shows them, and how
// much of each area of the image differs from the factory defaults.

#include "Cli.h"
#include "Commands.h"
#include "app/EditorCore.h"
#include "model/DrumKits.h"
#include "model/SynthModels.h"

#include <array>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

namespace ondrix::cli {
namespace {

// Prints a readable summary of one setup file: a line per part, then a count of changed bytes for
// each area, and on request every named parameter. The setup is loaded into an editor core, and
// the printing functions only read from it. The byte counts come from comparing the core's image
// with the default image over a fixed table of areas, which is checked at compile time to leave no
// gap or overlap.
struct Region {
    std::string_view name;
    std::size_t first;
    std::size_t size;
};

// The areas of the image in address order; together they cover all of it.
constexpr std::array<Region, 13> kRegions{{
    {"system", img::kSystem, 7},
    {"reverb", img::kReverb, 20},
    {"chorus", img::kChorus, 21},
    {"variation", img::kVariation, 39},
    {"multi EQ", img::kEq, 21},
    {"insertion", img::kInsertion, 24},
    {"multi parts", img::kParts, 32 * img::kPartSize},
    {"A/D parts", img::kAdParts, 2 * img::kAdPartSize},
    {"drum setup 1", img::DrumSetup(0), img::kDrumSetupSize},
    {"drum setup 2", img::DrumSetup(1), img::kDrumSetupSize},
    {"drum setup 3", img::DrumSetup(2), img::kDrumSetupSize},
    {"drum setup 4", img::DrumSetup(3), img::kDrumSetupSize},
    {"sound card", img::kSoundCard, kImageSize - img::kSoundCard},
}};

// Walks the table with the address at which the next area must start. "system" has to start at 0
// and is 7 bytes long, so "reverb" must start at 7, and the last area must end at kImageSize. A
// wrong size or order stops the build.
constexpr bool CoversTheImage() {
    std::size_t next = 0;
    for (const Region& r : kRegions) {
        if (r.first != next) return false;
        next += r.size;
    }
    return next == kImageSize;
}
static_assert(CoversTheImage());

std::string PartModeName(int mode) {
    if (mode == 0) return "NORMAL";
    const std::string_view drum = DrumPartModeName(mode);
    // A mode without a drum name is shown by its number, such as "MODE 9" if 9 had none, so the
    // column is never blank.
    return drum.empty() ? "MODE " + std::to_string(mode) : std::string(drum);
}

// Parts count from 0 in the image and the rows but from 1 in the output. The caller's count must
// not exceed the rows of the part list, as the index is not checked.
void PrintParts(const EditorCore& core, int parts, std::ostream& out) {
    const ParamImage& w = core.WorkImage();
    for (int p = 0; p < parts; ++p) {
        const std::size_t at = img::Part(p);
        const PartListRow& row = core.Parts().rows[static_cast<std::size_t>(p)];
        char line[128];
        std::snprintf(line, sizeof line, "%2d  %-8s  bank %3d/%-3d  program %3d  ", p + 1,
                      PartModeName(w[at + part::kPartMode]).c_str(), w[at + part::kBankMsb],
                      w[at + part::kBankLsb], w[at + part::kProgram]);
        // The row's text is written straight to the stream, so its length does not matter to the
        // fixed buffer.
        out << line << row.text;
        if ((ItemMarks(row.itemData) & ITEM_NOT_DEFAULT) != 0) out << "  [changed]";
        out << '\n';
    }
}

void PrintDifferences(const ParamImage& image, std::ostream& out) {
    const ParamImage& defaults = DefaultImage();
    out << "Bytes that differ from the defaults:\n";
    for (const Region& r : kRegions) {
        std::size_t differ = 0;
        // Each comparison adds 0 or 1, so this counts differing bytes, not parameters: a parameter
        // stored in two bytes can count twice.
        for (std::size_t i = r.first; i < r.first + r.size; ++i) differ += image[i] != defaults[i];
        char line[80];
        // The name is copied to a string because %s needs a terminator, which a string_view does
        // not promise; the copy lives until the call is over.
        std::snprintf(line, sizeof line, "  %-14s %4zu of %4zu\n", std::string(r.name).c_str(),
                      differ, r.size);
        out << line;
    }
}

} // namespace

void AddInfoCommand(CLI::App& app, Action& action) {
    struct Options {
        std::string in;
        std::string synth;
        CLI::Option* synthOption = nullptr;
        bool all = false;
    };
    // Kept alive by the callback and the action, which use the options after this function has
    // returned.
    auto opts = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand("info", "Show the parts of a setup (.XGS) and its edits");
    cmd->add_option("IN", opts->in, "Whole setup file to read; - for standard input")->required();
    opts->synthOption = AddSynthOption(*cmd, opts->synth);
    cmd->add_flag("--all", opts->all, "Also list every named parameter with its value");
    cmd->callback([&action, opts] {
        action = [opts](Streams s, const Defaults& d) {
            const SynthModelInfo synth =
                *FindSynthByConfig(GivenOr(opts->synthOption, opts->synth, d.synth));
            EditorCore core(synth.family, synth.model);
            // Nothing has been printed yet at this point, so a failed read leaves the output
            // empty.
            if (!ReadSetupInput(core, opts->in, s.err)) return kExitFailure;
            // The number of parts listed depends on the synth family, while the byte counts below
            // always cover all 32 multi parts. Edits in a part that is not listed therefore still
            // show there.
            PrintParts(core, MaxMidiFileParts(synth.family), s.out);
            PrintDifferences(core.WorkImage(), s.out);
            if (opts->all) PrintNamedParams(core.WorkImage(), synth.family, synth.model, s.out);
            return kExitOk;
        };
    });
}

} // namespace ondrix::cli
