// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading XG data that comes in: parameter changes and bulk dumps from the
// tone generator, from a SYX file or from the setup of a MIDI file. One
// decoder checks a message (header, device number, length, address, checksum)
// and says where its bytes land in a parameter image; one writer puts them
// there. A message that fails a check writes nothing.

#include "model/ParamImage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace ondrix {

// Where an XG address lands in the image.
struct XgImageArea {
    std::size_t offset;   // image byte of the address
    std::size_t areaEnd;  // one past the last image byte of the address's area
    std::size_t maxCount; // the largest byte count accepted at the area's start
    int effectBlock;      // the block whose type sits at this address, or -1
    bool eqType;          // the EQ type sits at this address
    bool unitTop;         // the address is the top of its dump unit (offset = area start)
};

// The address map: system, effect blocks, multi EQ, insertion, multi parts
// 0-31, A/D parts 0-1, drum setups 0-3 keys 13-91. std::nullopt for any other
// address.
std::optional<XgImageArea> MapXgAddress(uint8_t high, uint8_t mid, uint8_t low);

inline constexpr int kAnyDevice = -1;

struct XgReceivePolicy {
    // Only messages for this device number (low four bits compared) are
    // taken; kAnyDevice takes every device number.
    int device = kAnyDevice;
    // By the XG formats: exact length, closing F7, a right bulk checksum, a
    // parameter change of exactly its parameter's size, a bulk dump of one
    // whole unit from its top address, and XG System On / All Parameter Reset
    // read as the commands they are. The MIDI file merge runs without it, as
    // it always has: it takes what the file's events carry and ignores
    // trailing bytes and the checksum.
    bool strict = true;
    // Every value within its parameter's range (the merge too).
    bool checkRanges = true;
};

enum class XgKind : uint8_t {
    ParameterChange,
    BulkDump,
    ParameterRequest,
    DumpRequest,
    Reset, // XG System On or All Parameter Reset: every parameter to its default
    Other
};

// The outcome of the checks, in the order they run.
enum class XgCheck : uint8_t {
    Ok,
    NotXg,          // not a Yamaha XG message (any other System Exclusive)
    OtherDevice,    // XG, but for another device number
    Request,        // a parameter or dump request: nothing to write
    BadFrame,       // too short, no closing F7, or a length the byte count does not match
    UnknownAddress, // no area of the image at the address
    OutsideArea,    // the bytes run past the end of the address's area
    WrongSize,      // a parameter change not of its parameter's size
    NotAUnit,       // a bulk dump not of one whole unit from its top address
    BadChecksum,    // bulk dump whose checksum does not add up
    OutOfRange,     // a value outside its parameter's range
};
inline constexpr std::size_t kXgCheckCount = 11;

// What a short text names the outcome by ("Checksum wrong — ignored").
std::string_view XgCheckText(XgCheck check);

// A failure of the message itself, as opposed to a message that is simply
// not ours (another kind of System Exclusive, another device, a request).
constexpr bool IsXgFailure(XgCheck c) {
    return c == XgCheck::BadFrame || c == XgCheck::UnknownAddress || c == XgCheck::OutsideArea ||
           c == XgCheck::WrongSize || c == XgCheck::NotAUnit || c == XgCheck::BadChecksum ||
           c == XgCheck::OutOfRange;
}

struct XgDecoded {
    XgCheck check = XgCheck::NotXg;
    XgKind kind = XgKind::Other;
    std::array<uint8_t, 3> address{};
    XgImageArea area{};              // valid from UnknownAddress on
    std::span<const uint8_t> values; // the data bytes, valid from UnknownAddress on
    std::size_t badValue = 0;        // OutOfRange: the image byte of the first bad value
};

// Decodes one System Exclusive message: `message` may start with F0 or with
// the byte after it, and ends with F7. Never reads outside `message`.
XgDecoded DecodeXg(std::span<const uint8_t> message, const XgReceivePolicy& policy);

// Writes a message that passed every check into the image: an effect type or
// EQ type at its address first loads that type's defaults (as the device
// resets the block's parameters), then the bytes are copied; a reset sets
// every parameter to its default. Does nothing unless `d.check` is Ok.
void WriteXgDecoded(ParamImage& image, const XgDecoded& d, int synthFamily, int synthModel);

// Tallies of what a receiver saw.
struct XgReceiveCounts {
    std::array<int, kXgCheckCount> byCheck{};
    int resets = 0; // of the applied: XG System On / All Parameter Reset

    void Add(XgCheck c) { ++byCheck[static_cast<std::size_t>(c)]; }
    int Of(XgCheck c) const { return byCheck[static_cast<std::size_t>(c)]; }
    int Applied() const { return Of(XgCheck::Ok); }
    int Failed() const;
    // Every XG message for this device, written or failed.
    int Xg() const { return Applied() + Failed() + Of(XgCheck::Request); }
};

// What a summary says when a reset was applied.
inline constexpr std::string_view kXgResetText =
    "XG System On: the setup was reset to the defaults";

// Decode, write when it passed, count. Returns the decoded message (its
// values viewing `message`).
XgDecoded ReceiveXgDecoded(ParamImage& image, std::span<const uint8_t> message,
                           const XgReceivePolicy& policy, int synthFamily, int synthModel,
                           XgReceiveCounts& counts);

// The same, returning the outcome only.
XgCheck ReceiveXg(ParamImage& image, std::span<const uint8_t> message,
                  const XgReceivePolicy& policy, int synthFamily, int synthModel,
                  XgReceiveCounts& counts);

} // namespace ondrix
