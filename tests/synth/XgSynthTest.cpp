// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in synth, heard: each XG change rendered against the same notes
// without it, by SysEx and by channel messages, on both ports, as a bulk
// dump and during a held note; and the same input gives the same samples.

#include "midi/DumpRequests.h"
#include "midi/XgMessages.h"
#include "midi/XgReceive.h"
#include "model/ParamImage.h"
#include "model/SynthModels.h"
#include "synth/SynthRender.h"
#include "synth/XgSynthMap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace ondrix::synth::test {
namespace {

// Renders short MIDI scores through the synth to memory and judges most of them by comparing two
// renders, by a measured ratio or sample by sample. Small builders make the scores: At0 stamps
// messages with time zero, With merges them ahead of the notes in time order, and Measure boils a
// render down to the numbers the expectations compare. Other tests drive an XgSynth directly: they
// send messages, render one block of 64 frames and then read its image or its replies. Tests that
// need the SoundFont begin with the macro that skips them where it is absent.
constexpr double kLength = 0.9;
constexpr double kOn = 0.05;
constexpr double kOff = 0.45;

enum class Notes { PartOne, Drum, Tom, PortB };
enum class Expect {
    Quieter,
    Left,
    Right,
    Darker,
    Brighter,
    Higher,
    Lower,
    LongerTail,
    Silent,
    Same,
    SlowerStart
};

std::vector<uint8_t> Cc(int channel, int controller, int value) {
    return {static_cast<uint8_t>(0xB0 | channel), static_cast<uint8_t>(controller),
            static_cast<uint8_t>(value)};
}

// All sets share the same on and off times; only port, channel and key differ. PortB plays
// PartOne's key on the other port, to show that the ports are kept apart.
std::vector<Timed> NotesOf(Notes n) {
    switch (n) {
    case Notes::PartOne:
        return {{kOn, OutPort::A, {0x90, 60, 100}}, {kOff, OutPort::A, {0x80, 60, 0}}};
    case Notes::Drum:
        return {{kOn, OutPort::A, {0x99, 38, 100}}, {kOff, OutPort::A, {0x89, 38, 0}}};
    case Notes::Tom:
        return {{kOn, OutPort::A, {0x99, 45, 100}}, {kOff, OutPort::A, {0x89, 45, 0}}};
    case Notes::PortB:
        return {{kOn, OutPort::B, {0x90, 60, 100}}, {kOff, OutPort::B, {0x80, 60, 0}}};
    }
    return {};
}

// Keeps the order of the list, which matters where one message selects what the next one sets, as
// in the RPN and NRPN sequences.
std::vector<Timed> At0(std::vector<std::vector<uint8_t>> messages, OutPort port = OutPort::A) {
    std::vector<Timed> t;
    for (auto& m : messages) t.push_back({0.0, port, std::move(m)});
    return t;
}

std::vector<Timed> With(std::vector<Timed> before, const std::vector<Timed>& notes) {
    before.insert(before.end(), notes.begin(), notes.end());
    // The sort must be stable: messages with equal times keep their order, so a parameter select
    // stays ahead of its data entry, and a change stays ahead of notes at the same time.
    std::stable_sort(before.begin(), before.end(),
                     [](const Timed& a, const Timed& b) { return a.at < b.at; });
    return before;
}

// A part's first block as a bulk dump, with one byte changed.
std::vector<uint8_t> PartDumpWith(int part, std::size_t offset, uint8_t value) {
    ParamImage image;
    InitWorkImage(image, 0);
    image[img::Part(part) + offset] = value;
    // Two bytes of count and three of address go ahead of the data. The count goes into the second
    // byte alone, so the block must be shorter than 128 bytes.
    std::vector<uint8_t> staged{0, static_cast<uint8_t>(img::kPartRun1Size), 0x08,
                                static_cast<uint8_t>(part), 0x00};
    for (std::size_t i = 0; i < img::kPartRun1Size; ++i)
        staged.push_back(image[img::Part(part) + i]);
    XgMessage m;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has one
    // to return.
    EXPECT_TRUE(FrameXgMessage(staged, true, kModelXg, 0, m));
    const auto v = m.View();
    return {v.begin(), v.end()};
}

struct Case {
    const char* name;
    Notes notes;
    std::vector<Timed> change;
    Expect expect;
};

std::vector<Case> Cases() {
    // Controllers 101 and 100 select the RPN and controller 6 sets it. Coarse tune is centred on
    // 64, so rpn(2, 52) is 52 - 64 = -12 semitones, while rpn(0, 12) is a bend range of 12.
    const auto rpn = [](int lsb, int value) {
        return At0({Cc(0, 101, 0), Cc(0, 100, lsb), Cc(0, 6, value)});
    };
    // Sent on channel 10. The high byte of the NRPN picks the drum parameter and the low byte the
    // key, so 0x1A with 38 is the level of key 38.
    const auto drumNrpn = [](int msb, int key, int value) {
        return At0({Cc(9, 99, msb), Cc(9, 98, key), Cc(9, 6, value)});
    };
    // Signed values are sent around a centre. Shift 76 is 76 - 64 = 12 semitones; detune 0x0F,
    // 0x0F joins to 255, and 255 - 128 = 127 tenths of a hertz; master tune 0, 7, 14, 8 joins to
    // 0x7E8 = 2024, and 2024 - 1024 = 1000 tenths of a cent. The note limits 61 and 59 sit one key
    // beside note 60. Receive channels count on across the ports, so 16 is port B channel 1. The
    // part 32 row first turns off part 17's reception, otherwise both parts would sound.
    return {
        {"volume by SysEx", Notes::PartOne, At0({XgChange(8, 0, 0x0B, {20})}), Expect::Quieter},
        {"volume by controller 7", Notes::PartOne, At0({Cc(0, 7, 20)}), Expect::Quieter},
        {"volume by bulk dump", Notes::PartOne, At0({PartDumpWith(0, 0x0B, 20)}), Expect::Quieter},
        {"expression by controller 11", Notes::PartOne, At0({Cc(0, 11, 20)}), Expect::Quieter},
        {"pan left by SysEx", Notes::PartOne, At0({XgChange(8, 0, 0x0E, {1})}), Expect::Left},
        {"pan right by controller 10", Notes::PartOne, At0({Cc(0, 10, 127)}), Expect::Right},
        {"cutoff by SysEx", Notes::PartOne, At0({XgChange(8, 0, 0x18, {10})}), Expect::Darker},
        {"cutoff by controller 74", Notes::PartOne, At0({Cc(0, 74, 10)}), Expect::Darker},
        {"cutoff by NRPN", Notes::PartOne, At0({Cc(0, 99, 1), Cc(0, 98, 0x20), Cc(0, 6, 10)}),
         Expect::Darker},
        {"note shift +12 by SysEx", Notes::PartOne, At0({XgChange(8, 0, 0x08, {76})}),
         Expect::Higher},
        {"note shift -12 by RPN coarse tune", Notes::PartOne, rpn(2, 52), Expect::Lower},
        {"detune +12.7 Hz by SysEx", Notes::PartOne, At0({XgChange(8, 0, 0x09, {0x0F, 0x0F})}),
         Expect::Higher},
        {"bend range 12 by SysEx, bend up", Notes::PartOne,
         At0({XgChange(8, 0, 0x23, {76}), {0xE0, 0x7F, 0x7F}}), Expect::Higher},
        {"bend range 12 by RPN 0, bend up", Notes::PartOne,
         With(rpn(0, 12), At0({{0xE0, 0x7F, 0x7F}})), Expect::Higher},
        {"receive channel off", Notes::PartOne, At0({XgChange(8, 0, 0x04, {0x7F})}),
         Expect::Silent},
        {"receive channel moved away", Notes::PartOne, At0({XgChange(8, 0, 0x04, {5})}),
         Expect::Silent},
        {"note limit low above the note", Notes::PartOne, At0({XgChange(8, 0, 0x0F, {61})}),
         Expect::Silent},
        {"note limit high below the note", Notes::PartOne, At0({XgChange(8, 0, 0x10, {59})}),
         Expect::Silent},
        {"velocity limit high below the velocity", Notes::PartOne,
         At0({XgChange(8, 0, 0x6E, {50})}), Expect::Silent},
        {"velocity sense depth", Notes::PartOne, At0({XgChange(8, 0, 0x0C, {20})}),
         Expect::Quieter},
        {"velocity sense offset", Notes::PartOne, At0({XgChange(8, 0, 0x0D, {20})}),
         Expect::Quieter},
        {"release by SysEx", Notes::PartOne, At0({XgChange(8, 0, 0x1C, {127})}),
         Expect::LongerTail},
        {"release by controller 72", Notes::PartOne, At0({Cc(0, 72, 127)}), Expect::LongerTail},
        {"attack by SysEx", Notes::PartOne, At0({XgChange(8, 0, 0x1A, {127})}),
         Expect::SlowerStart},
        {"attack by controller 73", Notes::PartOne, At0({Cc(0, 73, 127)}), Expect::SlowerStart},
        {"reverb send and return by SysEx", Notes::PartOne,
         At0({XgChange(8, 0, 0x13, {127}), XgChange(2, 1, 0x0C, {127}),
              XgChange(2, 1, 0x02, {60})}),
         Expect::LongerTail},
        {"reverb send by controller 91", Notes::PartOne,
         At0({Cc(0, 91, 127), XgChange(2, 1, 0x0C, {127}), XgChange(2, 1, 0x02, {60})}),
         Expect::LongerTail},
        {"master volume", Notes::PartOne, At0({XgChange(0, 0, 0x04, {30})}), Expect::Quieter},
        {"master transpose +12", Notes::PartOne, At0({XgChange(0, 0, 0x06, {76})}), Expect::Higher},
        {"master tune +100 cents", Notes::PartOne, At0({XgChange(0, 0, 0x00, {0, 7, 14, 8})}),
         Expect::Higher},
        {"XG System On undoes a change", Notes::PartOne,
         At0({XgChange(8, 0, 0x0B, {20}), XgChange(0, 0, 0x7E, {0})}), Expect::Same},
        {"All Parameter Reset undoes a change", Notes::PartOne,
         At0({Cc(0, 7, 20), XgChange(0, 0, 0x7F, {0})}), Expect::Same},
        {"GM System On undoes a change", Notes::PartOne,
         At0({XgChange(8, 0, 0x08, {76}), {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}}), Expect::Same},
        {"a variation the SoundFont lacks plays the capital tone", Notes::PartOne,
         At0({XgChange(8, 0, 0x01, {0, 99, 0})}), Expect::Same},
        {"a SysEx for another model changes nothing", Notes::PartOne,
         At0({{0xF0, 0x43, 0x10, 0x4B, 0x08, 0x00, 0x0B, 0x00, 0xF7}}), Expect::Same},
        {"drum key level by SysEx", Notes::Drum, At0({XgChange(0x30, 38, 0x02, {10})}),
         Expect::Quieter},
        {"drum key level by NRPN", Notes::Drum, drumNrpn(0x1A, 38, 10), Expect::Quieter},
        {"drum key pan by SysEx", Notes::Drum, At0({XgChange(0x30, 38, 0x04, {1})}), Expect::Left},
        {"drum key pitch coarse by SysEx", Notes::Tom, At0({XgChange(0x30, 45, 0x00, {76})}),
         Expect::Higher},
        {"drum key cutoff by NRPN", Notes::Drum, drumNrpn(0x14, 38, 5), Expect::Darker},
        {"drum key receive note on off", Notes::Drum, At0({XgChange(0x30, 38, 0x0A, {0})}),
         Expect::Silent},
        {"drum part volume", Notes::Drum, At0({XgChange(8, 9, 0x0B, {20})}), Expect::Quieter},
        {"part 17 volume on port B", Notes::PortB, At0({XgChange(8, 16, 0x0B, {20})}),
         Expect::Quieter},
        {"part 17 pan by controller on port B", Notes::PortB, At0({Cc(0, 10, 1)}, OutPort::B),
         Expect::Left},
        {"part 1 volume leaves port B alone", Notes::PortB, At0({XgChange(8, 0, 0x0B, {0})}),
         Expect::Same},
        {"controller on port A leaves port B alone", Notes::PortB, At0({Cc(0, 7, 0)}),
         Expect::Same},
        {"part 32 takes port B channel 1", Notes::PortB,
         At0({XgChange(8, 16, 0x04, {0x7F}), XgChange(8, 31, 0x04, {16}),
              XgChange(8, 31, 0x0B, {20})}),
         Expect::Quieter},
    };
}

struct Measured {
    // Measure fills these by position, so a field added or moved here must be added or moved there
    // too.
    double level, left, right, bright, pitch, tail, start;
};

Measured Measure(const Audio& a, Notes n) {
    // Held notes are measured to 0.43 s, just short of the note-off; drum sounds only to 0.3 s, so
    // that the quiet end of their decay weighs less.
    const double end = n == Notes::Drum || n == Notes::Tom ? 0.3 : kOff - 0.02;
    // Brightness and pitch start after the note-on, so the attack blurs them less; the tom's pitch
    // is taken early, from 0.06 to 0.2 s. The tail starts 0.15 s after the note-off, and the last
    // value covers the first 20 ms, where a slow attack shows.
    return {Rms(a, kOn, end),
            RmsLeft(a, kOn, end),
            RmsRight(a, kOn, end),
            Brightness(a, kOn + 0.05, end),
            PitchHz(a, n == Notes::Tom ? 0.06 : 0.15, n == Notes::Tom ? 0.2 : 0.40),
            Rms(a, 0.6, kLength),
            Rms(a, kOn, kOn + 0.02)};
}

TEST(XgSynthHeard, EachChangeAgainstTheSameNotesWithout) {
    ONDRIX_REQUIRE_SOUNDFONT();
    std::map<Notes, Audio> bases;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        if (!bases.contains(c.notes)) bases[c.notes] = RenderMessages(NotesOf(c.notes), kLength);
        const Audio& base = bases[c.notes];
        const Audio changed = RenderMessages(With(c.change, NotesOf(c.notes)), kLength);
        ASSERT_FALSE(base.left.empty());
        const Measured b = Measure(base, c.notes);
        const Measured m = Measure(changed, c.notes);
        // Guards the comparisons below: with a silent base, Silent would pass without proving
        // anything.
        ASSERT_GT(b.level, 1e-3) << "the notes without the change are heard";
        switch (c.expect) {
        case Expect::Quieter:
            EXPECT_LT(m.level, 0.6 * b.level);
            // Silence would also pass the line above, so some sound must be left.
            EXPECT_GT(m.level, 0.0);
            break;
        case Expect::Left:
            // Compares balances and not levels, so a voice that is not centred by itself still
            // works: with a base balance of 1.2 the change must give more than 2.4.
            EXPECT_GT(m.left / m.right, 2.0 * b.left / b.right);
            break;
        case Expect::Right:
            EXPECT_GT(m.right / m.left, 2.0 * b.right / b.left);
            break;
        case Expect::Darker:
            EXPECT_LT(m.bright, 0.8 * b.bright);
            break;
        case Expect::Brighter:
            EXPECT_GT(m.bright, 1.2 * b.bright);
            break;
        case Expect::Higher:
            // 2 percent is about a third of a semitone, below the smallest rise in the table: 12.7
            // Hz on top of middle C's 261.6 Hz is a factor of 1.049.
            EXPECT_GT(m.pitch, 1.02 * b.pitch) << b.pitch << " Hz before";
            break;
        case Expect::Lower:
            EXPECT_LT(m.pitch, 0.98 * b.pitch) << b.pitch << " Hz before";
            break;
        case Expect::LongerTail:
            // The small constant counts when the base has died out: with b.tail at 0, a tail of
            // rounding noise would otherwise pass.
            EXPECT_GT(m.tail, 2.0 * b.tail + 1e-5);
            break;
        case Expect::Silent:
            EXPECT_LT(m.level, 1e-5);
            break;
        case Expect::SlowerStart:
            EXPECT_LT(m.start, 0.5 * b.start);
            break;
        case Expect::Same:
            // Exact equality, so a reset must bring back everything that affects the sound, and a
            // change meant for elsewhere must not move a single sample.
            EXPECT_EQ(changed.left, base.left);
            EXPECT_EQ(changed.right, base.right);
            break;
        }
    }
}

