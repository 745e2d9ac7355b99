// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The built-in XG tone generator: FluidSynth plays a SoundFont, and this
// class plays FluidSynth the way an XG module plays its voices. It takes the
// MIDI bytes a port would carry (channel messages of port A or B, System
// Exclusive), keeps its own image of the device's XG memory through the XG
// decoder, and sets FluidSynth from that image (XgSynthMap.h says how).
//
// Messages may come from any thread: Send queues them, and Render, on the
// audio thread, takes the queue before it renders, so that every change is
// heard from the next audio block on, during notes too. Everything else runs
// on the thread that renders.

#include "midi/MidiPorts.h"
#include "midi/XgReceive.h"
#include "model/ParamImage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace ondrix::synth {

inline constexpr int kSynthParts = 32;
inline constexpr double kDefaultRate = 44100.0;
inline constexpr double kDefaultGain = 0.6;

struct SynthOptions {
    std::string soundFont;
    double sampleRate = kDefaultRate;
    double gain = kDefaultGain; // FluidSynth's gain before the master volume
    int synthFamily = 0;        // the factory setup a reset loads
    int synthModel = 0;
};

class XgSynth {
  public:
    // The synth with its SoundFont loaded; null, with `error` saying why,
    // when FluidSynth or the SoundFont cannot be had.
    static std::unique_ptr<XgSynth> Create(const SynthOptions& options, std::string& error);
    ~XgSynth();
    XgSynth(const XgSynth&) = delete;
    XgSynth& operator=(const XgSynth&) = delete;

    // One message as a port carries it: a channel message (status and its
    // data bytes) of port `port`, or a System Exclusive message F0 .. F7.
    // Thread-safe; heard from the next Render on.
    void Send(OutPort port, std::span<const uint8_t> message);

    // Takes the queued messages, then renders `frames` frames of both
    // channels into the caller's buffers.
    void Render(float* left, float* right, std::size_t frames);

    // The tone generator model the synth is from now on, in order with the
    // messages sent: its image resets to that model's defaults, its answers
    // and its dump units are the model's. Thread-safe, as Send.
    void SetModel(int synthFamily, int synthModel);

    // What the synth answers, as a device does: for each dump request the
    // bulk dump of its unit, for each parameter request the parameter
    // change of its byte, taken by the editor's thread. `wake` is called
    // (on the rendering thread) when answers are waiting.
    std::vector<std::vector<uint8_t>> TakeReplies();
    void SetReplyWakeUp(std::function<void()> wake);

    // The device image (on the rendering thread, or when nothing renders).
    const ParamImage& Image() const { return image_; }
    double SampleRate() const { return rate_; }
    // Voices sounding now (rendering thread).
    int ActiveVoices() const;
    int SynthFamily() const { return family_; }
    int SynthModel() const { return model_; }

  private:
    struct Fluid;
    struct PartState {
        int lastKey = -1;   // mono: the key sounding
        int pendingMsb = 0; // bank select waiting for a program change
        int pendingLsb = 0;
        int rpnMsb = 127, rpnLsb = 127, nrpnMsb = 127, nrpnLsb = 127;
        bool nrpnActive = false;
        double rpnFineCents = 0.0;
    };

    XgSynth(std::unique_ptr<Fluid> fluid, const SynthOptions& options);
    void Queue(uint8_t kind, std::span<const uint8_t> message);
    void Handle(OutPort port, std::span<const uint8_t> message);
    void ChangeModel(int synthFamily, int synthModel);
    void HandleSysEx(std::span<const uint8_t> message);
    void Answer(const XgDecoded& request, int device);
    void HandleChannel(int channel, uint8_t status, uint8_t d1, uint8_t d2);
    void PartChannelMessage(int part, uint8_t kind, uint8_t d1, uint8_t d2);
    void PartController(int part, int controller, int value);
    void DataEntry(int part, int value);
    void NoteOn(int part, int key, int velocity);
    void NoteOff(int part, int key);
    void AdjustStartedVoices(int part, int key);
    void Reset();

    // Sets FluidSynth from what changed in the image since the last time.
    void ApplyChanges();
    void ApplyAll();
    void ApplySystem();
    void ApplyPart(int part);
    void ApplyVoice(int part);
    void ApplyReverb();
    void ApplyChorus();
    void ApplyTuning(int part);

    uint8_t PartByte(int part, int xgLow) const;
    void SetPartByte(int part, int xgLow, int value);
    bool IsDrumPart(int part) const;
    int DrumSetupOf(int part) const;

    std::unique_ptr<Fluid> fluid_;
    double rate_;
    double gain_;
    int family_;
    int model_;
    ParamImage image_{};
    ParamImage applied_{};
    bool dirty_ = true;
    std::array<PartState, kSynthParts> parts_{};
    std::array<int, kSynthParts> selectedPreset_{}; // bank << 8 | program, -1 none
    std::minstd_rand random_{0x4F4E44u};
    std::size_t quietFrames_ = 0;       // frames of silence since the last sound
    const std::size_t idleAfterFrames_; // a second of silence

    std::mutex queueMutex_;
    std::vector<uint8_t> queue_; // [port, length (4 bytes, high first), bytes..]...
    std::vector<uint8_t> taken_;
    std::mutex replyMutex_;
    std::vector<std::vector<uint8_t>> replies_;
    std::function<void()> wake_;
    bool answered_ = false; // answers made during this Render
};

// A MIDI output port whose messages go to the built-in synth.
class SynthOutPort final : public MidiOutPort {
  public:
    SynthOutPort(XgSynth& synth, OutPort port) : synth_(synth), port_(port) {}
    bool IsOpen() const override { return true; }
    int SendShort(uint8_t status, uint8_t data1, uint8_t data2) override;
    int SendLong(std::span<const uint8_t> message) override;
    bool Paced() const override { return false; } // its queue takes everything

  private:
    XgSynth& synth_;
    OutPort port_;
};

} // namespace ondrix::synth
