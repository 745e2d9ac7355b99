// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Undo and redo of the working image. A step is what one user gesture changed
// (a whole knob drag, a list choice, a file load, a reset, a paste): the bytes
// before and after, found by comparing the image with its state at the end of
// the previous step. Undoing sends the device what changed (parameter changes
// for a few parameters, the bulk dumps of the affected blocks for more, paced
// as a refresh paces them), redraws the panel and keeps the unsaved-edits flag
// true to the state last saved or loaded.
//
// The panel calls BeginGesture when a drag starts and EndGesture when it ends;
// a one-shot action goes through Record. Changes made outside any gesture are
// not lost: they become a step of their own at the next gesture, undo or redo.

#include "model/ParamImage.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ondrix {

class EditorCore;

// Sends the device what differs between `before` and the working image: the
// changed parameters as parameter changes when they are few, else the bulk
// dumps of the blocks they are in, paced as a refresh paces them.
void SendImageChanges(EditorCore& core, const ParamImage& before);

struct HistoryLimits {
    std::size_t maxSteps = 1000;
    std::size_t maxBytes = 4u << 20; // changed bytes kept, before and after, with their runs
};

class EditHistory {
  public:
    explicit EditHistory(EditorCore& core, HistoryLimits limits = {});
    EditHistory(const EditHistory&) = delete;
    EditHistory& operator=(const EditHistory&) = delete;

    // A gesture groups every change until the matching EndGesture into one
    // step. Gestures nest: only the outermost one counts, named by the first
    // label given. Without one a step is named by what changed ("Part 3 Volume").
    void BeginGesture(std::string label = {});
    void EndGesture();
    // Names the open gesture once what it did is known (the file a load read).
    void SetGestureLabel(std::string label) {
        if (depth_ > 0) gestureLabel_ = std::move(label);
    }
    bool InGesture() const { return depth_ > 0; }

    // One action as one step.
    void Record(std::string label, const std::function<void()>& action) {
        BeginGesture(std::move(label));
        action();
        EndGesture();
    }

    bool CanUndo() const;
    bool CanRedo() const { return position_ < steps_.size(); }
    // "Part 3 Volume", "Load MYSONG.XGS"; empty when there is nothing to undo or redo.
    std::string UndoLabel() const;
    std::string RedoLabel() const;
    // Return whether a step was undone or redone. Refused during a gesture.
    bool Undo();
    bool Redo();

    // The working image is now what the file holds (saved, or loaded outside
    // a step): back at this point the unsaved-edits flag is clear.
    void MarkSaved();

    // The image of the saved state, when it is within reach of the steps.
    std::optional<ParamImage> SavedImage() const;
    // Makes what changed since the last step a step of its own (outside a gesture).
    void Flush() {
        if (depth_ == 0) Capture({});
    }

    // Forgets every step (a new editor set-up); the current image is the base.
    void Clear();

    std::size_t UndoSteps() const;
    std::size_t RedoSteps() const { return steps_.size() - position_; }
    // Memory the steps hold, by the same measure the limit uses.
    std::size_t MemoryBytes() const { return bytes_; }

  private:
    // Consecutive changed bytes.
    struct Run {
        uint16_t offset = 0;
        std::vector<uint8_t> before;
        std::vector<uint8_t> after;
    };
    struct Step {
        std::string label;
        std::vector<Run> runs;
        std::size_t bytes = 0;
    };

    // Turns the changes since the last step into a step; false when none.
    bool Capture(std::string label);
    void Push(Step step);
    void Apply(const Step& step, bool forward);
    void SyncUnsaved();
    std::string LabelFor(const std::vector<Run>& runs) const;
    // "Part 3 Volume"; "Part 3 (4 Parameters)"; "40 Parameters".
    std::string Describe(const ParamImage& before, const ParamImage& after) const;
    uint64_t Here() const { return dropped_ + position_; }

    EditorCore& core_;
    HistoryLimits limits_;
    ParamImage last_{}; // the image at the end of the last step
    std::deque<Step> steps_;
    std::size_t position_ = 0;      // steps applied
    uint64_t dropped_ = 0;          // steps evicted from the front
    std::optional<uint64_t> saved_; // absolute position of the saved state, if reachable
    std::size_t bytes_ = 0;
    int depth_ = 0;
    std::string gestureLabel_;
};

} // namespace ondrix
