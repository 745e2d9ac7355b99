// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MidiApi.h"

#include "midi/MidiErrors.h"
#include "platform/RtMidiErrors.h"
#include "platform/RtMidiPorts.h"
#include "support/CoreFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace ondrix::platform {
namespace {

// Checks which MIDI system is chosen, which error code and text each RtMidi error type leads to,
// and how the ALSA ports behave on a machine without a sequencer. The first two tests are tables
// over plain functions and run the same anywhere. The last one opens real ports and depends on the
// machine, so it skips itself where a sequencer exists.
TEST(MidiApiChoice, EnvironmentThenSettingThenWhatTheMachineHas) {
    constexpr auto A = MidiApi::Alsa;
    constexpr auto J = MidiApi::Jack;
    // A name that is not recognised counts as not given: "alsa " with its trailing space leaves
    // the choice to the setting, and "oss" with no setting leaves it to the machine.
    const struct {
        const char* env;
        std::optional<MidiApi> setting;
        bool seq;
        MidiApi chosen;
    } rows[] = {
        {nullptr, std::nullopt, true, A},
        {nullptr, std::nullopt, false, J},
        {nullptr, J, true, J},
        {nullptr, A, false, A},
        {"jack", A, true, J},
        {"ALSA", J, false, A},
        {"Jack", std::nullopt, true, J},
        {"", J, true, J},
        {"oss", std::nullopt, false, J},
        {"alsa ", J, true, J},
    };
    // A null pointer must not be streamed as text, so an unset variable is printed as a word.
    for (const auto& r : rows)
        EXPECT_EQ(ChooseMidiApi(r.env, r.setting, r.seq), r.chosen)
            << (r.env ? r.env : "(unset)") << " " << r.seq;
    EXPECT_EQ(ParseMidiApi("JACK"), J);
    EXPECT_EQ(ParseMidiApi("jackd"), std::nullopt);
    EXPECT_EQ(MidiApiName(A), "alsa");
    EXPECT_EQ(MidiApiName(J), "jack");
}

TEST(RtMidiErrorCodes, MapOntoTheErrorBoxTexts) {
    const struct {
        RtMidiError::Type type;
        const char* text;
    } rows[] = {
        {RtMidiError::INVALID_DEVICE, "Bad Device ID! "},
        {RtMidiError::NO_DEVICES_FOUND, "Bad Device ID! "},
        {RtMidiError::INVALID_PARAMETER, "Bad Device ID! "},
        {RtMidiError::DRIVER_ERROR, "Driver not found!"},
        {RtMidiError::WARNING, "Driver not found!"},
        {RtMidiError::MEMORY_ERROR, "Out of memory!"},
        {RtMidiError::INVALID_USE, "Device already allocated!"},
        {RtMidiError::SYSTEM_ERROR, "Unexpected error!"},
        {RtMidiError::THREAD_ERROR, "Unexpected error!"},
        {RtMidiError::UNSPECIFIED, "Unexpected error!"},
    };
    for (const auto& r : rows) EXPECT_EQ(MidiErrorText(MidiErrorCodeFor(r.type)), r.text) << r.type;
    // This type maps to 0 instead of an error code, so it is checked apart from the table of
    // texts.
    EXPECT_EQ(MidiErrorCodeFor(RtMidiError::DEBUG_WARNING), 0);
}

// Where the machine has no ALSA sequencer (as on the build machines), the
// ALSA ports fail with "Driver not found!" instead of throwing.
TEST(AlsaPorts, WithoutASequencerReportDriverNotFoundAndStayClosed) {
    if (AlsaSequencerPresent()) GTEST_SKIP() << "this machine has an ALSA sequencer";
    // Four calls below fail and leave one code each: filling the lists, opening the input, opening
    // output B and selecting output A.
    test::RecordingErrors errors;
    RtMidiPorts ports(MidiApi::Alsa, errors);
    ports.FillDeviceLists();
    EXPECT_EQ(ports.InputList(), DeviceList{"NONE"});
    EXPECT_EQ(ports.OutputList(), DeviceList{"NONE"});
    EXPECT_FALSE(ports.OpenMidiIn(0));
    EXPECT_FALSE(ports.OpenMidiOut(0, OutPort::B));
    // The answer is the entry now in effect: 0, "NONE", because entry 1 could not be opened.
    EXPECT_EQ(ports.SelectPort(PortList::OutA, 1), 0);
    EXPECT_FALSE(ports.IsInputOpen() || ports.IsOutputOpen(OutPort::A) ||
                 ports.IsOutputOpen(OutPort::B));
    // The two lists are one question to the system: one report.
    EXPECT_EQ(errors.codes, std::vector<int>(4, MIDIERR_NO_DRIVER));
}

} // namespace
} // namespace ondrix::platform