TEST(XgSynthHeard, NoteShiftOfAnOctaveDoublesThePitch) {
    ONDRIX_REQUIRE_SOUNDFONT();
    const Audio base = RenderMessages(NotesOf(Notes::PartOne), kLength);
    const Audio up =
        RenderMessages(With(At0({XgChange(8, 0, 0x08, {76})}), NotesOf(Notes::PartOne)), kLength);
    const double ratio = PitchHz(up, 0.15, 0.40) / PitchHz(base, 0.15, 0.40);
    // 76 is 12 above the centre of 64, and 12 semitones double the frequency. The tolerance is
    // under half a semitone: 11 semitones would give 1.89 and 13 would give 2.12.
    EXPECT_NEAR(ratio, 2.0, 0.05);
}

// A change while the note is held is heard from then on; before it the
// samples are those without it.
TEST(XgSynthHeard, ChangesDuringAHeldNote) {
    ONDRIX_REQUIRE_SOUNDFONT();
    const auto notes = NotesOf(Notes::PartOne);
    const Audio base = RenderMessages(notes, kLength);
    struct During {
        const char* name;
        std::vector<uint8_t> change;
        Expect expect;
    };
    const std::vector<During> cases{
        {"volume by SysEx", XgChange(8, 0, 0x0B, {10}), Expect::Quieter},
        {"volume by controller", Cc(0, 7, 10), Expect::Quieter},
        {"note shift", XgChange(8, 0, 0x08, {76}), Expect::Higher},
        {"cutoff", XgChange(8, 0, 0x18, {5}), Expect::Darker},
        {"master volume", XgChange(0, 0, 0x04, {20}), Expect::Quieter},
    };
    constexpr double kAt = 0.2;
    for (const During& d : cases) {
        SCOPED_TRACE(d.name);
        const Audio a = RenderMessages(With({{kAt, OutPort::A, d.change}}, notes), kLength);
        // First frame of the block the change falls into: 0.2 * 22050 = 4410, which holds 68 whole
        // blocks of 64, so 68 * 64 = 4352. The change is given ahead of that block, so equality
        // can be asked only of the frames before it.
        const auto until = static_cast<std::size_t>(kAt * kTestRate) / 64 * 64;
        EXPECT_TRUE(std::equal(a.left.begin(), a.left.begin() + static_cast<std::ptrdiff_t>(until),
                               base.left.begin()));
        // Within one block of 64 frames the sound has changed.
        const double from = (static_cast<double>(until) + 128) / kTestRate;
        // Measured from (4352 + 128) / 22050 = 0.203 s. Both renders use the same window, so the
        // natural decay of the note cancels out. Level needs only 10 ms, while pitch gets 200 ms
        // and still ends before the note-off.
        switch (d.expect) {
        case Expect::Quieter:
            EXPECT_LT(Rms(a, from, from + 0.01), 0.6 * Rms(base, from, from + 0.01));
            break;
        case Expect::Higher:
            EXPECT_GT(PitchHz(a, from, from + 0.2), 1.5 * PitchHz(base, from, from + 0.2));
            break;
        case Expect::Darker:
            EXPECT_LT(Brightness(a, from, from + 0.1), 0.8 * Brightness(base, from, from + 0.1));
            break;
        // A row with another expectation would get only the check of the samples before the
        // change; give it its own case here.
        default:
            break;
        }
    }
}

