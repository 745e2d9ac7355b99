// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AlsaPorts.h"

#include "midi/MidiErrors.h"
#include "platform/DeviceNames.h"
#include "platform/RtMidiErrors.h"

#include <RtMidi.h>
#include <array>
#include <atomic>
#include <optional>
#include <string>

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

// Where one input's messages go, and its tag there.
struct InputTap {
    InputQueue* queue = nullptr;
    InPort from = InPort::In;
};

void OnRtMidiInput(double, std::vector<unsigned char>* message, void* tap) {
    if (message == nullptr) return;
    const auto& t = *static_cast<const InputTap*>(tap);
    t.queue->Push(*message, t.from);
}

// One RtMidi object (input or output) with its error capture.
template <class Midi> struct Endpoint {
    std::unique_ptr<Midi> midi;
    int createError = 0; // the code when the object could not be made
    ErrorSlot errors;
    std::atomic<bool> open{false};

    void Create() {
        try {
            midi = std::make_unique<Midi>(RtMidi::LINUX_ALSA, std::string(kClientName));
            midi->setErrorCallback(&OnRtMidiError, &errors);
        } catch (const RtMidiError& e) {
            midi.reset();
            createError = MidiErrorCodeFor(e.getType());
            if (createError == 0) createError = MIDIERR_UNEXPECTED;
        } catch (const std::bad_alloc&) {
            midi.reset();
            createError = MIDIERR_NO_MEMORY;
        }
        errors.Clear();
    }

    // The devices the system offers now; the code of a failure, or 0.
    int Devices(std::vector<std::string>& names) {
        if (!midi) return createError;
        errors.Clear();
        const unsigned count = midi->getPortCount();
        if (const int code = errors.Take(); code != 0) return code;
        for (unsigned i = 0; i < count; ++i) {
            std::string name = midi->getPortName(i);
            if (const int code = errors.Take(); code != 0) return code;
            names.push_back(std::move(name));
        }
        return 0;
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
        if (const int closed = Close(); closed != 0) return closed;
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

} // namespace

struct AlsaPorts::Impl {
    std::array<InputTap, 2> taps;
    std::array<Endpoint<RtMidiIn>, 2> in;
    std::array<Endpoint<RtMidiOut>, 2> out;
    Endpoint<RtMidiIn>& In(InPort port) { return in[static_cast<std::size_t>(port)]; }
    Endpoint<RtMidiOut>& Out(OutPort port) { return out[static_cast<std::size_t>(port)]; }
};

AlsaPorts::AlsaPorts(std::string_view, InputQueue& input) : impl_(std::make_unique<Impl>()) {
    for (InPort port : {InPort::In, InPort::Synth}) {
        auto& tap = impl_->taps[static_cast<std::size_t>(port)];
        tap = {&input, port};
        auto& in = impl_->In(port);
        in.Create();
        if (!in.midi) continue;
        in.midi->setCallback(&OnRtMidiInput, &tap);
        // System Exclusive goes to the editor's XG decoder; timing and active
        // sensing are kept so that thru can forward them unchanged.
        in.midi->ignoreTypes(false, false, false);
    }
    for (auto& o : impl_->out) o.Create();
}

AlsaPorts::~AlsaPorts() {
    CloseInput(InPort::In);
    CloseInput(InPort::Synth);
    CloseOutput(OutPort::A);
    CloseOutput(OutPort::B);
}

int AlsaPorts::ListDevices(std::vector<std::string>& inputs, std::vector<std::string>& outputs) {
    inputs.clear();
    outputs.clear();
    // Both lists are read even when one fails; the first failure is told.
    const int inCode = impl_->In(InPort::In).Devices(inputs);
    const int outCode = impl_->out[0].Devices(outputs);
    return inCode != 0 ? inCode : outCode;
}

int AlsaPorts::UnknownDeviceCode() const {
    const auto& in = impl_->in[0];
    return in.midi ? MIDIERR_BAD_DEVICE_ID : in.createError;
}

int AlsaPorts::OpenInput(InPort port, const std::string& device) {
    return impl_->In(port).Open(device, kInPortNames[static_cast<std::size_t>(port)]);
}

int AlsaPorts::OpenOutput(OutPort port, const std::string& device) {
    return impl_->Out(port).Open(device, kOutPortNames[static_cast<std::size_t>(port)]);
}

int AlsaPorts::CloseInput(InPort port) {
    return impl_->In(port).Close();
}

int AlsaPorts::CloseOutput(OutPort port) {
    return impl_->Out(port).Close();
}

bool AlsaPorts::IsInputOpen(InPort port) const {
    return impl_->in[static_cast<std::size_t>(port)].open;
}

bool AlsaPorts::IsOutputOpen(OutPort port) const {
    return impl_->out[static_cast<std::size_t>(port)].open;
}

SendAttempt AlsaPorts::TrySend(OutPort port, std::span<const uint8_t> message) {
    auto& o = impl_->Out(port);
    if (!o.open) return {SendAttempt::Kind::Closed, kMidiOk};
    o.errors.Clear();
    o.midi->sendMessage(message.data(), message.size());
    const int code = o.errors.Take();
    return code == 0 ? SendAttempt{} : SendAttempt{SendAttempt::Kind::Failed, code};
}

} // namespace ondrix::platform
