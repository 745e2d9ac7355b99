// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A panel stand-in for the control logic tests: values per (control index,
// part) in two maps, and a log of every write, commit and gesture the
// controls ask for.

#include "controls/logic/ControlHost.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ondrix::test {

// How the stand-in logs a commit.
inline std::string CommitCall(int row) {
    return "commit " + std::to_string(row);
}

struct Write {
    int value;
    int index;
    int part;
    friend bool operator==(const Write&, const Write&) = default;
};

class FakeControlHost final : public ControlHost {
  public:
    EditState state{};
    std::map<std::pair<int, int>, int> work;     // (index, part) -> value
    std::map<std::pair<int, int>, int> defaults; // unset: the binding's defValue
    std::vector<Write> writes;
    std::vector<std::string> calls; // commits and gestures, in order

    void Set(int index, int part, int v) { work[{index, part}] = v; }
    void SetDefault(int index, int part, int v) { defaults[{index, part}] = v; }
    int Value(int index, int part) const {
        const auto it = work.find({index, part});
        return it == work.end() ? -1 : it->second;
    }

    int16_t GetParam(const ParamBinding& b, int part) const override {
        const auto it = work.find({b.index, part});
        return static_cast<int16_t>(it == work.end() ? b.defValue : it->second);
    }
    int16_t GetDefault(const ParamBinding& b, int part) const override {
        const auto it = defaults.find({b.index, part});
        return static_cast<int16_t>(it == defaults.end() ? b.defValue : it->second);
    }
    void SetParam(int value, const ParamBinding& b, int part) override {
        writes.push_back({value, b.index, part});
        work[{b.index, part}] = value;
    }
    const EditState& State() const override { return state; }

    void Commit(const ParamBinding& b) override { calls.push_back(CommitCall(b.index)); }
    void SelectDrumKey(int note) override { calls.push_back("key " + std::to_string(note)); }
    void SendPartShort(uint8_t status, uint8_t d1, uint8_t d2) override {
        shorts.push_back({status, d1, d2});
    }
    void BankStep(bool next) override { calls.push_back(next ? "bank+" : "bank-"); }
    void RadioClicked(int group, int radio) override {
        calls.push_back("radio " + std::to_string(group) + " " + std::to_string(radio));
    }

    struct Short {
        int status, data1, data2;
        friend bool operator==(const Short&, const Short&) = default;
    };
    std::vector<Short> shorts;
};

// A binding row for tests: index, range, default and display kind.
inline ParamBinding Row(int index, int minValue, int maxValue, int defValue, int style = 3) {
    ParamBinding b{};
    b.index = static_cast<int16_t>(index);
    b.minValue = static_cast<int16_t>(minValue);
    b.maxValue = static_cast<int16_t>(maxValue);
    b.defValue = static_cast<int16_t>(defValue);
    b.style = static_cast<int16_t>(style);
    b.size = 1;
    return b;
}

} // namespace ondrix::test
