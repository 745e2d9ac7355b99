// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RtMidiPorts.h"

#include "midi/MidiErrors.h"
#include "midi/SoundingNotes.h"

#include <array>
#include <cctype>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace ondrix::platform {

namespace {

using namespace std::chrono_literals;

// A sender finding its output's queue full looks again this often (holding
// no lock), for this long at most, before it gives up with "not ready".
constexpr auto kFullRetry = 1ms;
constexpr auto kFullWait = 2s;

// Our own ports show up among the system's devices (under JACK with the
// client names "Ondrix", "Ondrix-01", ...); they are left out of the lists so
// that no one connects the editor to itself, which would loop thru forever.
bool IsOwnPort(const std::string& name) {
    const std::string_view client = std::string_view(name).substr(0, name.find(':'));
    if (!client.starts_with(kClientName)) return false;
    std::string_view rest = client.substr(kClientName.size());
    if (rest.empty()) return true;
    if (rest.front() != '-' || rest.size() == 1) return false;
    rest.remove_prefix(1);
    for (char c : rest)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::vector<std::string> WithoutOwnPorts(std::vector<std::string> names) {
    std::erase_if(names, [](const std::string& name) { return IsOwnPort(name); });
    return names;
}

// The core's interfaces over one port of the set.
class OutputView final : public MidiOutPort {
  public:
    OutputView(RtMidiPorts& ports, OutPort port) : ports_(ports), port_(port) {}
    bool IsOpen() const override { return ports_.IsOutputOpen(port_); }
    int SendShort(uint8_t status, uint8_t data1, uint8_t data2) override {
        return ports_.SendShort(port_, status, data1, data2);
    }
    int SendLong(std::span<const uint8_t> message) override {
        return ports_.SendLong(port_, message);
    }
    bool TakesDueTimes() const override { return ports_.TakesDueTimes(); }
    int SendShortAt(uint8_t status, uint8_t data1, uint8_t data2, uint64_t dueMicros) override {
        return ports_.SendShortAt(port_, status, data1, data2, dueMicros);
    }
    int SendLongAt(std::span<const uint8_t> message, uint64_t dueMicros) override {
        return ports_.SendLongAt(port_, message, dueMicros);
    }

  private:
    RtMidiPorts& ports_;
    OutPort port_;
};

class InputView final : public MidiInPort {
  public:
    InputView(RtMidiPorts& ports, InPort port) : ports_(ports), port_(port) {}
    bool IsOpen() const override { return ports_.IsInputOpen(port_); }
    // Thru comes from IN only.
    void SetThru(bool on, int currentChannel) override {
        if (port_ == InPort::In) ports_.SetThru(on, currentChannel);
    }

  private:
    RtMidiPorts& ports_;
    InPort port_;
};

// The input a port list stands for, if it is an input's.
std::optional<InPort> InputOf(PortList list) {
    if (list == PortList::In) return InPort::In;
    if (list == PortList::SynthIn) return InPort::Synth;
    return std::nullopt;
}
OutPort OutputOf(PortList list) {
    return list == PortList::OutA ? OutPort::A : OutPort::B;
}

} // namespace

std::unique_ptr<PortBackend> MakePortBackend(MidiApi api, InputQueue& input) {
    if (api == MidiApi::Jack) return std::make_unique<JackPorts>(kClientName, input);
    return std::make_unique<AlsaPorts>(kClientName, input);
}

struct RtMidiPorts::Impl {
    Impl(RtMidiPorts& self, MidiApi midiApi, MidiErrorReporter& reporter)
        : api(midiApi),
          errors(reporter), outViews{OutputView(self, OutPort::A), OutputView(self, OutPort::B)},
          inViews{InputView(self, InPort::In), InputView(self, InPort::Synth)},
          owner(std::this_thread::get_id()), system(MakePortBackend(midiApi, input)) {}