TEST(XgSynthHeard, RandomPanSpreadsNotesAndStaysTheSameRunToRun) {
    ONDRIX_REQUIRE_SOUNDFONT();
    // Pan 0 means random in XG, where 1 is far left, so each note draws its own place.
    std::vector<Timed> m = At0({XgChange(8, 0, 0x0E, {0})});
    for (int i = 0; i < 8; ++i) {
        m.push_back({0.02 + i * 0.1, OutPort::A, {0x90, 60, 100}});
        m.push_back({0.09 + i * 0.1, OutPort::A, {0x80, 60, 0}});
    }
    const Audio a = RenderMessages(m, 0.85);
    std::vector<double> balance;
    // The window starts 10 ms after the note-on and ends at the note-off, so the balance is mainly
    // that of one note.
    for (int i = 0; i < 8; ++i)
        balance.push_back(RmsLeft(a, 0.03 + i * 0.1, 0.09 + i * 0.1) /
                          RmsRight(a, 0.03 + i * 0.1, 0.09 + i * 0.1));
    const auto [lo, hi] = std::minmax_element(balance.begin(), balance.end());
    EXPECT_GT(*hi / *lo, 1.5) << "the notes are not all panned alike";
    EXPECT_EQ(RenderMessages(m, 0.85).left, a.left);
}

