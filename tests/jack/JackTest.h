// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Base of the tests that need a JACK server. They run inside the JACK
// harness (scripts/with-jack); elsewhere they are skipped, except on CI,
// where a missing server is a failure.

#include "support/MidiTestClients.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/types.h>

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

// Base of the tests that take the harness's server away under what they
// test: each one starts with a server and leaves one behind, whatever it did
// (a run killed by its timeout leaves no TearDown, so its retry's SetUp
// starts one too).
class ServerRestoringJackTest : public JackTest {
  protected:
    void SetUp() override {
        JackTest::SetUp();
        EnsureServer();
    }
    void TearDown() override { EnsureServer(); }

    static void EnsureServer() {
        if (InsideJackHarness() && !JackServer("pid >/dev/null")) JackServer("start");
    }

    // The harness server's process, from the PID file the harness keeps; 0
    // when there is none.
    static pid_t HarnessServerPid() {
        const char* file = std::getenv("ONDRIX_JACK_PIDFILE");
        if (file == nullptr) return 0;
        std::ifstream in(file);
        pid_t pid = 0;
        in >> pid;
        return in ? pid : 0;
    }
};

} // namespace ondrix::test
