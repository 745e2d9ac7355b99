// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SyxImport.h"

#include "files/FileBytes.h"
#include "files/PathNames.h"
#include "files/SetupEditor.h"
#include "midi/XgReceive.h"

#include <algorithm>
#include <cctype>

namespace ondrix {
namespace {

constexpr uint8_t kSysEx = 0xF0;
constexpr uint8_t kEndOfSysEx = 0xF7;
constexpr uint8_t kStatusBit = 0x80;

// Calls `f` with each F0..F7 message, complete or not (a status byte other
// than F7 inside a message, or the end of the file, ends it unfinished: its
// bytes up to there); returns the bytes that belong to no complete message.
template <typename F> int ForEachSysEx(std::span<const uint8_t> file, F&& f) {
    int stray = 0;
    std::size_t start = 0;
    bool inside = false;
    const auto unfinished = [&](std::size_t end) {
        stray += static_cast<int>(end - start);
        f(file.subspan(start, end - start), false);
    };
    for (std::size_t i = 0; i < file.size(); ++i) {
        const uint8_t b = file[i];
        if (b == kSysEx) {
            if (inside) unfinished(i);
            inside = true;
            start = i;
        } else if (!inside) {
            ++stray;
        } else if (b == kEndOfSysEx) {
            f(file.subspan(start, i + 1 - start), true);
            inside = false;
        } else if ((b & kStatusBit) != 0) {
            unfinished(i);
            ++stray; // the status byte itself
            inside = false;
        }
    }
    if (inside) unfinished(file.size());
    return stray;
}

} // namespace

bool IsSyxPath(std::string_view path) {
    std::string ext(PathExtension(path));
    std::ranges::transform(ext, ext.begin(),
                           [](char c) { return static_cast<char>(std::toupper(c)); });
    return ext == ".SYX";
}

SyxImportResult ImportSyxBytes(SetupEditor& core, std::span<const uint8_t> file) {
    SyxImportResult r;
    ParamImage image = core.WorkImage();
    const EditState& state = core.State();
    const XgReceivePolicy policy{kAnyDevice, true};
    r.strayBytes = ForEachSysEx(file, [&](std::span<const uint8_t> message, bool complete) {
        // An unfinished XG message fails its checks and is counted; any
        // other unfinished bytes are only stray.
        const XgCheck c =
            ReceiveXg(image, message, policy, state.synthFamily, state.synthModel, r.counts);
        if (c == XgCheck::NotXg && complete) ++r.otherSysEx;
    });
    r.taken = r.counts.Applied() > 0;
    if (r.taken) core.WorkImage() = image;
    return r;
}

bool ReadSyxFile(SetupEditor& core, const std::string& path, bool sendAll, FileMessages& messages,
                 SyxImportResult* result) {
    const auto bytes = ReadFileBytes(path);
    if (!bytes) {
        messages.ShowFileMessage(kUnableToOpen, kFileErrorCaption, MessageIcon::Warning);
        return false;
    }
    const SyxImportResult r = ImportSyxBytes(core, *bytes);
    if (result != nullptr) *result = r;
    if (!r.taken) {
        messages.ShowFileMessage(r.counts.Failed() > 0 ? kNoGoodXgInSyx : kNoXgInSyx,
                                 kFileErrorCaption, MessageIcon::Warning);
        return false;
    }
    // The image now differs from every saved file.
    core.AdoptImage(ImageCause::Syx, sendAll);
    return true;
}

std::string SyxImportSummary(const SyxImportResult& r) {
    std::string text = "SYX import: " + std::to_string(r.counts.Applied()) +
                       " XG messages taken, " + std::to_string(r.counts.Failed()) + " failed, " +
                       std::to_string(r.otherSysEx) + " other System Exclusive skipped";
    // A reset in the file set everything before it back to the defaults.
    if (r.counts.resets > 0) text += "; " + std::string(kXgResetText);
    return text;
}

} // namespace ondrix
