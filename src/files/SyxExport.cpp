// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SyxExport.h"

#include "files/SetupEditor.h"
#include "files/FileIo.h"
#include "files/PathNames.h"

namespace ondrix {
namespace {

// A SyxSink that keeps the bytes only.
class ByteSink final : public SyxSink {
  public:
    explicit ByteSink(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    void Write(std::span<const uint8_t> message) override {
        bytes_.insert(bytes_.end(), message.begin(), message.end());
    }

  private:
    std::vector<uint8_t>& bytes_;
};

} // namespace

void ExportBulkDumps(SetupEditor& core, int kind, SyxSink& sink) {
    const int part = core.State().currentPart;
    // The sink receives the dumps sent between this call and EndExport. Every case, an unknown
    // kind included, must fall through to EndExport; an early return would leave the export open.
    core.Output().BeginSyxExport(sink);
    switch (kind) {
    case EXPORT_SETUP:
        core.SendSetupBlocks();
        break;
    case EXPORT_PART:
        core.SendBlock(BLOCK_PART, part);
        break;
    case EXPORT_DRUM:
        core.SendBlock(BLOCK_PART, part);
        // The part goes out before the drum setup it selects.
        core.SendBlock(BLOCK_DRUM, core.CurrentDrumSelection());
        break;
    default:
        break;
    }
    core.Output().EndExport();
}

std::vector<uint8_t> BuildSyxFile(SetupEditor& core, int kind) {
    std::vector<uint8_t> bytes;
    // The sink holds only a reference to the vector, so the vector is declared first and outlives
    // it.
    ByteSink sink(bytes);
    ExportBulkDumps(core, kind, sink);
    return bytes;
}

FileDialogSpec SaveSyxFileDialog(std::string_view savedPath) {
    return SaveDialogSpec("Save SYX File", kSyxFilter, "SYX", ReplaceExtension(savedPath, ".SYX"));
}

bool WriteSyxFile(SetupEditor& core, const std::string& path, int kind, FileMessages& messages) {
    // The whole file is built in memory before the path is touched, so a failed write is the one
    // error to report here.
    const std::vector<uint8_t> bytes = BuildSyxFile(core, kind);
    if (WriteFileAtomic(path, bytes)) return true;
    messages.ShowFileMessage(kUnableToOpenSyx, kFileErrorCaption, MessageIcon::Warning);
    return false;
}

} // namespace ondrix
