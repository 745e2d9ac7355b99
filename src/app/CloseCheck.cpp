// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CloseCheck.h"

namespace ondrix {

CloseDecision CloseCheck::Run(CloseCheckHost& host) {
    if (!closing_) {
        host.StopPlayback();
        if (host.HasUnsavedEdits()) {
            switch (host.AskSaveFirst()) {
            case SaveAnswer::Cancel:
                return CloseDecision::Stay;
            // A save that did not happen (cancelled dialog, write error) must
            // not lose the edits.
            case SaveAnswer::Yes:
                if (!host.SaveEdits()) return CloseDecision::Stay;
                break;
            case SaveAnswer::No:
                break;
            }
        }
        closing_ = true;
        host.ReleaseHelp();
        host.WriteConfig();
        host.ClosePorts();
        host.ClearMidi();
    }
    return host.PortsStillOpen() ? CloseDecision::RetryLater : CloseDecision::Close;
}

} // namespace ondrix