TEST(XgSynthHeard, MonoEndsTheNoteSounding) {
    ONDRIX_REQUIRE_SOUNDFONT();
    // All three share one time, and With keeps their order, so key 67 comes last and is the one
    // mono mode leaves sounding.
    const std::vector<Timed> chord{{kOn, OutPort::A, {0x90, 48, 100}},
                                   {kOn, OutPort::A, {0x90, 60, 100}},
                                   {kOn, OutPort::A, {0x90, 67, 100}}};
    const Audio poly = RenderMessages(chord, 0.5);
    const Audio mono = RenderMessages(With(At0({Cc(0, 126, 1)}), chord), 0.5);
    const Audio one = RenderMessages({chord[2]}, 0.5);
    EXPECT_LT(Rms(mono, 0.2, 0.45), 0.8 * Rms(poly, 0.2, 0.45));
    // Key 67 alone gives the pitch to match, about 392 Hz; the next lower key of the chord lies at
    // about 262 Hz, far outside the 3 Hz allowed.
    EXPECT_NEAR(PitchHz(mono, 0.2, 0.45), PitchHz(one, 0.2, 0.45), 3.0);
}

TEST(XgSynthHeard, ReverbTypeNoEffectRemovesTheTail) {
    ONDRIX_REQUIRE_SOUNDFONT();
    const auto wet = At0({XgChange(8, 0, 0x13, {127}), XgChange(2, 1, 0x0C, {127})});
    const Audio on = RenderMessages(With(wet, NotesOf(Notes::PartOne)), kLength);
    // Send and return stay at 127 in both renders, so the reverb type alone makes the difference.
    auto dry = wet;
    dry.push_back({0.0, OutPort::A, XgChange(2, 1, 0x00, {0, 0})});
    const Audio off = RenderMessages(With(dry, NotesOf(Notes::PartOne)), kLength);
    EXPECT_LT(Rms(off, 0.6, kLength), 0.5 * Rms(on, 0.6, kLength));
}

