// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth/XgSynth.h"

#include "midi/DumpRequests.h"
#include "midi/XgMessages.h"
#include "midi/XgReceive.h"
#include "model/DrumKits.h"
#include "model/EditState.h"
#include "model/SynthModels.h"
#include "synth/XgSynthMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fluidsynth.h>
#include <fstream>
#include <utility>

namespace ondrix::synth {
namespace {

// Plays XG MIDI through FluidSynth. Send and SetModel put records into a queue; Render takes them
// at the start of a block, decodes them and then produces the audio. Parameter changes land in
// image_, a byte image of the XG memory, and ApplyChanges pushes what differs from applied_ to
// FluidSynth, while notes and several controllers go there directly. Dump and parameter requests
// are answered from the same image. Mutexes guard just the queue, the replies and the wake-up
// callback, so the rest of the state relies on Render not running on two threads at once.
constexpr std::size_t Z(int v) {
    return static_cast<std::size_t>(v);
}

// XG low addresses of a multi part.
namespace xp {
constexpr int kBankMsb = 0x01, kBankLsb = 0x02, kProgram = 0x03, kRcvChannel = 0x04;
constexpr int kMonoPoly = 0x05, kPartMode = 0x07, kNoteShift = 0x08, kDetuneHigh = 0x09;
constexpr int kDetuneLow = 0x0A, kVolume = 0x0B, kVelDepth = 0x0C, kVelOffset = 0x0D;
constexpr int kPan = 0x0E, kNoteLow = 0x0F, kNoteHigh = 0x10, kChorusSend = 0x12;
constexpr int kReverbSend = 0x13, kVariationSend = 0x14, kVibRate = 0x15, kVibDepth = 0x16;
constexpr int kVibDelay = 0x17, kCutoff = 0x18, kResonance = 0x19, kAttack = 0x1A;
constexpr int kDecay = 0x1B, kRelease = 0x1C, kBendPitch = 0x23;
constexpr int kRcvBend = 0x30, kRcvCat = 0x31, kRcvProgram = 0x32, kRcvControl = 0x33;
constexpr int kRcvPat = 0x34, kRcvNote = 0x35, kRcvRpn = 0x36, kRcvNrpn = 0x37;
constexpr int kRcvModulation = 0x38, kRcvVolume = 0x39, kRcvPan = 0x3A, kRcvExpression = 0x3B;
constexpr int kRcvHold = 0x3C, kRcvPortamento = 0x3D, kRcvSostenuto = 0x3E, kRcvSoft = 0x3F;
constexpr int kRcvBankSelect = 0x40;
constexpr int kPortaSwitch = 0x67, kPortaTime = 0x68, kVelLow = 0x6D, kVelHigh = 0x6E;
} // namespace xp

// Bytes of a drum key.
namespace dk {
constexpr std::size_t kCoarse = 0, kFine = 1, kLevel = 2, kPan = 4, kReverb = 5, kChorus = 6;
constexpr std::size_t kRcvNoteOff = 9, kRcvNoteOn = 10, kCutoff = 11, kResonance = 12;
constexpr std::size_t kAttack = 13, kDecay1 = 14, kDecay2 = 15;
} // namespace dk

constexpr int kReceiveOff = 0x7F;
// SoundFonts keep their percussion presets in bank 128, out of reach of a 7-bit bank number.
constexpr int kDrumBank = 128;
constexpr int kMsbSfx = 64;
constexpr int kMsbSfxKit = 126;
constexpr int kMsbDrumKit = 127;
// Both the synth's polyphony and the size of the voice list in AdjustStartedVoices; the two must
// agree for the list to hold every voice.
constexpr int kMaxVoices = 256;
constexpr int kAllGroups = -1;
// Below this level (-120 dB of full scale) for a second, with no voice
// sounding, the effects have nothing left to say.
constexpr float kIdleLevel = 1e-6f;

// Offset in a part's image bytes of XG low address x (29h..2Fh are not stored).
constexpr std::size_t PartOffset(int x) {
    // 28h stays 28h, 30h becomes 29h and 6Eh becomes 67h. An address in the gap must not be
    // passed: 29h would give 22h, the place of another parameter.
    return x <= 0x28 ? Z(x) : Z(x - 7);
}

bool Readable(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return f.good();
}

} // namespace

// Owns the FluidSynth objects. Create can return at any stage, and the destructor then frees what
// exists so far. The synth uses the settings, so it has to go first; the loaded SoundFont belongs
// to the synth and needs no freeing here.
struct XgSynth::Fluid {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    int sfontId = -1;

