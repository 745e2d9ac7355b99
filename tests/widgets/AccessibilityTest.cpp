// SPDX-License-Identifier: GPL-3.0-or-later
// The panel as a screen reader sees it: the accessible tree walked from the
// panel, every control's role, name and value against the panel's own texts
// and the names table, values set and stepped through the accessible
// interfaces against the bytes a mouse or a key edit sends, the change events,
// and the keyboard's way through the panel and through the SW mixer window.

#include "MouseDrag.h"
#include "PanelFixture.h"
#include "app/SwMixer.h"
#include "controls/AccessibleControls.h"
#include "controls/KnobDial.h"
#include "controls/LCDCtrl.h"
#include "controls/MyBar.h"
#include "controls/NewKnob.h"
#include "controls/NewStateb.h"
#include "controls/TStateb.h"
#include "controls/logic/ControlTooltip.h"
#include "controls/logic/KeyboardLogic.h"
#include "model/BindingRows.h"
#include "model/ParamNames.h"
#include "panel/MixerDlg.h"
#include "panel/PanelTabOrder.h"
#include "support/XgBytes.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <algorithm>
#include <map>
#include <set>

namespace ondrix::test {
namespace {

// True for the control classes a screen reader and the Tab key are expected to meet. CheckTree
// skips the rest, and the tab order test leaves them out of the set it compares, so a class added
// here drops out of both checks.
bool Described(ControlClass c) {
    return c != ControlClass::GroupBox && c != ControlClass::Gauge;
}

// Fixture for the tests that go through the accessible interfaces of the panel. CheckTree is the
// broad check: it calls Walk for the interfaces and compares each with the widget behind it. The
// tests then use Iface to edit single controls.
class Accessibility : public PanelTest {
  protected:
    // A bar dragged up (dy > 0) or down.
    void DragBarBy(int id, int dy) {
        // Screen y grows downwards, so an upward drag subtracts from the start point. With dy = -2
        // the moves go to one and then two pixels below the centre, and the release is at the last
        // of these.
        QWidget* w = W(id);
        const QPoint start(w->width() / 2, w->height() / 2);
        QTest::mousePress(w, Qt::LeftButton, {}, start);
        // One move event per pixel, as a hand would make them, so the control may send several
        // messages on the way. Callers compare the last message when they want the final value.
        for (int k = 1; k <= std::abs(dy); ++k)
            QTest::mouseMove(w, start - QPoint(0, dy > 0 ? k : -k));
        QTest::mouseRelease(w, Qt::LeftButton, {}, start - QPoint(0, dy));
    }
    // Asks Qt for the interface of the widget directly. It would also succeed for a control that
    // is not linked into the panel's tree, which is why the tree itself is checked through Walk.
    QAccessibleInterface* Iface(int id) { return QAccessible::queryAccessibleInterface(W(id)); }

    // Every control's interface reached from the panel's, by walking children.
    std::map<int, QAccessibleInterface*> Walk() {
        // A depth-first walk with its own stack. The order of visits does not matter because the
        // result is keyed by control id.
        std::map<int, QAccessibleInterface*> found;
        std::vector<QAccessibleInterface*> todo{QAccessible::queryAccessibleInterface(panel.get())};
        while (!todo.empty()) {
            QAccessibleInterface* i = todo.back();
            todo.pop_back();
            // An interface may count a child and still return null for it. Such entries are pushed
            // like the others and dropped here.
            if (i == nullptr) continue;
            // Interfaces without a widget have no control id, but their children are still pushed
            // below, so controls beneath them are found. The check also makes the static_cast to
            // QWidget valid.
            if (i->object() != nullptr && i->object()->isWidgetType()) {
                const int id = panel->ControlId(static_cast<QWidget*>(i->object()));
                if (id >= 0) {
                    // emplace leaves the first interface in place and reports false for a second
                    // one with the same id, so a control reachable by two paths fails here instead
                    // of silently replacing its entry.
                    EXPECT_TRUE(found.emplace(id, i).second) << "control " << id << " twice";
                }
            }
            for (int c = 0; c < i->childCount(); ++c) todo.push_back(i->child(c));
        }
        return found;
    }

    // The name the parameter-names table gives the row a control shows.
    std::string TableName(const ParamBinding& b, int part) const {
        // The name depends on the current state and the working image as well as on the row, so it
        // has to be asked for again after each change of part or page. An empty result means there
        // is no name to compare, and the callers then skip that check.
        return RowControlName(b.index, part, panel->Core().State(), panel->Core().WorkImage());
    }

    // The value text of the control's tooltip: "Name — 40 (0…127)".
    static QString TooltipValue(const QString& tip) {
        // Takes what follows the first dash and cuts it at the last " (". "Name — 40 (0…127)"
        // becomes "40". Cutting at the last bracket keeps a bracket that belongs to the value
        // text, and with no bracket at all left(-1) keeps the whole text.
        const QString v = tip.section(QStringLiteral(" \u2014 "), 1);
        return v.left(v.lastIndexOf(QStringLiteral(" (")));
    }

