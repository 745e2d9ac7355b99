// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor panel: the 730 x 458 front panel with all of its controls, over
// the editor core it owns. It chooses the part, voice, drum key, effect and
// display page, applies the panel update, and offers the operations the
// frame's menu commands call.

#include "app/EditClipboard.h"
#include "app/EditHistory.h"
#include "app/EditorCore.h"
#include "app/PanelUpdate.h"
#include "app/SetupCompare.h"
#include "controls/PanelArt.h"
#include "midi/Clock.h"
#include "midi/MidiMonitor.h"
#include "panel/PanelBackground.h"
#include "panel/PanelLayout.h"
#include "panel/PanelPorts.h"

#include <QRect>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QProgressBar;

namespace ondrix {

class AccessibleAnnouncer;
class KnobDial;
class LCDCtrl;
class MyBar;
class MyCombo;
class MyList;
class Radio;
class TStateb;

// Fixed rectangles of the panel (left, top, width, height).
inline const QRect kBankDisplayRect(669, 390, 54, 12);
inline const QRect kPartLabelBand(134, 386, 408, 9);
inline const QRect kDisplayArea(213, 79, 330, 91);
inline const QRect kEffectLabelBand(1, 312, 540, 8);

class TMainDialog : public QWidget {
  public:
    struct Options {
        int synthFamily = 0;
        int synthModel = MODEL_MU;
        // Not owned; each must outlive the panel. nullptr: no MIDI system
        // (the port lists hold only "NONE"), the core's default prompt (it
        // answers No), errors ignored, the steady clock.
        PanelPorts* ports = nullptr;
        Prompt* prompt = nullptr;
        MidiErrorReporter* errors = nullptr;
        Clock* clock = nullptr;
    };

    explicit TMainDialog(const Options& options, QWidget* parent = nullptr);
    ~TMainDialog() override;
    TMainDialog(const TMainDialog&) = delete;
    TMainDialog& operator=(const TMainDialog&) = delete;

    EditorCore& Core() { return core_; }
    // What the ports send and receive, for the MIDI monitor window.
    MidiMonitorLog& Monitor() { return monitor_; }
    const EditorCore& Core() const { return core_; }
    // Undo and redo of the image: a mouse press on a control to its release is one step.
    EditHistory& History() { return history_; }
    // A/B with the saved setup. While it runs the controls take no input and
    // onEditRefused is told instead.
    SetupCompare& Compare() { return compare_; }

    // ---- Commands ------------------------------------------------------------
    // The part refresh: every part row rebuilt from the image; the list shows
    // part rows again. The save and load commands call it first when the list
    // shows voices (VoiceListMode 1).
    void RefreshPartDisplay();
    int VoiceListMode() const { return voiceListMode_; }
    // Sends the whole image with the gauge shown over the display.
    void RefreshSynth();
    // Reset All (asks first); true when it ran.
    bool ResetAll();
    // The XG reset button (asks only with unsaved edits); true when it ran.
    bool XgReset();
    // The all-sound-off button (also Enter on the panel).
    void AllSoundOff();

    // ---- Synth change (the synth-change sequence calls these) ---------------
    void RefillEffectBlocks(int blocks);
    void RefillCtrlSources(int sources);
    void SelectFirstPage() { SelectPage(PAGE_AMP_EG); }

    // ---- Display pages and parts ---------------------------------------------
    void SelectPage(int page); // 0..7, as a click on its radio
    // Whether the model shows the page's radio (the A/D page is not on all).
    bool PageOffered(int page) const;
    // The page when the model offers it, else the first page; returns the
    // page now shown.
    int SelectOfferedPage(int page);
    int DisplayPage() const { return displayPage_; }
    void SelectPart(int part); // 0..31, as a click on its radio
    // Find Voice (also Ctrl+F): opens the search box over the panel.
    void OpenFindVoice();
    // The tooltip of control `w`, as it would show now: "Part 3 Reverb Send
    // — 40 (0…127)" for a bound control, what it does for the others.
    QString ToolTipFor(const QWidget* w) const;
    // Puts voice `row` of bank `bank` on the current part, as a choice in
    // the voice list: the list shows the bank and the voice is sent.
    void ChooseVoice(int bank, int row);