    ~Fluid() {
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
    fluid_sfont_t* SoundFont() const { return fluid_synth_get_sfont_by_id(synth, sfontId); }
};

std::unique_ptr<XgSynth> XgSynth::Create(const SynthOptions& options, std::string& error) {
    // Checked apart from the format so that a missing file and a file of the wrong kind give
    // different messages.
    if (!Readable(options.soundFont)) {
        error = "Cannot read the SoundFont " + options.soundFont;
        return nullptr;
    }
    if (!fluid_is_soundfont(options.soundFont.c_str())) {
        error = "Not a SoundFont: " + options.soundFont;
        return nullptr;
    }
    // FluidSynth's own messages would go to stderr; what matters is said here.
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
        fluid_set_log_function(level, nullptr, nullptr);

    auto fluid = std::make_unique<Fluid>();
    fluid->settings = new_fluid_settings();
    if (!fluid->settings) {
        error = "FluidSynth could not be started";
        return nullptr;
    }
    fluid_settings_setnum(fluid->settings, "synth.sample-rate", options.sampleRate);
    // Each XG part gets a FluidSynth channel of its own, with the part number as the channel
    // number. The MIDI channel a part listens to is a separate matter, settled in HandleChannel.
    fluid_settings_setint(fluid->settings, "synth.midi-channels", kSynthParts);
    fluid_settings_setint(fluid->settings, "synth.polyphony", kMaxVoices);
    fluid_settings_setint(fluid->settings, "synth.cpu-cores", 1);
    fluid_settings_setint(fluid->settings, "synth.reverb.active", 1);
    fluid_settings_setint(fluid->settings, "synth.chorus.active", 1);
    fluid_settings_setstr(fluid->settings, "synth.midi-bank-select", "xg");
    fluid_settings_setnum(fluid->settings, "synth.gain", options.gain);
    fluid->synth = new_fluid_synth(fluid->settings);
    if (!fluid->synth) {
        error = "FluidSynth could not be started";
        return nullptr;
    }
    // The 0 leaves the channels' presets alone; ApplyVoice selects them once the XgSynth is built.
    fluid->sfontId = fluid_synth_sfload(fluid->synth, options.soundFont.c_str(), 0);
    if (fluid->sfontId == FLUID_FAILED) {
        error = "Cannot load the SoundFont " + options.soundFont;
        return nullptr;
    }
    return std::unique_ptr<XgSynth>(new XgSynth(std::move(fluid), options));
}

XgSynth::XgSynth(std::unique_ptr<Fluid> fluid, const SynthOptions& options)
    : fluid_(std::move(fluid)), rate_(options.sampleRate), gain_(options.gain),
      family_(options.synthFamily), model_(options.synthModel),
      idleAfterFrames_(static_cast<std::size_t>(options.sampleRate)) {
    InitWorkImage(image_, family_);
    // -1 matches no preset, so the first ApplyVoice really selects one instead of taking it as
    // already chosen.
    selectedPreset_.fill(-1);
    for (int p = 0; p < kSynthParts; ++p)
        fluid_synth_set_portamento_mode(fluid_->synth, p, FLUID_CHANNEL_PORTAMENTO_MODE_EACH_NOTE);
    ApplyAll();
}

XgSynth::~XgSynth() = default;

int XgSynth::ActiveVoices() const {
    return fluid_synth_get_active_voice_count(fluid_->synth);
}

// --- Messages in ------------------------------------------------------------

// The queue's port byte of a model change (family, model) rather than a message.
constexpr uint8_t kModelChange = 0xFF;

void XgSynth::Send(OutPort port, std::span<const uint8_t> message) {
    // Handle reads the first byte without a check, so an empty message must not enter the queue.
    if (message.empty()) return;
    Queue(static_cast<uint8_t>(port), message);
}

// Goes through the same queue as the messages, so the change takes its place in their order and
// the reset it causes happens inside Render, not on the caller's thread.
void XgSynth::SetModel(int synthFamily, int synthModel) {
    const std::array<uint8_t, 2> change{static_cast<uint8_t>(synthFamily),
                                        static_cast<uint8_t>(synthModel)};
    Queue(kModelChange, change);
}

// Appends one record: the kind byte, the length as four bytes with the highest first, then the
// message. A note-on of 3 bytes takes 8 bytes: kind, 0, 0, 0, 3 and the message. The lock covers
// the whole record, so records from several threads cannot mix.
void XgSynth::Queue(uint8_t kind, std::span<const uint8_t> message) {
    const auto n = static_cast<uint32_t>(message.size());
    std::lock_guard lock(queueMutex_);
    queue_.push_back(kind);
    for (int shift = 24; shift >= 0; shift -= 8) queue_.push_back(static_cast<uint8_t>(n >> shift));
    queue_.insert(queue_.end(), message.begin(), message.end());
}

void XgSynth::Render(float* left, float* right, std::size_t frames) {
    {
        std::lock_guard lock(queueMutex_);
        // The lock is held just for the swap, so senders hardly wait for the renderer. taken_ is
        // empty here, which leaves the queue empty, and the two buffers trade places with their
        // capacity intact.
        taken_.swap(queue_);
    }
    for (std::size_t i = 0; i + 5 <= taken_.size();) {
        const uint8_t kind = taken_[i];
        uint32_t n = 0;
        // Reads back the length written by Queue: 0, 0, 1, 44 gives 300.
        for (std::size_t k = 1; k <= 4; ++k) n = n << 8 | taken_[i + k];
        i += 5;
        // The span points into taken_, so nothing called from this loop may change that vector.
        const auto message = std::span<const uint8_t>(taken_).subspan(i, n);
        if (kind == kModelChange)
            ChangeModel(message[0], message[1]);
        else
            Handle(static_cast<OutPort>(kind), message);
        i += n;
    }
    // Without this the next swap would put the handled messages back into the queue.
    taken_.clear();
    // One pass covers the whole batch of parameter changes; a note-on within the batch has already
    // applied those that came before it.
    ApplyChanges();
    if (answered_) {
        answered_ = false;
        // The callback is copied and then called with the lock released, so it may call
        // TakeReplies itself without a deadlock. It runs once per block, however many replies were
        // made.
        std::function<void()> wake;
        {
            std::lock_guard lock(replyMutex_);
            wake = wake_;
        }
        if (wake) wake();
    }
    // With no voice and the effects' tails long gone, the output is silence:
    // the idle synth then costs nothing but the copy of zeros.
    if (fluid_synth_get_active_voice_count(fluid_->synth) == 0 &&
        quietFrames_ >= idleAfterFrames_) {
        // quietFrames_ stays as it is; a new note ends the idling by raising the voice count.
        std::fill_n(left, frames, 0.0f);
        std::fill_n(right, frames, 0.0f);
        return;
    }
    // The offset 0 and step 1 for each side write two separate buffers rather than interleaved
    // frames.
    fluid_synth_write_float(fluid_->synth, static_cast<int>(frames), left, 0, 1, right, 0, 1);
    const bool quiet =
        std::all_of(left, left + frames, [](float x) { return std::fabs(x) < kIdleLevel; }) &&
        std::all_of(right, right + frames, [](float x) { return std::fabs(x) < kIdleLevel; });
    // A single loud sample on either side starts the count again. At 48000 Hz with blocks of 512
    // frames it takes 94 quiet blocks in a row to reach the one second limit.
    quietFrames_ = quiet ? quietFrames_ + frames : 0;
}

void XgSynth::Handle(OutPort port, std::span<const uint8_t> message) {
    const uint8_t status = message[0];
    if (status == 0xF0) {
        HandleSysEx(message);
        return;
    }
    // Running status is not supported, so a leading data byte drops the message, as do system
    // messages other than SysEx.
    if (status < 0x80 || status >= 0xF0) return;
    // Port A gives channels 0 to 15 and port B 16 to 31: status 93h on port B is channel 19.
    const int channel = (status & 0x0F) + (port == OutPort::B ? 16 : 0);
    // A missing data byte counts as 0, and masking keeps the values within 7 bits for the code
    // that uses them as keys and parameters.
    const uint8_t d1 = message.size() > 1 ? message[1] & 0x7F : 0;
    const uint8_t d2 = message.size() > 2 ? message[2] & 0x7F : 0;
    HandleChannel(channel, status, d1, d2);
}

void XgSynth::HandleSysEx(std::span<const uint8_t> message) {
    // GM System On: F0 7E dd 09 01 F7.
    if (message.size() >= 6 && message[1] == 0x7E && message[3] == 0x09 && message[4] == 0x01) {
        // The device byte is not compared, so the reset works for any device number.
        Reset();
        return;
    }
    // XG System On and All Parameter Reset: F0 43 1n 4C 00 00 7E|7F 00 F7.
    if (message.size() == 9 && message[1] == 0x43 && (message[2] & 0xF0) == 0x10 &&
        message[3] == 0x4C && message[4] == 0 && message[5] == 0 &&
        (message[6] == 0x7E || message[6] == 0x7F)) {
        Reset();
        return;
    }
    // The two resets are dealt with above because they replace the whole image and FluidSynth's
    // state; the remaining XG messages are requests, which read the image, or writes to it.
    const XgDecoded d = DecodeXg(message, XgReceivePolicy{kAnyDevice, true});
    // The answer goes to the device number the request named.
    if (d.check == XgCheck::Request) Answer(d, message[2] & 0x0F);
    if (d.check != XgCheck::Ok) return;
    // Just the image changes here. FluidSynth hears of it at the next ApplyChanges, so a long dump
    // costs one update rather than one per message.
    WriteXgDecoded(image_, d, family_, model_);
    dirty_ = true;
}

void XgSynth::ChangeModel(int synthFamily, int synthModel) {
    // Both must be set before Reset, which builds the new image from family_.
    family_ = synthFamily;
    model_ = synthModel;
    Reset();
}

// Returns image, FluidSynth and per-part state to their defaults together. The system reset
// changes FluidSynth behind the back of selectedPreset_ and applied_, so the remembered presets
// are forgotten and ApplyAll sends everything without comparing.
void XgSynth::Reset() {
    ResetWorkImage(image_, family_);
    fluid_synth_system_reset(fluid_->synth);
    // Drops pending banks, RPN and NRPN selections, the RPN fine tuning and the last keys.
    parts_ = {};
    selectedPreset_.fill(-1);
    for (int p = 0; p < kSynthParts; ++p)
        fluid_synth_set_portamento_mode(fluid_->synth, p, FLUID_CHANNEL_PORTAMENTO_MODE_EACH_NOTE);
    ApplyAll();
}

uint8_t XgSynth::PartByte(int part, int xgLow) const {
    return image_[img::Part(part) + PartOffset(xgLow)];
}

// The way for controllers to change a part: the value is held to 0..127 and marked for the next
// ApplyChanges, so FluidSynth does not change at once.
void XgSynth::SetPartByte(int part, int xgLow, int value) {
    image_[img::Part(part) + PartOffset(xgLow)] = static_cast<uint8_t>(std::clamp(value, 0, 127));
    dirty_ = true;
}

// A part plays drums by its part mode or by its bank MSB alone, 127 or 126.
bool XgSynth::IsDrumPart(int part) const {
    const int msb = PartByte(part, xp::kBankMsb);
    return PartByte(part, xp::kPartMode) != 0 || msb == kMsbDrumKit || msb == kMsbSfxKit;
}

// Looks at the part mode and not at the bank. Callers take a negative result as "no drum setup",
// and the drum key bytes then play no role.
int XgSynth::DrumSetupOf(int part) const {
    return DrumSetupForPartMode(PartByte(part, xp::kPartMode));
}

// Several parts may listen to the same channel, and each of them gets the message with its own
// filters and settings; this is how layers and splits arise.
void XgSynth::HandleChannel(int channel, uint8_t status, uint8_t d1, uint8_t d2) {
    for (int p = 0; p < kSynthParts; ++p) {
        const int rc = PartByte(p, xp::kRcvChannel);
        if (rc != kReceiveOff && rc == channel)
            PartChannelMessage(p, static_cast<uint8_t>(status & 0xF0), d1, d2);
    }
}

void XgSynth::PartChannelMessage(int part, uint8_t kind, uint8_t d1, uint8_t d2) {
    fluid_synth_t* s = fluid_->synth;
    auto on = [&](int sw) { return PartByte(part, sw) != 0; };
    switch (kind) {
    case 0x80:
        if (on(xp::kRcvNote)) NoteOff(part, d1);
        break;
    case 0x90:
        if (!on(xp::kRcvNote)) break;
        // A note-on with velocity 0 is a note-off by the MIDI standard.
        if (d2 == 0)
            NoteOff(part, d1);
        else
            NoteOn(part, d1, d2);
        break;
    case 0xA0:
        if (on(xp::kRcvPat)) fluid_synth_key_pressure(s, part, d1, d2);
        break;
    case 0xB0:
        if (on(xp::kRcvControl)) PartController(part, d1, d2);
        break;
    case 0xC0:
        if (!on(xp::kRcvProgram)) break;
        // Bank select alone changes nothing audible: controllers 0 and 32 are held until a program
        // change brings them into the image. The pending bank therefore also replaces one written
        // by SysEx in the meantime.
        if (on(xp::kRcvBankSelect)) {
            SetPartByte(part, xp::kBankMsb, parts_[Z(part)].pendingMsb);
            SetPartByte(part, xp::kBankLsb, parts_[Z(part)].pendingLsb);
        }
        SetPartByte(part, xp::kProgram, d1);
        break;
    case 0xD0:
        if (on(xp::kRcvCat)) fluid_synth_channel_pressure(s, part, d1);
        break;
    case 0xE0:
        // Two 7-bit halves, low one first: 00h 40h gives 8192, the wheel at rest.
        if (on(xp::kRcvBend)) fluid_synth_pitch_bend(s, part, d1 | d2 << 7);
        break;
    default:
        break;
    }
}

// Controllers take one of three ways. Those with an XG parameter are written to the image, where a
// dump can read them back; those without one go straight to FluidSynth, some subject to a receive
// switch; bank and RPN or NRPN numbers are just remembered in PartState.
void XgSynth::PartController(int part, int controller, int value) {
    fluid_synth_t* s = fluid_->synth;
    PartState& st = parts_[Z(part)];
    auto on = [&](int sw) { return PartByte(part, sw) != 0; };
    auto pass = [&](int sw) {
        if (on(sw)) fluid_synth_cc(s, part, controller, value);
    };
    switch (controller) {
    case 0:
        st.pendingMsb = value;
        break;
    case 32:
        st.pendingLsb = value;
        break;
    case 1:
        pass(xp::kRcvModulation);
        break;
    case 5:
        SetPartByte(part, xp::kPortaTime, value);
        break;
    case 6:
        DataEntry(part, value);
        break;
    case 7:
        if (on(xp::kRcvVolume)) SetPartByte(part, xp::kVolume, value);
        break;
    case 10: // controller 10 has no random: 0 is hard left
        if (on(xp::kRcvPan)) SetPartByte(part, xp::kPan, std::max(value, 1));
        break;
    case 11:
        pass(xp::kRcvExpression);
        break;
    case 64:
        pass(xp::kRcvHold);
        break;
    case 65:
        if (on(xp::kRcvPortamento)) SetPartByte(part, xp::kPortaSwitch, value >= 64 ? 1 : 0);
        break;
    case 66:
        pass(xp::kRcvSostenuto);
        break;
    case 67:
        pass(xp::kRcvSoft);
        break;
    case 71:
        SetPartByte(part, xp::kResonance, value);
        break;
    case 72:
        SetPartByte(part, xp::kRelease, value);
        break;
    case 73:
        SetPartByte(part, xp::kAttack, value);
        break;
    case 74:
        SetPartByte(part, xp::kCutoff, value);
        break;
    case 91:
        SetPartByte(part, xp::kReverbSend, value);
        break;
    case 93:
        SetPartByte(part, xp::kChorusSend, value);
        break;
    case 94:
        SetPartByte(part, xp::kVariationSend, value);
        break;
    case 98:
        st.nrpnLsb = value;
        // Whichever kind of number came last, NRPN or RPN, decides where the next data entry goes.
        st.nrpnActive = true;
        break;
    case 99:
        st.nrpnMsb = value;
        st.nrpnActive = true;
        break;
    case 100:
        st.rpnLsb = value;
        st.nrpnActive = false;
        break;
    case 101:
        st.rpnMsb = value;
        st.nrpnActive = false;
        break;
    case 38: // data entry LSB: no XG parameter needs it
    case 96:
    case 97:
        break;
    case 120:
        fluid_synth_all_sounds_off(s, part);
        // The sounding key is forgotten with its note, so that the next mono note-on does not
        // release a key that has already ended.
        st.lastKey = -1;
        break;
    case 121:
        fluid_synth_cc(s, part, 121, 0);
        // 127 is MIDI's null number: a data entry for an RPN is ignored until a new number is
        // selected.
        st.rpnMsb = st.rpnLsb = st.nrpnMsb = st.nrpnLsb = 127;
        ApplyPart(part); // the part's own settings stay
        break;
    case 126:
    case 127:
        fluid_synth_all_notes_off(s, part);
        st.lastKey = -1;
        // 126 is mono and 127 poly, stored as 0 and 1; NoteOn reads this byte to decide whether to
        // end the previous note.
        SetPartByte(part, xp::kMonoPoly, controller == 127 ? 1 : 0);
        break;
    case 123:
    case 124:
    case 125:
        fluid_synth_all_notes_off(s, part);
        st.lastKey = -1;
        break;
    default:
        fluid_synth_cc(s, part, controller, value);
        break;
    }
}

// Controller 6 sets the parameter chosen by the last NRPN or RPN number. Values are taken as
// absolute, from the MSB alone.
void XgSynth::DataEntry(int part, int value) {
    PartState& st = parts_[Z(part)];
    if (st.nrpnActive) {
        if (PartByte(part, xp::kRcvNrpn) == 0) return;
        // With MSB 01h the LSB names a part parameter: 01h 20h and data 80 set the part's cutoff
        // byte to 80. An LSB not in the table is ignored.
        if (st.nrpnMsb == 0x01) {
            constexpr std::array<std::pair<int, int>, 8> kPartNrpn{{{0x08, xp::kVibRate},
                                                                    {0x09, xp::kVibDepth},
                                                                    {0x0A, xp::kVibDelay},
                                                                    {0x20, xp::kCutoff},
                                                                    {0x21, xp::kResonance},
                                                                    {0x63, xp::kAttack},
                                                                    {0x64, xp::kDecay},
                                                                    {0x66, xp::kRelease}}};
            for (const auto& [lsb, x] : kPartNrpn)
                if (lsb == st.nrpnLsb) SetPartByte(part, x, value);
            return;
        }
        // For other MSBs the roles turn round: the MSB names the drum parameter and the LSB the
        // key, so 1Ah 24h sets the level of key 36. The range check also keeps the image index
        // within the setup.
        const int setup = DrumSetupOf(part);
        const int key = st.nrpnLsb;
        if (setup < 0 || key < kFirstDrumKey || key > kLastDrumKey) return;
        constexpr std::array<std::pair<int, std::size_t>, 11> kDrumNrpn{{{0x14, dk::kCutoff},
                                                                         {0x15, dk::kResonance},
                                                                         {0x16, dk::kAttack},
                                                                         {0x17, dk::kDecay1},
                                                                         {0x18, dk::kCoarse},
                                                                         {0x19, dk::kFine},
                                                                         {0x1A, dk::kLevel},
                                                                         {0x1C, dk::kPan},
                                                                         {0x1D, dk::kReverb},
                                                                         {0x1E, dk::kChorus},
                                                                         {0x1F, 7}}};
        // dirty_ is not needed for drum bytes: ApplyChanges does not look at them, and
        // AdjustStartedVoices reads them afresh for each drum note.
        for (const auto& [msb, at] : kDrumNrpn)
            if (msb == st.nrpnMsb)
                image_[img::DrumKey(setup, key) + at] = static_cast<uint8_t>(value);
        return;
    }
    if (PartByte(part, xp::kRcvRpn) == 0 || st.rpnMsb != 0) return;
    switch (st.rpnLsb) {
    case 0:
        // The data value is a range in semitones, kept in the image as a distance from kCenter;
        // larger ranges stop at 58h.
        SetPartByte(part, xp::kBendPitch, std::clamp(kCenter + value, 0x28, 0x58));
        break;
    case 1:
        // An offset of 16 steps gives 25 cents. The value lives outside the image, where
        // ApplyChanges would not notice it, so the tuning is applied here at once.
        st.rpnFineCents = Offset(value) * 100.0 / 64.0;
        ApplyTuning(part);
        break;
    case 2:
        SetPartByte(part, xp::kNoteShift, std::clamp(value, 0x28, 0x58));
        break;
    default:
        break;
    }
}

void XgSynth::NoteOn(int part, int key, int velocity) {
    if (key < PartByte(part, xp::kNoteLow) || key > PartByte(part, xp::kNoteHigh)) return;
    // The limits apply to the velocity as received, before depth and offset change it.
    if (velocity < PartByte(part, xp::kVelLow) || velocity > PartByte(part, xp::kVelHigh)) return;
    const int setup = DrumSetupOf(part);
    const bool keyed = setup >= 0 && key >= kFirstDrumKey && key <= kLastDrumKey;
    if (keyed && image_[img::DrumKey(setup, key) + dk::kRcvNoteOn] == 0) return;
    // Changes that came earlier in the same block, such as a program change, must reach FluidSynth
    // before this note starts, or it would still sound with the old settings.
    ApplyChanges();
    const int v =
        SensedVelocity(velocity, PartByte(part, xp::kVelDepth), PartByte(part, xp::kVelOffset));
    PartState& st = parts_[Z(part)];
    // In mono mode the previous key is released first. One key is remembered, so letting go of the
    // new one does not bring back an older key that is still held.
    if (PartByte(part, xp::kMonoPoly) == 0 && st.lastKey >= 0)
        fluid_synth_noteoff(fluid_->synth, part, st.lastKey);
    st.lastKey = key;
    fluid_synth_noteon(fluid_->synth, part, key, v);
    // Other notes get all they need from the channel's settings. Drum keys have values of their
    // own, and random pan needs a new position per note, so both are set on the voices themselves.
    if (keyed || PartByte(part, xp::kPan) == 0) AdjustStartedVoices(part, key);
}

// Unlike NoteOn this does not check the note limits, so a note begun before the limits changed can
// still be ended. A drum key with its note-off switch at 0 rings out by itself.
void XgSynth::NoteOff(int part, int key) {
    const int setup = DrumSetupOf(part);
    if (setup >= 0 && key >= kFirstDrumKey && key <= kLastDrumKey &&
        image_[img::DrumKey(setup, key) + dk::kRcvNoteOff] == 0)
        return;
    PartState& st = parts_[Z(part)];
    // In mono mode the release of an older key arrives after the new note has begun, and must not
    // make NoteOn forget the one now sounding.
    if (st.lastKey == key) st.lastKey = -1;
    fluid_synth_noteoff(fluid_->synth, part, key);
}

// The kit whose program the part plays, for the drum keys' own values.
static int KitIndexOfProgram(int program) {
    const auto kits = KitTable();
    for (std::size_t i = 0; i < kits.size(); ++i)
        if (kits[i].program == program) return static_cast<int>(i);
    // A program without a kit in the table takes the first kit's defaults.
    return 0;
}

// Finds the voices that the note-on just before has started and changes them one by one. One note
// can start several voices, as with stereo samples or layers, and FluidSynth gives them a common
// id. Earlier strikes of the same key may still sound, so the highest id picks out the new ones.
void XgSynth::AdjustStartedVoices(int part, int key) {
    std::array<fluid_voice_t*, kMaxVoices> voices{};
    fluid_synth_get_voicelist(fluid_->synth, voices.data(), kMaxVoices, -1);
    unsigned newest = 0;
    bool any = false;
    auto ours = [&](fluid_voice_t* v) {
        return fluid_voice_get_channel(v) == part && fluid_voice_get_key(v) == key &&
               fluid_voice_is_on(v);
    };
    for (fluid_voice_t* v : voices) {
        // FluidSynth ends the list with a null when it does not fill the array.
        if (!v) break;
        if (ours(v) && (!any || fluid_voice_get_id(v) > newest)) {
            newest = fluid_voice_get_id(v);
            any = true;
        }
    }
    // The preset may have no sample for this key, so no voice started.
    if (!any) return;

    const int setup = DrumSetupOf(part);
    const bool keyed = setup >= 0 && key >= kFirstDrumKey && key <= kLastDrumKey;
    const uint8_t* k = keyed ? &image_[img::DrumKey(setup, key)] : nullptr;
    // The kit's own defaults are the reference for the comparisons below. Without a drum key the
    // span is a mere placeholder of the right size and is not read.
    const auto kit = keyed ? DrumDefaultsKey(DefaultsFamily(family_),
                                             KitIndexOfProgram(PartByte(part, xp::kProgram)), key)
                           : std::span<const uint8_t, 16>(image_.data(), 16);
    const bool randomPartPan = PartByte(part, xp::kPan) == 0;
    std::uniform_real_distribution<double> randomPan(-500.0, 500.0);
    // Drawn once per note, so that all its voices move to the same place. SoundFont pan runs from
    // -500, left, to 500, right.
    const double notePan = randomPan(random_);
    for (fluid_voice_t* v : voices) {
        if (!v) break;
        if (!ours(v) || fluid_voice_get_id(v) != newest) continue;
        // `incr` adds to what the SoundFont and channel have given the voice, while `set` replaces
        // it. The voice is already started, so each change needs an update call to be heard.
        auto incr = [v](int gen, double by) {
            if (by == 0.0) return;
            fluid_voice_gen_incr(v, gen, static_cast<float>(by));
            fluid_voice_update_param(v, gen);
        };
        auto set = [v](int gen, double to) {
            fluid_voice_gen_set(v, gen, static_cast<float>(to));
            fluid_voice_update_param(v, gen);
        };
        // The random part pan gives way to a key whose own pan differs from the kit's default.
        if (randomPartPan && !(k && k[dk::kPan] != kit[dk::kPan])) set(GEN_PAN, notePan);
        if (!k) continue;
        incr(GEN_COARSETUNE, Offset(k[dk::kCoarse]));
        incr(GEN_FINETUNE, Offset(k[dk::kFine]));
        // The SoundFont's kit already has its own balance, so level, pan and sends are touched
        // just where the user has moved them from the default.
        if (k[dk::kLevel] != kit[dk::kLevel])
            incr(GEN_ATTENUATION, DrumLevelCb(k[dk::kLevel], kit[dk::kLevel]));
        if (k[dk::kPan] != kit[dk::kPan])
            set(GEN_PAN, k[dk::kPan] == 0 ? notePan : SoundFontPan(k[dk::kPan]));
        // Sends are in tenths of a percent: 127 gives 1000, the full amount, and 64 about 504.
        if (k[dk::kReverb] != kit[dk::kReverb]) set(GEN_REVERBSEND, k[dk::kReverb] * 1000.0 / 127);
        if (k[dk::kChorus] != kit[dk::kChorus]) set(GEN_CHORUSSEND, k[dk::kChorus] * 1000.0 / 127);
        incr(GEN_FILTERFC, CutoffCents(k[dk::kCutoff]));
        incr(GEN_FILTERQ, ResonanceCb(k[dk::kResonance]));
        incr(GEN_VOLENVATTACK, EgTimecents(k[dk::kAttack]));
        incr(GEN_VOLENVDECAY, EgTimecents(k[dk::kDecay1]));
        // A SoundFont volume envelope has a single decay stage, so the second decay acts on the
        // release.
        incr(GEN_VOLENVRELEASE, EgTimecents(k[dk::kDecay2]));
    }
    // The voices' updates wait in FluidSynth's queue until a call of its
    // public interface returns; this one commits them before the next block.
    int unused = 0;
    fluid_synth_get_cc(fluid_->synth, part, 0, &unused);
}

// --- The image onto FluidSynth ------------------------------------------------

void XgSynth::ApplyChanges() {
    if (!dirty_) return;
    dirty_ = false;
    // Compares one stretch of the image, `to` excluded, with what FluidSynth was last given.
    auto changed = [&](std::size_t from, std::size_t to) {
        return !std::equal(image_.begin() + static_cast<std::ptrdiff_t>(from),
                           image_.begin() + static_cast<std::ptrdiff_t>(to),
                           applied_.begin() + static_cast<std::ptrdiff_t>(from));
    };
    if (changed(img::kSystem, img::kSystem + img::kSystemSize)) ApplySystem();
    // Each effect block is taken to end where the next begins, so this relies on the order of
    // reverb, chorus and variation in the image.
    if (changed(img::kReverb, img::kChorus)) ApplyReverb();
    if (changed(img::kChorus, img::kVariation)) ApplyChorus();
    for (int p = 0; p < kSynthParts; ++p) {
        const std::size_t at = img::Part(p);
        // The first range covers bank MSB, bank LSB and program. With the part mode these are the
        // bytes ApplyVoice depends on, so a mere volume change does not look up the preset again.
        if (changed(at + xp::kBankMsb, at + xp::kRcvChannel) ||
            changed(at + xp::kPartMode, at + xp::kPartMode + 1))
            ApplyVoice(p);
        if (changed(at, at + img::kPartSize)) ApplyPart(p);
    }
    applied_ = image_;
}

// Sends everything without comparing, for the constructor and Reset, where applied_ does not
// describe FluidSynth's real state. Later updates can then go by differences.
void XgSynth::ApplyAll() {
    ApplySystem();
    ApplyReverb();
    ApplyChorus();
    for (int p = 0; p < kSynthParts; ++p) {
        ApplyVoice(p);
        ApplyPart(p);
    }
    applied_ = image_;
    dirty_ = false;
}

void XgSynth::ApplySystem() {
    fluid_synth_set_gain(fluid_->synth,
                         static_cast<float>(gain_ * MasterGain(image_[img::kSystem + 4])));
    // Master tuning and transpose are added into each part's tuning, so a change to them concerns
    // all parts.
    for (int p = 0; p < kSynthParts; ++p) ApplyTuning(p);
}

// Adds up all sources of pitch: semitones from note shift and transpose, cents from detune, master
// tune and RPN 1. Setting a generator replaces the earlier value, so the full sum is needed each
// time: a shift of +2 with a transpose of -1 sends 1.
void XgSynth::ApplyTuning(int part) {
    const uint8_t* sys = &image_[img::kSystem];
    const double coarse = Offset(PartByte(part, xp::kNoteShift)) + Offset(sys[6]);
    const double fine =
        DetuneCents(PartByte(part, xp::kDetuneHigh), PartByte(part, xp::kDetuneLow)) +
        MasterTuneCents(sys[0], sys[1], sys[2], sys[3]) + parts_[Z(part)].rpnFineCents;
    fluid_synth_set_gen(fluid_->synth, part, GEN_COARSETUNE, static_cast<float>(coarse));
    fluid_synth_set_gen(fluid_->synth, part, GEN_FINETUNE, static_cast<float>(fine));
}

void XgSynth::ApplyVoice(int part) {
    const bool drum = IsDrumPart(part);
    const int msb = PartByte(part, xp::kBankMsb);
    const int program = PartByte(part, xp::kProgram);
    // With MSB 0 the LSB selects a variation, used directly as the SoundFont bank; any other
    // melodic MSB falls back to bank 0.
    int bank = drum ? kDrumBank : (msb == 0 ? PartByte(part, xp::kBankLsb) : 0);
    (void)kMsbSfx; // SFX voices play their capital tone: bank 0
    fluid_sfont_t* sf = fluid_->SoundFont();
    int prog = program;
    // A SoundFont may lack the wanted preset. A melodic part then plays the same program from bank
    // 0, and a drum part the kit at program 0 if there is one.
    if (!fluid_sfont_get_preset(sf, bank, prog)) {
        if (drum) {
            prog = fluid_sfont_get_preset(sf, kDrumBank, 0) ? 0 : program;
        } else {
            bank = 0;
        }
    }
    // Bank and program in one number for the comparison: drum kit 0 is 128 * 256 = 32768.
    const int preset = bank << 8 | prog;
    fluid_synth_set_channel_type(fluid_->synth, part,
                                 drum ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
    if (selectedPreset_[Z(part)] == preset) return;
    // Remembered on success alone, so a failed selection is tried again next time.
    if (fluid_synth_program_select(fluid_->synth, part, fluid_->sfontId, bank, prog) == FLUID_OK)
        selectedPreset_[Z(part)] = preset;
}

// Sends all of a part's settings, whichever byte changed; repeating an unchanged value does no
// harm. Voice selection is left to ApplyVoice.
void XgSynth::ApplyPart(int part) {
    fluid_synth_t* s = fluid_->synth;
    const int pan = PartByte(part, xp::kPan);
    fluid_synth_cc(s, part, 7, PartByte(part, xp::kVolume));
    // Pan 0 means random, which a channel cannot express. The channel stays in the centre, and
    // AdjustStartedVoices places each note.
    fluid_synth_cc(s, part, 10, pan == 0 ? kCenter : pan);
    fluid_synth_cc(s, part, 91, PartByte(part, xp::kReverbSend));
    fluid_synth_cc(s, part, 93, PartByte(part, xp::kChorusSend));
    fluid_synth_cc(s, part, 5, PartByte(part, xp::kPortaTime));
    fluid_synth_cc(s, part, 65, PartByte(part, xp::kPortaSwitch) != 0 ? 127 : 0);
    auto gen = [&](int g, double value) {
        fluid_synth_set_gen(s, part, g, static_cast<float>(value));
    };
    gen(GEN_FILTERFC, CutoffCents(PartByte(part, xp::kCutoff)));
    gen(GEN_FILTERQ, ResonanceCb(PartByte(part, xp::kResonance)));
    gen(GEN_VOLENVATTACK, EgTimecents(PartByte(part, xp::kAttack)));
    gen(GEN_VOLENVDECAY, EgTimecents(PartByte(part, xp::kDecay)));
    gen(GEN_VOLENVRELEASE, EgTimecents(PartByte(part, xp::kRelease)));
    gen(GEN_VIBLFOFREQ, Offset(PartByte(part, xp::kVibRate)) * kVibratoRateCentsPerStep);
    gen(GEN_VIBLFOTOPITCH, Offset(PartByte(part, xp::kVibDepth)) * kVibratoDepthCentsPerStep);
    gen(GEN_VIBLFODELAY, Offset(PartByte(part, xp::kVibDelay)) * kVibratoDelayTimecentsPerStep);
    fluid_synth_pitch_wheel_sens(s, part, BendRange(PartByte(part, xp::kBendPitch)));
    ApplyTuning(part);
}

namespace {
// Character of a reverb type, found by the type's MSB; the LSB variants share one entry. Time and
// level come from the effect's parameters instead.
struct ReverbShape {
    int msb;
    double damp;
    double width;
};
// Hall, room, stage, plate, white room, tunnel, basement.
constexpr std::array<ReverbShape, 7> kReverbShapes{{{0x01, 0.3, 1.0},
                                                    {0x02, 0.5, 0.8},
                                                    {0x03, 0.4, 1.0},
                                                    {0x04, 0.2, 1.0},
                                                    {0x10, 0.6, 0.7},
                                                    {0x11, 0.2, 1.0},
                                                    {0x13, 0.7, 0.6}}};
} // namespace

void XgSynth::ApplyReverb() {
    fluid_synth_t* s = fluid_->synth;
    const uint8_t* r = &image_[img::kReverb];
    const auto shape = std::ranges::find(kReverbShapes, static_cast<int>(r[0]), &ReverbShape::msb);
    // Type 0 and effects that are not in the table switch the reverb off rather than play
    // something unlike them.
    if (r[0] == 0 || shape == kReverbShapes.end()) {
        fluid_synth_reverb_on(s, kAllGroups, 0);
        return;
    }
    fluid_synth_reverb_on(s, kAllGroups, 1);
    const double seconds = ReverbSeconds(r[2]);
    // Maps the time to a room size on a logarithmic scale: 0.3 s gives 0.2, 3 s gives 0.59 and 30
    // s gives 0.98. The clamp holds times outside that span within FluidSynth's range of 0 to 1.
    const double room =
        std::clamp(0.2 + 0.78 * std::log(seconds / 0.3) / std::log(100.0), 0.0, 1.0);
    fluid_synth_set_reverb_group_roomsize(s, kAllGroups, room);
    fluid_synth_set_reverb_group_damp(s, kAllGroups, shape->damp);
    fluid_synth_set_reverb_group_width(s, kAllGroups, shape->width);
    fluid_synth_set_reverb_group_level(s, kAllGroups, r[12] / 127.0);
}

void XgSynth::ApplyChorus() {
    fluid_synth_t* s = fluid_->synth;
    const uint8_t* c = &image_[img::kChorus];
    constexpr int kChorusMsb = 0x41, kCelesteMsb = 0x42, kFlangerMsb = 0x43;
    // FluidSynth's chorus can stand in for these three types; with any other it is switched off.
    if (c[0] != kChorusMsb && c[0] != kCelesteMsb && c[0] != kFlangerMsb) {
        fluid_synth_chorus_on(s, kAllGroups, 0);
        return;
    }
    fluid_synth_chorus_on(s, kAllGroups, 1);
    fluid_synth_set_chorus_group_nr(s, kAllGroups,
                                    c[0] == kFlangerMsb   ? 2
                                    : c[0] == kCelesteMsb ? 4
                                                          : 3);
    fluid_synth_set_chorus_group_type(
        s, kAllGroups, c[0] == kCelesteMsb ? FLUID_CHORUS_MOD_TRIANGLE : FLUID_CHORUS_MOD_SINE);
    // Speed in Hz: 10 gives 0.78, 0 is raised to 0.1, and values from 65 up stop at 5.
    fluid_synth_set_chorus_group_speed(s, kAllGroups, std::clamp(c[2] * 0.078, 0.1, 5.0));
    fluid_synth_set_chorus_group_depth(s, kAllGroups, c[3] * 20.0 / 127.0);
    // 64 gives a level of 1.0 and 127 nearly 2.
    fluid_synth_set_chorus_group_level(s, kAllGroups, c[12] / 64.0);
}

// --- Answers -----------------------------------------------------------------

void XgSynth::Answer(const XgDecoded& request, int device) {
    XgMessage out;
    bool made = false;
    if (request.kind == XgKind::DumpRequest) {
        const auto units = PlanPull(SynthFor(family_, model_));
        // Only an address that starts a known dump unit for the current model finds one; otherwise
        // `made` stays false and no answer goes out.
        if (const PullUnit* unit = FindPullUnit(units, request.address)) {
            const BlockItem& b = unit->dump;
            // The byte count goes out as two 7-bit halves, then the address: 200 bytes give 01h
            // 48h. The data comes straight from the image, so it includes the changes that were
            // queued before the request.
            std::vector<uint8_t> staged{static_cast<uint8_t>(b.count >> 7),
                                        static_cast<uint8_t>(b.count & 0x7F), b.address[0],
                                        b.address[1], b.address[2]};
            staged.insert(staged.end(), image_.begin() + b.imageOffset,
                          image_.begin() + b.imageOffset + b.count);
            made = FrameXgMessage(staged, true, b.model, device, out);
        }
    } else if (request.kind == XgKind::ParameterRequest) {
        if (const auto area =
                MapXgAddress(request.address[0], request.address[1], request.address[2])) {
            const std::array<uint8_t, 4> staged{request.address[0], request.address[1],
                                                request.address[2], image_[area->offset]};
            made = FrameXgMessage(staged, false, kModelXg, device, out);
        }
    }
    if (!made) return;
    const auto v = out.View();
    std::lock_guard lock(replyMutex_);
    // The view refers to the local `out`, so the bytes are copied into a vector of their own.
    replies_.emplace_back(v.begin(), v.end());
    // Makes Render call the wake-up once the whole batch is handled.
    answered_ = true;
}

// Hands over the waiting replies, oldest first, and leaves the list empty, so each reply is
// delivered once.
std::vector<std::vector<uint8_t>> XgSynth::TakeReplies() {
    std::lock_guard lock(replyMutex_);
    return std::exchange(replies_, {});
}

// The callback runs on the thread that calls Render. A Render that has already copied the old one
// may still call it after this returns, so what it uses must live long enough.
void XgSynth::SetReplyWakeUp(std::function<void()> wake) {
    std::lock_guard lock(replyMutex_);
    wake_ = std::move(wake);
}

// --- Port --------------------------------------------------------------------

int SynthOutPort::SendShort(uint8_t status, uint8_t data1, uint8_t data2) {
    const std::array<uint8_t, 3> bytes{status, data1, data2};
    // The status decides how many bytes count: a program change goes out without the unused second
    // data byte.
    synth_.Send(port_, std::span<const uint8_t>(bytes.data(), Z(ShortMessageLength(status))));
    // Means that the message was queued; what becomes of it in Render is not reported.
    return kMidiOk;
}

int SynthOutPort::SendLong(std::span<const uint8_t> message) {
    synth_.Send(port_, message);
    return kMidiOk;
}

} // namespace ondrix::synth
