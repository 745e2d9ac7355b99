// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DeviceNames.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace ondrix::platform {

// Builds the device lists and finds the entry meant by a remembered name or a typed text. Names
// are compared after UpperCase on both sides. Entry 0 is NONE, so searches start at 1 and
// FindDeviceEntry can return 0 for "not found".
std::string UpperCase(std::string_view text) {
    std::string upper(text);
    // toupper is undefined for negative values, which non-ASCII bytes have where char is signed.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

DeviceList MakeDeviceList(std::span<const std::string> deviceNames) {
    DeviceList list{std::string(kNoDeviceName)};
    for (const auto& name : deviceNames) list.push_back(UpperCase(name));
    return list;
}

// With two devices of the same name the first one wins.
int FindDeviceEntry(const DeviceList& list, std::string_view name) {
    const std::string wanted = UpperCase(name);
    for (std::size_t k = 1; k < list.size(); ++k)
        if (UpperCase(list[k]) == wanted) return static_cast<int>(k);
    return 0;
}

namespace {

bool ParseListNumber(std::string_view typed, int& number) {
    if (typed.empty()) return false;
    const auto* end = typed.data() + typed.size();
    const auto [ptr, ec] = std::from_chars(typed.data(), end, number);
    // The whole text must be a number: "2" passes, while "2x", "-1" and an overflowing value do
    // not.
    return ec == std::errc{} && ptr == end && number >= 0;
}

} // namespace

DeviceChoice ChooseDevice(const DeviceList& list, std::string_view typed) {
    DeviceChoice choice;
    int number = 0;
    // Digits count as a list number before names are tried, and the range is left to the caller.
    if (ParseListNumber(typed, number)) {
        choice.kind = DeviceChoice::Kind::Entry;
        choice.entry = number;
        return choice;
    }
    if (typed.empty()) return choice;
    if (const int whole = FindDeviceEntry(list, typed); whole != 0) {
        choice.kind = DeviceChoice::Kind::Entry;
        choice.entry = whole;
        return choice;
    }
    const std::string part = UpperCase(typed);
    for (std::size_t k = 1; k < list.size(); ++k)
        if (UpperCase(list[k]).find(part) != std::string::npos)
            choice.candidates.push_back(static_cast<int>(k));
    // With NONE, SYNTH A and SYNTH B, "b" matches only entry 2 and selects it; "synth" leaves
    // candidates 1 and 2 as Ambiguous. No match keeps Unknown.
    if (choice.candidates.size() == 1) {
        choice.kind = DeviceChoice::Kind::Entry;
        choice.entry = choice.candidates.front();
        choice.candidates.clear();
    } else if (choice.candidates.size() > 1) {
        choice.kind = DeviceChoice::Kind::Ambiguous;
    }
    return choice;
}

} // namespace ondrix::platform
