// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PrivateProfile.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>

namespace ondrix {
namespace {

// Checks reading and changing an INI-style document, and turning its values into numbers. A
// document is built from text, answers lookups by section and key with the caller's default, and
// gives its whole text back after changes; the tests parse that text again to show that a stored
// value survives. The number conversions work on plain strings: they take the longest valid number
// at the start and give 0 when there is none.
TEST(PrivateProfile, LookupRules) {
    // The header "[ options ]" differs in case and has inner blanks, yet continues [Options]. Its
    // Late=3 is found, while its Tempo=50 loses to the first tempo line.
    const ProfileDocument doc(";comment=1\r\n"
                              "Stray=1\r\n"
                              "[Options]\r\n"
                              "  tempo =  97.5  \r\n"
                              "Tempo=200\r\n"
                              "; Synth=MU50\r\n"
                              "Quoted=\"  spaced  \"\r\n"
                              "Single='x'\r\n"
                              "Half=\"x\r\n"
                              "Empty=\r\n"
                              "NoValue\r\n"
                              "[ options ]\r\n"
                              "Late=3\r\n"
                              "Tempo=50\r\n");
    struct Row {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Row rows[] = {
        {"OPTIONS", "TEMPO", "97.5"},        // case-insensitive names, blanks trimmed, first wins
        {"OPTIONS", "Quoted", "  spaced  "}, // one pair of enclosing quotes removed
        {"OPTIONS", "Single", "x"},
        {"OPTIONS", "Half", "\"x"},     // an unmatched quote stays
        {"OPTIONS", "Empty", ""},       // present but empty is not missing
        {"OPTIONS", "Late", "3"},       // a repeated section adds its keys
        {"OPTIONS", "Synth", "<none>"}, // commented out
        {"OPTIONS", "NoValue", "<none>"},
        {"OPTIONS", "Stray", "<none>"}, // lines before any section belong to none
        {"DEVICES", "Tempo", "<none>"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(doc.GetString(r.section, r.key, "<none>"), r.expected) << r.key;
}

TEST(PrivateProfile, UpdatesTouchOnlyTheirLine) {
    // The blank line before [Later] matters: Format=1 has to land after Extra and before that
    // blank line, or it would look detached from its section.
    ProfileDocument doc("; settings\n"
                        "[Window]\n"
                        "X=10\n"
                        "\n"
                        "[options]\n"
                        "TEMPO=90\n"
                        "Extra=keep me\n"
                        "\n"
                        "[Later]\n"
                        "Y=2\n");
    doc.SetString("OPTIONS", "Tempo", "120.000000"); // in place, the file's spelling kept
    doc.SetString("OPTIONS", "Format", "1");         // at the end of the section's keys
    doc.SetString("MODULE", "Device", "0");          // a new section at the end
    doc.SetString("MODULE", "Name", " padded ");     // quoted so that reading gives it back
    // The second write to MODULE has to find the section made by the first, so the header appears
    // once.
    EXPECT_EQ(doc.Text(), "; settings\n"
                          "[Window]\n"
                          "X=10\n"
                          "\n"
                          "[options]\n"
                          "TEMPO=120.000000\n"
                          "Extra=keep me\n"
                          "Format=1\n"
                          "\n"
                          "[Later]\n"
                          "Y=2\n"
                          "\n"
                          "[MODULE]\n"
                          "Device=0\n"
                          "Name=\" padded \"\n");
    EXPECT_EQ(ProfileDocument(doc.Text()).GetString("module", "name", ""), " padded ");
}

TEST(PrivateProfile, StoredValuesReadBackUnchanged) {
    // Reading trims blanks and strips one pair of quotes, so these values are lost unless writing
    // protects them: 'single' stored as it is would come back as single.
    const char* values[] = {"\"quoted\"", "'single'", " lead", "trail\t", "a=b;c", "[x]", ""};
    for (const char* v : values) {
        ProfileDocument doc;
        doc.SetString("S", "K", v);
        EXPECT_EQ(ProfileDocument(doc.Text()).GetString("S", "K", "<none>"), v) << v;
    }
    ProfileDocument doc;
    // An entry is one line, so the line break becomes a blank; kept, it would leave "lines" as a
    // stray line of its own.
    doc.SetString("S", "K", "two\nlines");
    EXPECT_EQ(ProfileDocument(doc.Text()).GetString("S", "K", ""), "two lines");
}

TEST(PrivateProfile, IntegerConversion) {
    struct Row {
        const char* text;
        int value;
    };
    // A sign must be followed directly by a digit, so "- 5" gives 0, and "0x1F" stops at the x
    // after reading 0. Results beyond the int range are clamped instead of wrapping: 2147483648
    // gives INT_MAX.
    const Row rows[] = {
        {"42", 42},
        {"  \t 7", 7},
        {"+15", 15},
        {"-3", -3},
        {"12abc", 12},
        {"9.5", 9},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {"+", 0},
        {"0x1F", 0},
        {"256", 256},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"99999999999999999999", INT_MAX},
    };
    for (const auto& r : rows) EXPECT_EQ(ProfileInt(r.text), r.value) << r.text;
}

TEST(PrivateProfile, FloatingConversion) {
    struct Row {
        const char* text;
        double value;
    };
    // An exponent counts only when digits follow, so "3e+" is 3. A comma ends the number, and inf,
    // nan and hexadecimal, which strtod would accept, give 0. "0.0001e-320" is 1e-324, too small
    // for a double, and becomes 0.
    const Row rows[] = {
        {"120", 120.0}, {"  97.5", 97.5}, {"-9.5", -9.5},       {"+.5", 0.5},
        {"5.", 5.0},    {"1e2", 100.0},   {"1E+2x", 100.0},     {"2.5e-1", 0.25},
        {"3e", 3.0},    {"3e+", 3.0},     {"12,5", 12.0},       {"abc", 0.0},
        {".", 0.0},     {"", 0.0},        {"inf", 0.0},         {"nan", 0.0},
        {"0x10", 0.0},  {"1e-400", 0.0},  {"0.0001e-320", 0.0},
    };
    for (const auto& r : rows) EXPECT_DOUBLE_EQ(ProfileDouble(r.text), r.value) << r.text;
    // Overflow gives a signed infinity. The exponent 99999999999 does not fit in 32 bits, so it
    // must not wrap while it is being read.
    EXPECT_EQ(ProfileDouble("1e400"), HUGE_VAL);
    EXPECT_EQ(ProfileDouble("-1e99999999999"), -HUGE_VAL);
}

} // namespace
} // namespace ondrix
