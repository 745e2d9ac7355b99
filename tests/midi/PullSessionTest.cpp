// SPDX-License-Identifier: GPL-3.0-or-later
// Getting a setup from a device: the requests in the refresh's order, the
// timeouts and the retry on a fake clock, against the fake XG device.

#include "midi/PullSession.h"
#include "midi/XgReceive.h"

#include "support/XgDevice.h"

#include <gtest/gtest.h>
#include <map>

namespace ondrix {
namespace {

using test::XgDevice;
using namespace std::chrono_literals;

SynthModelInfo Model(std::string_view config) {
    return *FindSynthByConfig(config);
}

// The session, the device and the MIDI cable between them, on a fake clock:
// a request reaches the device when it is sent; its answers reach the session
// after the device's delay, in the order of their times.
struct Rig {
    explicit Rig(const SynthModelInfo& synth, int sessionDevice = 0, int deviceNumber = 0)
        : device(synth, deviceNumber), target(test::ResetImage(synth)),
          session(PlanPull(synth), target, synth, Options(sessionDevice), clock,
                  [this](std::span<const uint8_t> m) { Send(m); }) {}

    static PullOptions Options(int deviceNumber) {
        PullOptions o;
        o.device = deviceNumber;
        return o;
    }

    void Send(std::span<const uint8_t> m) {
        sent.emplace_back(m.begin(), m.end());
        for (auto& answer : device.Receive(m))
            inFlight.emplace(clock.Now() + answer.delay, std::move(answer.bytes));
    }

    // Runs to the end: the next answer when it comes before the session's
    // deadline, else the deadline.
    void Run() {
        session.Start();
        while (!session.Done()) {
            const auto next = inFlight.begin();
            if (next == inFlight.end() || next->first > session.Deadline()) {
                clock.Advance(session.Deadline() - clock.Now());
                session.Tick();
                continue;
            }
            if (next->first > clock.Now()) clock.Advance(next->first - clock.Now());
            const auto bytes = std::move(next->second);
            inFlight.erase(next);
            session.Tick();
            if (!session.Done()) session.Receive(bytes);
        }
    }