    // Checks every control of the panel as the walk finds it.
    void CheckTree(const char* state) {
        // Names the panel state in each failure below, since the same controls are checked in
        // several states.
        SCOPED_TRACE(state);
        // Walked afresh on each call, so the tree is tested as it stands in this state and not as
        // it was in an earlier one.
        const auto found = Walk();
        const int part = panel->Core().State().currentPart;
        for (const ControlSpec& s : PanelLayout()) {
            if (!Described(s.cls)) continue;
            SCOPED_TRACE(testing::Message() << "control " << s.id << " (" << s.title << ")");
            const auto it = found.find(s.id);
            // A fatal failure leaves CheckTree but not the test that called it: the remaining
            // controls of this state go unchecked, and the test goes on to its next state.
            ASSERT_NE(it, found.end()) << "not in the accessible tree";
            QAccessibleInterface* i = it->second;
            EXPECT_FALSE(i->text(QAccessible::Name).isEmpty());
            const QAccessible::Role role = i->role();
            // Client and NoRole are what a widget reports when no meaningful role was given to it,
            // so they fail for all described classes, including those without a set of roles
            // below.
            EXPECT_NE(role, QAccessible::Client);
            EXPECT_NE(role, QAccessible::NoRole);
            QWidget* w = W(s.id);
            // Stays null for a class the switch does not list. Such a control still needs a name
            // and a real role, but no particular one.
            const std::set<QAccessible::Role>* roles = nullptr;
            static const std::set<QAccessible::Role> kValueRoles{
                QAccessible::Dial, QAccessible::Slider, QAccessible::SpinBox};
            static const std::set<QAccessible::Role> kSwitchRoles{QAccessible::CheckBox};
            // Two roles are allowed because radios serve both as tabs, such as the part selectors,
            // and as plain choices.
            static const std::set<QAccessible::Role> kRadioRoles{QAccessible::PageTab,
                                                                 QAccessible::RadioButton};
            static const std::set<QAccessible::Role> kButtonRoles{QAccessible::Button};
            static const std::set<QAccessible::Role> kComboRoles{QAccessible::ComboBox};
            static const std::set<QAccessible::Role> kListRoles{QAccessible::List};
            switch (s.cls) {
            case ControlClass::Knob:
            case ControlClass::Bar:
            case ControlClass::Wheel:
                roles = &kValueRoles;
                break;
            case ControlClass::Switch:
            case ControlClass::LampButton:
                roles = &kSwitchRoles;
                break;
            case ControlClass::Radio:
                roles = &kRadioRoles;
                break;
            case ControlClass::PicButton:
            case ControlClass::TimeButton:
                roles = &kButtonRoles;
                break;
            case ControlClass::Combo:
                roles = &kComboRoles;
                break;
            case ControlClass::List:
                roles = &kListRoles;
                break;
            default:
                break;
            }
            if (roles != nullptr) {
                EXPECT_TRUE(roles->count(role)) << "role " << role;
            }

            // A value control: the value and name the panel shows.
            const ParamBinding* b = nullptr;
            // Starts as the current part and is replaced by a bar's own part, because the bars
            // stand for different parts at the same time. Reading a bar with the current part
            // would compare it with another part's value.
            int shownPart = part;
            QString shown;
            // The expected text comes from the widget's side, never from the interface under test:
            // a knob gives it through its logic, a bar through its tooltip. For other widgets b
            // stays null and the name and value checks below are skipped.
            if (auto* knob = dynamic_cast<KnobDial*>(w)) {
                b = &knob->Binding();
                shown = QString::fromStdString(knob->Logic().ShownText());
            } else if (auto* bar = dynamic_cast<MyBar*>(w)) {
                b = &bar->Binding();
                shownPart = bar->Part();
                shown = TooltipValue(panel->ToolTipFor(w));
            }
            if (s.cls == ControlClass::Knob || s.cls == ControlClass::Bar ||
                s.cls == ControlClass::Wheel) {
                QAccessibleValueInterface* v = i->valueInterface();
                ASSERT_NE(v, nullptr) << "no value interface";
                if (s.cls == ControlClass::Wheel) { // shows no text
                    EXPECT_FALSE(i->text(QAccessible::Value).isEmpty());
                } else {
                    EXPECT_EQ(i->text(QAccessible::Value), shown);
                }
                // Equal limits are accepted, so a control with a single possible value passes.
                EXPECT_LE(v->minimumValue().toInt(), v->maximumValue().toInt());
                // A disabled control may leave out the increase action, since it cannot be
                // stepped. An enabled one must offer it.
                EXPECT_TRUE(i->actionInterface()->actionNames().contains(
                                QAccessibleActionInterface::increaseAction()) ||
                            !w->isEnabled());
            }
            if (b != nullptr) {
                const std::string name = TableName(*b, shownPart);
                if (!name.empty()) {
                    EXPECT_EQ(i->text(QAccessible::Name).toStdString(), name);
                }
                // Compares the raw parameter, not the shown text. The two can differ: on the pan
                // page a raw 44 is shown as 20L.
                EXPECT_EQ(i->valueInterface()->currentValue().toInt(),
                          panel->Core().GetParam(*b, shownPart));
            }
            if (auto* sw = dynamic_cast<TStateb*>(w)) {
                const std::string name = TableName(sw->Binding(), part);
                if (!name.empty()) {
                    EXPECT_EQ(i->text(QAccessible::Name).toStdString(), name);
                }
                // A switch counts as checked for a parameter value other than 0, not just for 1.
                EXPECT_EQ(i->state().checked, panel->Core().GetParam(sw->Binding(), part) != 0);
            }
        }
    }
};

// The tree at a few states: the first page, part 3 on the volume and pan
// pages (the bars rebound), the chorus block, drum-key edit and the A/D page.
TEST_F(Accessibility, EveryControlHasARoleANameAndThePanelsValue) {
    Open();
    CheckTree("first page");
    // Parts are counted from 0 here, so 2 is the part shown as "Part 3" in the names expected
    // below. It stays selected through the remaining states of the test.
    panel->SelectPart(2);
    panel->SelectPage(PAGE_VOLUME);
    CheckTree("part 3, volume page");
    panel->SelectPage(PAGE_PAN);
    CheckTree("pan page");
    ChooseComboRow(kComboEffectBlock, 1);
    CheckTree("chorus block");
    panel->SelectOfferedPage(7);
    CheckTree("A/D page");

    // Spot checks with literal texts. CheckTree compares the interface with the panel's own
    // sources, so an error shared by both would pass there but not here.
    EXPECT_EQ(Iface(kRowReverbSend)->text(QAccessible::Name), QStringLiteral("Part 3 Reverb Send"));
    EXPECT_EQ(Iface(kRowReverbSend)->text(QAccessible::Value), QStringLiteral("40"));
    EXPECT_EQ(Iface(kRowReverbSend)->role(), QAccessible::Dial);
    EXPECT_EQ(Iface(kRowKeyOnAssign)->role(), QAccessible::SpinBox);
    EXPECT_EQ(Iface(kCompareSwitch)->text(QAccessible::Name), QStringLiteral("Compare A/B"));
    EXPECT_EQ(Iface(kFirstPartRadio + 2)->role(), QAccessible::PageTab);
    EXPECT_TRUE(Iface(kFirstPartRadio + 2)->state().checked);
    EXPECT_FALSE(Iface(kFirstPartRadio)->state().checked);
}

TEST_F(Accessibility, PanValuesReadAsThePanelShowsThem) {
    Open();
    panel->SelectPage(PAGE_PAN);
    QAccessibleInterface* bar = Iface(kFirstPartBar);
    // Pan is shown relative to the centre at 64: 44 is 64 - 20 and reads 20L. At the top end 127 -
    // 64 gives the 63R in the description, and the low end reads RND.
    bar->valueInterface()->setCurrentValue(44);
    EXPECT_EQ(bar->text(QAccessible::Value), QStringLiteral("20L"));
    EXPECT_EQ(bar->text(QAccessible::Name), QStringLiteral("Part 1 Pan"));
    EXPECT_EQ(bar->text(QAccessible::Description), QStringLiteral("20L (RND \u2026 63R)"));
}

TEST_F(Accessibility, ListsAndDropDownsAreNamedByWhatTheyChoose) {
    Open();
    auto* listener = &panel->Announcer();
    // An empty listener makes the test a client of the announcer, so the announcer is at work
    // while the effect block changes. The events themselves are not looked at.
    listener->SetListener([](QAccessibleEvent&) {});
    EXPECT_EQ(Iface(kComboOutA)->text(QAccessible::Name), QStringLiteral("OUT A"));
    EXPECT_EQ(Iface(kComboInPort)->text(QAccessible::Name), QStringLiteral("IN"));
    EXPECT_EQ(Iface(kComboSynthIn)->text(QAccessible::Name), QStringLiteral("SYNTH IN"));
    EXPECT_EQ(Iface(kComboEffectType)->text(QAccessible::Name), QStringLiteral("Reverb Type"));
    EXPECT_EQ(Iface(kComboEffectType)->text(QAccessible::Value), QStringLiteral("HALL 1"));
    EXPECT_EQ(Iface(kComboEqType)->text(QAccessible::Name), QStringLiteral("EQ Type"));
    EXPECT_EQ(Iface(kPartList)->text(QAccessible::Name), QStringLiteral("Part List"));
    ChooseComboRow(kComboEffectBlock, 1);
    // Lets pending events run before the name is read again. The same drop-down is called Reverb
    // Type before the block is changed and Chorus Type after it.
    QApplication::processEvents();
    EXPECT_EQ(Iface(kComboEffectType)->text(QAccessible::Name), QStringLiteral("Chorus Type"));
}

// What an edit through the interfaces sends, against the same edit by mouse
// or key; each is one undo step.
TEST_F(Accessibility, SettingAndSteppingSendWhatTheMouseAndKeysSend) {
    Open();
    panel->SelectPage(PAGE_VOLUME);
    struct Case {
        int id;
        bool bar;
        // The sign also picks the key and the action further down: positive means Up and increase,
        // negative means Down and decrease.
        int pixels; // dragged by
    };
    for (const Case c :
         {Case{40, false, 2}, Case{0, false, -2}, Case{6, false, 2}, Case{155, false, 2},
          Case{kFirstPartBar + 3, true, -2}, Case{kMasterBar, true, -2}}) {
        SCOPED_TRACE(testing::Message() << "control " << c.id);
        QAccessibleInterface* i = Iface(c.id);
        QAccessibleValueInterface* v = i->valueInterface();
        ASSERT_NE(v, nullptr);
        const int before = v->currentValue().toInt();

        // The mouse: a short drag.
        if (c.bar)
            DragBarBy(c.id, c.pixels);
        else
            DragKnob(c.id, c.pixels);
        const int dragged = v->currentValue().toInt();
        // If the drag moved nothing, setting the same value again would prove nothing, so the test
        // stops here.
        ASSERT_NE(dragged, before);
        // The drag may send a message for each step on the way, while setting the value goes there
        // in one. Only the drag's last message, which carries the final value, can be compared.
        const Bytes mouse = Sent().back();
        ASSERT_TRUE(panel->History().Undo());
        // A single undo has to take back the whole drag. The comparison also needs this starting
        // value, or the set below might change nothing and send nothing.
        ASSERT_EQ(v->currentValue().toInt(), before);

        // The same value set through the interface: the same bytes, one step.
        Log().Clear();
        // Counted after the undo of the drag, so the difference of one belongs to the set alone.
        const std::size_t steps = panel->History().UndoSteps();
        v->setCurrentValue(dragged);
        EXPECT_EQ(Sent(), std::vector<Bytes>{mouse});
        EXPECT_EQ(v->currentValue().toInt(), dragged);
        EXPECT_EQ(panel->History().UndoSteps(), steps + 1);
        ASSERT_TRUE(panel->History().Undo());
        EXPECT_EQ(v->currentValue().toInt(), before);

        // Increase (decrease at the top): what the Up (Down) key sends.
        const bool up = c.pixels > 0;
        W(c.id)->setFocus();
        Log().Clear();
        QTest::keyClick(W(c.id), up ? Qt::Key_Up : Qt::Key_Down);
        const std::vector<Bytes> key = Sent();
        ASSERT_EQ(key.size(), 1u);
        // The key edit is flushed into the history before it is undone, which the drag and the
        // interface edit in this test do not need.
        panel->History().Flush();
        ASSERT_TRUE(panel->History().Undo());
        // Cleared after the undo, so that whatever the undo sent is not counted with the bytes of
        // the action.
        Log().Clear();
        i->actionInterface()->doAction(up ? QAccessibleActionInterface::increaseAction()
                                          : QAccessibleActionInterface::decreaseAction());
        EXPECT_EQ(Sent(), key);
        ASSERT_TRUE(panel->History().Undo());
    }
}

TEST_F(Accessibility, SwitchesAndTabsArePressed) {
    Open();
    QAccessibleInterface* thru = Iface(kRowMidiThru);
    const bool was = thru->state().checked;
    thru->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_NE(thru->state().checked, was);

    QAccessibleInterface* part5 = Iface(kFirstPartRadio + 4);
    part5->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(panel->Core().State().currentPart, 4);
    EXPECT_TRUE(part5->state().checked);
    // The press has to reach the rest of the panel too: radio 4, counted from 0, selects part 5,
    // and a knob elsewhere takes that part's name.
    EXPECT_EQ(Iface(kRowReverbSend)->text(QAccessible::Name), QStringLiteral("Part 5 Reverb Send"));
}

TEST_F(Accessibility, NoEditWhileComparing) {
    Open();
    std::vector<std::string> refused;
    // Copies the text into a string, because a string_view does not own its characters and may not
    // outlive the call.
    panel->onEditRefused = [&](std::string_view t) { refused.emplace_back(t); };
    DragKnob(kRowReverbSend, 2); // something to compare with
    panel->Compare().Toggle();
    ASSERT_TRUE(panel->Compare().Active());
    // Cleared once comparing is on, so the empty log expected below speaks for the two refused
    // edits and not for the drag or the toggle.
    Log().Clear();
    QAccessibleInterface* i = Iface(kRowReverbSend);
    const int shown = i->valueInterface()->currentValue().toInt();
    i->valueInterface()->setCurrentValue(shown + 5);
    i->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(i->valueInterface()->currentValue().toInt(), shown);
    // One refusal for the value set and one for the increase action. Each attempt has to be
    // reported, not just ignored.
    EXPECT_EQ(refused.size(), 2u);
    EXPECT_TRUE(Sent().empty());
    panel->Compare().Toggle();
}

// The events a screen reader hears: a mouse edit, an undo, a received edit,
// a part change (names), a page change (states).
TEST_F(Accessibility, ChangesAreAnnounced) {
    Open();
    struct Heard {
        QAccessible::Event type;
        int id;
    };
    std::vector<Heard> heard;
    panel->Announcer().SetListener([&](QAccessibleEvent& e) {
        // An event can belong to an object that is not a widget, or to none, so the type is
        // checked before the cast and a null pointer is passed on otherwise.
        const QWidget* w = e.object() != nullptr && e.object()->isWidgetType()
                               ? static_cast<QWidget*>(e.object())
                               : nullptr;
        heard.push_back({e.type(), panel->ControlId(w)});
    });
    // Waits for the repaint and the comparison after it (a while, when
    // nothing is to come).
    auto heardOf = [&](QAccessible::Event type, int id) {
        // Looks through all events since the last call, because one change may raise several and
        // the wanted one need not come first.
        auto got = [&] {
            return std::any_of(heard.begin(), heard.end(),
                               [&](const Heard& h) { return h.type == type && h.id == id; });
        };
        const bool was = QTest::qWaitFor(got, 1000);
        // Forgets what was heard, found or not, so that the next check can be met only by a later
        // event. The value change from the undo, for example, cannot be mistaken for the one from
        // the drag before it.
        heard.clear();
        return was;
    };

    DragKnob(kRowReverbSend, 2);
    EXPECT_TRUE(heardOf(QAccessible::ValueChanged, 40)) << "mouse edit";
    ASSERT_TRUE(panel->History().Undo());
    EXPECT_TRUE(heardOf(QAccessible::ValueChanged, 40)) << "undo";
    // Part 1 Reverb Send from the device (XG parameter change, part 0, 0x13).
    ports.queued = {Part(0, 0x13, 90)};
    panel->ProcessMidiInput();
    // Reading the text right after the input is processed shows that the interface follows the
    // value at once. The announcement may come later, which is why it is waited for.
    EXPECT_EQ(Iface(kRowReverbSend)->text(QAccessible::Value), QStringLiteral("90"));
    EXPECT_TRUE(heardOf(QAccessible::ValueChanged, 40)) << "received edit";
    panel->SelectPart(3);
    EXPECT_TRUE(heardOf(QAccessible::NameChanged, 40)) << "another part";
    panel->SelectPage(PAGE_VOLUME);
    EXPECT_TRUE(heardOf(QAccessible::StateChanged, kPageRadios[PAGE_VOLUME])) << "page";
    // Nothing changed, nothing said.
    W(kRowReverbSend)->update();
    // The first repaint and this wait let late events of the page change arrive, and they are then
    // discarded. The second repaint is the one that must stay silent.
    QTest::qWait(50);
    heard.clear();
    W(kRowReverbSend)->update();
    // Nothing is expected, so this waits out the full 1000 ms before it passes.
    EXPECT_FALSE(heardOf(QAccessible::ValueChanged, 40));
}

// The note range is the keyboard's value; its keys move either end, as a
// touch of the new note does.
TEST_F(Accessibility, TheKeyboardsRangeIsReadAndMovedByKeys) {
    Open();
    panel->SelectPart(2);
    QWidget* keys = W(kKeyboard);
    QAccessibleInterface* i = Iface(kKeyboard);
    // The full range of notes 0 to 127. With twelve notes to an octave from C-2, 127 is 10 octaves
    // and 7 notes up, which is G8.
    EXPECT_EQ(i->text(QAccessible::Value), QStringLiteral("C-2 \u2026 G8"));
    keys->setFocus(Qt::TabFocusReason);
    Log().Clear();
    QTest::keyClick(keys, Qt::Key_PageUp); // the low note up an octave
    EXPECT_EQ(i->text(QAccessible::Value), QStringLiteral("C-1 \u2026 G8"));
    const std::vector<Bytes> byKey = Sent();
    // The low end goes from 0 to 12, which reads C-1. Both ends are sent although only the low one
    // moved: 12 for the low note, then the unchanged 127 for the high one.
    EXPECT_EQ(byKey, (std::vector<Bytes>{Part(2, 0x0F, 12), Part(2, 0x10, 127)}));
    // What a touch of that note sends.
    panel->History().Flush();
    ASSERT_TRUE(panel->History().Undo());
    Log().Clear();
    // Two pixels inside the left edge of note 12's key, so the touch picks the same note that the
    // Page Up key reached.
    QTest::mouseClick(keys, Qt::LeftButton, {}, QPoint(KeyX(12) + 2, keys->height() / 2));
    EXPECT_EQ(Sent(), byKey);
    QTest::keyClick(keys, Qt::Key_Left, Qt::ShiftModifier); // the high note down
    // Shift moves the high end: 127 becomes 126, F#8, and the low end stays where the touch put
    // it.
    EXPECT_EQ(i->text(QAccessible::Value), QStringLiteral("C-1 \u2026 F#8"));
    QTest::keyClick(keys, Qt::Key_Home); // not a key of the keyboard
    EXPECT_EQ(i->text(QAccessible::Value), QStringLiteral("C-1 \u2026 F#8"));
}

// In drum-key edit the keyboard's keys pick the drum key, as a touch of the
// key does, and leave the note range as it is.
TEST_F(Accessibility, TheDrumKeyIsPickedByKeys) {
    Open();
    EditorCore& core = panel->Core();
    // The value is set in the core and not through a control, so the panel has to be told to
    // refresh before the drum key switch is used.
    core.SetParam(2, kRowPartMode, 0); // part 1 on drum setup 1
    panel->RefreshPartDisplay();
    QTest::mouseClick(W(kDrumKeySwitch), Qt::LeftButton);
    ASSERT_EQ(core.State().drumKeyMode, 1);
    QWidget* keys = W(kKeyboard);
    QAccessibleInterface* i = Iface(kKeyboard);
    EXPECT_EQ(i->text(QAccessible::Value), QStringLiteral("Drum Key None"));
    keys->setFocus(Qt::TabFocusReason);
    Log().Clear();
    struct Case {
        Qt::Key key;
        int drumKey;
    };
    // Each key starts from where the one before it ended, so the order matters. The first Right
    // goes from no key to 13, the lowest. Left at 13 and Up at 91, the highest, stay put. Page Up
    // adds an octave: 13 becomes 25, and after Down to 24 it gives 36.
    for (const Case c : {Case{Qt::Key_Right, 13}, Case{Qt::Key_Left, 13}, Case{Qt::Key_End, 91},
                         Case{Qt::Key_Up, 91}, Case{Qt::Key_Home, 13}, Case{Qt::Key_PageUp, 25},
                         Case{Qt::Key_Down, 24}, Case{Qt::Key_PageUp, 36}, Case{Qt::Key_Right, 37},
                         Case{Qt::Key_Right, 38}}) {
        SCOPED_TRACE(testing::Message() << "key " << c.key);
        QTest::keyClick(keys, c.key);
        EXPECT_EQ(core.State().drumKey, c.drumKey);
    }
    EXPECT_TRUE(Sent().empty()); // the note range stays
    EXPECT_EQ(C<TStateb>(kDrumKeySwitch)->text(), QStringLiteral("SNARE M"));
    EXPECT_EQ(i->text(QAccessible::Value), QStringLiteral("Drum Key 38 SNARE M"));
    EXPECT_TRUE(
        Iface(kFirstDrumKeySlot)->text(QAccessible::Name).contains(QStringLiteral("Key 38")));
    // The knobs edit the key picked.
    DragKnob(kFirstDrumKeySlot, -3);
    ASSERT_FALSE(Sent().empty());
    // The expected message carries the picked key, 38, in its address, and its data byte is read
    // from the working image after the drag. It proves that the image and the message agree, not
    // that a particular value was reached.
    EXPECT_EQ(Sent().back(), Xg(0x30, 38, 0x02, {core.WorkImage()[img::DrumKey(0, 38) + 2]}));
    // Drum-key edit off: the keys move the range again.
    QTest::mouseClick(W(kDrumKeySwitch), Qt::LeftButton);
    ASSERT_EQ(core.State().drumKeyMode, 0);
    keys->setFocus(Qt::TabFocusReason);
    QTest::keyClick(keys, Qt::Key_PageUp);
    // Page Up starting from C-2 gives C-1, so this also shows that the keys pressed in drum-key
    // edit left the low end of the range alone.
    EXPECT_EQ(i->text(QAccessible::Value), QStringLiteral("C-1 \u2026 G8"));
}

// The envelope's handles by keys: what a drag by as many pixels sends.
TEST_F(Accessibility, TheEnvelopesHandlesMoveByKeysAsByDrags) {
    Open(); // the AMP EG page
    auto* lcd = C<LCDCtrl>(kLcd);
    ASSERT_NE(lcd, nullptr);
    lcd->setFocus(Qt::TabFocusReason);
    QTest::keyClick(lcd, Qt::Key_Space); // the attack handle
    // The value text names the handle that the keys will move, along with its parameter and value,
    // so it also tells which handle Space has picked.
    EXPECT_EQ(Iface(kLcd)->text(QAccessible::Value), QStringLiteral("Part 1 EG Attack Time 64"));
    Log().Clear();
    QTest::keyClick(lcd, Qt::Key_Right);
    QTest::keyClick(lcd, Qt::Key_Right);
    const std::vector<Bytes> byKey = Sent();
    // One message for each key press: 64 goes to 65 and then to 66.
    ASSERT_EQ(byKey.size(), 2u);
    EXPECT_EQ(Iface(kLcd)->text(QAccessible::Value), QStringLiteral("Part 1 EG Attack Time 66"));
    panel->History().Flush();
    // One undo has to take back both presses. The drag must start from 64 again to send the same
    // two messages.
    ASSERT_TRUE(panel->History().Undo());
    Log().Clear();
    // Lets the display catch up with the undo before its points are read. The press below is aimed
    // at those coordinates.
    QApplication::processEvents();
    const Point corner = lcd->Logic().Points()[1];
    const QPoint at(corner.x + 4, corner.y + 4);
    QTest::mousePress(lcd, Qt::LeftButton, {}, at);
    // Two moves of one pixel instead of one move of two, so that the drag passes through the same
    // values as the two key presses and sends as many messages.
    QTest::mouseMove(lcd, at + QPoint(1, 0));
    QTest::mouseMove(lcd, at + QPoint(2, 0));
    QTest::mouseRelease(lcd, Qt::LeftButton, {}, at + QPoint(2, 0));
    EXPECT_EQ(Sent(), byKey);
    // Space goes on to the next handle.
    lcd->setFocus(Qt::TabFocusReason);
    QTest::keyClick(lcd, Qt::Key_Space);
    QTest::keyClick(lcd, Qt::Key_Space);
    EXPECT_TRUE(
        Iface(kLcd)->text(QAccessible::Value).startsWith(QStringLiteral("Part 1 EG Decay")));
}

// ---- The keyboard --------------------------------------------------------------

TEST(PanelTabOrder, HoldsEveryControlOnce) {
    // Multisets keep duplicates, so a control listed twice in the tab order fails just as a
    // missing or an extra one does. Plain sets would hide the duplicate.
    std::multiset<int> order(PanelTabOrder().begin(), PanelTabOrder().end());
    std::multiset<int> controls;
    for (const ControlSpec& s : PanelLayout())
        if (Described(s.cls)) controls.insert(s.id);
    EXPECT_EQ(order, controls);
}

// Fixture for moving the focus. Reachable gives the expected order from the tab order table, and
// Walk records where real key presses take the focus.
class Keyboard : public PanelTest {
  protected:
    int FocusId() const { return panel->ControlId(QApplication::focusWidget()); }

