// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ParamLocation.h"

#include "model/ParamImage.h"

namespace ondrix {
namespace {

constexpr uint8_t U8(int v) {
    return static_cast<uint8_t>(v);
}
constexpr std::size_t Off(int v) {
    return static_cast<std::size_t>(v);
}
constexpr bool InRange(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

ParamLocation At(std::size_t offset, int high, int mid, int low) {
    return {offset, {U8(high), U8(mid), U8(low)}};
}

} // namespace

std::optional<ParamLocation> LocateParam(const ParamBinding& b, int part, const EditState& s) {
    // Tested before Off() casts the offset to an unsigned type, so the no-storage mark never
    // enters the arithmetic.
    if (b.imageOffset == kNoStorage) return std::nullopt;
    const std::size_t base = Off(b.imageOffset);
    switch (b.block) {
    case BLK_PART:
        // Checked before img::Part(), whose cast to std::size_t would turn a negative part into a
        // huge offset.
        if (!InRange(part, 0, kParts - 1)) return std::nullopt;
        return At(img::Part(part) + base, 0x08, b.addrMid + part, b.addrLow);
    case BLK_CTRL: {
        if (!InRange(part, 0, kParts - 1) || !InRange(s.ctrlSource, 0, kCtrlSources - 1))
            return std::nullopt;
        const auto src = static_cast<std::size_t>(s.ctrlSource);
        // The shifts differ because the image leaves out the address gap 29-2F. Under CAT a
        // destination at image offset 29 moves to 29 + 41 = 70, and its low address 29 to 29 + 48
        // = 77 (4D hex).
        return At(img::Part(part) + base + Off(kCtrlImageShift[src]), 0x08, b.addrMid + part,
                  b.addrLow + kCtrlAddressShift[src]);
    }
    case BLK_DRUM:
        if (!InRange(s.drumKey, kFirstDrumKey, kLastDrumKey) ||
            !InRange(s.drumSetup, 0, kDrumSetups - 1))
            return std::nullopt;
        // The key number is itself the middle address byte, while the image counts keys from 13.
        return At(img::DrumKey(s.drumSetup, s.drumKey) + base, 0x30 + s.drumSetup, s.drumKey,
                  b.addrLow);
    case BLK_EQ:
        if (!IsEqBandRow(b)) return At(base, 0x02, b.addrMid, b.addrLow);
        if (!InRange(s.eqBand, 0, 4)) return std::nullopt;
        // A band is four consecutive bytes in image and address alike, so band 2 adds 8 to both.
        return At(base + Off(4 * s.eqBand), 0x02, b.addrMid, b.addrLow + 4 * s.eqBand);
    case BLK_EFFECT:
        return At(base, s.effectBlock == FX_INSERTION ? 0x03 : 0x02, b.addrMid, b.addrLow);
    case BLK_AD:
        if (!InRange(s.adPart, 0, 1)) return std::nullopt;
        return At(img::AdPart(s.adPart) + base, 0x10, b.addrMid + s.adPart, b.addrLow);
    case BLK_SYSTEM:
    case BLK_SPARE:
    default:
        return At(base, 0x00, b.addrMid, b.addrLow);
    }
}

} // namespace ondrix
