// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth/SynthRender.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace ondrix::synth::test {

namespace {
// Renders timed messages through a fresh synth into stereo audio and measures the result. The Rms
// functions, Brightness and PitchHz each look at a window given in seconds; Frame turns the times
// into sample indices, and Mono averages the channels for the last two. If no synth can be made,
// the audio is empty and Rms gives 0.
constexpr std::size_t kBlock = 64;

std::size_t Frame(const Audio& a, double t) {
    // Clamped to the recording at both ends, so a window that starts before 0 or ends too late
    // stays within bounds.
    return std::min(a.left.size(), static_cast<std::size_t>(std::max(0.0, t) * a.rate));
}

double RmsOf(const std::vector<float>& x, std::size_t from, std::size_t to) {
    if (to <= from) return 0.0;
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += double{x[i]} * x[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

std::vector<double> Mono(const Audio& a, double from, double to) {
    std::vector<double> m;
    for (std::size_t i = Frame(a, from); i < Frame(a, to); ++i)
        m.push_back((double{a.left[i]} + a.right[i]) / 2);
    return m;
}
} // namespace

bool HaveTestSoundFont() {
    return std::ifstream(kTestSoundFont).good();
}

SynthOptions TestSynthOptions() {
    SynthOptions o;
    o.soundFont = kTestSoundFont;
    o.sampleRate = kTestRate;
    return o;
}

std::unique_ptr<XgSynth> MakeSynth(std::string& error) {
    return XgSynth::Create(TestSynthOptions(), error);
}

Audio RenderMessages(const std::vector<Timed>& messages, double seconds) {
    std::string error;
    auto synth = MakeSynth(error);
    Audio a;
    if (!synth) return a;
    const auto total = static_cast<std::size_t>(seconds * a.rate);
    a.left.resize(total);
    a.right.resize(total);
    std::size_t next = 0;
    for (std::size_t at = 0; at < total; at += kBlock) {
        const std::size_t end = std::min(total, at + kBlock);
        // Needs the messages sorted by time. A message goes in ahead of the block holding its
        // frame, up to 63 frames early: one due at frame 100 is sent before frame 64 is rendered.
        // Those due at or after the end are not sent.
        while (next < messages.size() && messages[next].at * a.rate < static_cast<double>(end)) {
            synth->Send(messages[next].port, messages[next].bytes);
            ++next;
        }
        synth->Render(a.left.data() + at, a.right.data() + at, end - at);
    }
    return a;
}

std::vector<uint8_t> XgChange(uint8_t high, uint8_t mid, uint8_t low, std::vector<uint8_t> data) {
    // Byte by byte: g++ 12 at -O3 misreads an insert after a braced list
    // as an overread.
    std::vector<uint8_t> m;
    m.reserve(data.size() + 8);
    for (const uint8_t b :
         {uint8_t{0xF0}, uint8_t{0x43}, uint8_t{0x10}, uint8_t{0x4C}, high, mid, low})
        m.push_back(b);
    for (const uint8_t b : data) m.push_back(b);
    m.push_back(0xF7);
    return m;
}

double Rms(const Audio& a, double from, double to) {
    // Root of the mean of the two channels' squares: 0.5 on both sides gives 0.5, on one side
    // alone about 0.35.
    return std::hypot(RmsLeft(a, from, to), RmsRight(a, from, to)) / std::sqrt(2.0);
}
double RmsLeft(const Audio& a, double from, double to) {
    return RmsOf(a.left, Frame(a, from), Frame(a, to));
}
double RmsRight(const Audio& a, double from, double to) {
    return RmsOf(a.right, Frame(a, from), Frame(a, to));
}

double Brightness(const Audio& a, double from, double to) {
    const auto m = Mono(a, from, to);
    double sig = 0, diff = 0;
    for (std::size_t i = 1; i < m.size(); ++i) {
        sig += m[i] * m[i];
        diff += (m[i] - m[i - 1]) * (m[i] - m[i - 1]);
    }
    // Dividing by the signal's own energy cancels loudness. Samples alternating between 1 and -1
    // give sqrt(4 / 1) = 2; a steady level gives 0.
    return sig > 0 ? std::sqrt(diff / sig) : 0.0;
}

double PitchHz(const Audio& a, double from, double to) {
    const auto m = Mono(a, from, to);
    const auto minLag = static_cast<std::size_t>(a.rate / 2000.0);
    const auto maxLag = static_cast<std::size_t>(a.rate / 40.0);
    // The longest lag is one period at 40 Hz; a window shorter than two of them, about 50 ms, is
    // reported as 0.
    if (m.size() < 2 * maxLag) return 0.0;
    const std::size_t n = m.size() - maxLag;
    std::vector<double> r(maxLag + 1, 0.0);
    for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
        double s = 0, e0 = 0, e1 = 0;
        for (std::size_t i = 0; i < n; ++i) {
            s += m[i] * m[i + lag];
            e0 += m[i] * m[i];
            e1 += m[i + lag] * m[i + lag];
        }
        // Dividing by the energy of both stretches keeps a fading note from scoring lower at long
        // lags merely for being quieter there.
        r[lag] = e0 > 0 && e1 > 0 ? s / std::sqrt(e0 * e1) : 0.0;
    }
    const double best = *std::max_element(r.begin() + static_cast<std::ptrdiff_t>(minLag), r.end());
    // The first lag near the best peak: the fundamental, not a multiple of it.
    for (std::size_t lag = minLag + 1; lag < maxLag; ++lag)
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1])
            return a.rate / static_cast<double>(lag);
    return 0.0;
}

} // namespace ondrix::synth::test
