// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/AccessibleControls.h"

#include "controls/KnobDial.h"
#include "controls/LCDCtrl.h"
#include "controls/LampButton.h"
#include "controls/MyBar.h"
#include "controls/MyCombo.h"
#include "controls/NewKnob.h"
#include "controls/NewStateb.h"
#include "controls/PicButton.h"
#include "controls/Radio.h"
#include "controls/TKeyBrd.h"
#include "controls/TStateb.h"
#include "controls/TWheel.h"

#include <QAbstractItemView>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWindow>
#include <mutex>
#include <vector>

namespace ondrix {
namespace {

// The panel keeps its describer in a property, so that the factory (one for
// the whole program) finds it from any of the panel's descendants.
constexpr const char* kControlsProperty = "ondrixAccessibleControls";

// The search starts at the widget itself and climbs, so the nearest panel carrying the property
// wins. An invalid QVariant counts as no property, which is how a detached panel is passed over.
// The pointer travels as a plain integer and carries no ownership: whoever attached it must keep
// the object alive while the property is set.
AccessibleControls* ControlsFor(const QWidget* w) {
    for (const QWidget* p = w; p != nullptr; p = p->parentWidget()) {
        const QVariant v = p->property(kControlsProperty);
        if (v.isValid()) return reinterpret_cast<AccessibleControls*>(v.value<quintptr>());
    }
    return nullptr;
}

// Qt's own action names are used, since doAction() compares the incoming name with these strings
// and clients know the standard ones.
const QString kIncrease = QAccessibleActionInterface::increaseAction();
const QString kDecrease = QAccessibleActionInterface::decreaseAction();
const QString kPress = QAccessibleActionInterface::pressAction();

class ControlAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    // The describer is looked up once, in ControlFactory, and held by reference from then on.
    // Clearing the panel's property later does not reach objects already made, so the describer
    // has to outlive them.
    ControlAccessible(QWidget* w, AccessibleControls& controls)
        : QAccessibleWidget(w), controls_(controls) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        // The value interface is offered only for controls whose facts have a value; a plain
        // button would otherwise be read out with a meaningless 0. The cast matters because the
        // result leaves as void*: the value interface is a second base class, at another address
        // than `this`.
        if (t == QAccessible::ValueInterface && Facts().hasValue)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessible::Role role() const override { return Facts().role; }

