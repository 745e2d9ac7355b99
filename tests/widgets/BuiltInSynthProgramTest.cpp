// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in synth in the program as OUT A: Get Setup and Compare read its
// image, an edit on the panel, Refresh Synth and Play Midi reach it, and
// Select Synth makes it the new model. The synth has no audio output here: a
// timer renders it as the audio system's thread would, a block at a time.

#include "ProgramFixture.h"
#include "app/MenuCommands.h"
#include "app/SynthPull.h"
#include "files/FileIo.h"
#include "files/SmfBuilder.h"
#include "model/ParamImage.h"
#include "model/SynthModels.h"
#include "panel/PanelLayout.h"
#include "panel/SynthPanelPorts.h"
#include "platform/SynthAudio.h"
#include "synth/SynthRender.h"

#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ondrix::test {
namespace {

constexpr std::size_t kBlock = 64;

class BuiltInSynthProgram : public ProgramTest {
  protected:
    void SetUp() override {
        ONDRIX_REQUIRE_SOUNDFONT();
        builtInSynth = true;
        startSynth = [this](const platform::SynthAudioOptions& o, std::string& error, bool*) {
            ++starts;
            synth::SynthOptions so = synth::test::TestSynthOptions();
            so.gain = o.gain;
            so.synthFamily = o.synthFamily;
            so.synthModel = o.synthModel;
            auto s = synth::XgSynth::Create(so, error);
            if (!s) return std::unique_ptr<platform::SynthAudio>();
            synth = s.get();
            return platform::SynthAudio::Silent(std::move(s));
        };
        QObject::connect(&audio, &QTimer::timeout, [this] { RenderBlock(); });
        audio.start(1);
    }

    // Starts the program with nothing stored for OUT A: the synth is OUT A.
    void StartOnSynth(const char* model) {
        WriteConfigText(std::string("[OPTIONS]\nSynth=") + model + "\n");
        Start();
        ASSERT_NE(synth, nullptr);
        ASSERT_EQ(starts, 1);
        ASSERT_EQ(app->Panel().PortNames(PortList::OutA).back(), std::string(kSynthPortName));
    }

    // What the audio thread does: takes the messages and renders a block.
    void RenderBlock() {
        if (synth == nullptr) return;
        std::array<float, kBlock> l{}, r{};
        synth->Render(l.data(), r.data(), kBlock);
        for (std::size_t i = 0; i < kBlock; ++i)
            peak = std::max({peak, std::fabs(l[i]), std::fabs(r[i])});
    }
    // The synth's image once everything sent so far is taken.
    const ParamImage& SynthImage() {
        RenderBlock();
        return synth->Image();
    }
    // The first byte where the synth's image and the editor's differ; -1: none.
    std::ptrdiff_t FirstDifference() {
        const ParamImage& s = SynthImage();
        const ParamImage& e = Core().WorkImage();
        const auto m = std::mismatch(s.begin(), s.end(), e.begin());
        return m.first == s.end() ? -1 : m.first - s.begin();
    }

