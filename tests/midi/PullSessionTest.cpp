// SPDX-License-Identifier: GPL-3.0-or-later
// Getting a setup from a device: one request per dump unit, the timeouts, the
// retry and the early stop on a fake clock, against the XG device of the
// tests (written from the XG tables, not from the pull plan).

#include "midi/PullSession.h"

#include "midi/XgReceive.h"
#include "support/XgDevice.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <tuple>

namespace ondrix {
namespace {

using test::XgAddress;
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
          session(PlanPull(synth), target, Options(sessionDevice), clock,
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

    // The device's unit `top` copied into `image`.
    void CopyUnit(ParamImage& image, const XgAddress& top) const {
        for (const auto& u : device.Units())
            if (u.top == top)
                std::copy_n(device.Image().begin() + u.imageOffset, u.size,
                            image.begin() + u.imageOffset);
    }

    FakeClock clock;
    XgDevice device;
    ParamImage target;
    std::vector<std::vector<uint8_t>> sent;
    std::multimap<std::chrono::microseconds, std::vector<uint8_t>> inFlight;
    PullSession session;
};

XgAddress RequestAddress(const std::vector<uint8_t>& request) {
    return {request[4], request[5], request[6]};
}

TEST(DumpRequests, ThePlanAsksForEachUnitOfTheXgTables) {
    for (const auto& synth : SynthModels()) {
        SCOPED_TRACE(synth.configValue);
        using Unit = std::tuple<XgAddress, std::size_t, std::size_t>;
        std::set<Unit> plan;
        for (const PullUnit& u : PlanPull(synth))
            plan.insert({u.Address(), u.dump.count, u.dump.imageOffset});
        std::set<Unit> tables;
        for (const auto& u : test::XgUnitsOf(synth)) tables.insert({u.top, u.size, u.imageOffset});
        EXPECT_EQ(plan, tables);
        EXPECT_EQ(PlanPull(synth).size(), tables.size()) << "each unit once";
    }
    // An MU80: system, 6 effect units, 2 insertion, EQ, 2 per part, 2 per
    // A/D part, one per drum key.
    const auto mu80 = PlanPull(Model("MU80"));
    EXPECT_EQ(mu80.size(), 1u + 6 + 2 + 1 + 64 + 4 + 316);
    EXPECT_EQ(PullUnitName(mu80.front()), "System (00 00 00)");
    EXPECT_EQ(PullUnitName(mu80[2]), "Reverb (02 01 10)");
    EXPECT_EQ(PullUnitName(mu80[11]), "Part 1 (08 00 30)");
    EXPECT_EQ(PullUnitName(mu80.back()), "Drum Setup 4 Key 91 (33 5B 00)");
}

TEST(DumpRequests, RequestsAreFramedAndReadBack) {
    const XgRequest dump = DumpRequest({0x08, 0x02, 0x00}, 0x13);
    EXPECT_EQ(dump, (XgRequest{0xF0, 0x43, 0x23, 0x4C, 0x08, 0x02, 0x00, 0xF7}));
    const XgRequest param = ParameterRequest({0x08, 0x02, 0x0B}, 1);
    EXPECT_EQ(param, (XgRequest{0xF0, 0x43, 0x31, 0x4C, 0x08, 0x02, 0x0B, 0xF7}));
    XgReceivePolicy device1;
    device1.device = 1;
    const XgDecoded read = DecodeXg(param, device1);
    EXPECT_EQ(read.check, XgCheck::Request);
    EXPECT_EQ(read.kind, XgKind::ParameterRequest);
    EXPECT_EQ(read.address, (std::array<uint8_t, 3>{0x08, 0x02, 0x0B}));
    XgReceivePolicy device2;
    device2.device = 2;
    EXPECT_EQ(DecodeXg(param, device2).check, XgCheck::OtherDevice);
    const std::array<uint8_t, 8> bad{0xF0, 0x43, 0x31, 0x4C, 0x08, 0x82, 0x0B, 0xF7};
    EXPECT_EQ(DecodeXg(bad, device1).check, XgCheck::BadFrame) << "address bytes are 7-bit";
}

TEST(PullSession, EveryModelsSetupArrivesWholeOneRequestPerUnit) {
    for (const auto& synth : SynthModels()) {
        SCOPED_TRACE(synth.configValue);
        Rig rig(synth);
        rig.device.EditEveryUnit(synth.radioId);
        ASSERT_NE(rig.device.Image(), rig.target);
        rig.Run();
        const PullResult r = rig.session.Result();
        EXPECT_EQ(r.received, r.total);
        EXPECT_EQ(r.total, static_cast<int>(rig.device.Units().size()));
        EXPECT_EQ(PullMissingList(r, rig.session.Units()), "");
        EXPECT_EQ(r.requestsSent, r.total);
        EXPECT_EQ(r.counts.Failed(), 0);
        EXPECT_EQ(rig.target, rig.device.Image());
        // One request at a time, each at a unit's own top address, in the plan's order.
        ASSERT_EQ(rig.sent.size(), rig.session.Units().size());
        for (std::size_t i = 0; i < rig.sent.size(); ++i)
            EXPECT_EQ(RequestAddress(rig.sent[i]), rig.session.Units()[i].Address());
    }
}

TEST(PullSession, AWholePartAtItsFirstUnitIsTakenAndItsSecondNotAskedFor) {
    const auto mu80 = Model("MU80");
    Rig rig(mu80);
    rig.device.wholePartAtFirstUnit = true;
    rig.device.EditEveryUnit(7);
    rig.Run();
    const PullResult r = rig.session.Result();
    EXPECT_EQ(r.received, r.total);
    EXPECT_EQ(rig.target, rig.device.Image());
    // A second half was asked for while it was on its way: its second copy
    // is dropped as a unit already received, not counted as a failure.
    EXPECT_EQ(r.requestsSent, r.total);
    EXPECT_EQ(r.counts.Failed(), 0);
    EXPECT_EQ(r.counts.Applied(), r.total + mu80.parts + 2);
}

TEST(PullSession, FaultsAreRetriedOnceThenReportedMissing) {
    const auto mu80 = Model("MU80");
    const XgAddress part3{0x08, 0x02, 0x00};
    const XgAddress key36{0x30, 36, 0x00};
    const XgAddress reverbExt{0x02, 0x01, 0x10};
    struct Case {
        const char* what;
        void (*fault)(XgDevice&, const XgAddress&);
        XgAddress unit;
        bool arrives;
        int badChecksums;
        int retries;
        std::string_view missingText;
    };
    const Case cases[] = {
        {"dropped once", [](XgDevice& d, const auto& a) { d.Drop(a, 1); }, part3, true, 0, 1, ""},
        {"dropped twice", [](XgDevice& d, const auto& a) { d.Drop(a, 2); }, part3, false, 0, 1,
         "Partly received: Part 3 (08 02 00 missing)"},
        {"bad checksum once", [](XgDevice& d, const auto& a) { d.BreakChecksum(a, 1); }, key36,
         true, 1, 1, ""},
        {"bad checksum twice", [](XgDevice& d, const auto& a) { d.BreakChecksum(a, 2); }, key36,
         false, 2, 1, "Missing: Drum Setup 1 Key 36"},
        // Late beyond the wait twice: neither try is in time, and the pull
        // is over before they come.
        {"extension late", [](XgDevice& d, const auto& a) { d.AnswerLate(a, 2000ms); }, reverbExt,
         false, 0, 1, "Partly received: Reverb (02 01 10 missing)"},
        {"a little late", [](XgDevice& d, const auto& a) { d.AnswerLate(a, 100ms); }, part3, true,
         0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig(mu80);
        rig.device.EditEveryUnit(5);
        c.fault(rig.device, c.unit);
        rig.Run();
        const PullResult r = rig.session.Result();
        const auto& units = rig.session.Units();
        EXPECT_EQ(r.counts.Of(XgCheck::BadChecksum), c.badChecksums);
        EXPECT_EQ(r.requestsSent, r.total + c.retries);
        EXPECT_EQ(PullMissingList(r, units), c.missingText);
        if (c.arrives) {
            EXPECT_EQ(r.received, r.total);
            EXPECT_EQ(rig.target, rig.device.Image());
            continue;
        }
        const int index = static_cast<int>(FindPullUnit(units, c.unit) - units.data());
        EXPECT_EQ(r.received, r.total - 1);
        EXPECT_EQ(r.missing, std::vector<int>{index});
        // Only the missing unit keeps the values the target had.
        ParamImage expected = test::ResetImage(mu80);
        for (const auto& u : rig.device.Units())
            if (u.top != c.unit) rig.CopyUnit(expected, u.top);
        EXPECT_EQ(rig.target, expected);
    }
}

TEST(PullSession, ABrokenAnswerIsAskedAgainAtOnce) {
    Rig rig(Model("MU50"));
    rig.device.BreakChecksum({0x00, 0x00, 0x00}, 1);
    rig.Run();
    EXPECT_EQ(rig.session.Result().received, rig.session.Result().total);
    EXPECT_EQ(rig.clock.Now(), 0us) << "no timeout waited for";
}

TEST(PullSession, ASilentDeviceIsGivenUpWithinTwoSeconds) {
    struct Case {
        const char* what;
        bool silent;
        int deviceNumber;
    };
    for (const Case& c : {Case{"silent", true, 0}, Case{"other device number", false, 3}}) {
        SCOPED_TRACE(c.what);
        Rig rig(Model("MU80"), 0, c.deviceNumber);
        rig.device.silent = c.silent;
        rig.device.EditEveryUnit(1);
        const ParamImage before = rig.target;
        rig.Run();
        const PullResult r = rig.session.Result();
        EXPECT_TRUE(r.noAnswer);
        EXPECT_EQ(r.received, 0);
        EXPECT_EQ(static_cast<int>(r.missing.size()), r.total);
        // System and the reverb, each asked twice.
        EXPECT_EQ(r.requestsSent, 4);
        EXPECT_LE(rig.clock.Now(), 2s);
        EXPECT_EQ(rig.target, before);
        EXPECT_EQ(PullSummary(r), "Received 0 of " + std::to_string(r.total) + " units");
    }
}

TEST(PullSession, ADeviceThatAnswersAtAllIsNotGivenUp) {
    // The first units never arrive whole, but the device answers: the pull
    // goes on to the end.
    Rig rig(Model("MU50"));
    rig.device.BreakChecksum({0x00, 0x00, 0x00}, 2);
    rig.device.Drop({0x02, 0x01, 0x00}, 2);
    rig.device.Drop({0x02, 0x01, 0x10}, 2);
    rig.Run();
    const PullResult r = rig.session.Result();
    EXPECT_FALSE(r.noAnswer);
    EXPECT_EQ(r.received, r.total - 3);
    EXPECT_EQ(PullMissingList(r, rig.session.Units()), "Missing: System, Reverb");
}

TEST(PullSession, UnitsSentBeforeTheFirstRequestAreTakenAndNotAskedFor) {
    Rig rig(Model("SW60"), 9, 9);
    rig.device.EditEveryUnit(2);
    // The device sends its system and first part before we ask.
    for (const auto& u : rig.device.Units())
        if (u.top[0] == 0x00 || (u.top[0] == 0x08 && u.top[1] == 0x00))
            rig.session.Receive(rig.device.UnitDump(u));
    rig.Run();
    const PullResult r = rig.session.Result();
    EXPECT_EQ(r.received, r.total);
    EXPECT_EQ(r.requestsSent, r.total - 3);
    EXPECT_EQ(rig.sent.front()[2], 0x29);
    EXPECT_EQ(rig.target, rig.device.Image());
}

TEST(PullSession, CancelKeepsWhatArrived) {
    Rig rig(Model("MU80"));
    rig.device.EditEveryUnit(3);
    rig.session.Start();
    ASSERT_EQ(rig.inFlight.size(), 1u);
    rig.session.Receive(rig.inFlight.begin()->second);
    rig.inFlight.clear();
    rig.session.Cancel();
    EXPECT_TRUE(rig.session.Done());
    const PullResult r = rig.session.Result();
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.received, 1);
    ParamImage expected = test::ResetImage(Model("MU80"));
    rig.CopyUnit(expected, {0x00, 0x00, 0x00});
    EXPECT_EQ(rig.target, expected);
}

} // namespace
} // namespace ondrix
