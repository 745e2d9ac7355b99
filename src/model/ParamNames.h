// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Human names and value texts of every parameter in the image: "Part 3 Volume",
// "Drum Setup 1 Key 36 (BASS DRUM H) Level", "Reverb Type: HALL 1". Used to
// list a setup, to name the differences of two setups and to label edits.

#include "model/EditState.h"
#include "model/ParamImage.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ondrix {

// One parameter's bytes: a field of the image. Multi-byte parameters (Master
// Tune, Detune, effect types, variation parameters) are one field.
struct ParamField {
    std::size_t offset = 0;
    std::size_t size = 1;
};

// The field that holds image byte `offset`; std::nullopt past the image.
std::optional<ParamField> FieldAt(std::size_t offset);

// The values each byte of a field may hold, as the XG tables give them: a
// message carrying a byte outside them is refused. Fields whose range hangs
// on something else (effect parameters by type) take any 7-bit value.
struct ByteRange {
    uint8_t low = 0;
    uint8_t high = 0x7F;
};
ByteRange FieldByteRange(std::size_t offset);

// The area a byte belongs to, for grouping: "System", "Reverb", "Chorus",
// "Variation", "EQ", "Insertion", "Part 3", "A/D Part 1", "Drum Setup 2",
// "SW Mixer". Empty past the image.
std::string ParamArea(std::size_t offset);

// The name of the parameter holding byte `offset`. Drum-key names follow the
// kit the image's parts give the drum setup (kit 0's names when no part uses
// it). Empty past the image.
std::string ParamName(std::size_t offset, const ParamImage& image, int synthFamily);

// Its value as the panel shows it ("100", "C", "HALL 1", "63L", "-12dB"),
// with the effect parameters read by the effect type stored in the image.
std::string ParamValueText(std::size_t offset, const ParamImage& image, int synthFamily,
                           int synthModel);

// The image offset a binding row addresses for a part and selection state, or
// std::nullopt for a row without storage (editor settings, selectors).
std::optional<std::size_t> RowOffset(int row, int part, const EditState& s);

// The name of that parameter; empty when the row has no storage.
std::string RowParamName(int row, int part, const EditState& s, const ParamImage& image);

// The name of what a control bound to `row` edits: that parameter's, or for
// a row with no place in the image (an editor setting or a selector) the
// name its record gives it; empty when neither names anything.
std::string RowControlName(int row, int part, const EditState& s, const ParamImage& image);

struct NamedParam {
    ParamField field;
    std::string area;
    std::string name;
    std::string text;
};

// Every named parameter of a setup, in image order.
std::vector<NamedParam> NamedParams(const ParamImage& image, int synthFamily, int synthModel);

struct NamedDifference {
    ParamField field;
    std::string area;
    std::string name; // as named in `b`
    std::string before;
    std::string after;
};

// The parameters whose bytes differ between a and b, in image order.
std::vector<NamedDifference> DiffImages(const ParamImage& a, const ParamImage& b, int synthFamily,
                                        int synthModel);

// "Part 3 Volume: 100 → 77".
std::string DifferenceLine(const NamedDifference& d);

// The differences grouped by area: an "Area:" line, then its differences
// indented by two spaces, one a line (what ondrix-cli diff prints).
std::string DifferencesText(const std::vector<NamedDifference>& differences);

} // namespace ondrix