    synth::XgSynth* synth = nullptr;
    int starts = 0;
    float peak = 0.0f;
    QTimer audio;
};

// Get Setup takes the synth's whole image byte for byte, after a change the
// editor did not make; Compare then finds no difference.
TEST_F(BuiltInSynthProgram, GetSetupTakesTheSynthsImageAndCompareFindsNoDifference) {
    StartOnSynth("MU50");
    const std::size_t units = PlanPull(*FindSynthByConfig("MU50")).size();
    // A change the editor did not send, as a keyboard's knob would make it.
    synth->Send(OutPort::A,
                std::vector<uint8_t>{0xF0, 0x43, 0x10, 0x4C, 0x08, 0x02, 0x0B, 77, 0xF7});
    synth->Send(OutPort::A, std::vector<uint8_t>{0xB4, 10, 20}); // part 5 pan by controller
    ASSERT_NE(FirstDifference(), -1);

    app->Command(cmd::kGetSetupFromSynth);
    ASSERT_FALSE(boxes.asked.empty());
    EXPECT_EQ(boxes.asked.back().title, kGetSetupTitle);
    EXPECT_EQ(boxes.asked.back().text,
              "Received " + std::to_string(units) + " of " + std::to_string(units) + " units");
    EXPECT_EQ(Core().WorkImage()[img::Part(2) + part::kVolume], 77);
    EXPECT_EQ(FirstDifference(), -1) << "the editor holds the synth's image byte for byte";

    app->Command(cmd::kCompareWithSynth);
    EXPECT_EQ(boxes.asked.back().title, kCompareTitle);
    EXPECT_NE(boxes.asked.back().text.find(kSameAsSynth), std::string::npos)
        << boxes.asked.back().text;
    EXPECT_EQ(boxes.asked.back().text.rfind("Received " + std::to_string(units), 0), 0u)
        << boxes.asked.back().text;
}

// What the editor sends reaches the synth's image: an edit, Refresh Synth
// after the synth was changed behind the editor's back, and Play Midi.
TEST_F(BuiltInSynthProgram, AnEditRefreshAndPlayMidiReachTheSynth) {
    StartOnSynth("MU80");
    EXPECT_EQ(FirstDifference(), -1) << "at start the synth holds the editor's defaults";
    MakeEdit(); // master volume 90
    EXPECT_EQ(SynthImage()[img::kSystem + 4], 90);
    EXPECT_EQ(FirstDifference(), -1);
    // A knob on the panel (the reverb return), turned by its key.
    QWidget* knob = app->Panel().Control(kFirstEffectKnob);
    ASSERT_NE(knob, nullptr);
    knob->setFocus();
    const ParamImage before = SynthImage();
    QTest::keyClick(knob, Qt::Key_Down);
    EXPECT_FALSE(SynthImage() == before) << "the knob's change reached the synth";
    EXPECT_EQ(FirstDifference(), -1);

    synth->Send(OutPort::A,
                std::vector<uint8_t>{0xF0, 0x43, 0x10, 0x4C, 0x08, 0x00, 0x0B, 5, 0xF7});
    synth->Send(OutPort::B, std::vector<uint8_t>{0xB0, 7, 9}); // part 17's volume
    ASSERT_NE(FirstDifference(), -1);
    clock.ClearWaits();
    app->Command(cmd::kRefreshSynth);
    for (int k = 0; k < 200 && FirstDifference() != -1; ++k) QTest::qWait(10);
    EXPECT_EQ(FirstDifference(), -1) << "Refresh Synth sends the whole setup";
    EXPECT_EQ(clock.TotalWaited().count(), 0) << "the synth takes the dumps without a pause";
    // A device on OUT A is given the pause its input needs.
    app->Panel().SelectPortEntry(PortList::OutA, 1);
    clock.ClearWaits();
    app->Command(cmd::kRefreshSynth);
    EXPECT_GT(clock.TotalWaited().count(), 1000);
    app->Panel().SelectPortEntry(
        PortList::OutA, static_cast<int>(app->Panel().PortNames(PortList::OutA).size()) - 1);

    // A song whose part 3 volume changes after its start, and a note.
    const SmfBytes song =
        SmfBuilder(0, 96)
            .Track({Ev(0, {0x92, 60, 100}), Ev(24, {0xB2, 7, 55}), Ev(72, {0x82, 60, 0})})
            .Build();
    const std::string path = (dir / "SONG.MID").string();
    ASSERT_TRUE(WriteFileAtomic(path, song));
    boxes.answers = {BoxAnswer::No}; // the edits are not saved first
    app->OpenFile(path);
    peak = 0.0f;
    app->Command(cmd::kPlayMidi);
    EXPECT_TRUE(app->Playback().Playing());
    for (int k = 0; k < 300 && app->Playback().Playing(); ++k) QTest::qWait(10);
    EXPECT_EQ(SynthImage()[img::Part(2) + part::kVolume], 55);
    EXPECT_GT(peak, 0.01f) << "the song's note sounded";
}

// Select Synth makes the synth the new model: its image is the editor's reset
// for that model, and it answers that model's units.
TEST_F(BuiltInSynthProgram, SelectSynthMakesTheSynthTheNewModel) {
    StartOnSynth("MU80");
    const auto mu50 = *FindSynthByConfig("MU50");
    EXPECT_EQ(synth->SynthFamily(), FindSynthByConfig("MU80")->family);
    MakeEdit();
    dialogs.synthChoices = {"MU50"};
    boxes.answers = {BoxAnswer::Yes};
    app->Command(cmd::kSelectSynth);
    ASSERT_EQ(Core().State().synthFamily, mu50.family);
    EXPECT_EQ(FirstDifference(), -1);
    EXPECT_EQ(synth->SynthFamily(), mu50.family);
    EXPECT_EQ(synth->SynthModel(), mu50.model);
    EXPECT_EQ(starts, 1) << "the synth goes on sounding: no new start";

    const std::size_t units = PlanPull(mu50).size();
    app->Command(cmd::kCompareWithSynth);
    EXPECT_EQ(boxes.asked.back().text.rfind("Received " + std::to_string(units) + " of " +
                                                std::to_string(units) + " units",
                                            0),
              0u)
        << boxes.asked.back().text;
    EXPECT_NE(boxes.asked.back().text.find(kSameAsSynth), std::string::npos)
        << boxes.asked.back().text;
}

} // namespace
} // namespace ondrix::test
