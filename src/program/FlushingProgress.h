// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A progress display painted at once at every step of a send.

#include "app/EditorHooks.h"

namespace ondrix {

// Shows another progress display and has the window painted at each step:
// the send blocks the event loop, and a panel shown through the zoomed view
// paints only when the loop runs. Input that arrives meanwhile waits until
// the send is over; the pointer shows that the program is busy.
class FlushingProgress final : public RefreshProgress {
  public:
    explicit FlushingProgress(RefreshProgress& shown) : shown_(shown) {}
    void Show(std::string_view caption, int rangeMax) override;
    void SetPosition(int position) override;
    void Hide() override;

  private:
    static void Flush();

    RefreshProgress& shown_;
    bool showing_ = false;
};

} // namespace ondrix
