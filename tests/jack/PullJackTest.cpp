// SPDX-License-Identifier: GPL-3.0-or-later
// Listening to the tone generator on the JACK harness: ondrix-cli pull and
// detect against the emulated XG device, and a knob turned on the device
// arriving in an editor core.

#include "app/EditorCore.h"
#include "files/FileIo.h"
#include "jack/JackTest.h"
#include "platform/RtMidiPorts.h"
#include "support/CliRun.h"
#include "support/CoreFixture.h"
#include "support/TempDir.h"
#include "support/XgEmulator.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace ondrix::test {
namespace {

using namespace std::chrono_literals;

// The result is dereferenced without a check, so config has to be a value the lookup knows, such
// as "MU80".
SynthModelInfo Model(std::string_view config) {
    return *FindSynthByConfig(config);
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Taken from the device's own unit list, as text ready to be matched against the command's output,
// so the expected counts follow the model instead of being written out per test.
std::string Total(XgEmulator& e) {
    return std::to_string(e.With([](XgDevice& d) { return d.Units().size(); }));
}

// The directions cross over: what the device sends is the command's --in, and what it receives is
// the command's --out. The device number has to equal the one the emulator was built with.
std::vector<std::string> PortArgs(const XgEmulator& e, int device) {
    return {"--in",     e.FromDevice(),         "--out", e.ToDevice(),
            "--device", std::to_string(device), "--api", "jack"};
}

// Both lists come in by value, so the caller's copy stays as it was and can serve as the head of a
// second command line.
std::vector<std::string> Args(std::vector<std::string> head, std::vector<std::string> tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

class PullJack : public JackTest {};

// One model with the device number it answers on; the test hands the number to the emulator and to
// --device alike.
struct PullCase {
    std::string_view config;
    int device;
};

// Test names and failures show the model and device number.
void PrintTo(const PullCase& c, std::ostream* os) {
    *os << c.config << " on device " << c.device;
}

class PullEveryModel : public JackTest, public ::testing::WithParamInterface<PullCase> {};

// Every model, each on another device number: the file is the device's image.
TEST_P(PullEveryModel, PullWritesTheEmulatorsImage) {
    const auto synth = Model(GetParam().config);
    const int device = GetParam().device;
    TempDir dir;
    XgEmulator emulator(synth, device);
    // The lambda's deduced return type is a plain value, so this is a copy of the image as edited,
    // taken before the pull starts. The edit pattern depends on the device number, so each case
    // pulls different contents.
    const ParamImage image = emulator.With([&](XgDevice& d) {
        d.EditEveryUnit(device + 1);
        return d.Image();
    });
    const auto out = (dir / "pulled.XGS").string();
    const auto r = RunCli(Args({"pull", "-o", out, "--synth", std::string(synth.configValue)},
                               PortArgs(emulator, device)));
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string total = Total(emulator);
    EXPECT_TRUE(Contains(r.out, "Received " + total + " of " + total + " units\n")) << r.out;
    const auto written = ReadWholeFile(out);
    ASSERT_TRUE(written);
    EXPECT_TRUE(std::equal(written->begin(), written->end(), image.begin(), image.end()));
    // Listening from before the first request: no answer is lost, so no unit
    // is asked for twice.
    const auto seen = emulator.With([](XgDevice& d) { return d.DumpRequestsSeen(); });
    EXPECT_EQ(std::to_string(seen.size()), total);
}

// The config value doubles as the test name, so it may hold only letters, digits and underscores
// and may appear just once in the list.
INSTANTIATE_TEST_SUITE_P(Models, PullEveryModel,
                         ::testing::Values(PullCase{"MU80", 0}, PullCase{"MU50", 3},
                                           PullCase{"DB50", 7}, PullCase{"SW60", 15},
                                           PullCase{"LVL1", 1}),
                         [](const auto& p) { return std::string(p.param.config); });

// Devices that answer a part's first unit with all of the part's units, and
// that hand their dumps over in pieces: the file is still the device's image.
TEST_F(PullJack, WholePartsAtTheFirstUnitAndDumpsInPiecesArriveByteExact) {
    const auto synth = Model("MU80");
    TempDir dir;
    XgEmulator emulator(synth, 0);
    // Contents and answering behaviour are both set before the command runs, so the first request
    // already meets them.
    const ParamImage image = emulator.With([&](XgDevice& d) {
        d.EditEveryUnit(9);
        d.wholePartAtFirstUnit = true;
        d.pieces = 3;
        return d.Image();
    });
    const auto out = (dir / "pulled.XGS").string();
    const auto r = RunCli(Args({"pull", "-o", out, "--synth", "MU80"}, PortArgs(emulator, 0)));
    EXPECT_EQ(r.code, 0) << r.err << r.out;
    const auto written = ReadWholeFile(out);
    ASSERT_TRUE(written);
    EXPECT_TRUE(std::equal(written->begin(), written->end(), image.begin(), image.end()));
}

TEST_F(PullJack, CompareListsExactlyTheDevicesChanges) {
    TempDir dir;
    const auto synth = Model("MU50");
    XgEmulator emulator(synth, 0);
    // The editor holds the initial setup; on the device three knobs turned.
    const auto file = (dir / "editor.XGS").string();
    // Saved before the knobs turn below, so file and device differ in exactly those three bytes.
    ASSERT_TRUE(WriteFileAtomic(file, emulator.With([](XgDevice& d) { return d.Image(); })));
    emulator.With([](XgDevice& d) {
        // Parts count from 0 here and from 1 in the report: Part(2) is listed as Part 3, and
        // Part(15) as Part 16.
        d.Image()[img::Part(2) + part::kVolume] = 77;
        // Pan is centred on 64, so 10 is reported as 64 - 10 = 54 to the left, "54L", against the
        // editor's "C".
        d.Image()[img::Part(15) + part::kPan] = 10;
        d.Image()[img::kSystem + 4] = 90; // Master Volume
        return 0;
    });
    const auto r =
        RunCli(Args({"pull", "--compare", file, "--synth", "MU50"}, PortArgs(emulator, 0)));
    // Differences are a result and not a failure, so the exit code stays 0.
    EXPECT_EQ(r.code, 0) << r.err;
    // The list runs in image order, system before parts, and not in the order the bytes were
    // changed above.
    EXPECT_TRUE(Contains(r.out, "Master Volume: editor 127, synth 90\n"
                                "Part 3 Volume: editor 100, synth 77\n"
                                "Part 16 Pan: editor C, synth 54L\n"
                                "3 differences\n"))
        << r.out;
    // The editor's file is untouched.
    const auto after = ReadWholeFile(file);
    ASSERT_TRUE(after);
    EXPECT_EQ((*after)[img::Part(2) + part::kVolume], 100);
}

TEST_F(PullJack, MissingBlocksAndBadChecksumsAreReported) {
    TempDir dir;
    XgEmulator emulator(Model("DB50"), 2);
    emulator.With([](XgDevice& d) {
        // The count is how many answers are affected. A unit is asked for once and then once more,
        // so 2 uses up both tries while 1 leaves the retry intact. The middle address byte is the
        // part counted from 0, so 02 is Part 3.
        d.Drop({0x08, 0x02, 0x00}, 2);          // Part 3: not even the retry is answered
        d.BreakChecksum({0x30, 36, 0x00}, 2);   // Drum Setup 1 Key 36: wrong both times
        d.BreakChecksum({0x08, 0x05, 0x00}, 1); // Part 6: wrong once, right on the retry
        return 0;
    });
    const auto out = (dir / "partial.XGS").string();
    const auto base =
        Args({"pull", "-o", out, "--synth", "DB50", "--timeout", "150"}, PortArgs(emulator, 2));
    const auto r = RunCli(base);
    // An incomplete pull has its own exit code, 3.
    EXPECT_EQ(r.code, 3);
    const std::string total = Total(emulator);
    // Two units are lost for good: Part 3's first and key 36. Part 6 counts as received because
    // its retry was right. Key 36 is listed as missing outright, while Part 3's other units
    // arrived, so it is only partly received.
    EXPECT_TRUE(Contains(r.out, "Received " + std::to_string(std::stoi(total) - 2) + " of " +
                                    total +
                                    " units\n"
                                    "Missing: Drum Setup 1 Key 36\n"
                                    "Partly received: Part 3 (08 02 00 missing)\n"))
        << r.out;
    // Part 6's first unit once, key 36 twice.
    EXPECT_TRUE(Contains(r.out, "3 message(s): Checksum wrong — ignored\n")) << r.out;
    EXPECT_FALSE(ReadWholeFile(out)) << "written without --partial";

    // The first run used up the drops and the broken checksums. Only the drop is armed again, so
    // this run is incomplete through Part 3 alone.
    emulator.With([](XgDevice& d) {
        d.Drop({0x08, 0x02, 0x00}, 2);
        return 0;
    });
    const auto partial = RunCli(Args(base, {"--partial"}));
    // --partial changes whether the file is written, not the verdict: the exit code is still 3.
    EXPECT_EQ(partial.code, 3);
    EXPECT_TRUE(ReadWholeFile(out));
}

TEST_F(PullJack, ASilentDeviceIsToldPlainly) {
    TempDir dir;
    XgEmulator emulator(Model("SW60"), 0);
    // Set before either command runs and left on, so the detect below meets the same silence.
    emulator.With([](XgDevice& d) { return d.silent = true; });
    const auto out = (dir / "none.XGS").string();
    const auto r =
        RunCli(Args({"pull", "-o", out, "--synth", "SW60", "--timeout", "10", "--partial"},
                    PortArgs(emulator, 0)));
    EXPECT_EQ(r.code, 3);
    EXPECT_TRUE(Contains(r.out, "Received 0 of ")) << r.out;
    EXPECT_TRUE(Contains(r.err, "The synth did not answer")) << r.err;
    // Even with --partial no file appears when not a single unit arrived.
    EXPECT_FALSE(ReadWholeFile(out));

    const auto noPort = RunCli(
        {"pull", "-o", out, "--in", "NO SUCH PORT", "--out", emulator.ToDevice(), "--api", "jack"});
    // A port that cannot be found gives 2, which keeps it apart from a device that stays silent,
    // 3.
    EXPECT_EQ(noPort.code, 2) << noPort.err;

    const auto detect = RunCli(Args({"detect", "--timeout", "100"}, PortArgs(emulator, 0)));
    EXPECT_EQ(detect.code, 3);
    EXPECT_TRUE(Contains(detect.out, "Nothing answered")) << detect.out;
}

// The answers on the second input (--synth-in), alone or beside a keyboard on
// --in that plays all the while; without either input the command says so.
TEST_F(PullJack, TheSynthAnswersOnTheSecondInput) {
    const auto synth = Model("MU50");
    TempDir dir;
    XgEmulator emulator(synth, 2);
    const ParamImage image = emulator.With([&](XgDevice& d) {
        d.EditEveryUnit(5);
        return d.Image();
    });
    SourceClient keyboard("Keyboard");
    const auto out = (dir / "pulled.XGS").string();
    // PortArgs would put the device on --in, which has to stay free for the keyboard here.
    const std::vector<std::string> synthIn{
        "--synth-in", emulator.FromDevice(), "--out", emulator.ToDevice(), "--device", "2", "--api",
        "jack"};
    for (const bool withKeyboard : {false, true}) {
        SCOPED_TRACE(withKeyboard ? "keyboard on --in" : "--synth-in alone");
        std::vector<std::string> args = synthIn;
        if (withKeyboard) args.insert(args.end(), {"--in", keyboard.DeviceName()});
        // Shared between this thread and the player. Without a keyboard it starts false, so the
        // player's loop ends at once and the join below works the same in both rounds.
        std::atomic<bool> playing{withKeyboard};
        std::thread player([&] {
            // The note wraps from 127 to 0, which keeps it a valid data byte below 0x80.
            for (uint8_t note = 0; playing; note = static_cast<uint8_t>((note + 1) % 128)) {
                keyboard.Send({0x90, note, 0x40});
                std::this_thread::sleep_for(5ms);
            }
        });
        const auto r = RunCli(Args({"pull", "-o", out, "--synth", "MU50"}, args));
        // Cleared before the join, which would otherwise wait forever. The join comes before the
        // first ASSERT, since returning early with the thread still joinable would terminate the
        // program. The detect below therefore runs with the keyboard connected but quiet.
        playing = false;
        player.join();
        EXPECT_EQ(r.code, 0) << r.err;
        const auto written = ReadWholeFile(out);
        ASSERT_TRUE(written);
        EXPECT_TRUE(std::equal(written->begin(), written->end(), image.begin(), image.end()));

        const auto detect = RunCli(Args({"detect", "--timeout", "300"}, args));
        EXPECT_EQ(detect.code, 0) << detect.err;
        EXPECT_TRUE(Contains(detect.out, "(--synth MU50)")) << detect.out;
    }
    // Neither input is named, which is an error in the command line: exit code 1.
    const auto none = RunCli({"detect", "--out", emulator.ToDevice(), "--api", "jack"});
    EXPECT_EQ(none.code, 1);
    EXPECT_TRUE(Contains(none.err, "--in or --synth-in")) << none.err;
}

TEST_F(PullJack, DetectNamesEveryModel) {
    for (const auto& synth : SynthModels()) {
        // With the identity reply switched off, detect has to recognise the model from its System
        // Information instead, and the output names the source it used.
        for (const bool identity : {true, false}) {
            XgEmulator emulator(synth, 4);
            emulator.With([&](XgDevice& d) { return d.answersIdentity = identity; });
            const auto r = RunCli(Args({"detect", "--timeout", "300"}, PortArgs(emulator, 4)));
            EXPECT_EQ(r.code, 0) << synth.configValue << r.err;
            EXPECT_TRUE(Contains(r.out, "Detected " + std::string(synth.buttonText) + " (--synth " +
                                            std::string(synth.configValue) + "), from its " +
                                            (identity ? "identity reply" : "System Information")))
                << r.out;
        }
    }
}

// A knob turned on the device: its parameter change reaches the core's image.
TEST_F(PullJack, AChangeOnTheDeviceArrivesInTheEditor) {
    XgEmulator emulator(Model("MU80"), 0);
    RecordingErrors errors;
    platform::RtMidiPorts ports(platform::MidiApi::Jack, errors);
    ports.FillDeviceLists();
    ASSERT_NE(ports.SelectPort(platform::PortList::In,
                               platform::FindDeviceEntry(ports.InputList(), emulator.FromDevice())),
              0);
    // Declared after the ports and the error recorder, whose addresses it is given, so it is
    // destroyed before them.
    EditorCore core;
    core.SetInPort(&ports.Input());
    core.SetErrorReporter(&errors);
    const std::size_t volume = img::Part(2) + part::kVolume;
    const std::size_t drumLevel = img::DrumKey(0, 36) + 2;
    // TurnKnob changes the device's image and returns the message to send; Send is called once
    // With has returned.
    emulator.Send(emulator.With([&](XgDevice& d) { return d.TurnKnob(volume, 77); }));
    emulator.Send(emulator.With([&](XgDevice& d) { return d.TurnKnob(drumLevel, 33); }));

    int handled = 0;
    // Bounds the loop, so a lost message fails the count check below instead of hanging the test.
    const auto deadline = Clock::now() + 3s;
    while (handled < 2 && Clock::now() < deadline) {
        ports.WaitForInput(50ms);
        for (const auto& in : ports.TakeInput()) {
            // Input is only queued until it is taken here, so the core's image changes on this
            // thread and can be read after the loop without further waiting.
            core.ReceiveMidi(in.Bytes());
            ++handled;
        }
    }
    ASSERT_EQ(handled, 2);
    EXPECT_EQ(core.WorkImage()[volume], 77);
    EXPECT_EQ(core.WorkImage()[drumLevel], 33);
    // Comparing whole images also shows that the two messages changed nothing else, as core and
    // device start from the same setup.
    EXPECT_EQ(core.WorkImage(), emulator.With([](XgDevice& d) { return d.Image(); }));
}

} // namespace
} // namespace ondrix::test