    // The controls Tab may reach now, in tab order.
    std::vector<int> Reachable() const {
        std::vector<int> ids;
        for (int id : PanelTabOrder()) {
            QWidget* w = panel->Control(id);
            // Depends on the page shown, so the list has to be built again after a page change.
            // Hidden and disabled controls are skipped, as Tab skips them.
            if (w->isVisible() && w->isEnabled()) ids.push_back(id);
        }
        return ids;
    }
    // Where `key` goes from the first reachable control, round to it.
    std::vector<int> Walk(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        const std::vector<int> ids = Reachable();
        W(ids.front())->setFocus(Qt::TabFocusReason);
        std::vector<int> got;
        // As many presses as there are controls, so the last one must come back to the start. With
        // controls a, b, c, Tab gives b, c, a and Shift+Tab gives c, b, a.
        for (std::size_t k = 0; k < ids.size(); ++k) {
            // The key goes to whichever widget has the focus now, so each step starts from where
            // the last one really ended.
            QTest::keyClick(QApplication::focusWidget(), key, mods);
            got.push_back(FocusId());
        }
        return got;
    }
};

TEST_F(Keyboard, TabVisitsEveryControlOnceInOrder) {
    Open();
    for (int page : {PAGE_AMP_EG, PAGE_VOLUME, 7}) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        panel->SelectOfferedPage(page);
        std::vector<int> expected = Reachable();
        // The walk records the control after each press, so the starting control comes last.
        // Backwards, the plain reversed list already ends with the first control and needs no
        // rotation.
        std::rotate(expected.begin(), expected.begin() + 1, expected.end());
        EXPECT_EQ(Walk(Qt::Key_Tab), expected);
        std::vector<int> back = Reachable();
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(Walk(Qt::Key_Tab, Qt::ShiftModifier), back);
    }
}

// The keys on a focused knob and bar, as the manual lists them.
TEST_F(Keyboard, KeysMoveTheFocusedValue) {
    Open();
    panel->SelectPage(PAGE_VOLUME);
    struct Case {
        Qt::Key key;
        int from, to;
    };
    for (int id : {40, kFirstPartBar}) {
        QWidget* w = W(id);
        QAccessibleValueInterface* v = QAccessible::queryAccessibleInterface(w)->valueInterface();
        w->setFocus();
        // The arrows step by 1 and the page keys by 10. Page Up from 125 stops at 127 instead of
        // reaching 135, and Home and End go to 0 and 127.
        for (const Case c :
             {Case{Qt::Key_Up, 40, 41}, Case{Qt::Key_Right, 40, 41}, Case{Qt::Key_Down, 40, 39},
              Case{Qt::Key_Left, 40, 39}, Case{Qt::Key_PageUp, 40, 50},
              Case{Qt::Key_PageDown, 40, 30}, Case{Qt::Key_PageUp, 125, 127},
              Case{Qt::Key_Home, 40, 0}, Case{Qt::Key_End, 40, 127}}) {
            SCOPED_TRACE(testing::Message() << "control " << id << " key " << c.key);
            // Each case sets its own starting value, so the cases do not depend on each other's
            // order. The check after it makes sure that the control really took the value.
            v->setCurrentValue(c.from);
            ASSERT_EQ(v->currentValue().toInt(), c.from);
            QTest::keyClick(w, c.key);
            EXPECT_EQ(v->currentValue().toInt(), c.to);
        }
    }
}

// ---- The SW mixer window ---------------------------------------------------------

class MixerAccessibility : public PanelTest {
  protected:
    void SetUp() override {
        Open(1, MODEL_SW60);
        mixer = std::make_unique<MixerDlg>(nullptr, panel->Core(), resources);
        // The mixer shares the panel's core and its undo history. The tests can therefore edit in
        // the mixer window and undo through the panel.
        mixer->SetHistory(&panel->History());
        // Lets a change made on the panel's side bring the mixer's controls up to date from the
        // image.
        panel->onReloadMixer = [this] { mixer->ReloadFromImage(true); };
        mixer->show();
        QApplication::setActiveWindow(mixer.get());
        // The focus and picture tests need a window that is really on screen. The log is cleared
        // after this, so messages from opening do not count.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mixer.get()));
        Log().Clear();
    }
    void TearDown() override {
        // The window works on the core and the history of the panel, so it has to go before the
        // base class tears the panel down.
        mixer.reset();
        PanelTest::TearDown();
    }
    QAccessibleInterface* Iface(int id) {
        return QAccessible::queryAccessibleInterface(mixer->Control(id));
    }
    // A drag of `dx` pixels to the right, as the mouse makes it.
    void DragMixerKnob(int id, int dx) { DragRightInOneMove(mixer->Knob(id), dx); }

