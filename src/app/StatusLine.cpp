// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StatusLine.h"

#include "model/ParamNames.h"

namespace ondrix {
namespace {

// Words the status line's messages about XG data from the synth. One function describes a message
// that passed its checks and returns an empty text for one that did not; the other does the
// reverse, naming the message kind first and then the reason it was ignored. Both return text only
// and change nothing.
std::string_view KindText(XgKind kind) {
    switch (kind) {
    case XgKind::ParameterChange:
        return "A parameter change";
    case XgKind::BulkDump:
        return "A bulk dump";
    default:
        return "An XG message";
    }
}

} // namespace

std::string ReceivedEditText(const XgDecoded& d, const ParamImage& image, int synthFamily,
                             int synthModel) {
    if (d.check != XgCheck::Ok) return {};
    if (d.kind == XgKind::Reset)
        return std::string(d.address[2] == 0x7E ? "XG System On" : "All Parameter Reset") +
               " from the synth: the setup was reset to the defaults";
    // A dump covers a whole area, so it is named by area; what falls through to the last return is
    // named as one parameter with its value.
    if (d.kind == XgKind::BulkDump) return ParamArea(d.area.offset) + " bulk dump from the synth";
    return ParamName(d.area.offset, image, synthFamily) + " = " +
           ParamValueText(d.area.offset, image, synthFamily, synthModel) + " from the synth";
}

std::string FailedCheckText(const XgDecoded& d, const ParamImage& image, int synthFamily) {
    const std::string what(KindText(d.kind));
    switch (d.check) {
    case XgCheck::BadChecksum:
        return what + " failed its checksum and was ignored";
    case XgCheck::BadFrame:
        return what + " was cut off or malformed and was ignored";
    case XgCheck::UnknownAddress:
        return what + " for an address Ondrix does not know was ignored";
    case XgCheck::OutsideArea:
        return what + " running past its block was ignored";
    case XgCheck::WrongSize:
        return what + " not of its parameter's size was ignored";
    case XgCheck::NotAUnit:
        return what + " not of one whole dump unit was ignored";
    case XgCheck::OutOfRange:
        // badValue is an image offset, so the area's start is taken off to index the message's
        // values: offset 102 in an area from 100 is values[2].
        return what + " with a value out of range (" + ParamName(d.badValue, image, synthFamily) +
               " = " + std::to_string(d.values[d.badValue - d.area.offset]) + ") was ignored";
    default:
        return {};
    }
}

} // namespace ondrix
