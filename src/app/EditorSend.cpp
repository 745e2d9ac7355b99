// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's sending: XG messages and bulk dumps of the working image, the
// channel-message form of an edit, the controller test positions and thru,
// all through the output object.

#include "app/EditorCore.h"
#include "midi/Thru.h"

namespace ondrix {

// Turns edits and blocks of the working image into calls on the output object, and takes in
// incoming MIDI. Parameter changes and block dumps carry the current device number, while
// part-based channel messages first look up a port and channel from the part's receive channel. On
// the way in, ReceiveMidi parts SysEx from the rest. A SysEx that decodes well changes work_ and
// ends in AdoptImage; other messages may be passed through to the output.
void EditorCore::SendXgMessage(std::span<const uint8_t> staged, bool bulk, uint8_t model) {
    output_.SendXg(staged, bulk, model, state_.deviceNumber);
}

void EditorCore::SendBlock(int kind, int index) {
    output_.SendBlock(work_, kind, index, state_.deviceNumber);
}

// Sends the setup without a progress gauge and without the sound-card and A/D sound blocks, which
// RefreshSynth does send.
void EditorCore::SendSetupBlocks() {
    SendBlock(BLOCK_SYSTEM, 0);
    SendBlock(BLOCK_EFFECTS, 0);
    SendBlock(BLOCK_EQ, 0);
    for (int p = 0; p < kParts; ++p) SendBlock(BLOCK_PART, p);
    SendBlock(BLOCK_AD_PARTS, 0);
    for (int s = 0; s < kDrumSetups; ++s) SendBlock(BLOCK_DRUM, s);
}

void EditorCore::SendParameterChange(const XgParamChange& change) {
    // Address and data are packed back to back and must fit in seven bytes together. Only the
    // first n bytes go out: three address bytes and two data bytes give n = 5, so the zero tail
    // stays behind.
    std::array<uint8_t, 7> staged{};
    std::size_t n = 0;
    for (uint8_t a : change.address) staged[n++] = a;
    for (uint8_t d : change.Data()) staged[n++] = d;
    SendXgMessage(std::span<const uint8_t>(staged.data(), n), false, kModelXg);
}

void EditorCore::SendControllerMessage(const ControllerForm& form, int value, int part) {
    if (part < 0 || part >= kParts) return;
    // Each part has its own receive-channel row, so part 3 reads kRowRcvChannel + 3. A value
    // without a route sends nothing.
    const auto route = RouteForReceiveChannel(GetParam(kRowRcvChannel + part, part));
    if (!route || !output_.TakesGroup(route->port)) return;
    const ControllerContext ctx{route->channel, state_.drumKey, GetParam(kRowBankMsb, part),
                                GetParam(kRowBank, part)};
    output_.SendGroup(route->port, ControllerMessagesFor(form, value, ctx));
}

void EditorCore::SendTestController(int source, int value, int part) {
    // A test position is for the listener at the device: an export neither
    // records it nor lets it reach a port.
    if (ExportRunning() || part < 0 || part >= kParts) return;
    const auto route = RouteForReceiveChannel(GetParam(kRowRcvChannel + part, part));
    if (!route) return;
    const auto message =
        TestControllerMessage(source, value, route->channel, GetParam(kRowAc1Number, part),
                              GetParam(kRowAc2Number, part));
    if (message) output_.SendChannel(route->port, *message);
}

void EditorCore::ReceiveMidi(std::span<const uint8_t> message, InPort from) {
    constexpr uint8_t kSysEx = 0xF0;
    // The empty test must come first, because front() needs at least one byte. SysEx returns here
    // and so never reaches the thru.
    if (!message.empty() && message.front() == kSysEx) {
        ReceiveSysEx(message);
        return;
    }
    if (state_.midiThru == 1 && from == InPort::In) ThruMessage(message);
}

XgCheck EditorCore::ReceiveSysEx(std::span<const uint8_t> message) {
    // A set listener takes over the whole message: neither the image nor the status line sees it.
    if (sysExListener_) {
        sysExListener_(message);
        return XgCheck::Request;
    }
    const XgReceivePolicy policy{receiveAnyDevice_ ? kAnyDevice : state_.deviceNumber, true};
    // Decoding writes straight into work_, which is why a good message must go on to AdoptImage
    // below.
    const XgDecoded d =
        ReceiveXgDecoded(work_, message, policy, state_.synthFamily, state_.synthModel, received_);
    const XgCheck check = d.check;
    if (check != XgCheck::Ok) {
        // Results that are not failures, yet not Ok either, return without a status text.
        if (status_ != nullptr && IsXgFailure(check))
            status_->ShowStatus(StatusKind::FailedCheck,
                                FailedCheckText(d, work_, state_.synthFamily));
        return check;
    }
    if (status_ != nullptr)
        status_->ShowStatus(StatusKind::ReceivedEdit,
                            ReceivedEditText(d, work_, state_.synthFamily, state_.synthModel));
    // The device's own drum data stays. Nothing here sends.
    AdoptImage(ImageCause::Received);
    return check;
}

void EditorCore::ThruMessage(std::span<const uint8_t> message) {
    const auto send = RouteThru(state_.currentChannel, message);
    if (!send) return;
    const auto bytes = send->Bytes();
    // Short messages are padded with zeros: C0 05 goes out as C0, 05, 00.
    output_.SendChannel(send->port,
                        ChannelMessage{bytes[0], bytes.size() > 1 ? bytes[1] : uint8_t{0},
                                       bytes.size() > 2 ? bytes[2] : uint8_t{0}});
}

} // namespace ondrix