TEST(XgSynthHeard, ProgramChangeWithBankSelectChangesTheVoice) {
    ONDRIX_REQUIRE_SOUNDFONT();
    const Audio piano = RenderMessages(NotesOf(Notes::PartOne), kLength);
    const Audio flute = RenderMessages(
        With(At0({Cc(0, 0, 0), Cc(0, 32, 0), {0xC0, 73, 0}}), NotesOf(Notes::PartOne)), kLength);
    const Audio fluteBySysEx =
        RenderMessages(With(At0({XgChange(8, 0, 0x03, {73})}), NotesOf(Notes::PartOne)), kLength);
    EXPECT_NE(flute.left, piano.left);
    EXPECT_EQ(flute.left, fluteBySysEx.left);
    // With the part's bank select switch off the bank bytes stay; the program changes.
    const Audio drumBankIgnored =
        RenderMessages(With(At0({XgChange(8, 0, 0x40, {0}), Cc(0, 0, 127), {0xC0, 73, 0}}),
                            NotesOf(Notes::PartOne)),
                       kLength);
    // Bank 127 is a drum bank in XG; had it been taken, the render would differ from the flute.
    EXPECT_EQ(drumBankIgnored.left, flute.left);
}

TEST(XgSynthHeard, TheSameInputRendersTheSameSamples) {
    ONDRIX_REQUIRE_SOUNDFONT();
    // The reverb and chorus sends bring the effects into the comparison, and the drum adds a
    // second part. The inner With interleaves the two note sets, which share their times.
    const auto m = With(At0({XgChange(8, 0, 0x13, {127}), Cc(0, 93, 100)}),
                        With(NotesOf(Notes::PartOne), NotesOf(Notes::Drum)));
    const Audio a = RenderMessages(m, 0.6);
    const Audio b = RenderMessages(m, 0.6);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
}

