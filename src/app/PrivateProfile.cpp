// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PrivateProfile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>

namespace ondrix {
namespace {

// Keeps a settings text as a list of lines and scans them afresh for each lookup, so there is no
// parsed index to hold in step with edits. Find yields both the key's line and the place for a new
// one; GetString and SetString build on it, and Text joins the lines again. The number conversions
// at the end are independent of the document and share the helpers for signs and digits.
constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is defined only for unsigned char values and EOF, so a negative char has
               // to be cast first.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

bool IsQuoted(std::string_view s) {
    // The length test keeps a lone quote character from counting as both its opening and closing
    // quote.
    return s.size() >= 2 && IsQuote(s.front()) && s.front() == s.back();
}

// A "[name]" line gives its name; anything else gives nothing.
bool SectionName(std::string_view line, std::string_view& name) {
    const auto t = Trim(line);
    if (t.empty() || t.front() != '[') return false;
    const auto close = t.find(']');
    if (close == std::string_view::npos) return false;
    // Text after the bracket is ignored: "[ A ] x" has its bracket at 4, and the three characters
    // from 1 trim to "A".
    name = Trim(t.substr(1, close - 1));
    return true;
}

// A "key=value" line that is not a comment gives its key and raw value.
bool KeyLine(std::string_view line, std::string_view& key, std::string_view& value) {
    const auto t = Trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '[') return false;
    // The first equals sign splits the line, so "a=b=c" gives key "a" and value "b=c".
    const auto eq = t.find('=');
    if (eq == std::string_view::npos) return false;
    key = Trim(t.substr(0, eq));
    value = t.substr(eq + 1);
    return true;
}

// A value as a line can hold it: no line breaks, and quoted where reading
// would otherwise strip blanks or quotes from it.
std::string EncodeValue(std::string_view value) {
    std::string v(value);
    std::replace_if(
        v.begin(), v.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    // An empty value must leave here, since front() and back() below need at least one character.
    if (v.empty()) return v;
    const bool blankEnds = kBlanks.find(v.front()) != std::string_view::npos ||
                           kBlanks.find(v.back()) != std::string_view::npos;
    // GetString removes one pair of quotes, so a value that already has quotes gets a second pair
    // and reads back with its own intact.
    if (blankEnds || IsQuoted(v)) return '"' + v + '"';
    return v;
}

size_t SkipSpaceAndSign(std::string_view s, bool& negative) {
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    return i;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

size_t SkipDigits(std::string_view s, size_t i) {
    while (i < s.size() && IsDigit(s[i])) ++i;
    return i;
}

// Decimal exponent of the first significant digit of "ddd.ddd" (1 for "1",
// 0 for "0.5", -1 for "0.05"), used to tell overflow from underflow.
long LeadingExponent(std::string_view mantissa) {
    const auto point = std::min(mantissa.find('.'), mantissa.size());
    const auto first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return 0;
    // With no point, the mantissa's end stands in for it: "120" has its first digit at 0 and point
    // at 3, giving 3.
    if (first < point) return static_cast<long>(point - first);
    // For "0.05" the point is at 1 and the first significant digit at 3, giving -(3 - 1 - 1) = -1.
    return -static_cast<long>(first - point - 1);
}

} // namespace

ProfileDocument::ProfileDocument(std::string_view text) {
    // A final newline adds no empty line: "a\n" gives one line, and Text writes it back the same.
    while (!text.empty()) {
        const auto nl = text.find('\n');
        auto line = text.substr(0, nl);
        // The carriage return is dropped for good, so a CRLF text comes out of Text with plain
        // newlines.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines_.emplace_back(line);
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
}

ProfileDocument::Location ProfileDocument::Find(std::string_view section,
                                                std::string_view key) const {
    Location loc;
    bool inSection = false;
    bool inFirstSection = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        std::string_view name, k, v;
        if (SectionName(lines_[i], name)) {
            inSection = SameName(name, section);
            // A repeated section of the same name is still searched for the key, but only the
            // first one sets where a new key goes.
            inFirstSection = inSection && !loc.sectionFound;
            if (inFirstSection) {
                loc.sectionFound = true;
                // With no key lines in the section, a new key goes directly below the header.
                loc.sectionEnd = i + 1;
            }
        } else if (inSection && KeyLine(lines_[i], k, v)) {
            // Only key lines move the end, so a new key lands before any comments or blank lines
            // that close the section.
            if (inFirstSection) loc.sectionEnd = i + 1;
            if (!loc.keyFound && SameName(k, key)) {
                loc.keyFound = true;
                loc.keyLine = i;
            }
        }
    }
    return loc;
}

std::string ProfileDocument::GetString(std::string_view section, std::string_view key,
                                       std::string_view fallback) const {
    const auto loc = Find(section, key);
    if (!loc.keyFound) return std::string(fallback);
    std::string_view k, value;
    KeyLine(lines_[loc.keyLine], k, value);
    value = Trim(value);
    if (IsQuoted(value)) value = value.substr(1, value.size() - 2);
    return std::string(value);
}

void ProfileDocument::SetString(std::string_view section, std::string_view key,
                                std::string_view value) {
    const auto loc = Find(section, key);
    if (loc.keyFound) {
        std::string_view k, v;
        KeyLine(lines_[loc.keyLine], k, v);
        // The key keeps the spelling found in the document, while blanks around it are lost. k
        // points into the line being replaced, so it is copied into the new string before the
        // assignment.
        lines_[loc.keyLine] = std::string(k) + '=' + EncodeValue(value);
        return;
    }
    std::string line = std::string(key) + '=' + EncodeValue(value);
    if (loc.sectionFound) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(loc.sectionEnd),
                      std::move(line));
        return;
    }
    // A blank line separates the new section from what precedes it, unless the document is empty
    // or already ends with one.
    if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back('[' + std::string(section) + ']');
    lines_.push_back(std::move(line));
}

