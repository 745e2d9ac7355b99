// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The order of things when the main window is asked to close: stop playback,
// offer to save, release help, store the settings, close the ports, and wait
// for the ports to report that they are closed.

#include "app/MessageTitles.h"

#include <string_view>

namespace ondrix {

inline constexpr std::string_view kUnsavedEditsQuestion = "Unsaved Edits...Save First?";

enum class SaveAnswer { Yes, No, Cancel };

// What the close needs from the program. Each call does one step.
class CloseCheckHost {
  public:
    virtual ~CloseCheckHost() = default;
    virtual void StopPlayback() = 0;
    virtual bool HasUnsavedEdits() const = 0;
    virtual SaveAnswer AskSaveFirst() = 0; // the Yes/No/Cancel question above
    virtual bool SaveEdits() = 0;          // true when saved (and the flag cleared)
    virtual void ReleaseHelp() = 0;
    virtual void WriteConfig() = 0; // shows its own failure box
    virtual void ClosePorts() = 0;  // input, then output A, then output B
    virtual void ClearMidi() = 0;
    virtual bool PortsStillOpen() const = 0; // an open notification not yet matched by a close
};

enum class CloseDecision {
    Close,      // let the window close
    Stay,       // the user kept the program running
    RetryLater, // post a new close request and refuse this one
};

// One per main window. The first request runs every step; while the ports
// are still reporting their closing, later requests only check the ports, so
// the user is asked once and the settings are written once.
class CloseCheck {
  public:
    CloseDecision Run(CloseCheckHost& host);
    bool Closing() const { return closing_; }

  private:
    bool closing_ = false;
};

} // namespace ondrix