    PanelResources resources;
    // Declared after the resources it was given, so it would also be destroyed before them.
    std::unique_ptr<MixerDlg> mixer;
};

// Every control in the window's accessible tree with its role, its name by
// what the window shows of its byte, and the value it holds.
TEST_F(MixerAccessibility, EveryControlHasARoleANameAndItsValue) {
    struct Case {
        int id;
        QAccessible::Role role;
        const char* name;
    };
    constexpr QAccessible::Role kDial = QAccessible::Dial;
    constexpr QAccessible::Role kBox = QAccessible::CheckBox;
    const Case cases[] = {
        {400, kDial, "Mixer 00 Left"},  {401, kDial, "Mixer 01 Right"},
        {402, kDial, "Mixer 02 Left"},  {403, kDial, "Mixer 03 Right"},
        {404, kDial, "Mixer 0B Mono"},  {405, kDial, "Mixer 04 Left"},
        {406, kDial, "Mixer 05 Right"}, {407, kDial, "Mixer 08 Left"},
        {408, kDial, "Mixer 09 Right"}, {411, kBox, "Card Mode"},
        {412, kBox, "Card Input"},      {413, kBox, "A/D Setting"},
        {414, kBox, "Mixer 0A"},        {415, kBox, "Mixer 06 On/Off"},
        {416, kBox, "Mixer 07 Bit 0"},  {417, kBox, "Mixer 07 Bit 1"},
        {418, kBox, "Link 00/01"},      {419, kBox, "Link 02/03"},
        {420, kBox, "Link 04/05"},      {421, kBox, "Link 08/09"},
    };
    // The window's tree holds each control once.
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(mixer.get());
    EXPECT_EQ(root->role(), QAccessible::Dialog);
    // Counts the direct children of the window, so a control that is missing or listed twice shows
    // up as a count other than 1.
    std::multiset<QObject*> children;
    for (int c = 0; c < root->childCount(); ++c) children.insert(root->child(c)->object());
    // Moves one knob away from its starting value. Otherwise an interface that reports fixed
    // factory values could pass.
    mixer->Knob(405)->MoveTo(90); // a value other than the factory's
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "control " << c.id);
        QAccessibleInterface* i = Iface(c.id);
        EXPECT_EQ(children.count(mixer->Control(c.id)), 1u);
        EXPECT_EQ(i->role(), c.role);
        EXPECT_EQ(i->text(QAccessible::Name), QString::fromLatin1(c.name));
        // Knob returns null for the id of a switch, and this decides which set of checks applies.
        // A switch must have no value interface at all.
        if (NewKnob* k = mixer->Knob(c.id)) {
            QAccessibleValueInterface* v = i->valueInterface();
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->currentValue().toInt(), k->Value());
            EXPECT_EQ(i->text(QAccessible::Value), QString::number(k->Value()));
            EXPECT_EQ(v->minimumValue().toInt(), 0);
            EXPECT_EQ(v->maximumValue().toInt(), 127);
            EXPECT_TRUE(i->text(QAccessible::Description).startsWith(QString::number(k->Value())));
        } else {
            EXPECT_EQ(i->valueInterface(), nullptr);
            EXPECT_EQ(i->state().checked, mixer->Switch(c.id)->State() != 0);
            EXPECT_EQ(i->state().disabled, !mixer->Switch(c.id)->isEnabled());
        }
    }
    EXPECT_EQ(Iface(405)->text(QAccessible::Value), QStringLiteral("90"));
    // The names table names the bytes as the window does.
    EXPECT_EQ(ParamName(img::kMixer + 11, panel->Core().WorkImage(), 1), "Mixer 0B Mono");
}