    // ---- Ports ---------------------------------------------------------------
    // Asks the ports for their devices and refills the three lists, "NONE"
    // selected.
    void FillPortLists();
    // A new selection in a port list, as if the user chose row `entry`.
    // Returns the row selected afterwards (0 when the open failed).
    int SelectPortEntry(PortList list, int entry);
    // The selected row; 0 while the chosen device is missing.
    int PortEntry(PortList list) const;
    // The chosen device's name, present or missing; empty for NONE.
    const std::string& PortDevice(PortList list) const;
    // A device the configuration names but the system does not list (yet):
    // shown as "NAME (MISSING)" and opened when the lists, filled again,
    // hold it. Nothing when the list already has a device chosen.
    void RememberPortDevice(PortList list, const std::string& name);
    std::vector<std::string> PortNames(PortList list) const;
    // Closes the three ports and selects "NONE" in their lists.
    void ClosePorts();
    // The lists filled again from the MIDI system (when one drops down, and
    // when the system says its devices changed): an open port keeps its
    // device by name; one whose device went away shows it as missing until
    // it is back.
    void RefreshPortLists();
    // Whether a remembered device is waited for: named in the configuration
    // or closed by the MIDI system, and not open (yet).
    bool AwaitsPortDevice() const;
    // Takes the queued MIDI input and passes it through (thru); a port the
    // MIDI system closed meanwhile is shown as NONE. Also run when a port
    // notice wakes the panel.
    void ProcessMidiInput();

    // ---- Panel update and redraws --------------------------------------------
    void ApplyPanelUpdate();
    // Invalidate without erasing and paint at once.
    void Redraw(int id);

    // ---- Controls --------------------------------------------------------------
    QWidget* Control(int id) const;
    // The id of one of the panel's controls, or -1.
    int ControlId(const QWidget* w) const;
    // Where the keyboard focus is, for what Copy and Paste work on.
    ClipFocus ClipboardFocus() const;
    template <class T> T* ControlAs(int id) const { return dynamic_cast<T*>(Control(id)); }
    QProgressBar* Gauge() const { return gauge_; }
    // The controls in creation order (the tab order), gauge included.
    const std::vector<QWidget*>& CreationOrder() const { return creationOrder_; }
    // The label painted under effect parameter knob 13 + i.
    const std::string& EffectParamLabel(int i) const;
    PanelResources& Resources() { return resources_; }
    // What tells the accessibility bus of changed names, values and states
    // (PanelAccessible.cpp).
    AccessibleAnnouncer& Announcer();

    // ---- Frame side ------------------------------------------------------------
    // What the frame and the SW mixer dialog hear of; empty by default.
    std::function<void()> onReloadMixer;
    std::function<void(std::string_view)> onFrameCaption;
    // Before the user changes a port (playback, which sends on port A, stops).
    std::function<void()> onBeforePortChange;
    // An edit tried while comparing, with the text to show.
    std::function<void(std::string_view)> onEditRefused;
    // A click on the compare switch; unset, the panel toggles the comparison itself.
    std::function<void()> onCompareSwitch;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Mouse presses and releases on the controls open and close the gestures.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab from the last control goes to the first, Shift+Tab from the first to
    // the last, in the zoomed view too (PanelAccessible.cpp).
    bool focusNextPrevChild(bool next) override;

  private:
    class Host;
    class Hooks;
    class Accessible;
    friend class Host;
    friend class Hooks;
    friend class Accessible;