TEST(XgSynthImage, KeepsTheDevicesImageFromSysExAndControllers) {
    ONDRIX_REQUIRE_SOUNDFONT();
    std::string error;
    auto s = MakeSynth(error);
    ASSERT_TRUE(s) << error;
    s->Send(OutPort::A, XgChange(8, 3, 0x0B, {33}));
    s->Send(OutPort::B, Cc(2, 10, 20)); // part 19 on port B channel 3
    // The end byte comes right after the address, so there is no value to store.
    s->Send(OutPort::A,
            std::vector<uint8_t>{0xF0, 0x43, 0x10, 0x4C, 0x08, 0x00, 0x0B, 0xF7}); // dropped
    std::vector<float> l(64), r(64);
    // The image is read only after a block has been rendered, which gives the synth its turn to
    // take the messages.
    s->Render(l.data(), r.data(), l.size());
    EXPECT_EQ(s->Image()[img::Part(3) + 0x0B], 33);
    EXPECT_EQ(s->Image()[img::Part(18) + 0x0E], 20);
    EXPECT_EQ(s->Image()[img::Part(0) + 0x0B], 100);
    s->Send(OutPort::A, XgChange(0, 0, 0x7E, {0}));
    s->Render(l.data(), r.data(), l.size());
    EXPECT_EQ(s->Image()[img::Part(3) + 0x0B], 100);
}

