// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in synth between two threads, as in the program: the editor's
// thread sends while the audio thread renders. Every message arrives, in
// order, and nothing races (this test also runs under ThreadSanitizer).

#include "model/ParamImage.h"
#include "synth/SynthRender.h"
#include "synth/XgSynth.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace ondrix {
namespace {

TEST(SynthThreads, SendsFromOneThreadReachTheSynthRenderingOnAnother) {
    ONDRIX_REQUIRE_SOUNDFONT();
    std::string error;
    auto s = synth::test::MakeSynth(error);
    ASSERT_TRUE(s) << error;
    std::atomic<bool> sent{false};
    std::thread audio([&] {
        std::vector<float> l(64), r(64);
        while (!sent.load()) s->Render(l.data(), r.data(), l.size());
        s->Render(l.data(), r.data(), l.size()); // what came last
    });
    constexpr int kSteps = 2000;
    for (int i = 0; i < kSteps; ++i) {
        const auto part = static_cast<uint8_t>(i % 32);
        s->Send(OutPort::A, std::vector<uint8_t>{0xF0, 0x43, 0x10, 0x4C, 0x08, part, 0x0B,
                                                 static_cast<uint8_t>(i % 128), 0xF7});
        if (i % 50 == 0) s->Send(OutPort::A, std::vector<uint8_t>{0x90, 60, 100});
        if (i % 50 == 25) s->Send(OutPort::A, std::vector<uint8_t>{0x80, 60, 0});
    }
    sent.store(true);
    audio.join();
    // The last change of each part is what the image holds.
    for (int p = 0; p < 32; ++p) {
        const int last = (kSteps - 1 - p) / 32 * 32 + p;
        EXPECT_EQ(s->Image()[img::Part(p) + 0x0B], last % 128) << "part " << p + 1;
    }
}

} // namespace
} // namespace ondrix
