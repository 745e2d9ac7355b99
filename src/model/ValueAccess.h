// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Value access as pure functions: what a control bound to a row shows, and
// what writing a value to it means — the image bytes to store, the XG
// parameter changes or the channel-message form that carry it, the selection
// state after it, and what the editor must do besides. Nothing here sends or
// draws; the editor core applies a planned write.

#include "model/BindingRows.h"
#include "model/EditState.h"
#include "model/ParamBinding.h"
#include "model/ParamImage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace ondrix {

// The variation and insertion control depth rows address one of five stored
// depths (MW, Bend, CAT, AC1, AC2) by the selected controller source.
constexpr bool IsControlDepthRow(const ParamBinding& b) {
    return b.rule == RowRule::ControlDepth;
}

// Byte offset of a source's control depth inside the five stored depths;
// -1 for PAT, which has none.
constexpr int ControlDepthSlot(int source) {
    if (source == SRC_PAT) return -1;
    return source < SRC_PAT ? source : source - 1;
}

// First image byte of the Effect Type (MSB, LSB) of each effect block.
inline constexpr std::array<std::size_t, kEffectBlocks> kEffectTypeOffset{
    img::kReverb, img::kChorus, img::kVariation, img::kInsertion};

// The value a control bound to `b` shows for `part`. Reading DefaultImage()
// gives the context defaults (selected effect type, EQ type of `work`, drum
// kit, family); any other image is read as stored.
int16_t ReadParam(const ParamImage& image, const ParamImage& work, const EditState& s,
                  const ParamBinding& b, int part);

// One XG parameter change: its address and one to four data bytes.
struct XgParamChange {
    std::array<uint8_t, 3> address{};
    std::array<uint8_t, 4> data{};
    uint8_t size = 0;
    std::span<const uint8_t> Data() const& { return {data.data(), size}; }
    std::span<const uint8_t> Data() const&& = delete;
};

// What the editor does besides storing and sending.
enum class WriteAction : uint8_t {
    None,
    SelectEqBand, // the band actionValue: slots rebound, band controls redrawn
    DrumKeyMode,  // drum-key edit switched to actionValue
    PanelUpdate,  // enabled and shown controls depend on the written switch
};

struct ParamWrite {
    // Image bytes written at `offset` (consecutive).
    std::size_t offset = 0;
    std::array<uint8_t, 4> bytes{};
    uint8_t byteCount = 0;
    // The XG parameter changes that carry the write, in sending order.
    std::array<XgParamChange, 2> changes{};
    uint8_t changeCount = 0;
    // The channel-message form: sent for the written row with this value.
    bool controllerForm = false;
    int controllerValue = 0;
    // A controller test position to play after the write (source, value).
    bool testController = false;
    int testSource = 0;
    int testValue = 0;
    // The selection state after the write, when the write changes it.
    std::optional<EditState> state;
    WriteAction action = WriteAction::None;
    int actionValue = 0;
    // A control whose face shows the write besides the written one, or -1.
    int redraw = -1;

    std::span<const uint8_t> Bytes() const& { return {bytes.data(), byteCount}; }
    std::span<const uint8_t> Bytes() const&& = delete;
    std::span<const XgParamChange> Changes() const& { return {changes.data(), changeCount}; }
    std::span<const XgParamChange> Changes() const&& = delete;
    bool StoresBytes() const { return byteCount != 0; }
};

// The plan of writing `value` to the row `b` for `part`, given the working
// image and the selection state. An empty plan (nothing stored, sent or
// changed) means the write is ignored.
ParamWrite PlanParamWrite(const ParamImage& work, const EditState& s, const ParamBinding& b,
                          int value, int part);

// What the editor does when a control commits a gesture on `b` (its release,
// a key step, a typed value), whether or not the gesture changed the value.
// The steps of a drag bring only their writes' own follow-ups.
enum class CommitAction : uint8_t {
    None,
    RefreshParts, // the part list read again, then the voice list rebuilt
};
CommitAction PlanParamCommit(const ParamBinding& b);

// The drum setup (0..3) the current part's part mode selects, or -1.
int CurrentDrumSelection(const ParamImage& work, const EditState& s);

} // namespace ondrix
