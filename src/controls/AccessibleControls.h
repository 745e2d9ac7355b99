// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The panel's drawn controls on the desktop's accessibility bus (AT-SPI, which
// screen readers and test tools read): each knob, bar, switch, lamp, button,
// radio, wheel, keyboard and envelope display is an accessible object with a
// role, a name, a description and, for value controls, a value with its text
// and range that can be set and stepped. The drop-down lists too: Qt's own
// object names a closed list by its entry, where a reader needs its purpose. What to say and what a
// set or a step does comes from the panel that owns the controls (AccessibleControls); the standard
// Qt widgets (lists, drop-down lists) keep Qt's own objects.
//
// The announcer tells the bus when a name, value, description or check state
// changed, by comparing what the controls say now with what they said last
// time; it does nothing while no accessibility client listens.

#include <QAccessible>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace ondrix {

// What a screen reader learns of one control.
struct AccessibleFacts {
    QAccessible::Role role = QAccessible::Client;
    QString name;
    QString description;
    // The value as the panel shows it ("20L", "HALL 1"); value controls
    // (hasValue) also have the number and its range.
    QString valueText;
    bool hasValue = false;
    int value = 0;
    int minimum = 0;
    int maximum = 0;
    // Switches, lamps and radios.
    bool checkable = false;
    bool checked = false;
    // Buttons, switches and radios answer "press".
    bool pressable = false;
};

class AccessibleControls {
  public:
    virtual ~AccessibleControls() = default;
    // std::nullopt for a widget the panel does not describe.
    virtual std::optional<AccessibleFacts> Facts(const QWidget& w) const = 0;
    // Sets a value control's value (clamped) as one edit, sent and undoable;
    // false when refused (disabled control, compare running) or unchanged.
    virtual bool SetValue(QWidget& w, int value) = 0;
    // Steps the value as the arrow keys do.
    virtual bool Step(QWidget& w, int steps) = 0;
    // A click: the switch toggles, the button acts, the radio is chosen.
    virtual bool Press(QWidget& w) = 0;
};

// Makes the drawn controls under `panel` accessible with what `controls`
// says (nullptr: no more). Installs the accessible factory on the first call.
// Call it before the controls are made: Qt keeps the first object it makes
// for a widget.
void AttachAccessibleControls(QWidget& panel, AccessibleControls* controls);

// Announces the changes of the listed controls. Scheduling is free while no
// client listens; the comparison runs once the event loop is back.
class AccessibleAnnouncer final : public QAccessible::ActivationObserver {
  public:
    using Widgets = std::function<std::vector<QWidget*>()>;
    using Listener = std::function<void(QAccessibleEvent&)>;

    // `beforeCompare` (optional) runs first at every comparison: names the
    // controls carry themselves are brought up to date there.
    AccessibleAnnouncer(QWidget& panel, const AccessibleControls& controls, Widgets widgets,
                        std::function<void()> beforeCompare = {});
    ~AccessibleAnnouncer() override;
    AccessibleAnnouncer(const AccessibleAnnouncer&) = delete;
    AccessibleAnnouncer& operator=(const AccessibleAnnouncer&) = delete;

    // Something the controls show may have changed.
    void Schedule();
    // Compares now and raises the events of what changed.
    void Announce();
    // Events go to `listener` as well, and the announcer works without a
    // client (for an embedding that watches the changes itself).
    void SetListener(Listener listener);

    // A client came (what the controls say now is what it will read first).
    void accessibilityActiveChanged(bool active) override;
    // A client listens, or a listener was set.
    bool Listening() const;

  private:
    struct Said {
        QString name;
        QString valueText;
        QString description;
        bool checked = false;
    };
    // Compares with what was said before; `raise`: tell the bus of differences.
    void Compare(bool raise);
    void Raise(QAccessibleEvent& e);

    QWidget& panel_;
    const AccessibleControls& controls_;
    Widgets widgets_;
    std::function<void()> beforeCompare_;
    Listener listener_;
    std::map<const QWidget*, Said> said_;
    bool pending_ = false;
};

} // namespace ondrix
