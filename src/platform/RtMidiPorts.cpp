// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RtMidiPorts.h"

#include "midi/MidiErrors.h"
#include "midi/SoundingNotes.h"
#include "platform/RtMidiErrors.h"

#include <RtMidi.h>
#include <array>
#include <atomic>
#include <cctype>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace ondrix::platform {

namespace {

// The failures RtMidi reports through its error callback while one call of
// ours runs. The callback may also come from RtMidi's own thread.
class ErrorSlot {
  public:
    void Clear() { code_.store(0); }
    void Record(RtMidiError::Type type) {
        const int code = MidiErrorCodeFor(type);
        if (code == 0) return;
        int none = 0;
        code_.compare_exchange_strong(none, code); // keep the first failure
    }
    int Take() { return code_.exchange(0); }

  private:
    std::atomic<int> code_{0};
};

void OnRtMidiError(RtMidiError::Type type, const std::string&, void* slot) {
    static_cast<ErrorSlot*>(slot)->Record(type);
}

void OnRtMidiInput(double, std::vector<unsigned char>* message, void* queue) {
    if (message == nullptr) return;
    static_cast<InputQueue*>(queue)->Push(*message);
}

RtMidi::Api ToRtMidi(MidiApi api) {
    return api == MidiApi::Alsa ? RtMidi::LINUX_ALSA : RtMidi::UNIX_JACK;
}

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

// One RtMidi object (input or output) with its error capture.
template <class Midi> struct Endpoint {
    std::unique_ptr<Midi> midi;
    int createError = 0; // the code when the object could not be made
    ErrorSlot errors;
    bool open = false;

    void Create(MidiApi api) {
        try {
            midi = std::make_unique<Midi>(ToRtMidi(api), std::string(kClientName));
            midi->setErrorCallback(&OnRtMidiError, &errors);
        } catch (const RtMidiError& e) {
            midi.reset();
            createError = MidiErrorCodeFor(e.getType());
            if (createError == 0) createError = MIDIERR_UNEXPECTED;
        } catch (const std::bad_alloc&) {
            midi.reset();
            createError = MIDIERR_NO_MEMORY;
        }
    }

    // The devices the system offers now, without our own ports; the code of
    // a failure, when one happened, in `code`.
    std::vector<std::string> Devices(int& code) {
        std::vector<std::string> names;
        code = createError;
        if (!midi) return names;
        errors.Clear();
        const unsigned count = midi->getPortCount();
        if ((code = errors.Take()) != 0) return names;
        for (unsigned i = 0; i < count; ++i) {
            std::string name = midi->getPortName(i);
            if ((code = errors.Take()) != 0) return names;
            if (!IsOwnPort(name)) names.push_back(std::move(name));
        }
        return names;
    }

    // The system's current port number of the device called `name`.
    std::optional<unsigned> FindPort(const std::string& name, int& code) {
        code = 0;
        errors.Clear();
        const unsigned count = midi->getPortCount();
        for (unsigned i = 0; i < count && (code = errors.Take()) == 0; ++i)
            if (midi->getPortName(i) == name) return i;
        if (code == 0) code = errors.Take();
        if (code == 0) code = MIDIERR_BAD_DEVICE_ID;
        return std::nullopt;
    }

    // Opens the device `name`; the failure's code, or 0.
    int Open(const std::string& name, std::string_view portName) {
        if (!midi) return createError;
        int code = 0;
        const auto port = FindPort(name, code);
        if (!port) return code;
        errors.Clear();
        midi->openPort(*port, std::string(portName));
        code = errors.Take();
        if (code == 0 && !midi->isPortOpen()) code = MIDIERR_UNEXPECTED;
        if (code != 0) {
            midi->closePort();
            errors.Clear();
            return code;
        }
        open = true;
        return 0;
    }

    // Closes the port; the failure's code, or 0.
    int Close() {
        if (!open) return 0;
        open = false;
        errors.Clear();
        midi->closePort();
        return errors.Take();
    }
};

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

  private:
    RtMidiPorts& ports_;
    OutPort port_;
};

class InputView final : public MidiInPort {
  public:
    explicit InputView(RtMidiPorts& ports) : ports_(ports) {}
    bool IsOpen() const override { return ports_.IsInputOpen(); }

  private:
    RtMidiPorts& ports_;
};

} // namespace

struct RtMidiPorts::Impl {
    Impl(RtMidiPorts& self, MidiApi midiApi, MidiErrorReporter& reporter)
        : api(midiApi),
          errors(reporter), outViews{OutputView(self, OutPort::A), OutputView(self, OutPort::B)},
          inView(self), owner(std::this_thread::get_id()) {}