TEST(XgSynthCreate, SaysWhichSoundFontItCouldNotRead) {
    std::string error;
    SynthOptions o;
    o.soundFont = "/nonexistent/none.sf2";
    EXPECT_EQ(XgSynth::Create(o, error), nullptr);
    EXPECT_NE(error.find("/nonexistent/none.sf2"), std::string::npos);
    // A file that exists but holds something else, to reach the other message. The test counts on
    // the machine having it.
    o.soundFont = "/etc/hostname";
    EXPECT_EQ(XgSynth::Create(o, error), nullptr);
    EXPECT_NE(error.find("Not a SoundFont"), std::string::npos);
}

// The manual's table of the built-in synth is the code's, row by row.
TEST(XgSynthMapping, TheManualShowsTheTableOfTheCode) {
    std::ifstream f(std::string(ONDRIX_SOURCE_DIR) + "/resources/manual/synth.html");
    ASSERT_TRUE(f.good());
    std::stringstream text;
    text << f.rdbuf();
    const std::string html = text.str();
    // Works character by character, so the ampersand of an entity just written is not escaped a
    // second time.
    auto escaped = [](std::string_view s) {
        std::string out;
        for (char c : s) {
            if (c == '&')
                out += "&amp;";
            else if (c == '<')
                out += "&lt;";
            else if (c == '>')
                out += "&gt;";
            else
                out += c;
        }
        return out;
    };
    // Search start that only moves forward, which is what makes the order of the rows count.
    std::size_t at = 0;
    for (const MappingRow& row : kMapping) {
        // The three cells must stand in the manual without a space or line break between them, or
        // the search misses the row.
        const std::string cells = "<td>" + escaped(row.area) + "</td><td>" +
                                  escaped(row.parameter) + "</td><td>" + escaped(row.how) + "</td>";
        const auto found = html.find(cells, at);
        EXPECT_NE(found, std::string::npos)
            << "manual row missing or out of order: " << row.parameter;
        // After a miss the start stays put, so one missing row does not make the rows after it
        // fail too.
        if (found != std::string::npos) at = found;
    }
}

} // namespace
} // namespace ondrix::synth::test

namespace ondrix::synth::test {
namespace {

// Requests are answered from the synth's own image, as a device answers
// them: a dump request with the bulk dump of its unit, a parameter request
// with the parameter change of its byte, to the device number asked.
TEST(XgSynthImage, AnswersRequestsFromItsImage) {
    ONDRIX_REQUIRE_SOUNDFONT();
    std::string error;
    auto s = MakeSynth(error);
    ASSERT_TRUE(s) << error;
    int wakes = 0;
    s->SetReplyWakeUp([&wakes] { ++wakes; });
    s->Send(OutPort::A, XgChange(8, 2, 0x0B, {33}));
    // 0x22 is a dump request to device number 2, and 0x32 below is a parameter request to the same
    // number. The last request asks at 08 02 05, which is not the start of a unit.
    s->Send(OutPort::A, std::vector<uint8_t>{0xF0, 0x43, 0x22, 0x4C, 0x08, 0x02, 0x00, 0xF7});
    s->Send(OutPort::A, std::vector<uint8_t>{0xF0, 0x43, 0x32, 0x4C, 0x08, 0x02, 0x0B, 0xF7});
    s->Send(OutPort::A, std::vector<uint8_t>{0xF0, 0x43, 0x20, 0x4C, 0x08, 0x02, 0x05, 0xF7});
    std::vector<float> l(64), r(64);
    s->Render(l.data(), r.data(), l.size());
    // Two replies from one block wake the reader once.
    EXPECT_EQ(wakes, 1);
    const auto replies = s->TakeReplies();
    ASSERT_EQ(replies.size(), 2u) << "a dump request inside a unit has no answer";
    const XgDecoded dump = DecodeXg(replies[0], XgReceivePolicy{2, true});
    ASSERT_EQ(dump.check, XgCheck::Ok);
    EXPECT_EQ(dump.kind, XgKind::BulkDump);
    EXPECT_EQ(dump.address, (std::array<uint8_t, 3>{0x08, 0x02, 0x00}));
    ASSERT_EQ(dump.values.size(), img::kPartRun1Size);
    EXPECT_TRUE(std::equal(dump.values.begin(), dump.values.end(),
                           s->Image().begin() + static_cast<std::ptrdiff_t>(img::Part(2))));
    EXPECT_EQ(dump.values[0x0B], 33);
    // 0x12 is a parameter change from device number 2, the number the request 0x32 carried.
    EXPECT_EQ(replies[1],
              (std::vector<uint8_t>{0xF0, 0x43, 0x12, 0x4C, 0x08, 0x02, 0x0B, 33, 0xF7}));
    EXPECT_TRUE(s->TakeReplies().empty());
}

} // namespace
} // namespace ondrix::synth::test