std::string ProfileDocument::Text() const {
    std::string out;
    for (const auto& line : lines_) {
        out += line;
        out += '\n';
    }
    return out;
}

int ProfileInt(std::string_view text) {
    bool negative = false;
    size_t i = SkipSpaceAndSign(text, negative);
    long long value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping here keeps a long digit run from overflowing value. The limit is INT_MAX + 1
        // because INT_MIN needs exactly that magnitude once negated.
        if (value > static_cast<long long>(INT_MAX) + 1) break; // saturated below
    }
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

double ProfileDouble(std::string_view text) {
    bool negative = false;
    const size_t start = SkipSpaceAndSign(text, negative);
    size_t end = SkipDigits(text, start);
    bool anyDigit = end > start;
    if (end < text.size() && text[end] == '.') {
        const size_t fracEnd = SkipDigits(text, end + 1);
        // Digits on either side of the point are enough: "5." and ".5" are numbers, a lone "." is
        // not.
        anyDigit = anyDigit || fracEnd > end + 1;
        end = fracEnd;
    }
    if (!anyDigit) return 0.0;
    const size_t mantissaEnd = end;
    long exponent = 0;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        bool expNegative = false;
        size_t e = end + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) expNegative = text[e++] == '-';
        const size_t expEnd = SkipDigits(text, e);
        // An exponent mark without digits is left out of the number, so "2e+" reads as 2.
        if (expEnd > e) {
            // The cap at 100000 keeps a long exponent from overflowing while staying far beyond
            // the range of a double.
            for (size_t j = e; j < expEnd; ++j)
                exponent = std::min(exponent * 10 + (text[j] - '0'), 100000L);
            if (expNegative) exponent = -exponent;
            end = expEnd;
        }
    }
    // The sign stays outside because from_chars rejects a leading plus; it is applied to the
    // result at the end.
    const auto number = text.substr(start, end - start);
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        const auto mantissa = text.substr(start, mantissaEnd - start);
        // from_chars reports both extremes with the same error, so the decimal magnitude decides:
        // "0.05e400" gives -1 + 400, hence HUGE_VAL, and "1e-400" gives 1 - 400, hence zero.
        value = LeadingExponent(mantissa) + exponent > 0 ? HUGE_VAL : 0.0;
    }
    return negative ? -value : value;
}

} // namespace ondrix
