// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program window's own setting beside the editor's: the panel's zoom,
// kept as one more key of [OPTIONS] in the same configuration file.

#include "app/ConfigFile.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ondrix {

inline constexpr std::string_view kZoomKey = "Zoom";
inline constexpr int kDefaultZoom = 100;

// The stored zoom in percent: 100, 150 or 200; anything else (missing, or a
// value the View menu does not offer) gives 100.
int ReadZoomSetting(const ProfileDocument& doc);
void WriteZoomSetting(ProfileDocument& doc, int zoomPercent);
// Whether the file holds a zoom at all (none at the first start).
bool HasZoomSetting(const ProfileDocument& doc);

struct PixelSize {
    int width = 0;
    int height = 0;
};

// The zoom of the first start: the largest step whose window fits within 75 %
// of the screen's available width and height. `panel` is the panel at 100 %,
// which scales; `extra` (menu bar, window frame) does not. 100 when nothing fits.
int FirstStartZoom(PixelSize panel, PixelSize extra, PixelSize available);

// [DEVICES] MidiApi: the MIDI system the program uses ("alsa" or "jack"); empty
// when the key is missing. The ONDRIX_MIDI_API environment variable still wins.
inline constexpr std::string_view kMidiApiKey = "MidiApi";
std::string ReadMidiApiSetting(const ProfileDocument& doc);

// [RECENT] File1..File8: the files opened or saved last, newest first.
inline constexpr std::string_view kRecentSection = "RECENT";
inline constexpr std::size_t kRecentFileCount = 8;
// The stored list in order, empty keys left out, at most kRecentFileCount.
std::vector<std::string> ReadRecentFiles(const ProfileDocument& doc);
// Stores the list as File1..File8; keys past its end are written empty.
void WriteRecentFiles(ProfileDocument& doc, const std::vector<std::string>& files);
// The list with `path` first: an earlier entry of it goes, the oldest beyond
// kRecentFileCount too.
std::vector<std::string> RecentFilesWith(const std::vector<std::string>& files,
                                         const std::string& path);
// The entries whose file still exists, in order.
std::vector<std::string> ExistingRecentFiles(const std::vector<std::string>& files);

// SaveConfigFile with the zoom key and the recent files as well, in one write.
WriteResult SaveProgramConfig(const std::filesystem::path& path, const ConfigValues& values,
                              const DeviceLists& devices, int zoomPercent,
                              const std::vector<std::string>& recentFiles = {});

} // namespace ondrix
