// The editor core's XG System Exclusive path: framing into the message
// buffer, the bulk-dump blocks with their pacing, and delivery to port A or
// into a running export.

#include "app/EditorCore.h"

#include <chrono>

namespace ondrix {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kBlockLeadIn{120}; // before the first message of a block
constexpr milliseconds kBetweenDumps{50}; // after each message but the last
constexpr milliseconds kAfterDrumKey{10}; // after every key dump of a drum setup

} // namespace

void EditorCore::SendXgMessage(std::span<const uint8_t> staged, bool bulk, uint8_t model) {
    if (!FrameXgMessage(staged, bulk, model, state_.deviceNumber, message_)) return;
    DeliverXg(message_);
}

void EditorCore::SendBlock(int kind, int index) {
    const BlockPlan plan = PlanBlock(kind, index);
    if (plan.count == 0) return;
    const bool exporting = ExportRunning();
    if (!exporting) clock_->Wait(kBlockLeadIn);
    for (int i = 0; i < plan.count; ++i) {
        const BlockItem& item = plan.items[static_cast<std::size_t>(i)];
        const std::size_t n = StageBlockItem(item, work_, staging_);
        SendXgMessage(std::span<const uint8_t>(staging_.data(), n), item.bulk, item.model);
        if (exporting)
            exportTime_ += blockStepTicks_;
        else if (plan.waitAfterEach)
            clock_->Wait(kAfterDrumKey);
        else if (i + 1 < plan.count)
            clock_->Wait(kBetweenDumps);
    }
}

void EditorCore::DeliverXg(const XgMessage& message) {
    const auto bytes = message.View();
    switch (exportMode_) {
    case ExportMode::Song:
        songSink_->AddSysEx(exportTime_, bytes.subspan(1));
        return;
    case ExportMode::Syx:
        syxSink_->Write(bytes);
        return;
    case ExportMode::None:
        break;
    }
    MidiOutPort* port = outPorts_[static_cast<std::size_t>(OutPort::A)];
    if (port == nullptr || !port->IsOpen()) return;
    const int code = port->SendLong(bytes);
    if (code != kMidiOk) errors_->ReportMidiError(code);
}

void EditorCore::DeliverChannel(OutPort which, const ChannelMessage& m) {
    MidiOutPort* port = outPorts_[static_cast<std::size_t>(which)];
    if (port == nullptr || !port->IsOpen()) return;
    const int code = port->SendShort(m.status, m.data1, m.data2);
    if (code != kMidiOk) errors_->ReportMidiError(code);
}

void EditorCore::SendSetupBlocks() {
    SendBlock(BLOCK_SYSTEM, 0);
    SendBlock(BLOCK_EFFECTS, 0);
    SendBlock(BLOCK_EQ, 0);
    for (int p = 0; p < kParts; ++p) SendBlock(BLOCK_PART, p);
    SendBlock(BLOCK_AD_PARTS, 0);
    for (int s = 0; s < kDrumSetups; ++s) SendBlock(BLOCK_DRUM, s);
}

} // namespace ondrix
