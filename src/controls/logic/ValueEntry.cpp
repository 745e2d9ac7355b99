// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/logic/ValueEntry.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace ondrix {
namespace {

// Lists of at most this many texts are named in full in the error.
constexpr std::size_t kListedChoices = 8;
// Two numbers closer than this are the same value (texts have two decimals at most).
constexpr double kSameNumber = 1e-6;
constexpr double kKilo = 1000.0;
constexpr float kTempoMin = 10.0f;
constexpr float kTempoMax = 250.0f;

// Trimmed, upper case, inner spaces removed: "  -12.8 hz" and "-12.8Hz" compare equal.
std::string Normalised(std::string_view s) {
    std::string out;
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return out;
}

// A text read as a number and its unit ("-12.8HZ" = -12.8, "HZ"; "1.2K" = 1200, "").
struct Number {
    double value = 0;
    std::string unit;
};

// Takes text already passed through Normalised, so units are upper case and hold no spaces. Yields
// nothing for an empty text or one that does not begin with a number, such as "SHELF" or "C#".
std::optional<Number> ReadNumber(const std::string& norm) {
    // Sign, digits, point, digits; at least one digit. Then the unit.
    if (norm.empty()) return std::nullopt;
    std::size_t i = norm[0] == '-' || norm[0] == '+' ? 1 : 0;
    bool digit = false;
    while (i < norm.size() &&
           (std::isdigit(static_cast<unsigned char>(norm[i])) || norm[i] == '.')) {
        digit = digit || norm[i] != '.';
        ++i;
    }
    const std::string numeral = norm.substr(0, i);
    // Refuses a lone sign or point, and a numeral with two points such as "1.2.3".
    if (!digit || numeral.find('.') != numeral.rfind('.')) return std::nullopt;
    // strtod sees only sign, digits and point, so a letter after them is never taken as an
    // exponent: "1E3" gives 1 with the unit "E3".
    Number n{std::strtod(numeral.c_str(), nullptr), norm.substr(i)};
    if (n.unit == "K") {
        n.value *= kKilo;
        n.unit.clear();
    }
    return n;
}

// One value of the range with its normalised text; number is empty when that text does not start
// with a number.
struct Candidate {
    int value;
    std::string norm;
    std::optional<Number> number;
};

// Formats every value from minValue to maxValue, both included, in ascending order. That order
// decides which value wins when two match equally well.
std::vector<Candidate> CandidatesOf(int index, int minValue, int maxValue,
                                    const ValueDisplayContext& ctx) {
    std::vector<Candidate> out;
    for (int v = minValue; v <= maxValue; ++v) {
        std::string norm = Normalised(FormatValue(index, v, ctx));
        // Has to be read before the next line moves norm away.
        std::optional<Number> number = ReadNumber(norm);
        out.push_back({v, std::move(norm), std::move(number)});
    }
    return out;
}

std::string AllowedText(int index, int minValue, int maxValue, const ValueDisplayContext& ctx,
                        const std::vector<Candidate>& candidates) {
    bool anyNumber = false;
    for (const Candidate& c : candidates) anyNumber = anyNumber || c.number.has_value();
    // The choices are listed only when none reads as a number and there are at most eight values;
    // otherwise the message names the texts of the two ends of the range.
    if (!anyNumber && candidates.size() <= kListedChoices) {
        std::string list;
        for (const Candidate& c : candidates) {
            const std::string text = TrimmedText(FormatValue(index, c.value, ctx));
            if (list.find(text) != std::string::npos) continue;
            list += list.empty() ? text : ", " + text;
        }
        return "Type one of " + list + ".";
    }
    return "Type a value from " + TrimmedText(FormatValue(index, minValue, ctx)) + " to " +
           TrimmedText(FormatValue(index, maxValue, ctx)) + ".";
}

// The nearest numeric value with the typed unit (or any unit when none is typed).
std::optional<int> NearestNumber(const Number& typed, const std::vector<Candidate>& candidates) {
    std::optional<int> best;
    double bestDistance = 0;
    double low = 0, high = 0;
    bool any = false;
    for (const Candidate& c : candidates) {
        if (!c.number || (!typed.unit.empty() && c.number->unit != typed.unit)) continue;
        const double x = c.number->value;
        low = any ? std::min(low, x) : x;
        high = any ? std::max(high, x) : x;
        any = true;
        const double distance = std::fabs(x - typed.value);
        // A tie keeps the earlier, lower value: with texts 1.0 and 2.0, typing 1.5 gives the value
        // shown as 1.0.
        if (!best || distance < bestDistance - kSameNumber) {
            best = c.value;
            bestDistance = distance;
        }
    }
    // The limits come only from candidates whose unit fits. With numbers from -12.8 to 12.7,
    // typing 13 is refused rather than pulled to 12.7; the tolerance absorbs rounding at the ends.
    if (!any || typed.value < low - kSameNumber || typed.value > high + kSameNumber)
        return std::nullopt;
    return best;
}

} // namespace

std::string TrimmedText(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    // A text of spaces alone ends here, since substr would throw with npos as its start.
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

ValueEntryResult ParseValueEntry(std::string_view typed, int index, int minValue, int maxValue,
                                 const ValueDisplayContext& ctx) {
    const std::vector<Candidate> candidates = CandidatesOf(index, minValue, maxValue, ctx);
    const std::string norm = Normalised(typed);
    if (!norm.empty()) {
        // Whole texts are tried before numbers, so names and exact spellings win; when several
        // values share a text, the lowest is taken.
        for (const Candidate& c : candidates)
            if (c.norm == norm) return {c.value, {}};
        if (const std::optional<Number> number = ReadNumber(norm))
            if (const std::optional<int> v = NearestNumber(*number, candidates)) return {*v, {}};
    }
    return {std::nullopt, AllowedText(index, minValue, maxValue, ctx, candidates)};
}

TempoEntryResult ParseTempoEntry(std::string_view typed) {
    const std::optional<Number> n = ReadNumber(Normalised(typed));
    // The limits apply before rounding, so 9.999 is refused although it would round to 10.00. A
    // remaining unit is refused too, but "0.12K" reads as 120.
    if (n && n->unit.empty() && n->value >= kTempoMin && n->value <= kTempoMax)
        return {static_cast<float>(std::round(n->value * 100.0) / 100.0), {}};
    return {std::nullopt, "Type a tempo from 10.00 to 250.00 BPM."};
}

} // namespace ondrix
