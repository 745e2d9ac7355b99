// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MenuCommands.h"

#include "model/SynthModels.h"

#include <array>

namespace ondrix {
namespace {

using enum MenuCheck;

// Holds the menu as constant tables, one per menu, and answers questions about its commands.
// MainMenus hands out kMenus, whose entries view the item tables, so nothing is built or copied at
// run time. The remaining functions work out enablement, zoom conversion and the Undo and Redo
// texts from their arguments alone. An item table's size must match its entries: too small does
// not compile, and too large adds zero items, which read as separators.
constexpr std::array<MenuItem, 9> kFile{{
    {cmd::kSave, "&Save", "Ctrl+S"},
    {cmd::kSaveEditorFile, "Save &As...", "Ctrl+Shift+S"},
    {cmd::kLoadEditorFile, "&Load Editor File...", "Ctrl+O"},
    {cmd::kCompareWithFile, "Compare &With File...", {}},
    {0, {}, {}},
    {cmd::kMergeMidi, "&Merge Midi", "Ctrl+M"},
    {cmd::kClearMidi, "&Clear Midi", {}},
    {0, {}, {}},
    {cmd::kExit, "E&xit\tAlt+F4", "Alt+F4"},
}};

constexpr std::array<MenuItem, 5> kEdit{{
    {cmd::kUndo, "&Undo", "Ctrl+Z"},
    {cmd::kRedo, "&Redo", "Ctrl+Shift+Z"},
    {0, {}, {}},
    {cmd::kCopy, "&Copy", "Ctrl+C"},
    {cmd::kPaste, "&Paste", "Ctrl+V"},
}};

// Items without a fourth value get MenuCheck::None; an empty third value means no shortcut.
constexpr std::array<MenuItem, 7> kSetup{{
    {cmd::kSaveMidiFiles, "&Save Midi Files", {}, Toggle},
    {cmd::kSetupMidi, "Set&up Midi", {}},
    {cmd::kSaveSyx, "Save S&YX", {}, Toggle},
    {0, {}, {}},
    {cmd::kSelectSynth, "S&elect Synth...", {}},
    {cmd::kSwMixer, "SW &Mixer", {}},
    {cmd::kBuiltInSynth, "&Built-in Synth...", {}},
}};

constexpr std::array<MenuItem, 8> kUtils{{
    {cmd::kRefreshSynth, "Re&fresh Synth", "F5"},
    {cmd::kResetAll, "Reset &All", {}},
    {0, {}, {}},
    {cmd::kGetSetupFromSynth, "&Get Setup From Synth", {}},
    {cmd::kCompareWithSynth, "&Compare With Synth", {}},
    {0, {}, {}},
    {cmd::kPlayMidi, "&Play Midi", "Ctrl+P"},
    {cmd::kStopMidi, "S&top Midi", "Ctrl+T"},
}};

constexpr std::array<MenuItem, 7> kView{{
    {cmd::kCompare, "C&ompare With Saved", "F6", Toggle},
    {0, {}, {}},
    {cmd::kZoom100, "Zoom &100 %", "Ctrl+1", Choice},
    {cmd::kZoom150, "Zoom 1&50 %", "Ctrl+2", Choice},
    {cmd::kZoom200, "Zoom &200 %", "Ctrl+3", Choice},
    {0, {}, {}},
    {cmd::kMidiMonitor, "MIDI &Monitor", {}},
}};

constexpr std::array<MenuItem, 3> kHelp{{
    {cmd::kHelp, "&Ondrix Help", "F1"},
    {0, {}, {}},
    {cmd::kAbout, "&About...", {}},
}};

// The spans stay valid because the item tables live as long as the program.
constexpr std::array<Menu, 6> kMenus{{
    {"&File", kFile},
    {"&Edit", kEdit},
    {"&Setup", kSetup},
    {"&Utils", kUtils},
    {"&View", kView},
    {"&Help", kHelp},
}};

// Runs in step with kZoomSteps by index, so a new zoom command needs its percentage at the same
// position there.
constexpr std::array<int, 3> kZoomCommands{cmd::kZoom100, cmd::kZoom150, cmd::kZoom200};

} // namespace

std::span<const Menu> MainMenus() {
    return kMenus;
}

bool CommandEnabled(int id, const EditState& state) {
    if (id == cmd::kSwMixer) return MixerOffered(state.synthFamily, state.synthModel);
    return true;
}

// 150 matches index 1 and gives kZoom150; 125 matches nothing and falls back to kZoom100.
int ZoomCommand(int percent) {
    for (std::size_t i = 0; i < kZoomCommands.size(); ++i)
        if (kZoomSteps[i] == percent) return kZoomCommands[i];
    return cmd::kZoom100;
}

int ZoomPercent(int command) {
    for (std::size_t i = 0; i < kZoomCommands.size(); ++i)
        if (kZoomCommands[i] == command) return kZoomSteps[i];
    return 0;
}

// The label is made a std::string first so that it can be joined to the literal; it is appended
// unchanged.
std::string UndoItemText(std::string_view label) {
    return label.empty() ? std::string("&Undo") : "&Undo " + std::string(label);
}

std::string RedoItemText(std::string_view label) {
    return label.empty() ? std::string("&Redo") : "&Redo " + std::string(label);
}

} // namespace ondrix
