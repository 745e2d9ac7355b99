// Reading who the device is: identity replies and System Information dumps.

#include "midi/DeviceIdentity.h"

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