namespace ondrix::synth::test {
namespace {

std::vector<uint8_t> DumpRequest(const std::array<uint8_t, 3>& address) {
    return {0xF0, 0x43, 0x20, 0x4C, address[0], address[1], address[2], 0xF7};
}

// A change of model, in order with the messages around it: the image is the
// new model's defaults, what came before it is gone, what comes after it is
// kept, and the dump units it answers are the new model's.
TEST(XgSynthImage, AChangeOfModelResetsToThatModelsDefaultsAndUnits) {
    ONDRIX_REQUIRE_SOUNDFONT();
    std::string error;
    auto s = MakeSynth(error);
    ASSERT_TRUE(s) << error;
    const SynthModelInfo mu80 = *FindSynthByConfig("MU80");
    const SynthModelInfo mu50 = *FindSynthByConfig("MU50");
    ASSERT_EQ(s->SynthFamily(), mu80.family);
    ParamImage mu80Defaults{}, mu50Defaults{};
    ResetWorkImage(mu80Defaults, mu80.family);
    ResetWorkImage(mu50Defaults, mu50.family);
    ASSERT_TRUE(mu80Defaults != mu50Defaults) << "the two models' defaults differ";
    // A unit the MU80 has and the MU50 has not.
    const auto mu50Units = PlanPull(mu50);
    const auto mu80Units = PlanPull(mu80);
    const auto only80 = std::find_if(mu80Units.begin(), mu80Units.end(), [&](const PullUnit& u) {
        return FindPullUnit(mu50Units, u.Address()) == nullptr;
    });
    ASSERT_NE(only80, mu80Units.end());
    const std::array<uint8_t, 3> only80Address = only80->Address();

    std::vector<float> l(64), r(64);
    s->Send(OutPort::A, DumpRequest(only80Address));
    s->Render(l.data(), r.data(), l.size());
    // Shows that the request works at all; without this, the empty answer after the model change
    // would prove nothing.
    EXPECT_EQ(s->TakeReplies().size(), 1u) << "the MU80 answers its own unit";

    // One change on either side of SetModel: the 33 must be gone and the 44 kept, which checks
    // that the model change takes effect in its place among the messages.
    s->Send(OutPort::A, XgChange(8, 2, 0x0B, {33}));
    s->SetModel(mu50.family, mu50.model);
    s->Send(OutPort::A, XgChange(8, 3, 0x0B, {44}));
    s->Send(OutPort::A, DumpRequest(only80Address));
    s->Render(l.data(), r.data(), l.size());
    EXPECT_EQ(s->SynthFamily(), mu50.family);
    EXPECT_EQ(s->SynthModel(), mu50.model);
    EXPECT_TRUE(s->TakeReplies().empty()) << "the MU50 has no such unit";
    // Reset as the editor resets for the new model: what lies past the
    // reset area (the bytes a reset leaves) stays.
    ParamImage expected{};
    InitWorkImage(expected, mu80.family);
    ResetWorkImage(expected, mu50.family);
    // Only the 44 is added. The 33 sent before the model change is left out, so it would show as a
    // difference if it survived.
    expected[img::Part(3) + 0x0B] = 44;
    EXPECT_TRUE(s->Image() == expected);
}

} // namespace
} // namespace ondrix::synth::test
