// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Base of the tests that need a JACK server. They run inside the JACK
// harness (scripts/with-jack); elsewhere they are skipped, except on CI,
// where a missing server is a failure.

#include "support/MidiTestClients.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace ondrix::test {

class JackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (InsideJackHarness()) return;
        const char* ci = std::getenv("CI");
        if (ci != nullptr && std::strcmp(ci, "true") == 0)
            FAIL() << "JACK tests must run inside scripts/with-jack on CI";
        GTEST_SKIP() << "needs a JACK server: run through scripts/with-jack";
    }
};

} // namespace ondrix::test