    MidiApi api;
    MidiErrorReporter& errors;
    std::array<OutputView, 2> outViews;
    std::array<InputView, 2> inViews;
    std::thread::id owner;
    // The queue outlives the backend, whose threads push into it.
    InputQueue input;
    std::unique_ptr<PortBackend> system;
    // The owner's view of what is open: it outlives a lost server until the
    // owner has run the close guards.
    std::array<bool, 2> inOpen{};
    std::array<bool, 2> outOpen{};
    // Per output: held for one write and the note it tracks, by every
    // sender (the playback timer sends on output A beside the owner).
    std::array<std::mutex, 2> sendMutex;
    std::array<SoundingNotes, 2> sounding;
    std::array<std::function<void()>, 2> closeGuards;
    uint64_t droppedInput = 0;
    bool inputLossReported = false;
    std::vector<PortNotice> notices;
    std::vector<std::string> inDevices; // as the system names them
    std::vector<std::string> outDevices;
    DeviceList inList{std::string(kNoDeviceName)};
    DeviceList outList{std::string(kNoDeviceName)};

    void Report(int code) {
        if (code != kMidiOk) errors.ReportMidiError(code);
    }
    static std::size_t Index(OutPort port) { return static_cast<std::size_t>(port); }
    static std::size_t Index(InPort port) { return static_cast<std::size_t>(port); }
    bool AnyOpen() const { return inOpen[0] || inOpen[1] || outOpen[0] || outOpen[1]; }
    bool OnOwnerThread() const { return std::this_thread::get_id() == owner; }

    // Owner: what the system said since the last call. A lost server is
    // reported once and its ports are closed as the owner would close them,
    // playback first; the close guards may send and so come back here. With
    // nothing open (any more) there was nothing to lose. True when it
    // reported a lost server.
    bool Service() {
        BackendEvents events = system->TakeEvents();
        events.serverLost = events.serverLost && AnyOpen();
        if (events.serverLost) {
            for (OutPort port : {OutPort::A, OutPort::B}) {
                if (!outOpen[Index(port)]) continue;
                if (const auto& guard = closeGuards[Index(port)]) guard();
                SoundingNotes thruNotes;
                system->EndThru(port, thruNotes); // nowhere to send them either
                {
                    std::lock_guard lock(sendMutex[Index(port)]);
                    sounding[Index(port)].TakeNoteOffs(); // nowhere to send them
                }
                system->CloseOutput(port);
                outOpen[Index(port)] = false;
            }
            for (InPort port : {InPort::In, InPort::Synth}) system->CloseInput(port);
            inOpen = {};
            input.Clear();
            Report(MIDIERR_NO_DRIVER);
        }
        // Input lost for want of room (System Exclusive, as the queues keep
        // the short messages first) is counted, and told once per opening.
        const InputQueue::Dropped dropped = input.TakeDropped();
        droppedInput += dropped.sysEx + dropped.shortMessages;
        const bool lostInput =
            events.inputOverflow || dropped.sysEx != 0 || dropped.shortMessages != 0;
        if (lostInput && !inputLossReported) {
            inputLossReported = true;
            Report(MIDIERR_NO_MEMORY);
        }
        for (auto& notice : events.notices) notices.push_back(std::move(notice));
        return events.serverLost;
    }
    // An open's failure, unless it was the server going away, which
    // Service reports once.
    void ReportOpen(int code) {
        if (!Service()) Report(code);
    }

    // One message, waiting for room (without the lock) while the queue is
    // full; `track` runs under the lock once the message is on its way.
    // `due`, when given, is the moment the message is wanted out.
    template <typename Track>
    int Send(OutPort port, std::span<const uint8_t> bytes, std::optional<uint64_t> due,
             Track track) {
        const std::size_t k = Index(port);
        const auto deadline = std::chrono::steady_clock::now() + kFullWait;
        for (;;) {
            SendAttempt attempt;
            {
                std::lock_guard lock(sendMutex[k]);
                attempt = due ? system->TrySendAt(port, bytes, *due) : system->TrySend(port, bytes);
                if (attempt.kind == SendAttempt::Kind::Sent) track();
            }
            switch (attempt.kind) {
            case SendAttempt::Kind::Sent:
            case SendAttempt::Kind::Closed:
                return kMidiOk;
            case SendAttempt::Kind::Failed:
                return attempt.code;
            case SendAttempt::Kind::Full:
                break;
            }
            if (std::chrono::steady_clock::now() >= deadline) return MIDIERR_NOT_READY;
            std::this_thread::sleep_for(kFullRetry);
        }
    }