    QString text(QAccessible::Text t) const override {
        // One snapshot of the facts answers the question; nothing is cached, so the text is as
        // current as the panel's own state.
        const AccessibleFacts f = Facts();
        switch (t) {
        case QAccessible::Name:
            return f.name;
        case QAccessible::Description:
            return f.description;
        case QAccessible::Value:
            return f.valueText;
        // Other kinds of text, such as the help text, stay with Qt.
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override {
        // Qt fills in what it knows of the widget, such as focus, visibility and being disabled;
        // the check state is laid over that.
        QAccessible::State s = QAccessibleWidget::state();
        const AccessibleFacts f = Facts();
        if (f.checkable) {
            s.checkable = true;
            s.checked = f.checked;
            // Tabs are read by their selected state, so a page tab reports its check state under
            // both flags. Compare() marks the same pair when it announces a change.
            if (f.role == QAccessible::PageTab) {
                s.selectable = true;
                s.selected = f.checked;
            }
        }
        return s;
    }

    // ---- Value -----------------------------------------------------------------
    QVariant currentValue() const override { return Facts().value; }
    void setCurrentValue(const QVariant& value) override {
        // A value that does not convert to an integer is dropped here. The range is not checked,
        // because SetValue clamps by its contract, and its result has nowhere to go in this
        // interface.
        bool ok = false;
        const int v = value.toInt(&ok);
        if (ok) controls_.SetValue(*widget(), v);
    }
    QVariant maximumValue() const override { return Facts().maximum; }
    QVariant minimumValue() const override { return Facts().minimum; }
    QVariant minimumStepSize() const override { return 1; }

    // ---- Actions -----------------------------------------------------------------
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        const AccessibleFacts f = Facts();
        // A disabled control keeps Qt's own actions but offers none of the panel's.
        if (!widget()->isEnabled()) return names;
        if (f.hasValue) names << kIncrease << kDecrease;
        if (f.pressable) names << kPress;
        return names;
    }
    void doAction(const QString& name) override {
        // The check is repeated here because a client may call an action by name without asking
        // for the list first. Setting the focus is let through to Qt, which decides about it.
        if (!widget()->isEnabled() && name != QAccessibleActionInterface::setFocusAction()) return;
        if (name == kIncrease)
            controls_.Step(*widget(), 1);
        else if (name == kDecrease)
            controls_.Step(*widget(), -1);
        else if (name == kPress)
            controls_.Press(*widget());
        else
            QAccessibleWidget::doAction(name);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == kIncrease) return {QStringLiteral("Up")};
        if (name == kDecrease) return {QStringLiteral("Down")};
        if (name == kPress) return {QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(name);
    }

    // A drop-down list has its list as its child, as Qt's own object has.
    int childCount() const override { return Combo() != nullptr ? 1 : 0; }
    // The popup's view is the single child, at index 0. childCount() and indexOfChild() have to
    // agree with this, or a client walking the tree gets lost between the list and its parent.
    QAccessibleInterface* child(int index) const override {
        const QComboBox* combo = Combo();
        if (combo == nullptr || index != 0) return nullptr;
        return QAccessible::queryAccessibleInterface(combo->view());
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const QComboBox* combo = Combo();
        // Children are matched by the QObject behind them, not by interface pointer.
        return combo != nullptr && child != nullptr && child->object() == combo->view() ? 0 : -1;
    }

  private:
    // The cast yields null for controls that are not drop-down lists, and so these report no
    // children.
    const QComboBox* Combo() const { return qobject_cast<const QComboBox*>(object()); }
    // A widget the panel does not describe gets default facts: role Client, empty texts, no value
    // and no actions. The callers above therefore need no test of their own.
    AccessibleFacts Facts() const { return controls_.Facts(*widget()).value_or(AccessibleFacts{}); }

    AccessibleControls& controls_;
};

// The drawn controls (the buttons among them draw themselves too: what Qt's
// button object reads of them, the text, is not their name).
bool IsDrawnControl(const QWidget* w) {
    // A control class missing from this chain is left to Qt's own object by ControlFactory, so a
    // new drawn control has to be added here. Subclasses match through their base.
    return dynamic_cast<const KnobDial*>(w) != nullptr ||
           dynamic_cast<const MyBar*>(w) != nullptr || dynamic_cast<const TStateb*>(w) != nullptr ||
           dynamic_cast<const LampButton*>(w) != nullptr ||
           dynamic_cast<const PicButton*>(w) != nullptr ||
           dynamic_cast<const Radio*>(w) != nullptr || dynamic_cast<const TWheel*>(w) != nullptr ||
           dynamic_cast<const TKeyBrd*>(w) != nullptr ||
           dynamic_cast<const LCDCtrl*>(w) != nullptr ||
           dynamic_cast<const MyCombo*>(w) != nullptr ||
           dynamic_cast<const NewKnob*>(w) != nullptr ||
           dynamic_cast<const NewStateb*>(w) != nullptr;
}

// A panel shown zoomed lives in a graphics scene, outside the window's tree
// of widgets: its object names the view that shows it as its parent...
class PanelRootAccessible final : public QAccessibleWidget {
  public:
    // A window of its own (the SW mixer) is a dialog.
    explicit PanelRootAccessible(QWidget* w)
        : QAccessibleWidget(w, w->isWindow() && w->graphicsProxyWidget() == nullptr
                                   ? QAccessible::Dialog
                                   : QAccessible::Pane) {}
    // The first view of the scene counts as the parent, even if several show it. Without a proxy,
    // a scene or a view, the ordinary widget parent is used. ZoomViewAccessible lists the panel in
    // the other direction, and the two must match.
    QAccessibleInterface* parent() const override {
        if (const QGraphicsProxyWidget* proxy = widget()->graphicsProxyWidget())
            if (proxy->scene() != nullptr && !proxy->scene()->views().isEmpty())
                return QAccessible::queryAccessibleInterface(proxy->scene()->views().first());
        return QAccessibleWidget::parent();
    }
};

// ...and the view's object has the panels it shows among its children.
class ZoomViewAccessible final : public QAccessibleWidget {
  public:
    explicit ZoomViewAccessible(QGraphicsView* v) : QAccessibleWidget(v, QAccessible::Pane) {}
    QString text(QAccessible::Text t) const override {
        // A name given to the view itself wins. Otherwise it is made from the first panel: one
        // whose accessible name is "Mixer" gives "Zoomed Mixer", and a view without panels gives
        // "Zoomed Panel".
        QString own = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !own.isEmpty()) return own;
        const std::vector<QWidget*> panels = Panels();
        return QStringLiteral("Zoomed ") +
               (panels.empty() ? QStringLiteral("Panel") : panels.front()->accessibleName());
    }
    int childCount() const override {
        return QAccessibleWidget::childCount() + static_cast<int>(Panels().size());
    }
    QAccessibleInterface* child(int index) const override {
        // Qt's own children come first and the panels follow. With two own children and one panel,
        // index 2 gives k = 0, the panel, while index 3 gives k = 1 and returns null. Negative
        // indexes go to Qt in the next line, so the subtraction below cannot go negative.
        const int own = QAccessibleWidget::childCount();
        if (index < own) return QAccessibleWidget::child(index);
        const std::vector<QWidget*> panels = Panels();
        const auto k = static_cast<std::size_t>(index - own);
        return k < panels.size() ? QAccessible::queryAccessibleInterface(panels[k]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<QWidget*> panels = Panels();
        // The panels are searched first, then Qt's children. The number returned is offset by Qt's
        // child count to mirror child().
        for (std::size_t k = 0; k < panels.size(); ++k)
            if (child != nullptr && child->object() == panels[k])
                return QAccessibleWidget::childCount() + static_cast<int>(k);
        return QAccessibleWidget::indexOfChild(child);
    }

  private:
    // The list is gathered anew at each call, so panels entering or leaving the scene need no
    // bookkeeping. Its order is that of the scene's items.
    std::vector<QWidget*> Panels() const {
        std::vector<QWidget*> out;
        const auto* view = static_cast<const QGraphicsView*>(widget());
        if (view->scene() == nullptr) return out;
        // The order of the tests carries the casts: isWidget() makes the static_cast valid, and
        // the qobject_cast then picks out proxies. The property test keeps out other widgets
        // embedded in the scene.
        for (QGraphicsItem* item : view->scene()->items())
            if (item->isWidget())
                if (auto* proxy =
                        qobject_cast<QGraphicsProxyWidget*>(static_cast<QGraphicsWidget*>(item)))
                    if (proxy->widget() != nullptr &&
                        proxy->widget()->property(kControlsProperty).isValid())
                        out.push_back(proxy->widget());
        return out;
    }
};

// The application's windows as Qt lists them, without a zoomed panel's: that
// one is the view's child (it has a window of its own, never on screen).
class ApplicationAccessible final : public QAccessibleObject {
  public:
    ApplicationAccessible() : QAccessibleObject(qApp) {}
    QAccessibleInterface* parent() const override { return nullptr; }
    int childCount() const override { return static_cast<int>(Windows().size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<QObject*> w = Windows();
        const auto k = static_cast<std::size_t>(index);
        // The sign is tested before k is used, since a negative index turns into a huge unsigned
        // number.
        return index >= 0 && k < w.size() ? QAccessible::queryAccessibleInterface(w[k]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<QObject*> w = Windows();
        for (std::size_t k = 0; k < w.size(); ++k)
            if (child != nullptr && child->object() == w[k]) return static_cast<int>(k);
        return -1;
    }
    // The answer is the root object of the focused window, from where a client can go on down to
    // the focused control.
    QAccessibleInterface* focusChild() const override {
        if (QWindow* w = QGuiApplication::focusWindow())
            if (QAccessibleInterface* root = w->accessibleRoot()) return root;
        return nullptr;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return QGuiApplication::applicationDisplayName();
        if (t == QAccessible::Description) return QGuiApplication::applicationName();
        return {};
    }
    QAccessible::Role role() const override { return QAccessible::Application; }
    QAccessible::State state() const override { return {}; }

  private:
    static std::vector<QObject*> Windows() {
        std::vector<QObject*> out;
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
            // Popups, such as an opened drop-down list, are not windows of the application to a
            // reader.
            if (w->type() == Qt::Popup || w->type() == Qt::Desktop) continue;
            QAccessibleInterface* root = w->accessibleRoot();
            if (root == nullptr || root->object() == nullptr) continue;
            // isWidgetType() has to come first, as the root may belong to a window without widgets
            // and the cast would then be wrong.
            if (root->object()->isWidgetType() &&
                static_cast<QWidget*>(root->object())->graphicsProxyWidget() != nullptr)
                continue;
            out.push_back(root->object());
        }
        return out;
    }
};

// Qt keeps the object it is given for the widget's lifetime: the facts are
// asked again at every question.
QAccessibleInterface* ControlFactory(const QString&, QObject* object) {
    // The application object is not a widget, so it has to be caught before the next line turns
    // non-widgets away. Returning null leaves an object to Qt.
    if (object != nullptr && object == qApp) return new ApplicationAccessible;
    if (object == nullptr || !object->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(object);
    // This applies to graphics views in general; one that shows no panel simply has Qt's children.
    if (auto* view = qobject_cast<QGraphicsView*>(w)) return new ZoomViewAccessible(view);
    if (w->property(kControlsProperty).isValid()) return new PanelRootAccessible(w);
    if (!IsDrawnControl(w)) return nullptr;
    // A drawn control outside a described panel has nobody to supply its facts and stays with Qt.
    AccessibleControls* controls = ControlsFor(w);
    if (controls == nullptr) return nullptr;
    return new ControlAccessible(w, *controls);
}

} // namespace

void AttachAccessibleControls(QWidget& panel, AccessibleControls* controls) {
    // The factory serves the whole program, so it is registered once however many panels attach;
    // later calls only set the property.
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(ControlFactory); });
    // Setting an invalid QVariant removes a dynamic property, which ends the search in
    // ControlsFor() for this panel.
    if (controls == nullptr)
        panel.setProperty(kControlsProperty, QVariant());
    else
        panel.setProperty(kControlsProperty,
                          QVariant::fromValue(reinterpret_cast<quintptr>(controls)));
}

// ---- Announcing ------------------------------------------------------------------

AccessibleAnnouncer::AccessibleAnnouncer(QWidget& panel, const AccessibleControls& controls,
                                         Widgets widgets, std::function<void()> beforeCompare)
    : panel_(panel), controls_(controls), widgets_(std::move(widgets)),
      beforeCompare_(std::move(beforeCompare)) {
    // When no client is active yet, the first record is left to accessibilityActiveChanged(). When
    // one is, Compare() runs right here, so `widgets` and `beforeCompare` must be ready to be
    // called during construction.
    QAccessible::installActivationObserver(this);
    if (QAccessible::isActive()) Compare(false);
}

AccessibleAnnouncer::~AccessibleAnnouncer() {
    QAccessible::removeActivationObserver(this);
}

void AccessibleAnnouncer::SetListener(Listener listener) {
    listener_ = std::move(listener);
    // Starting from an empty record and filling it silently means the listener hears of changes
    // from now on, not of the state it finds.
    said_.clear();
    if (listener_) Compare(false);
}

void AccessibleAnnouncer::accessibilityActiveChanged(bool active) {
    // The record is dropped when clients leave too. Changes made while nobody listened are thus
    // not raised in a burst later.
    said_.clear();
    if (active) Compare(false);
}

bool AccessibleAnnouncer::Listening() const {
    return listener_ || QAccessible::isActive();
}

void AccessibleAnnouncer::Schedule() {
    // Many calls in one turn of the event loop lead to a single comparison: the first sets the
    // flag and the rest return here.
    if (pending_ || !Listening()) return;
    pending_ = true;
    QTimer::singleShot(0, &panel_, [this] {
        // The flag is cleared before announcing, so that a change made during the comparison can
        // schedule the next one.
        pending_ = false;
        Announce();
    });
}

void AccessibleAnnouncer::Raise(QAccessibleEvent& e) {
    // The listener is called first and directly. The event lives on the caller's stack, so a
    // listener must copy what it wants to keep.
    if (listener_) listener_(e);
    QAccessible::updateAccessibility(&e);
}

void AccessibleAnnouncer::Announce() {
    // Asked again because the last client may have left between Schedule() and the timer.
    if (Listening()) Compare(true);
}

void AccessibleAnnouncer::Compare(bool raise) {
    if (beforeCompare_) beforeCompare_();
    for (QWidget* w : widgets_()) {
        const std::optional<AccessibleFacts> f = controls_.Facts(*w);
        if (!f) continue;
        Said now{f->name, f->valueText, f->description, f->checked};
        const auto it = said_.find(w);
        // With `raise` false, known widgets are overwritten too, which makes the current state the
        // new starting point.
        if (it == said_.end() || !raise) {
            // First seen: what it says now is what a client reads when it asks.
            said_.insert_or_assign(w, std::move(now));
            continue;
        }
        // The fields are compared one by one, so a control can raise several events in one pass. A
        // text going from "20L" to "21L" raises just the value event, which carries the number.
        // The text decides, not the number: a new number shown with the same text stays silent.
        Said& before = it->second;
        if (now.name != before.name) {
            QAccessibleEvent e(w, QAccessible::NameChanged);
            Raise(e);
        }
        if (now.valueText != before.valueText) {
            QAccessibleValueChangeEvent e(w, f->value);
            Raise(e);
        }
        if (now.description != before.description) {
            QAccessibleEvent e(w, QAccessible::DescriptionChanged);
            Raise(e);
        }
        if (now.checked != before.checked) {
            // This state names the flags that changed, not their new values. Therefore `checked`
            // is set to true when a switch goes off as well; the client reads the new value from
            // state().
            QAccessible::State changed;
            changed.checked = true;
            if (f->role == QAccessible::PageTab) changed.selected = true;
            QAccessibleStateChangeEvent e(w, changed);
            Raise(e);
        }
        before = std::move(now);
    }
}

} // namespace ondrix
