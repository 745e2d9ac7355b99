// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramSettings.h"

#include "app/MenuCommands.h"

#include <string>
#include <system_error>

namespace ondrix {
namespace {

// Translates the program's own settings to and from keys of a ProfileDocument, replacing unusable
// zoom values with the default. The read and write helpers work on the document in memory.
// SaveProgramConfig ties them together: it loads the present file, applies the configuration, zoom
// and recent files to that document, and writes the result once.
constexpr std::string_view kOptions = "OPTIONS";

bool Offered(int percent) {
    for (int z : kZoomSteps)
        if (z == percent) return true;
    return false;
}

} // namespace

std::string ReadMidiApiSetting(const ProfileDocument& doc) {
    return doc.GetString("DEVICES", kMidiApiKey, "");
}

int ReadZoomSetting(const ProfileDocument& doc) {
    const std::string text = doc.GetString(kOptions, kZoomKey, "");
    // An overlong text is refused whole, even if it begins with a valid number.
    if (text.size() >= kConfigValueChars) return kDefaultZoom;
    // Conversion stops at the first other character, so "150%" still counts as 150.
    const int percent = ProfileInt(text);
    return Offered(percent) ? percent : kDefaultZoom;
}

void WriteZoomSetting(ProfileDocument& doc, int zoomPercent) {
    const int percent = Offered(zoomPercent) ? zoomPercent : kDefaultZoom;
    doc.SetString(kOptions, kZoomKey, std::to_string(percent));
}

bool HasZoomSetting(const ProfileDocument& doc) {
    return !doc.GetString(kOptions, kZoomKey, "").empty();
}

int FirstStartZoom(PixelSize panel, PixelSize extra, PixelSize available) {
    // Three quarters of the screen: room left for other windows.
    constexpr int kShareNumerator = 3;
    constexpr int kShareDenominator = 4;
    constexpr int kPercent = 100;
    int chosen = kDefaultZoom;
    for (int z : kZoomSteps) {
        // Multiplying across avoids rounding the 75 % limit. A panel 800 wide with 20 extra is
        // 1220 at 150 %, and 4880 <= 5760 fits a width of 1920; at 200 % it is 1620, and 6480 does
        // not.
        const long width = static_cast<long>(panel.width) * z / kPercent + extra.width;
        const long height = static_cast<long>(panel.height) * z / kPercent + extra.height;
        const bool fits =
            width * kShareDenominator <= static_cast<long>(available.width) * kShareNumerator &&
            height * kShareDenominator <= static_cast<long>(available.height) * kShareNumerator;
        // The last fitting step wins, so it is the largest only while kZoomSteps runs upward.
        if (fits) chosen = z;
    }
    return chosen;
}

std::vector<std::string> ReadRecentFiles(const ProfileDocument& doc) {
    std::vector<std::string> files;
    for (std::size_t k = 1; k <= kRecentFileCount; ++k) {
        // Gaps close up: with File2 empty, File3 follows File1 directly.
        std::string path = doc.GetString(kRecentSection, "File" + std::to_string(k), "");
        if (!path.empty()) files.push_back(std::move(path));
    }
    return files;
}

void WriteRecentFiles(ProfileDocument& doc, const std::vector<std::string>& files) {
    // All keys are written, as a shorter list would otherwise leave old paths behind it.
    for (std::size_t k = 1; k <= kRecentFileCount; ++k)
        doc.SetString(kRecentSection, "File" + std::to_string(k),
                      k <= files.size() ? files[k - 1] : std::string());
}

std::vector<std::string> RecentFilesWith(const std::vector<std::string>& files,
                                         const std::string& path) {
    // The new path already counts towards the limit, so of eight other entries the first seven
    // stay.
    std::vector<std::string> out{path};
    for (const std::string& f : files)
        if (f != path && out.size() < kRecentFileCount) out.push_back(f);
    return out;
}

std::vector<std::string> ExistingRecentFiles(const std::vector<std::string>& files) {
    std::vector<std::string> out;
    // With an error code, a path that cannot be examined is left out instead of throwing.
    std::error_code error;
    for (const std::string& f : files)
        if (std::filesystem::is_regular_file(f, error)) out.push_back(f);
    return out;
}

WriteResult SaveProgramConfig(const std::filesystem::path& path, const ConfigValues& values,
                              const DeviceLists& devices, int zoomPercent,
                              const std::vector<std::string>& recentFiles) {
    auto current = LoadConfigFile(path);
    // Going on after a failed read could replace the file without the comments and unknown keys it
    // holds.
    if (current.status == ReadStatus::Failed)
        return WriteResult{false, "Settings not saved. " + current.error};
    WriteConfig(current.document, values, devices);
    WriteZoomSetting(current.document, zoomPercent);
    WriteRecentFiles(current.document, recentFiles);
    return WriteTextFileAtomically(path, current.document.Text());
}

} // namespace ondrix
