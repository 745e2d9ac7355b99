// SPDX-License-Identifier: GPL-3.0-or-later
// Reading who the device is: identity replies and System Information dumps.

#include "midi/DeviceIdentity.h"

#include "midi/DetectSession.h"
#include "midi/DumpRequests.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace ondrix {
namespace {

TEST(DeviceIdentity, EachModelsReplyNamesItAgain) {
    for (const auto& synth : SynthModels()) {
        const IdentityAnswer a = ReadIdentityReply(IdentityReply(synth));
        EXPECT_TRUE(a.identity && a.yamaha) << synth.configValue;
        ASSERT_TRUE(a.synth) << synth.configValue;
        EXPECT_EQ(a.synth->configValue, synth.configValue);

        const auto info = ReadSystemInfo(SystemInfoDump(SystemInfoName(synth), 5), 5);
        ASSERT_TRUE(info) << synth.configValue;
        EXPECT_EQ(info->configValue, synth.configValue);
    }
}

TEST(DeviceIdentity, OtherAnswersAreToldApart) {
    // Another maker's reply; a Yamaha reply with an unknown member code.
    std::vector<uint8_t> roland{0xF0, 0x7E, 0x10, 0x06, 0x02, 0x41, 0x00, 0x00,
                                0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF7};
    const IdentityAnswer other = ReadIdentityReply(roland);
    EXPECT_TRUE(other.identity);
    EXPECT_FALSE(other.yamaha);
    EXPECT_FALSE(other.synth);
    auto unknown = IdentityReply(*FindSynthByConfig("MU80"));
    unknown[8] = 0x70;
    const IdentityAnswer yamaha = ReadIdentityReply(unknown);
    EXPECT_TRUE(yamaha.yamaha);
    EXPECT_FALSE(yamaha.synth);
    EXPECT_FALSE(ReadIdentityReply(kIdentityRequest).identity);
}

TEST(DeviceIdentity, SystemInformationIsChecked) {
    // An XG device of a name Ondrix does not know stands as XG Level 1.
    const auto strange = ReadSystemInfo(SystemInfoDump("MU2000", 0), 0);
    ASSERT_TRUE(strange);
    EXPECT_EQ(strange->configValue, "LVL1");

    auto broken = SystemInfoDump("MU80", 0);
    broken[broken.size() - 2] ^= 0x01;
    EXPECT_FALSE(ReadSystemInfo(broken, 0)) << "bad checksum";
    EXPECT_FALSE(ReadSystemInfo(SystemInfoDump("MU80", 1), 0)) << "other device";
    auto cut = SystemInfoDump("MU80", 0);
    cut.erase(cut.begin() + 10);
    EXPECT_FALSE(ReadSystemInfo(cut, 0)) << "short";
}

} // namespace
} // namespace ondrix

namespace ondrix {
namespace {

using namespace std::chrono_literals;

// The session against a scripted device on a fake clock: `answer` gives the
// device's reply to each request (none when empty).
struct DetectRig {
    explicit DetectRig(std::function<std::vector<uint8_t>(std::span<const uint8_t>)> answer)
        : device(std::move(answer)), session(2, 300ms, clock, [this](std::span<const uint8_t> m) {
              sent.emplace_back(m.begin(), m.end());
              if (auto a = device(m); !a.empty()) replies.push_back(std::move(a));
          }) {}

    void Run() {
        session.Start();
        while (!session.Done()) {
            if (replies.empty()) {
                clock.Advance(session.Deadline() - clock.Now());
                session.Tick();
                continue;
            }
            const auto r = replies.front();
            replies.erase(replies.begin());
            session.Receive(r);
        }
    }

    FakeClock clock;
    std::function<std::vector<uint8_t>(std::span<const uint8_t>)> device;
    std::vector<std::vector<uint8_t>> sent;
    std::vector<std::vector<uint8_t>> replies;
    DetectSession session;
};

bool IsIdentity(std::span<const uint8_t> m) {
    return std::equal(m.begin(), m.end(), kIdentityRequest.begin(), kIdentityRequest.end());
}

TEST(DetectSession, AsksIdentityAndSystemInformationTwiceAndTakesWhicheverAnswers) {
    const auto sw60 = *FindSynthByConfig("SW60");
    struct Case {
        const char* what;
        bool identity;  // answers the identity request with its own code
        bool otherCode; // ... with a Yamaha code Ondrix does not know
        bool info;      // answers the System Information request
        std::size_t requests;
        std::string text;
    };
    const Case cases[] = {
        {"identity", true, false, true, 2,
         "Detected SW60XG Sound Card (--synth SW60), from its identity reply"},
        {"no identity", false, false, true, 2,
         "Detected SW60XG Sound Card (--synth SW60), from its System Information"},
        {"unknown code", true, true, true, 2,
         "Detected SW60XG Sound Card (--synth SW60), from its System Information"},
        {"unknown code, no information", true, true, false, 4,
         "A Yamaha device answered, but not as an XG model Ondrix knows"},
        {"silent", false, false, false, 4, "Nothing answered"},
    };
    for (const Case& c : cases) {
        DetectRig rig([&](std::span<const uint8_t> m) -> std::vector<uint8_t> {
            if (IsIdentity(m)) {
                if (!c.identity) return {};
                auto reply = IdentityReply(sw60);
                if (c.otherCode) reply[8] = 0x66;
                return reply;
            }
            return c.info ? SystemInfoDump("SW60XG", 2) : std::vector<uint8_t>{};
        });
        rig.Run();
        EXPECT_EQ(rig.sent.size(), c.requests) << c.what;
        EXPECT_EQ(DetectText(rig.session), c.text) << c.what;
        // Each asking: the identity request, then the System Information's.
        const auto dump = DumpRequest(kSystemInfoAddress, 2);
        for (std::size_t i = 0; i < rig.sent.size(); i += 2) {
            EXPECT_TRUE(IsIdentity(rig.sent[i])) << c.what;
            EXPECT_EQ(rig.sent[i + 1], std::vector<uint8_t>(dump.begin(), dump.end())) << c.what;
        }
        EXPECT_LE(rig.clock.Now(), 600ms) << c.what << ": two waits at most";
    }
}

TEST(DetectSession, AnAnswerLostTheFirstTimeIsFoundTheSecond) {
    // Only the System Information, and only from the second asking on: a
    // first answer lost while the port still connected.
    int asked = 0;
    DetectRig rig([&](std::span<const uint8_t> m) -> std::vector<uint8_t> {
        if (IsIdentity(m) || ++asked < 2) return {};
        return SystemInfoDump("MU80", 2);
    });
    rig.Run();
    ASSERT_TRUE(rig.session.Model());
    EXPECT_EQ(rig.session.Model()->configValue, "MU80");
    EXPECT_EQ(rig.clock.Now(), 300ms) << "asked again after one wait";
    // An answer that comes before the first request is looked at too.
    DetectRig early([](std::span<const uint8_t>) { return std::vector<uint8_t>{}; });
    early.session.Receive(IdentityReply(*FindSynthByConfig("DB50")));
    EXPECT_EQ(early.session.Model()->configValue, "DB50");
}

} // namespace
} // namespace ondrix
