// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's commands: the port lists, all sound off, the resets and the
// refresh, and Enter as the all-sound-off key.

#include "controls/MyCombo.h"
#include "controls/TWheel.h"
#include "panel/TMainDialog.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <array>

namespace ondrix {
namespace {

constexpr std::array<uint8_t, 3> kSoundOffControllers{120, 121, 123}; // sound, controllers, notes
constexpr int kChannelsPerPort = 16;

int ComboOf(PortList list) {
    switch (list) {
    case PortList::In:
        return kComboInPort;
    case PortList::OutA:
        return kComboOutA;
    case PortList::SynthIn:
        return kComboSynthIn;
    case PortList::OutB:
        break;
    }
    return kComboOutB;
}

constexpr std::array<PortList, 4> kPortLists{PortList::In, PortList::SynthIn, PortList::OutA,
                                             PortList::OutB};

// How a chosen device that went away is shown in its list.
constexpr std::string_view kMissingSuffix = " (MISSING)";

} // namespace

// ---- Ports -----------------------------------------------------------------------

void TMainDialog::FillPortLists() {
    if (ports_ != nullptr) ports_->FillDeviceLists();
    chosenDevice_ = {};
    deviceMissing_ = {};
    for (PortList list : kPortLists) RebuildPortList(list);
    AttachPorts();
}

std::vector<std::string> TMainDialog::PortNames(PortList list) const {
    if (ports_ == nullptr) return {"NONE"};
    return ports_->DeviceList(list);
}

void TMainDialog::AttachPorts() {
    if (ports_ == nullptr) return;
    // The sends pass the monitor on their way out.
    monitorA_.SetTarget(&ports_->Output(OutPort::A));
    monitorB_.SetTarget(&ports_->Output(OutPort::B));
    core_.SetOutPort(OutPort::A, &monitorA_);
    core_.SetOutPort(OutPort::B, &monitorB_);
    core_.SetInPort(&ports_->Input());
}

int TMainDialog::SelectPortEntry(PortList list, int entry) {
    MyCombo* combo = Combo(ComboOf(list));
    const auto i = static_cast<std::size_t>(list);
    const int wanted = entry > 0 && entry < combo->count() && entry != missingRow_[i] ? entry : 0;
    const int selected = ports_ != nullptr ? ports_->SelectPort(list, wanted) : 0;
    const std::vector<std::string> names = PortNames(list);
    chosenDevice_[i] = selected > 0 && selected < static_cast<int>(names.size())
                           ? names[static_cast<std::size_t>(selected)]
                           : std::string();
    deviceMissing_[i] = false;
    openWhenBack_[i] = false;
    // Any row of a missing device goes with the new choice.
    RebuildPortList(list);
    return selected;
}

void TMainDialog::PortComboChanged(PortList list, int row) {
    const auto i = static_cast<std::size_t>(list);
    const std::vector<std::string> names = PortNames(list);
    if (row == missingRow_[i] ||
        (row > 0 && !chosenDevice_[i].empty() && row < static_cast<int>(names.size()) &&
         names[static_cast<std::size_t>(row)] == chosenDevice_[i]))
        return; // the device already chosen: nothing to open again
    if (onBeforePortChange) onBeforePortChange();
    SelectPortEntry(list, row);
}

void TMainDialog::RefreshPortLists() {
    if (ports_ == nullptr) return;
    ports_->FillDeviceLists();
    for (PortList list : kPortLists) {
        RebuildPortList(list);
        const auto i = static_cast<std::size_t>(list);
        if (!openWhenBack_[i]) continue;
        // A remembered device that has appeared: opened as if chosen.
        const std::vector<std::string> names = PortNames(list);
        const auto found = std::find(names.begin() + 1, names.end(), chosenDevice_[i]);
        if (found != names.end()) SelectPortEntry(list, static_cast<int>(found - names.begin()));
    }
}

void TMainDialog::RememberPortDevice(PortList list, const std::string& name) {
    const auto i = static_cast<std::size_t>(list);
    if (name.empty() || !chosenDevice_[i].empty()) return;
    // Listed but not opened: its open failed, and said so.
    const std::vector<std::string> names = PortNames(list);
    if (std::find(names.begin() + 1, names.end(), name) != names.end()) return;
    chosenDevice_[i] = name;
    openWhenBack_[i] = true;
    RebuildPortList(list);
}

const std::string& TMainDialog::PortDevice(PortList list) const {
    return chosenDevice_[static_cast<std::size_t>(list)];
}

void TMainDialog::RebuildPortList(PortList list) {
    const auto i = static_cast<std::size_t>(list);
    MyCombo* combo = Combo(ComboOf(list));
    const QSignalBlocker quiet(combo);
    const std::vector<std::string> names = PortNames(list);
    combo->clear();
    for (const std::string& name : names) combo->AddRow(QString::fromStdString(name), 0);
    missingRow_[i] = -1;
    const std::string& chosen = chosenDevice_[i];
    if (chosen.empty()) {
        combo->setCurrentIndex(0);
        return;
    }
    const auto found = std::find(names.begin(), names.end(), chosen);
    const QString shown = QString::fromStdString(chosen + std::string(kMissingSuffix));
    if (found == names.end()) {
        // Gone from the system: shown at the end of the list until it is back.
        combo->AddRow(shown, 0);
        missingRow_[i] = combo->count() - 1;
        combo->setCurrentIndex(missingRow_[i]);
        return;
    }
    const int row = static_cast<int>(found - names.begin());
    combo->setCurrentIndex(row);
    if (deviceMissing_[i]) combo->setItemText(row, shown);
}

void TMainDialog::TakePortNotices() {
    bool changed = false;
    for (const PanelPortNotice& n : ports_->TakeNotices()) {
        const auto i = static_cast<std::size_t>(n.list);
        switch (n.kind) {
        case PanelPortNotice::Kind::DeviceMissing:
            deviceMissing_[i] = true;
            break;
        case PanelPortNotice::Kind::DeviceBack:
            deviceMissing_[i] = false;
            break;
        case PanelPortNotice::Kind::DevicesChanged:
        case PanelPortNotice::Kind::ServerLost:
            break;
        }
        changed = true;
    }
    if (changed) RefreshPortLists();
}

int TMainDialog::PortEntry(PortList list) const {
    const int row = Combo(ComboOf(list))->currentIndex();
    return row == missingRow_[static_cast<std::size_t>(list)] ? 0 : std::max(0, row);
}

void TMainDialog::ClosePorts() {
    for (PortList list : kPortLists) SelectPortEntry(list, 0);
}

void TMainDialog::ProcessMidiInput() {
    if (ports_ == nullptr) return;
    for (const PanelInput& in : ports_->TakeInput()) {
        const MonitorPort shown = in.from == InPort::In ? MonitorPort::In : MonitorPort::SynthIn;
        monitor_.Add(shown, in.bytes, core_.WorkImage(), core_.State().synthFamily);
        core_.ReceiveMidi(in.bytes, in.from);
    }
    ShowClosedPorts();
    TakePortNotices();
}

void TMainDialog::ShowClosedPorts() {
    // The MIDI system may close a port itself (its server went away): as for
    // a choice of NONE, playback stops first; the device's name is kept, shown
    // missing, and the port is opened again by name once the lists, filled
    // again, have the device.
    const std::array<std::pair<PortList, bool>, 4> open{{
        {PortList::In, ports_->Input().IsOpen()},
        {PortList::SynthIn, ports_->SynthInput().IsOpen()},
        {PortList::OutA, ports_->Output(OutPort::A).IsOpen()},
        {PortList::OutB, ports_->Output(OutPort::B).IsOpen()},
    }};
    bool stopped = false;
    for (const auto& [list, isOpen] : open) {
        const auto i = static_cast<std::size_t>(list);
        MyCombo* combo = Combo(ComboOf(list));
        // A missing device's row stays: its name is kept until it is back.
        if (isOpen || combo->currentIndex() <= 0 || combo->currentIndex() == missingRow_[i] ||
            openWhenBack_[i])
            continue;
        if (!stopped && onBeforePortChange) onBeforePortChange();
        stopped = true;
        deviceMissing_[i] = true;
        openWhenBack_[i] = !chosenDevice_[i].empty();
    }
    if (stopped) RefreshPortLists();
}

bool TMainDialog::AwaitsPortDevice() const {
    return std::any_of(openWhenBack_.begin(), openWhenBack_.end(), [](bool b) { return b; });
}

// ---- Sound off, resets, refresh ------------------------------------------------------

void TMainDialog::AllSoundOff() {
    for (OutPort port : {OutPort::A, OutPort::B}) {
        MidiOutPort* out = core_.OutPortHandle(port);
        if (out == nullptr || !out->IsOpen()) continue;
        for (int channel = 0; channel < kChannelsPerPort; ++channel)
            for (uint8_t controller : kSoundOffControllers) {
                const int code =
                    out->SendShort(static_cast<uint8_t>(0xB0 | channel), controller, 0);
                if (code != kMidiOk && errors_ != nullptr) errors_->ReportMidiError(code);
            }
    }
    core_.State().ctrlTestValues = InitialCtrlTestValues();
    Redraw(kWheel);
}

bool TMainDialog::XgReset() {
    bool done = false;
    history_.Record("XG Reset", [&] { done = core_.XgReset(); });
    return done;
}

bool TMainDialog::ResetAll() {
    bool done = false;
    history_.Record("Reset All", [&] { done = core_.ResetAll(); });
    return done;
}

void TMainDialog::RefreshSynth() {
    core_.RefreshSynth();
}

void TMainDialog::keyPressEvent(QKeyEvent* e) {
    // The all-sound-off button is the panel's default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        AllSoundOff();
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace ondrix