// A value set or stepped through the interface sends what a drag sends (a
// linked partner too) and is one undo step; a press sends what a click does.
TEST_F(MixerAccessibility, SettingSteppingAndPressingSendWhatTheMouseSends) {
    for (int id : {400, 404, 407}) {
        SCOPED_TRACE(testing::Message() << "knob " << id);
        QAccessibleInterface* i = Iface(id);
        QAccessibleValueInterface* v = i->valueInterface();
        const int before = v->currentValue().toInt();
        Log().Clear();
        DragMixerKnob(id, 5);
        // The whole list is kept, not just the last message as in the panel test, because a linked
        // partner sends a message of its own. The drag is a single move, so there are no values in
        // between to leave out.
        const std::vector<Bytes> mouse = Sent();
        ASSERT_FALSE(mouse.empty());
        EXPECT_EQ(mouse.front().size(), 9u);
        ASSERT_TRUE(panel->History().Undo());
        ASSERT_EQ(v->currentValue().toInt(), before);

        Log().Clear();
        const std::size_t steps = panel->History().UndoSteps();
        // A drag of 5 pixels in one move is taken to raise the value by 5, so this has to send the
        // same messages.
        v->setCurrentValue(before + 5);
        EXPECT_EQ(Sent(), mouse);
        EXPECT_EQ(v->currentValue().toInt(), before + 5);
        EXPECT_EQ(panel->History().UndoSteps(), steps + 1);
        ASSERT_TRUE(panel->History().Undo());
        EXPECT_EQ(mixer->Knob(id)->Value(), before);

        // Increase: what the Up key sends.
        mixer->Knob(id)->setFocus(Qt::TabFocusReason);
        Log().Clear();
        QTest::keyClick(mixer->Knob(id), Qt::Key_Up);
        const std::vector<Bytes> key = Sent();
        ASSERT_FALSE(key.empty());
        panel->History().Flush();
        ASSERT_TRUE(panel->History().Undo());
        Log().Clear();
        i->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
        EXPECT_EQ(Sent(), key);
        EXPECT_EQ(v->currentValue().toInt(), before + 1);
        ASSERT_TRUE(panel->History().Undo());
    }
    // With link 00/01 on, the partner follows.
    Log().Clear();
    Iface(400)->valueInterface()->setCurrentValue(90);
    // One value set on knob 400 sends byte 0x00 and then byte 0x01, both with 90, and knob 401
    // shows the new value as well.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{MixerByte(0x00, 90), MixerByte(0x01, 90)}));
    EXPECT_EQ(Iface(401)->text(QAccessible::Value), QStringLiteral("90"));
    EXPECT_EQ(Iface(401)->text(QAccessible::Description), QStringLiteral("90 (0 \u2026 127)"));

    struct Press {
        int id;
        std::vector<Bytes> sent;
    };
    // Switches 416 and 417 are both named after byte 0x07, so a press sends the whole byte: 2 is
    // binary 10, with bit 1 set and bit 0 clear. Switch 418 turns a link on or off and sends
    // nothing, yet its press must still be undoable.
    for (const Press& c :
         {Press{414, {MixerByte(0x0A, 1)}}, Press{416, {MixerByte(0x07, 2)}}, Press{418, {}}}) {
        SCOPED_TRACE(testing::Message() << "switch " << c.id);
        QAccessibleInterface* i = Iface(c.id);
        const bool was = i->state().checked;
        Log().Clear();
        i->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_NE(i->state().checked, was);
        ASSERT_TRUE(panel->History().Undo());
        EXPECT_EQ(i->state().checked, was);
    }
}