    FakeClock clock;
    XgDevice device;
    ParamImage target;
    std::vector<std::vector<uint8_t>> sent;
    std::multimap<std::chrono::microseconds, std::vector<uint8_t>> inFlight;
    PullSession session;
};

TEST(DumpRequests, PlanFollowsEachModelsRecord) {
    struct Case {
        std::string_view config;
        int blocks; // system, effects, insertion?, EQ?, parts, A/D parts?, 79 keys per setup
    };
    for (const Case& c : {Case{"MU80", 1 + 1 + 1 + 1 + 32 + 2 + 4 * 79},
                          Case{"MU50", 1 + 1 + 16 + 2 * 79}, Case{"DB50", 1 + 1 + 16 + 2 * 79},
                          Case{"SW60", 1 + 1 + 16 + 2 * 79}, Case{"LVL1", 1 + 1 + 16 + 2 * 79}}) {
        const auto synth = Model(c.config);
        const auto blocks = PlanPull(synth);
        int expected = 1 + 1 + (synth.effectBlocks >= 4 ? 1 : 0) + (synth.multiEq ? 1 : 0) +
                       synth.parts + (synth.adParts ? 2 : 0) + synth.drumSetups * 79;
        EXPECT_EQ(static_cast<int>(blocks.size()), expected) << c.config;
        if (c.config == "MU80") {
            EXPECT_EQ(static_cast<int>(blocks.size()), c.blocks);
        }
        EXPECT_EQ(PullBlockName(blocks.front()), "System");
        EXPECT_EQ(PullBlockName(blocks.back()),
                  "Drum Setup " + std::to_string(synth.drumSetups) + " Key 91");
    }
}

TEST(DumpRequests, MuEightyBlocksCarryTheRefreshDumps) {
    const auto blocks = PlanPull(Model("MU80"));
    int dumps = 0;
    for (const auto& b : blocks) {
        dumps += b.dumpCount;
        EXPECT_EQ(b.address, b.dumps[0].address) << PullBlockName(b);
    }
    // A whole-setup dump: system, 8 effect dumps, EQ, 2 per part, 2 per A/D
    // part, one per drum key.
    EXPECT_EQ(dumps, 1 + 8 + 1 + 64 + 4 + 316);
    EXPECT_EQ(PullBlockName(blocks[4]), "Part 1");
    EXPECT_EQ(blocks[4].address, (std::array<uint8_t, 3>{0x08, 0x00, 0x00}));
    EXPECT_EQ(PullBlockName(blocks[36]), "A/D Part 1");
    EXPECT_EQ(PullBlockName(blocks[38]), "Drum Setup 1 Key 13");
    EXPECT_EQ(blocks[38].address, (std::array<uint8_t, 3>{0x30, 0x0D, 0x00}));
}

TEST(DumpRequests, RequestsAreFramedAndReadBack) {
    const XgRequest dump = DumpRequest({0x08, 0x02, 0x00}, 0x13);
    EXPECT_EQ(dump, (XgRequest{0xF0, 0x43, 0x23, 0x4C, 0x08, 0x02, 0x00, 0xF7}));
    const XgRequest param = ParameterRequest({0x08, 0x02, 0x0B}, 1);
    EXPECT_EQ(param, (XgRequest{0xF0, 0x43, 0x31, 0x4C, 0x08, 0x02, 0x0B, 0xF7}));
    // Read back by the decoder a device answers with.
    XgReceivePolicy device1;
    device1.device = 1;
    const XgDecoded read = DecodeXg(param, device1);
    EXPECT_EQ(read.check, XgCheck::Request);
    EXPECT_EQ(read.kind, XgKind::ParameterRequest);
    EXPECT_EQ(read.address, (std::array<uint8_t, 3>{0x08, 0x02, 0x0B}));
    XgReceivePolicy device2;
    device2.device = 2;
    EXPECT_EQ(DecodeXg(param, device2).check, XgCheck::OtherDevice);
    const std::array<uint8_t, 8> change{0xF0, 0x43, 0x11, 0x4C, 0x08, 0x02, 0x0B, 0xF7};
    EXPECT_EQ(DecodeXg(change, device1).kind, XgKind::ParameterChange);
    const std::array<uint8_t, 8> bad{0xF0, 0x43, 0x31, 0x4C, 0x08, 0x82, 0x0B, 0xF7};
    EXPECT_EQ(DecodeXg(bad, device1).check, XgCheck::BadFrame) << "address bytes are 7-bit";
}

TEST(PullSession, EveryModelsSetupArrivesWhole) {
    for (const auto& synth : SynthModels()) {
        Rig rig(synth);
        test::EditEveryBlock(rig.device.Image(), rig.device.Blocks(), synth.radioId);
        ASSERT_NE(rig.device.Image(), rig.target);
        rig.Run();
        const PullResult r = rig.session.Result();
        EXPECT_EQ(r.received, r.total) << synth.configValue;
        EXPECT_TRUE(r.missing.empty());
        EXPECT_EQ(r.requestsSent, r.total);
        EXPECT_EQ(rig.target, rig.device.Image()) << synth.configValue;
        // One request at a time, in the plan's order.
        for (std::size_t i = 0; i < rig.sent.size(); ++i) {
            const XgRequest request = DumpRequest(rig.session.Blocks()[i].address, 0);
            EXPECT_EQ(rig.sent[i], std::vector<uint8_t>(request.begin(), request.end()));
        }
    }
}

TEST(PullSession, FaultsAreRetriedOnceThenReportedMissing) {
    const auto mu80 = Model("MU80");
    const std::array<uint8_t, 3> part3{0x08, 0x02, 0x00};
    const std::array<uint8_t, 3> key36{0x30, 36, 0x00};
    struct Case {
        const char* what;
        void (*fault)(XgDevice&, const std::array<uint8_t, 3>&);
        std::array<uint8_t, 3> block;
        bool arrives;
        int badChecksums;
        int retries;
    };
    const Case cases[] = {
        {"dropped once", [](XgDevice& d, const auto& a) { d.Drop(a, 1); }, part3, true, 0, 1},
        {"dropped twice", [](XgDevice& d, const auto& a) { d.Drop(a, 2); }, part3, false, 0, 1},
        {"bad checksum once", [](XgDevice& d, const auto& a) { d.BreakChecksum(a, 1); }, key36,
         true, 1, 1},
        {"bad checksum twice", [](XgDevice& d, const auto& a) { d.BreakChecksum(a, 2); }, key36,
         false, 2, 1},
        // Both parts of the block late beyond the wait: neither try is taken,
        // and the late dumps do not land while the next block is asked for.
        {"late", [](XgDevice& d, const auto& a) { d.AnswerLate(a, 2000ms); }, part3, false, 0, 1},
        {"a little late", [](XgDevice& d, const auto& a) { d.AnswerLate(a, 100ms); }, part3, true,
         0, 0},
    };
    for (const Case& c : cases) {
        Rig rig(mu80);
        test::EditEveryBlock(rig.device.Image(), rig.device.Blocks(), 5);
        c.fault(rig.device, c.block);
        rig.Run();
        const PullResult r = rig.session.Result();
        const auto& blocks = rig.session.Blocks();
        const int index = static_cast<int>(FindPullBlock(blocks, c.block) - blocks.data());
        EXPECT_EQ(r.received, r.total - (c.arrives ? 0 : 1)) << c.what;
        EXPECT_EQ(r.counts.Of(XgCheck::BadChecksum), c.badChecksums) << c.what;
        EXPECT_EQ(r.requestsSent, r.total + c.retries) << c.what;
        if (c.arrives) {
            EXPECT_EQ(rig.target, rig.device.Image()) << c.what;
            continue;
        }
        EXPECT_EQ(r.missing, std::vector<int>{index}) << c.what;
        EXPECT_EQ(PullMissingList(r, blocks),
                  "Missing: " + PullBlockName(blocks[static_cast<std::size_t>(index)]))
            << c.what;
        // Everything but the missing block arrived; its bytes keep the reset values.
        const ParamImage reset = test::ResetImage(mu80);
        for (const BlockItem& d : blocks[static_cast<std::size_t>(index)].Dumps()) {
            for (std::size_t i = d.imageOffset; i < d.imageOffset + d.count; ++i) {
                EXPECT_EQ(rig.target[i], reset[i]) << c.what << " byte " << i;
                rig.target[i] = rig.device.Image()[i];
            }
        }
        EXPECT_EQ(rig.target, rig.device.Image()) << c.what;
    }
}

TEST(PullSession, SilentOrOtherDeviceGivesNothingAndLeavesTheImage) {
    struct Case {
        const char* what;
        bool silent;
        int deviceNumber;
    };
    for (const Case& c : {Case{"silent", true, 0}, Case{"other device number", false, 3}}) {
        Rig rig(Model("MU50"), 0, c.deviceNumber);
        rig.device.silent = c.silent;
        test::EditEveryBlock(rig.device.Image(), rig.device.Blocks(), 1);
        const ParamImage before = rig.target;
        rig.Run();
        const PullResult r = rig.session.Result();
        EXPECT_EQ(r.received, 0) << c.what;
        EXPECT_EQ(static_cast<int>(r.missing.size()), r.total) << c.what;
        EXPECT_EQ(r.requestsSent, 2 * r.total) << c.what;
        EXPECT_EQ(rig.target, before) << c.what;
        EXPECT_EQ(PullSummary(r), "Received 0 of " + std::to_string(r.total) + " blocks");
    }
}

TEST(PullSession, MatchingDeviceNumberIsAnswered) {
    Rig rig(Model("SW60"), 9, 9);
    test::EditEveryBlock(rig.device.Image(), rig.device.Blocks(), 2);
    rig.Run();
    EXPECT_EQ(rig.session.Result().received, rig.session.Result().total);
    EXPECT_EQ(rig.sent.front()[2], 0x29);
    EXPECT_EQ(rig.target, rig.device.Image());
}

TEST(PullSession, CancelKeepsWhatArrived) {
    Rig rig(Model("MU80"));
    test::EditEveryBlock(rig.device.Image(), rig.device.Blocks(), 3);
    rig.session.Start();
    // System and effects answered, then cancelled while the next waits.
    for (int i = 0; i < 2; ++i)
        for (const auto& a : rig.device.Receive(rig.sent[static_cast<std::size_t>(i)]))
            rig.session.Receive(a.bytes);
    rig.session.Cancel();
    EXPECT_TRUE(rig.session.Done());
    const PullResult r = rig.session.Result();
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.received, 2);
    EXPECT_EQ(rig.sent.size(), 3u);
    EXPECT_TRUE(std::equal(rig.target.begin() + img::kSystem,
                           rig.target.begin() + img::kSystem + img::kSystemSize,
                           rig.device.Image().begin() + img::kSystem));
    EXPECT_NE(rig.target[img::Part(0) + img::kPartRun1Size - 1],
              rig.device.Image()[img::Part(0) + img::kPartRun1Size - 1]);
}

} // namespace
} // namespace ondrix
