// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/MidiOutput.h"

#include <chrono>

namespace ondrix {
namespace {

using std::chrono::milliseconds;

// Turns areas of the parameter image and controller groups into messages and hands them to
// whatever sink_ points to. SendBlock stages one planned item at a time, and SendXg frames it into
// message_ and passes it on, so both buffers hold just the latest message. The Begin calls swap
// the sink and keep a plain pointer to the caller's object, which must live until EndExport puts
// the ports back.
constexpr milliseconds kBlockLeadIn{120}; // before the first message of a block
constexpr milliseconds kBetweenDumps{50}; // after each message but the last
constexpr milliseconds kAfterDrumKey{10}; // after every key dump of a drum setup

} // namespace

// ---- Sinks -----------------------------------------------------------------

void PortSink::Xg(std::span<const uint8_t> message) {
    MidiOutPort* port = Port(OutPort::A);
    // A missing or closed port drops the message without a report; errors_ hears only of a send
    // that failed.
    if (port == nullptr || !port->IsOpen()) return;
    const int code = port->SendLong(message);
    if (code != kMidiOk) errors_->ReportMidiError(code);
}

bool PortSink::TakesGroup(OutPort which) const {
    const MidiOutPort* port = Port(which);
    return port != nullptr && port->IsOpen();
}

void PortSink::Group(OutPort port, const ControllerGroup& group) {
    for (const auto& m : group.Messages()) Channel(port, m);
}

void PortSink::Channel(OutPort which, const ChannelMessage& m) {
    MidiOutPort* port = Port(which);
    if (port == nullptr || !port->IsOpen()) return;
    const int code = port->SendShort(m.status, m.data1, m.data2);
    if (code != kMidiOk) errors_->ReportMidiError(code);
}

void SongExportSink::Xg(std::span<const uint8_t> message) {
    // Drops the leading F0, so the song stores the bytes from 43 through F7. The message must not
    // be empty.
    song->AddSysEx(time, message.subspan(1));
}

void SongExportSink::Group(OutPort, const ControllerGroup& group) {
    // A copy, so that the group's own stamps do not move the export time. Three messages at time
    // 100 get 100, 101 and 102; time then stays 100, or becomes 102 for a parameter-number group.
    uint32_t stamp = time;
    for (const auto& m : group.Messages()) song->AddChannel(stamp++, m.status, m.data1, m.data2);
    if (group.parameterNumber) time += 2;
}

// ---- Output ----------------------------------------------------------------

void MidiOutput::SendXg(std::span<const uint8_t> staged, bool bulk, uint8_t model,
                        int deviceNumber) {
    // A message too long to frame is dropped here, before the sink sees it.
    if (!FrameXgMessage(staged, bulk, model, deviceNumber, message_)) return;
    sink_->Xg(message_.View());
}

void MidiOutput::SendBlock(const ParamImage& image, int kind, int index, int deviceNumber) {
    const BlockPlan plan = PlanBlock(kind, index);
    // An unknown kind or an index out of range gives an empty plan; leaving now also saves the
    // lead-in wait.
    if (plan.count == 0) return;
    const bool exporting = sink_->Exporting();
    // System Exclusive leaves through port A: its device sets the pace.
    const MidiOutPort* a = ports_.Port(OutPort::A);
    const bool paced = !exporting && (a == nullptr || a->Paced());
    if (paced) clock_->Wait(kBlockLeadIn);
    const auto items = plan.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const BlockItem& item = items[i];
        const std::size_t n = StageBlockItem(item, image, staging_);
        SendXg(std::span<const uint8_t>(staging_.data(), n), item.bulk, item.model, deviceNumber);
        // A paced part of two dumps waits 120 + 50 ms in all; a drum setup of 79 keys waits 120 +
        // 79 * 10 = 910 ms, the last key included.
        if (exporting)
            sink_->AfterBlockMessage();
        else if (!paced)
            continue;
        else if (plan.waitAfterEach)
            clock_->Wait(kAfterDrumKey);
        else if (i + 1 < items.size())
            clock_->Wait(kBetweenDumps);
    }
}

void MidiOutput::SendGroup(OutPort port, const ControllerGroup& group) {
    if (group.count == 0) return;
    // Counted before the sink decides, so a group that a closed port or a SYX file drops counts
    // too.
    if (group.parameterNumber) ++parameterNumberGroups_;
    sink_->Group(port, group);
}

void MidiOutput::BeginSongExport(SongSink& sink, uint32_t blockStepTicks) {
    song_.song = &sink;
    song_.time = 0;
    song_.blockStep = blockStepTicks;
    sink_ = &song_;
}

void MidiOutput::BeginSyxExport(SyxSink& sink) {
    syx_.syx = &sink;
    song_.time = 0; // a SYX file has no time; ExportTime() reads 0 during it
    sink_ = &syx_;
}

} // namespace ondrix
