// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EditHistory.h"

#include "app/EditorCore.h"
#include "midi/XgMessages.h"
#include "model/ParamNames.h"

#include <algorithm>
#include <array>

namespace ondrix {
namespace {

// Up to this many changed parameters go out as parameter changes; more, as
// the bulk dumps of the blocks they are in.
constexpr std::size_t kMaxParamChanges = 16;

// Where an image byte goes out: its block and the block's message holding it.
struct BlockRef {
    int8_t kind = -1;
    int8_t index = 0;
    int16_t item = -1;
};

struct BlockMap {
    std::array<BlockRef, kImageSize> at{};
};

BlockMap BuildBlockMap() {
    BlockMap m;
    const auto add = [&m](int kind, int index) {
        const BlockPlan plan = PlanBlock(kind, index);
        for (int i = 0; i < plan.count; ++i) {
            const BlockItem& item = plan.items[static_cast<std::size_t>(i)];
            const std::size_t count = item.bulk ? item.count : 1;
            for (std::size_t k = 0; k < count; ++k) {
                const std::size_t o = item.imageOffset + k;
                if (o < kImageSize && m.at[o].kind < 0)
                    m.at[o] = {static_cast<int8_t>(kind), static_cast<int8_t>(index),
                               static_cast<int16_t>(i)};
            }
        }
    };
    add(BLOCK_SYSTEM, 0);
    add(BLOCK_EFFECTS, 0);
    add(BLOCK_EQ, 0);
    for (int p = 0; p < kParts; ++p) add(BLOCK_PART, p);
    add(BLOCK_AD_PARTS, 0);
    for (int s = 0; s < kDrumSetups; ++s) add(BLOCK_DRUM, s);
    add(BLOCK_AD_SOUND, 0);
    add(BLOCK_SOUND_CARD, 0);
    return m;
}

// Built once; constant afterwards.
const BlockMap& Blocks() {
    static const BlockMap map = BuildBlockMap();
    return map;
}

// The fields (parameters) the runs touch, in image order, each once.
std::vector<ParamField> TouchedFields(const ParamImage& a, const ParamImage& b) {
    std::vector<ParamField> fields;
    for (std::size_t o = 0; o < kImageSize; ++o) {
        if (a[o] == b[o]) continue;
        const auto f = FieldAt(o);
        if (!f) continue;
        if (!fields.empty() && fields.back().offset == f->offset) continue;
        fields.push_back(*f);
    }
    return fields;
}

} // namespace

EditHistory::EditHistory(EditorCore& core, HistoryLimits limits)
    : core_(core), limits_(limits), last_(core.WorkImage()) {
    if (!core_.UnsavedEdits()) saved_ = 0;
}

void EditHistory::BeginGesture(std::string label) {
    if (depth_++ > 0) {
        // A named action inside an unnamed gesture (a button's click) names it.
        if (gestureLabel_.empty()) gestureLabel_ = std::move(label);
        return;
    }
    Capture({}); // what changed outside any gesture is a step of its own
    gestureLabel_ = std::move(label);
}

void EditHistory::EndGesture() {
    if (depth_ == 0 || --depth_ > 0) return;
    Capture(std::move(gestureLabel_));
    gestureLabel_.clear();
    // A load or a reset leaves no unsaved edits: this is now the saved state.
    if (!core_.UnsavedEdits()) saved_ = Here();
}

bool EditHistory::Capture(std::string label) {
    const ParamImage& work = core_.WorkImage();
    Step step;
    for (std::size_t o = 0; o < kImageSize;) {
        if (last_[o] == work[o]) {
            ++o;
            continue;
        }
        Run run;
        run.offset = static_cast<uint16_t>(o);
        for (; o < kImageSize && last_[o] != work[o]; ++o) {
            run.before.push_back(last_[o]);
            run.after.push_back(work[o]);
        }
        step.bytes += sizeof(Run) + 2 * run.before.size();
        step.runs.push_back(std::move(run));
    }
    if (step.runs.empty()) return false;
    step.label = label.empty() ? LabelFor(step.runs) : std::move(label);
    step.bytes += sizeof(Step) + step.label.size();
    last_ = work;
    Push(std::move(step));
    return true;
}

void EditHistory::Push(Step step) {
    // A new step ends the redo branch; a saved state in it is out of reach.
    while (steps_.size() > position_) {
        bytes_ -= steps_.back().bytes;
        steps_.pop_back();
    }
    if (saved_ && *saved_ > Here()) saved_.reset();
    bytes_ += step.bytes;
    steps_.push_back(std::move(step));
    ++position_;
    while (steps_.size() > 1 && (steps_.size() > limits_.maxSteps || bytes_ > limits_.maxBytes)) {
        bytes_ -= steps_.front().bytes;
        steps_.pop_front();
        ++dropped_;
        --position_;
    }
    if (saved_ && *saved_ < dropped_) saved_.reset();
}

std::string EditHistory::LabelFor(const std::vector<Run>& runs) const {
    ParamImage before = last_;
    const ParamImage& after = core_.WorkImage();
    for (const Run& r : runs)
        std::copy(r.before.begin(), r.before.end(), before.begin() + r.offset);
    return Describe(before, after);
}

std::string EditHistory::Describe(const ParamImage& before, const ParamImage& after) const {
    const auto fields = TouchedFields(before, after);
    if (fields.empty()) return "Edit";
    if (fields.size() == 1)
        return ParamName(fields.front().offset, after, core_.State().synthFamily);
    const std::string area = ParamArea(fields.front().offset);
    for (const ParamField& f : fields)
        if (ParamArea(f.offset) != area) return std::to_string(fields.size()) + " Parameters";
    return area + " (" + std::to_string(fields.size()) + " Parameters)";
}

bool EditHistory::CanUndo() const {
    return position_ > 0 || last_ != core_.WorkImage();
}

std::string EditHistory::UndoLabel() const {
    if (last_ != core_.WorkImage()) {
        const auto fields = TouchedFields(last_, core_.WorkImage());
        if (fields.empty()) return "Edit";
        std::string name =
            ParamName(fields.front().offset, core_.WorkImage(), core_.State().synthFamily);
        if (fields.size() > 1) name += " and " + std::to_string(fields.size() - 1) + " more";
        return name;
    }
    return position_ > 0 ? steps_[position_ - 1].label : std::string{};
}

std::string EditHistory::RedoLabel() const {
    return CanRedo() ? steps_[position_].label : std::string{};
}

bool EditHistory::Undo() {
    if (depth_ > 0) return false;
    Capture({});
    if (position_ == 0) return false;
    --position_;
    Apply(steps_[position_], false);
    SyncUnsaved();
    return true;
}

bool EditHistory::Redo() {
    if (depth_ > 0) return false;
    // An edit since the last step ends the redo branch.
    if (Capture({}) || !CanRedo()) return false;
    Apply(steps_[position_], true);
    ++position_;
    SyncUnsaved();
    return true;
}

void EditHistory::Apply(const Step& step, bool forward) {
    ParamImage& work = core_.WorkImage();
    const ParamImage before = work;
    const auto write = [&] {
        for (const Run& r : step.runs) {
            const auto& bytes = forward ? r.after : r.before;
            std::copy(bytes.begin(), bytes.end(), work.begin() + r.offset);
        }
    };
    write();
    core_.AdoptImage(ImageCause::Undo);
    // The redraw's part refresh fills a drum setup with its kit's defaults when
    // the kit changes; the step's own bytes of it are what the state holds.
    write();
    SendImageChanges(core_, before);
    last_ = work;
}

void EditHistory::SyncUnsaved() {
    core_.SetUnsavedEdits(!(saved_ && *saved_ == Here()));
}

void EditHistory::MarkSaved() {
    if (depth_ == 0) Capture({});
    saved_ = Here();
}

void EditHistory::Clear() {
    steps_.clear();
    position_ = 0;
    dropped_ = 0;
    bytes_ = 0;
    depth_ = 0;
    gestureLabel_.clear();
    last_ = core_.WorkImage();
    saved_.reset();
    if (!core_.UnsavedEdits()) saved_ = 0;
}

std::optional<ParamImage> EditHistory::SavedImage() const {
    if (!saved_) return std::nullopt;
    // Edits not yet a step leave the saved state where the steps say it is.
    ParamImage image = last_;
    const uint64_t here = Here();
    if (*saved_ <= here) {
        for (uint64_t p = here; p > *saved_; --p)
            for (const Run& r : steps_[p - dropped_ - 1].runs)
                std::copy(r.before.begin(), r.before.end(), image.begin() + r.offset);
    } else {
        for (uint64_t p = here; p < *saved_; ++p)
            for (const Run& r : steps_[p - dropped_].runs)
                std::copy(r.after.begin(), r.after.end(), image.begin() + r.offset);
    }
    return image;
}

std::size_t EditHistory::UndoSteps() const {
    return position_ + (last_ != core_.WorkImage() ? 1 : 0);
}

void SendImageChanges(EditorCore& core, const ParamImage& before) {
    const ParamImage& work = core.WorkImage();
    const std::vector<ParamField> fields = TouchedFields(before, work);
    const BlockMap& map = Blocks();
    if (fields.size() <= kMaxParamChanges) {
        for (const ParamField& f : fields) {
            const BlockRef ref = map.at[f.offset];
            if (ref.kind < 0) continue; // bytes the device never receives
            const BlockPlan plan = PlanBlock(ref.kind, ref.index);
            const BlockItem& item = plan.items[static_cast<std::size_t>(ref.item)];
            std::array<uint8_t, 7> staged{};
            staged[0] = item.address[0];
            staged[1] = item.address[1];
            staged[2] = static_cast<uint8_t>(item.address[2] + (f.offset - item.imageOffset));
            const std::size_t n = std::min<std::size_t>(f.size, 4);
            std::copy_n(work.begin() + static_cast<std::ptrdiff_t>(f.offset), n,
                        staged.begin() + 3);
            core.SendXgMessage(std::span<const uint8_t>(staged.data(), 3 + n), false, item.model);
        }
        return;
    }
    // Many changes: the blocks they are in, each once, in setup order.
    std::vector<std::pair<int, int>> blocks;
    for (const ParamField& f : fields) {
        const BlockRef ref = map.at[f.offset];
        if (ref.kind < 0) continue;
        const std::pair<int, int> block{ref.kind, ref.index};
        if (std::find(blocks.begin(), blocks.end(), block) == blocks.end()) blocks.push_back(block);
    }
    for (const auto& [kind, index] : blocks) core.SendBlock(kind, index);
}

} // namespace ondrix
