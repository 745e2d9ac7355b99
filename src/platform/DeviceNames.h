// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Device lists as the panel shows them, and finding a device in them by name.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ondrix::platform {

// Entry 0 is "NONE"; entry k >= 1 stands for device k - 1 of its kind.
using DeviceList = std::vector<std::string>;
inline constexpr std::string_view kNoDeviceName = "NONE";

std::string UpperCase(std::string_view text);

// "NONE", then each device name in upper case, in device order.
DeviceList MakeDeviceList(std::span<const std::string> deviceNames);

// The entry whose whole name equals `name` regardless of case; 0 when no
// device has it. This is how a remembered device is found again after the
// system numbered its devices differently.
int FindDeviceEntry(const DeviceList& list, std::string_view name);

// What the user typed for a device: a list number, the whole name, or a part
// of a name, all regardless of case. A whole name wins over parts of others.
struct DeviceChoice {
    enum class Kind { Entry, Unknown, Ambiguous } kind = Kind::Unknown;
    int entry = 0;               // for Entry: the list entry (may be out of range)
    std::vector<int> candidates; // for Ambiguous: every entry that matched
};
DeviceChoice ChooseDevice(const DeviceList& list, std::string_view typed);

} // namespace ondrix::platform