    // Construction (TMainDialog.cpp).
    void BuildControls();
    QWidget* CreateControl(const ControlSpec& spec);
    void ConnectControls();
    void SetUpPanel();
    // Accessible objects, names and the keyboard's tab order (PanelAccessible.cpp).
    void SetUpAccessibility();

    // Painting (PanelPaint.cpp).
    void CloseOpenLists();
    void PaintLabels(QPainter& p);

    // Pages, bars, A/D part, availability (PanelPages.cpp).
    void PageRadioClicked(int radioId);
    void RebindBars(int page);
    void AdPartClicked(int radioId);
    void RadioClicked(int group, int radioId);
    // A written row shown by a knob and a bar: both repainted.
    void ShowParamChange(int row, int part);
    void RedrawAfterDrumKeySwitch();

    // Parts and voices (PanelParts.cpp).
    void PartRadioClicked(int radioId);
    void ShowPartRows();
    void ListSelectionChanged(int row);
    void ListDoubleClicked(int row);
    void BuildVoiceList();
    void ApplyVoice();
    void ApplyKit(int row);
    void BankStep(bool next);
    void VoiceKindClicked(int radioId);
    void CheckVoiceKind(int kind);
    void SelectListRow(int row);
    void SetBankCaption(std::string_view caption);

    // Drum keys (PanelDrums.cpp).
    void SelectDrumKey(int note);

    // Effects, EQ, controllers (PanelEffects.cpp).
    void FillFixedCombos();
    void SelectEffectBlock();
    void SelectEffectType(int row);
    void ApplyTypeRanges(int entry);
    void SelectEqType(int row);
    void SelectCtrlSource(int row);
    void SelectControllerNumber(int comboId, int row);
    void ShowControllerNumbers(int ac1, int ac2);

    // Ports, sound off, reset (PanelCommands.cpp).
    void PortComboChanged(PortList list, int row);
    void AttachPorts();
    void ShowClosedPorts();
    void RebuildPortList(PortList list);
    void TakePortNotices();

    // Typed look-ups.
    KnobDial* Knob(int id) const;
    MyCombo* Combo(int id) const;
    MyList* List() const;
    Radio* RadioButton(int id) const;
    MyBar* Bar(int id) const;
    LCDCtrl* Lcd() const;
    TStateb* Switch(int id) const;

    EditorCore core_;
    EditHistory history_{core_};
    SetupCompare compare_{core_, history_};
    SteadyClock monitorClock_;
    MidiMonitorLog monitor_{monitorClock_};
    MonitoredOutPort monitorA_{monitor_, MonitorPort::OutA, core_.WorkImage(),
                               core_.State().synthFamily};
    MonitoredOutPort monitorB_{monitor_, MonitorPort::OutB, core_.WorkImage(),
                               core_.State().synthFamily};
    bool mouseGesture_ = false;
    PanelResources resources_;
    PanelPictures pictures_;
    std::unique_ptr<Host> host_;
    std::unique_ptr<Hooks> hooks_;
    std::unique_ptr<Accessible> accessible_;
    PanelPorts* ports_;
    MidiErrorReporter* errors_;
    // Per port list (In, Out A, Out B): the device chosen (empty for NONE),
    // whether the system said it went away, and the row that shows it as
    // missing (-1 for none).
    // Per port list (PortList order).
    std::array<std::string, 4> chosenDevice_{};
    std::array<bool, 4> deviceMissing_{};
    std::array<int, 4> missingRow_{-1, -1, -1, -1};
    std::array<bool, 4> openWhenBack_{}; // remembered, not open: opened once listed

    std::map<int, QWidget*> controls_; // children, owned by the panel
    std::vector<QWidget*> creationOrder_;
    QProgressBar* gauge_ = nullptr;

    int displayPage_ = PAGE_AMP_EG;
    int voiceListMode_ = 0;
    std::array<std::string, 16> effectParamLabel_{};
    bool fillingList_ = false; // the panel itself changes list 307
};

} // namespace ondrix