    bool OpenIn(const std::string& name, InPort port) {
        inputLossReported = false;
        const int code = system->OpenInput(port, name);
        ReportOpen(code);
        inOpen[Index(port)] = code == kMidiOk && system->IsInputOpen(port);
        return inOpen[Index(port)];
    }
    bool OpenOut(const std::string& name, OutPort port) {
        const int code = system->OpenOutput(port, name);
        ReportOpen(code);
        outOpen[Index(port)] = code == kMidiOk && system->IsOutputOpen(port);
        return outOpen[Index(port)];
    }
};

RtMidiPorts::RtMidiPorts(MidiApi api, MidiErrorReporter& errors)
    : impl_(std::make_unique<Impl>(*this, api, errors)) {}

RtMidiPorts::~RtMidiPorts() {
    CloseMidiIn(InPort::In);
    CloseMidiIn(InPort::Synth);
    CloseMidiOut(OutPort::A);
    CloseMidiOut(OutPort::B);
    impl_->system.reset(); // its threads push into the input queue
}

MidiApi RtMidiPorts::Api() const {
    return impl_->api;
}

void RtMidiPorts::FillDeviceLists() {
    impl_->Service();
    std::vector<std::string> inputs, outputs;
    // One question to the system for both lists, so one report at most.
    const int code = impl_->system->ListDevices(inputs, outputs);
    if (code != kMidiOk) impl_->ReportOpen(code);
    impl_->inDevices = WithoutOwnPorts(std::move(inputs));
    impl_->outDevices = WithoutOwnPorts(std::move(outputs));
    impl_->inList = MakeDeviceList(impl_->inDevices);
    impl_->outList = MakeDeviceList(impl_->outDevices);
}

bool RtMidiPorts::SystemAnswers() {
    impl_->Service();
    std::vector<std::string> inputs, outputs;
    return impl_->system->ListDevices(inputs, outputs) == kMidiOk;
}

const DeviceList& RtMidiPorts::InputList() const {
    return impl_->inList;
}
const DeviceList& RtMidiPorts::OutputList() const {
    return impl_->outList;
}

bool RtMidiPorts::OpenMidiIn(int device, InPort port) {
    if (device < 0 || static_cast<std::size_t>(device) >= impl_->inDevices.size()) {
        CloseMidiIn(port);
        impl_->Report(impl_->system->UnknownDeviceCode());
        return false;
    }
    return OpenMidiInNamed(impl_->inDevices[static_cast<std::size_t>(device)], port);
}

bool RtMidiPorts::OpenMidiInNamed(const std::string& device, InPort port) {
    CloseMidiIn(port);
    return impl_->OpenIn(device, port);
}

void RtMidiPorts::CloseMidiIn(InPort port) {
    impl_->Service();
    const std::size_t k = Impl::Index(port);
    if (!impl_->inOpen[k]) return;
    impl_->inOpen[k] = false;
    impl_->Report(impl_->system->CloseInput(port));
    // What arrived on it before the close is no longer wanted.
    impl_->input.Clear(port);
}

bool RtMidiPorts::OpenMidiOut(int device, OutPort port) {
    if (device < 0 || static_cast<std::size_t>(device) >= impl_->outDevices.size()) {
        CloseMidiOut(port);
        impl_->Report(impl_->system->UnknownDeviceCode());
        return false;
    }
    return OpenMidiOutNamed(impl_->outDevices[static_cast<std::size_t>(device)], port);
}

bool RtMidiPorts::OpenMidiOutNamed(const std::string& device, OutPort port) {
    CloseMidiOut(port);
    return impl_->OpenOut(device, port);
}

void RtMidiPorts::CloseMidiOut(OutPort port) {
    impl_->Service();
    const std::size_t k = Impl::Index(port);
    if (!impl_->outOpen[k]) return;
    if (const auto& guard = impl_->closeGuards[k]) guard();
    // The reset before the close: end every note this port started, and
    // those the input's own thru started there.
    SoundingNotes thruNotes;
    impl_->system->EndThru(port, thruNotes);
    std::vector<std::vector<uint8_t>> offs;
    {
        std::lock_guard lock(impl_->sendMutex[k]);
        impl_->sounding[k].Merge(thruNotes);
        offs = impl_->sounding[k].TakeNoteOffs();
    }
    for (const auto& off : offs) impl_->Send(port, off, std::nullopt, [] {});
    impl_->outOpen[k] = false;
    impl_->Report(impl_->system->CloseOutput(port));
}

void RtMidiPorts::SetOutputCloseGuard(OutPort port, std::function<void()> guard) {
    impl_->closeGuards[static_cast<std::size_t>(port)] = std::move(guard);
}

int RtMidiPorts::SelectPort(PortList list, int entry) {
    const int device = entry - 1;
    const std::optional<InPort> in = InputOf(list);
    bool opened = false;
    if (entry >= 1) opened = in ? OpenMidiIn(device, *in) : OpenMidiOut(device, OutputOf(list));
    if (opened) return entry;
    if (in)
        CloseMidiIn(*in);
    else
        CloseMidiOut(OutputOf(list));
    return 0;
}

bool RtMidiPorts::IsInputOpen(InPort port) const {
    return impl_->system->IsInputOpen(port);
}
bool RtMidiPorts::IsOutputOpen(OutPort port) const {
    return impl_->system->IsOutputOpen(port);
}

int RtMidiPorts::SendShort(OutPort port, uint8_t status, uint8_t data1, uint8_t data2) {
    return SendShortOf(port, status, data1, data2, std::nullopt);
}

int RtMidiPorts::SendShortAt(OutPort port, uint8_t status, uint8_t data1, uint8_t data2,
                             uint64_t dueMicros) {
    return SendShortOf(port, status, data1, data2, dueMicros);
}

void RtMidiPorts::SetThru(bool on, int currentChannel) {
    impl_->system->SetThru(on, currentChannel);
}

bool RtMidiPorts::TakesDueTimes() const {
    return impl_->system->TakesDueTimes();
}

int RtMidiPorts::SendShortOf(OutPort port, uint8_t status, uint8_t data1, uint8_t data2,
                             std::optional<uint64_t> due) {
    if (impl_->OnOwnerThread()) impl_->Service();
    if (!IsOutputOpen(port) || status < 0x80 || status == 0xF0 || status == 0xF7) return kMidiOk;
    const std::array<uint8_t, 3> bytes{status, data1, data2};
    auto& sounding = impl_->sounding[Impl::Index(port)];
    return impl_->Send(
        port, std::span(bytes.data(), static_cast<std::size_t>(ShortMessageLength(status))), due,
        [&] { sounding.Track(status, data1, data2); });
}

int RtMidiPorts::SendLong(OutPort port, std::span<const uint8_t> message) {
    return SendLongOf(port, message, std::nullopt);
}

int RtMidiPorts::SendLongAt(OutPort port, std::span<const uint8_t> message, uint64_t dueMicros) {
    return SendLongOf(port, message, dueMicros);
}

int RtMidiPorts::SendLongOf(OutPort port, std::span<const uint8_t> message,
                            std::optional<uint64_t> due) {
    if (impl_->OnOwnerThread()) impl_->Service();
    if (!IsOutputOpen(port) || message.empty()) return kMidiOk;
    if (message.size() > impl_->system->MaxMessage()) return MIDIERR_NO_MEMORY;
    return impl_->Send(port, message, due, [] {});
}

MidiOutPort& RtMidiPorts::Output(OutPort port) {
    return impl_->outViews[static_cast<std::size_t>(port)];
}

MidiInPort& RtMidiPorts::Input(InPort port) {
    return impl_->inViews[Impl::Index(port)];
}

void RtMidiPorts::SetInputWakeUp(std::function<void()> wake) {
    impl_->system->SetNoticeWakeUp(wake);
    impl_->input.SetWakeUp(std::move(wake));
}

std::vector<ShortInput> RtMidiPorts::TakeInput() {
    impl_->Service();
    return impl_->input.TakeAll();
}

bool RtMidiPorts::WaitForInput(std::chrono::milliseconds timeout) {
    return impl_->input.WaitNonEmpty(timeout);
}

std::vector<PortNotice> RtMidiPorts::TakeNotices() {
    impl_->Service();
    return std::exchange(impl_->notices, {});
}

uint64_t RtMidiPorts::DroppedInput() const {
    return impl_->droppedInput;
}

OutputTraffic RtMidiPorts::Traffic(OutPort port) const {
    return impl_->system->Traffic(port);
}

} // namespace ondrix::platform