    MidiApi api;
    MidiErrorReporter& errors;
    std::array<OutputView, 2> outViews;
    InputView inView;
    std::thread::id owner;
    // The queue outlives the input object, whose thread pushes into it.
    InputQueue input;
    // ALSA: RtMidi's objects. JACK: our own client.
    Endpoint<RtMidiIn> in;
    std::array<Endpoint<RtMidiOut>, 2> out;
    std::unique_ptr<JackPorts> jack;
    // The owner's view of what is open: it outlives a lost server until the
    // owner has run the close guards.
    bool inOpen = false;
    std::array<bool, 2> outOpen{};
    std::array<SoundingNotes, 2> sounding;
    // Held by every send and by the note-offs of a close: the playback timer
    // sends on output A beside the owner.
    std::mutex sendMutex;
    std::array<std::function<void()>, 2> closeGuards;
    std::vector<PortNotice> notices;
    std::vector<std::string> inDevices; // as the system names them
    std::vector<std::string> outDevices;
    DeviceList inList{std::string(kNoDeviceName)};
    DeviceList outList{std::string(kNoDeviceName)};

    void Report(int code) {
        if (code != kMidiOk) errors.ReportMidiError(code);
    }
    Endpoint<RtMidiOut>& Out(OutPort port) { return out[static_cast<std::size_t>(port)]; }
    std::size_t Index(OutPort port) const { return static_cast<std::size_t>(port); }
    bool OnOwnerThread() const { return std::this_thread::get_id() == owner; }

    // Owner: what the JACK side noticed since the last call. A lost server is
    // reported once and its ports are closed as the owner would close them,
    // playback first; the close guards may send and so come back here.
    // True when it reported a lost server.
    bool Service() {
        if (!jack) return false;
        const bool lost = jack->TakeServerLost();
        if (lost) {
            for (OutPort port : {OutPort::A, OutPort::B}) {
                if (!outOpen[Index(port)]) continue;
                if (const auto& guard = closeGuards[Index(port)]) guard();
                std::lock_guard lock(sendMutex);
                sounding[Index(port)].TakeNoteOffs(); // nowhere to send them
                jack->CloseOutput(port);
                outOpen[Index(port)] = false;
            }
            jack->CloseInput();
            inOpen = false;
            input.Clear();
            Report(MIDIERR_NO_DRIVER);
        }
        if (jack->TakeInputOverflow()) Report(MIDIERR_NO_MEMORY);
        for (auto& notice : jack->TakeNotices()) notices.push_back(std::move(notice));
        return lost;
    }
    // An open's failure, unless it was the server going away, which
    // Service reports once.
    void ReportOpen(int code) {
        if (!Service()) Report(code);
    }

    int SendBytes(OutPort port, std::span<const uint8_t> bytes) {
        if (jack) return jack->Send(port, bytes);
        auto& o = Out(port);
        o.errors.Clear();
        o.midi->sendMessage(bytes.data(), bytes.size());
        return o.errors.Take();
    }
};

RtMidiPorts::RtMidiPorts(MidiApi api, MidiErrorReporter& errors)
    : impl_(std::make_unique<Impl>(*this, api, errors)) {
    if (api == MidiApi::Jack) {
        // Nothing is asked of the server until a list is read or a port opened.
        impl_->jack = std::make_unique<JackPorts>(kClientName, impl_->input);
        return;
    }
    impl_->in.Create(api);
    if (impl_->in.midi) {
        impl_->in.midi->setCallback(&OnRtMidiInput, &impl_->input);
        // System Exclusive goes to the editor's XG decoder; timing and active
        // sensing are kept so that thru can forward them unchanged.
        impl_->in.midi->ignoreTypes(false, false, false);
    }
    for (auto& o : impl_->out) o.Create(api);
    impl_->in.errors.Clear();
    for (auto& o : impl_->out) o.errors.Clear();
}

RtMidiPorts::~RtMidiPorts() {
    CloseMidiIn();
    CloseMidiOut(OutPort::A);
    CloseMidiOut(OutPort::B);
    impl_->jack.reset(); // its helper pushes into the input queue
}

MidiApi RtMidiPorts::Api() const {
    return impl_->api;
}

namespace {

std::vector<std::string> WithoutOwnPorts(std::vector<std::string> names) {
    std::erase_if(names, [](const std::string& name) { return IsOwnPort(name); });
    return names;
}

} // namespace

void RtMidiPorts::FillDeviceLists() {
    impl_->Service();
    if (impl_->jack) {
        // One question to the server for both lists, so one report at most.
        std::vector<std::string> inputs, outputs;
        const int code = impl_->jack->ListDevices(inputs, outputs);
        if (code != kMidiOk) impl_->ReportOpen(code);
        impl_->inDevices = WithoutOwnPorts(std::move(inputs));
        impl_->outDevices = WithoutOwnPorts(std::move(outputs));
    } else {
        int code = 0;
        impl_->inDevices = impl_->in.Devices(code);
        impl_->Report(code);
        impl_->outDevices = impl_->out[0].Devices(code);
        impl_->Report(code);
    }
    impl_->inList = MakeDeviceList(impl_->inDevices);
    impl_->outList = MakeDeviceList(impl_->outDevices);
}

const DeviceList& RtMidiPorts::InputList() const {
    return impl_->inList;
}
const DeviceList& RtMidiPorts::OutputList() const {
    return impl_->outList;
}