// Tab goes down each column, left to right, over the greyed-out switches,
// and round; each control shows a focus mark.
TEST_F(MixerAccessibility, TabGoesThroughTheWindowAndTheFocusShows) {
    // Every control once.
    const std::set<int> ids(MixerDlg::TabOrder().begin(), MixerDlg::TabOrder().end());
    // The set drops repeated ids, so equal sizes mean that none is listed twice. The total below
    // then shows that none is missing.
    EXPECT_EQ(ids.size(), MixerDlg::TabOrder().size());
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kMixerKnobCount + kMixerSwitchCount));
    for (int id : ids) EXPECT_NE(mixer->Control(id), nullptr) << id;
    std::vector<int> reachable;
    for (int id : MixerDlg::TabOrder())
        if (mixer->Control(id)->isEnabled()) reachable.push_back(id);
    // The 9 knobs and 11 switches make 20 controls, and two of the switches are disabled. The
    // fixed number catches a wrong enabled state, which the list alone would simply follow.
    ASSERT_EQ(reachable.size(), 18u); // 412 and 413 wait for Card Mode
    mixer->Control(reachable.front())->setFocus(Qt::TabFocusReason);
    std::vector<int> got;
    auto focused = [&] {
        for (int id : MixerDlg::TabOrder())
            if (mixer->Control(id)->hasFocus()) return id;
        // No control has the focus. As -1 is not a control id, the comparison with the expected
        // order then fails.
        return -1;
    };
    for (std::size_t k = 0; k < reachable.size(); ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        got.push_back(focused());
    }
    std::vector<int> expected = reachable;
    std::rotate(expected.begin(), expected.begin() + 1, expected.end());
    EXPECT_EQ(got, expected);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    // After the full round the focus is back on the first control, so one step backwards has to
    // wrap to the last.
    EXPECT_EQ(focused(), reachable.back());

    for (int id : {400, 415, 418}) {
        SCOPED_TRACE(testing::Message() << "control " << id);
        QWidget* w = mixer->Control(id);
        // Gives the focus to the window itself, so the first picture shows no focus mark on any
        // control.
        mixer->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        const QImage without = mixer->grab().toImage();
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QImage with = mixer->grab().toImage();
        int differ = 0;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y)) ++differ;
        // Asks for at least half the outline of the control. For a control of 30 by 20 pixels that
        // is 50 changed pixels out of a border of about 100, so a mark of a few dots is not
        // enough.
        EXPECT_GE(differ, w->width() + w->height());
    }
}

