// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/logic/ValueEntry.h"

#include "model/BindingTable.h"
#include "model/ValueDisplay.h"

#include <gtest/gtest.h>

namespace ondrix {
namespace {

// Checks that typed text becomes the right parameter value or tempo, and that refused text gives
// no value and an error saying what may be typed. The helper looks up a row's binding and hands
// its index and limits to the parser, so the tables can speak of editor rows. One test goes the
// other way round, formatting a value and parsing the text again. The display context decides what
// a value's text is, so formatting and parsing must be given the same one.
ValueEntryResult Parse(int row, std::string_view typed, const ValueDisplayContext& ctx = {}) {
    const ParamBinding b = LookupBinding(row);
    return ParseValueEntry(typed, b.index, b.minValue, b.maxValue, ctx);
}

// The expected value is the stored one, not the number typed. Detune counts tenths from 128, so
// "-3.34" goes to the nearest step -3.3 and is stored as 128 - 33 = 95.
struct EntryCase {
    int row;
    const char* typed;
    int value;
};

// One case per kind of value text, over the rows' real ranges.
TEST(ValueEntry, TypedTextsNameTheirValues) {
    const EntryCase cases[] = {
        {kRowVolume, "100", 100},
        {kRowVolume, " 0 ", 0},
        {kRowMasterTune, "-102.4", 0},
        {kRowMasterTune, "0", 1024}, // one decimal
        {kRowDetune, "-12.8", 0},
        {kRowDetune, "12.7hz", 255}, // detune, unit optional
        {kRowDetune, "0", 128},
        {kRowDetune, "-3.34", 95}, // nearest step
        {kRowAmplitudeControl, "-100%", 0},
        {kRowAmplitudeControl, "98", 127}, // percent
        {kRowFilterControl, "-9600", 0},
        {kRowFilterControl, "9450c", 127}, // cents
        {kRowScaleNote, "c#", 1},
        {kRowScaleNote, "B", 11}, // note names
        {kRowEqShape, "shelf", 0},
        {kRowEqShape, "PEAK", 1}, // a list
        {kRowEqFrequency, "1.0K", 34},
        {kRowEqFrequency, "1000", 34}, // kilo
        {kRowEqFrequency, "32", 4},
        {kRowEqFrequency, "2.0k", 40},
        {kRowPan, "RND", 0},
        {kRowPan, "c", 64}, // pan
        {kRowPan, "10L", 54},
        {kRowPan, "63r", 127},
        {kRowRcvChannel, "16", 15},
        {kRowRcvChannel, "+ 1", 16}, // channels
        {kRowRcvChannel, "no", 32},
        {kRowScaleTuning, "-64", 0}, // signed
        {kRowProgram, "1", 0},
        {kRowProgram, "128", 127}, // shown one up
        {kRowVariationConnection, "sys", 1},
    };
    for (const EntryCase& c : cases) {
        const ValueEntryResult r = Parse(c.row, c.typed);
        // The value is read through the optional below, which is undefined when empty, so a
        // refusal has to end the test here.
        ASSERT_TRUE(r.value.has_value()) << "row " << c.row << " '" << c.typed << "': " << r.error;
        EXPECT_EQ(*r.value, c.value) << "row " << c.row << " '" << c.typed << "'";
        EXPECT_TRUE(r.error.empty());
    }
}

// Every value's own text reads back as a value with that text (master tune's
// 2048 values sampled, the others all).
TEST(ValueEntry, EveryShownTextReadsBack) {
    const ValueDisplayContext ctx{};
    constexpr int kMaxFullRange = 256;
    constexpr int kSampleStep = 97;
    for (int row : {kRowVolume, kRowMasterTune, kRowDetune, kRowAmplitudeControl, kRowFilterControl,
                    kRowScaleNote, kRowEqFrequency, kRowEqShape, kRowPan, kRowScaleTuning,
                    kRowProgram, kRowEqQ}) {
        const ParamBinding b = LookupBinding(row);
        // Master tune runs from 0 to 2047, which is over the limit, so it is visited at 0, 97, 194
        // and so on up to 2037. As 97 shares no factor with 10, the samples run through every last
        // digit.
        const int step = b.maxValue - b.minValue > kMaxFullRange ? kSampleStep : 1;
        for (int v = b.minValue; v <= b.maxValue; v += step) {
            const std::string shown = FormatValue(b.index, v, ctx);
            const ValueEntryResult r = Parse(row, shown);
            ASSERT_TRUE(r.value.has_value()) << "row " << row << " '" << shown << "'";
            // Texts are compared rather than values, so two values that share one text would both
            // pass.
            EXPECT_EQ(FormatValue(b.index, *r.value, ctx), shown) << "row " << row << " v " << v;
        }
    }
}

struct RefusedCase {
    int row;
    const char* typed;
    const char* error;
};

TEST(ValueEntry, WrongEntriesSayWhatIsAllowed) {
    const RefusedCase cases[] = {
        {kRowVolume, "128", "Type a value from 0 to 127."},
        {kRowVolume, "-1", "Type a value from 0 to 127."},
        {kRowVolume, "loud", "Type a value from 0 to 127."},
        {kRowVolume, "", "Type a value from 0 to 127."},
        {kRowVolume, "1.2.3", "Type a value from 0 to 127."},
        {kRowVolume, "0x10", "Type a value from 0 to 127."},
        {kRowDetune, "-13", "Type a value from -12.8Hz to 12.7Hz."},
        {kRowDetune, "1dB", "Type a value from -12.8Hz to 12.7Hz."}, // wrong unit
        {kRowEqShape, "notch", "Type one of SHELF, PEAK."},
        {kRowScaleNote, "H", "Type a value from C to B."},
        {kRowPan, "65L", "Type a value from RND to 63R."},
    };
    // Malformed, empty and out-of-range texts of a row get the same message. The limits in it are
    // written as the row shows them. Pan "65L" would be 64 - 65 = -1, below the lowest value.
    for (const RefusedCase& c : cases) {
        const ValueEntryResult r = Parse(c.row, c.typed);
        EXPECT_FALSE(r.value.has_value()) << "row " << c.row << " '" << c.typed << "'";
        EXPECT_EQ(r.error, c.error) << "row " << c.row << " '" << c.typed << "'";
    }
}

TEST(ValueEntry, TextsDependOnTheEditorState) {
    // With controller messages on, pan 0 shows "63L" and "RND" names nothing.
    const ValueDisplayContext on{.ctrlMessages = 1};
    EXPECT_FALSE(Parse(kRowPan, "RND", on).value.has_value());
    // Comparing the optional itself with a number also fails cleanly when the text was refused.
    EXPECT_EQ(Parse(kRowPan, "63L", on).value, 0);
    // A model without a second port shows "No" from 16 on.
    const ValueDisplayContext oneport{.synthFamily = 1};
    // The same word names two values: by default 16 reads "+ 1" and "No" comes at 32.
    EXPECT_EQ(Parse(kRowRcvChannel, "No", oneport).value, 16);
    EXPECT_EQ(Parse(kRowRcvChannel, "No").value, 32);
}

TEST(ValueEntry, Tempo) {
    EXPECT_FLOAT_EQ(*ParseTempoEntry("120.5").tempo, 120.5f);
    EXPECT_FLOAT_EQ(*ParseTempoEntry(" 10 ").tempo, 10.0f);
    EXPECT_FLOAT_EQ(*ParseTempoEntry("250").tempo, 250.0f);
    // Tempos are rounded to hundredths, so 99.999 becomes 100.00.
    EXPECT_FLOAT_EQ(*ParseTempoEntry("99.999").tempo, 100.0f);
    // The two numbers lie one hundredth outside the limits, which themselves are accepted above.
    for (const char* wrong : {"9.99", "250.01", "fast", "", "120bpm2"}) {
        const TempoEntryResult r = ParseTempoEntry(wrong);
        EXPECT_FALSE(r.tempo.has_value()) << wrong;
        EXPECT_EQ(r.error, "Type a tempo from 10.00 to 250.00 BPM.") << wrong;
    }
}

} // namespace
} // namespace ondrix