bool RtMidiPorts::OpenMidiIn(int device) {
    CloseMidiIn();
    if (device < 0 || static_cast<std::size_t>(device) >= impl_->inDevices.size()) {
        impl_->Report(impl_->jack || impl_->in.midi ? MIDIERR_BAD_DEVICE_ID
                                                    : impl_->in.createError);
        return false;
    }
    const std::string& name = impl_->inDevices[static_cast<std::size_t>(device)];
    const int code = impl_->jack ? impl_->jack->OpenInput(name) : impl_->in.Open(name, kInPortName);
    impl_->ReportOpen(code);
    impl_->inOpen = code == 0;
    return code == 0;
}

void RtMidiPorts::CloseMidiIn() {
    impl_->Service();
    if (!impl_->inOpen) return;
    impl_->inOpen = false;
    if (impl_->jack)
        impl_->jack->CloseInput();
    else
        impl_->Report(impl_->in.Close());
    // What arrived before the close is no longer wanted.
    impl_->input.Clear();
}

bool RtMidiPorts::OpenMidiOut(int device, OutPort port) {
    CloseMidiOut(port);
    auto& o = impl_->Out(port);
    if (device < 0 || static_cast<std::size_t>(device) >= impl_->outDevices.size()) {
        impl_->Report(impl_->jack || o.midi ? MIDIERR_BAD_DEVICE_ID : o.createError);
        return false;
    }
    const std::string& name = impl_->outDevices[static_cast<std::size_t>(device)];
    const int code = impl_->jack ? impl_->jack->OpenOutput(port, name)
                                 : o.Open(name, kOutPortNames[static_cast<std::size_t>(port)]);
    impl_->ReportOpen(code);
    impl_->outOpen[impl_->Index(port)] = code == 0;
    return code == 0;
}

void RtMidiPorts::CloseMidiOut(OutPort port) {
    impl_->Service();
    const std::size_t k = impl_->Index(port);
    if (!impl_->outOpen[k]) return;
    if (const auto& guard = impl_->closeGuards[k]) guard();
    std::lock_guard lock(impl_->sendMutex);
    // The reset before the close: end every note this port started.
    for (const auto& off : impl_->sounding[k].TakeNoteOffs()) impl_->SendBytes(port, off);
    impl_->outOpen[k] = false;
    if (impl_->jack)
        impl_->jack->CloseOutput(port);
    else
        impl_->Report(impl_->Out(port).Close());
}

void RtMidiPorts::SetOutputCloseGuard(OutPort port, std::function<void()> guard) {
    impl_->closeGuards[static_cast<std::size_t>(port)] = std::move(guard);
}

int RtMidiPorts::SelectPort(PortList list, int entry) {
    const int device = entry - 1;
    bool opened = false;
    if (entry >= 1) {
        opened = list == PortList::In
                     ? OpenMidiIn(device)
                     : OpenMidiOut(device, list == PortList::OutA ? OutPort::A : OutPort::B);
    }
    if (opened) return entry;
    if (list == PortList::In)
        CloseMidiIn();
    else
        CloseMidiOut(list == PortList::OutA ? OutPort::A : OutPort::B);
    return 0;
}

bool RtMidiPorts::IsInputOpen() const {
    return impl_->jack ? impl_->jack->IsInputOpen() : impl_->in.open;
}
bool RtMidiPorts::IsOutputOpen(OutPort port) const {
    return impl_->jack ? impl_->jack->IsOutputOpen(port) : impl_->Out(port).open;
}

int RtMidiPorts::SendShort(OutPort port, uint8_t status, uint8_t data1, uint8_t data2) {
    if (impl_->OnOwnerThread()) impl_->Service();
    if (!IsOutputOpen(port) || status < 0x80 || status == 0xF0 || status == 0xF7) return kMidiOk;
    std::lock_guard lock(impl_->sendMutex);
    const std::array<uint8_t, 3> bytes{status, data1, data2};
    const int code = impl_->SendBytes(
        port, std::span(bytes.data(), static_cast<std::size_t>(ShortMessageLength(status))));
    if (code == kMidiOk) impl_->sounding[impl_->Index(port)].Track(status, data1, data2);
    return code;
}

int RtMidiPorts::SendLong(OutPort port, std::span<const uint8_t> message) {
    if (impl_->OnOwnerThread()) impl_->Service();
    if (!IsOutputOpen(port) || message.empty()) return kMidiOk;
    if (message.size() > MaxLongMessage(impl_->api)) return MIDIERR_NO_MEMORY;
    std::lock_guard lock(impl_->sendMutex);
    return impl_->SendBytes(port, message);
}

MidiOutPort& RtMidiPorts::Output(OutPort port) {
    return impl_->outViews[static_cast<std::size_t>(port)];
}

MidiInPort& RtMidiPorts::Input() {
    return impl_->inView;
}

void RtMidiPorts::SetInputWakeUp(std::function<void()> wake) {
    if (impl_->jack) impl_->jack->SetNoticeWakeUp(wake);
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

OutputTraffic RtMidiPorts::Traffic(OutPort port) const {
    return impl_->jack ? impl_->jack->Traffic(port) : OutputTraffic{};
}

} // namespace ondrix::platform