// A change that does not come from the control (undo, a linked partner) is
// announced.
TEST_F(MixerAccessibility, ChangesAreAnnounced) {
    std::vector<std::pair<QAccessible::Event, QObject*>> heard;
    // The announcer listens once a client does; the test is its client.
    mixer->Announcer().SetListener(
        [&](QAccessibleEvent& e) { heard.emplace_back(e.type(), e.object()); });
    auto heardOf = [&](QAccessible::Event type, int id) {
        const bool was = QTest::qWaitFor(
            [&] {
                return std::any_of(heard.begin(), heard.end(), [&](const auto& h) {
                    // Compares the object of the event with the widget itself, so an event raised
                    // for the window or for a neighbour does not count.
                    return h.first == type && h.second == mixer->Control(id);
                });
            },
            1000);
        heard.clear();
        return was;
    };
    DragMixerKnob(400, 3);
    // Knob 400 was dragged but 401 is listened for: the change reaches 401 through link 00/01 and
    // not by any input of its own.
    EXPECT_TRUE(heardOf(QAccessible::ValueChanged, 401)) << "partner";
    ASSERT_TRUE(panel->History().Undo());
    EXPECT_TRUE(heardOf(QAccessible::ValueChanged, 400)) << "undo";
    QTest::mouseClick(mixer->Switch(415), Qt::LeftButton);
    EXPECT_TRUE(heardOf(QAccessible::StateChanged, 415)) << "click";
}

} // namespace
} // namespace ondrix::test
