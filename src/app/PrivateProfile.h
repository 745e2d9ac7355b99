// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A settings file of [sections] and key=value lines, read and updated the way
// Windows private profiles behave: names match without regard to case, the
// first match wins, and an update touches only its own line, so comments,
// unknown sections and unknown keys survive a rewrite.

#include <string>
#include <string_view>
#include <vector>

namespace ondrix {

class ProfileDocument {
  public:
    ProfileDocument() = default;
    explicit ProfileDocument(std::string_view text);

    // The value of section/key with surrounding blanks and one pair of
    // enclosing quotes removed, or fallback when the section or key is missing.
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view fallback) const;

    // Replaces the key's line in place, or adds the key at the end of its
    // section, or adds the section at the end of the document.
    void SetString(std::string_view section, std::string_view key, std::string_view value);

    // The document as file text, one "\n" after every line.
    std::string Text() const;

  private:
    struct Location {
        size_t sectionEnd = 0; // one past the last key line of the first matching section
        size_t keyLine = 0;
        bool sectionFound = false;
        bool keyFound = false;
    };
    Location Find(std::string_view section, std::string_view key) const;

    std::vector<std::string> lines_;
};

// Text-to-number conversions of the classic C library: leading blanks, an
// optional sign, then digits up to the first other character; no digits gives
// 0. Integers saturate at the limits of int instead of wrapping.
int ProfileInt(std::string_view text);
// The same prefix rule for a decimal fraction with an optional exponent.
// No infinities, NaNs or hexadecimal forms: those read as 0. An exponent too
// large for a double gives HUGE_VAL.
double ProfileDouble(std::string_view text);

} // namespace ondrix
