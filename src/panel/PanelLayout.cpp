// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/PanelLayout.h"

#include <array>
#include <cstdio>

namespace ondrix {
namespace {

// Builds the list run by run; every helper appends in creation order.
class LayoutBuilder {
  public:
    std::vector<ControlSpec> specs;

    ControlSpec& Add(int id, ControlClass cls, std::string title, int x, int y, int w, int h,
                     int row, ImageSet images) {
        ControlSpec s;
        s.id = id;
        s.cls = cls;
        s.title = std::move(title);
        s.x = x;
        s.y = y;
        s.width = w;
        s.height = h;
        s.row = row;
        s.images = images;
        specs.push_back(std::move(s));
        return specs.back();
    }
    // A combo: a tab stop; its height is how far its list drops down.
    ControlSpec& Combo(int id, int x, int y, int w, int h, bool groupStart) {
        ControlSpec& s = Add(id, ControlClass::Combo, "", x, y, w, h, kNoRow, ImageSet::None);
        s.tabStop = true;
        s.groupStart = groupStart;
        return s;
    }
    // A run of bound controls, ids first..last, each on its own row; the
    // first starts a tab group when asked.
    void Run(int first, int last, ControlClass cls, const std::string& title, int x0, int dx,
             int y0, int dy, int w, int h, ImageSet images, bool tabGroup) {
        for (int id = first; id <= last; ++id) {
            const int k = id - first;
            ControlSpec& s = Add(id, cls, title, x0 + dx * k, y0 + dy * k, w, h, id, images);
            if (tabGroup && id == first) s.tabStop = s.groupStart = true;
        }
    }
    ControlSpec& Group(int id) {
        return Add(id, ControlClass::GroupBox, "", 0, 0, 0, 0, kNoRow, ImageSet::None);
    }
    ControlSpec& Radio(int id, std::string title, int x, int y, int w, int h, int group,
                       int firstId, int lastId, ImageSet images) {
        ControlSpec& s = Add(id, ControlClass::Radio, std::move(title), x, y, w, h, kNoRow, images);
        s.radioGroup = group;
        s.firstId = firstId;
        s.lastId = lastId;
        return s;
    }
};

void TabGroup(ControlSpec& s) {
    s.tabStop = true;
    s.groupStart = true;
}

std::string PartTitle(int part) {
    char text[8];
    std::snprintf(text, sizeof text, "P%d", part);
    return text;
}

void SystemAndEq(LayoutBuilder& b) {
    b.Combo(312, 7, 11, 96, 64, true);
    b.Combo(313, 7, 28, 96, 64, false);
    b.Combo(314, 106, 28, 96, 64, false);
    static const std::array<const char*, 5> kTitles{"smvol", "smatt", "smtune", "smkshift", "bid"};
    for (int id = 0; id <= 4; ++id) {
        ControlSpec& s = b.Add(id, ControlClass::Knob, kTitles[static_cast<std::size_t>(id)],
                               6 + 33 * id, 44, 32, 46, id, ImageSet::Knob);
        if (id == 0) TabGroup(s);
    }
    b.Add(163, ControlClass::Switch, "", 183, 43, 10, 10, 163, ImageSet::Led);
    b.Combo(156, 7, 102, 96, 64, true);
    b.Run(157, 161, ControlClass::Knob, "EQctrl", 6, 33, 118, 0, 32, 46, ImageSet::Knob, true);
}

void EffectsAndControllers(LayoutBuilder& b) {
    b.Combo(58, 7, 176, 96, 83, true);
    b.Combo(59, 7, 250, 96, 200, false);
    b.Run(6, 12, ControlClass::Knob, "effctrl", 6, 33, 192, 0, 32, 46, ImageSet::Knob, true);
    for (ControlSpec& s : b.specs)
        if (s.cls == ControlClass::Knob && s.id >= 8 && s.id <= 12) s.disabled = true;
    b.Run(13, 28, ControlClass::Knob, "effctrl", 6, 33, 266, 0, 32, 46, ImageSet::Knob, false);
    b.Combo(57, 271, 176, 96, 64, true);
    b.Combo(55, 469, 192, 68, 200, false);
    b.Combo(56, 469, 218, 68, 200, false);
    TabGroup(b.Add(310, ControlClass::Wheel, "wheel", 249, 175, 8, 61, 310, ImageSet::Wheel));
    b.Add(311, ControlClass::Switch, "", 248, 236, 10, 10, 311, ImageSet::Led);
    b.Run(49, 54, ControlClass::Knob, "contctrl", 270, 33, 192, 0, 32, 46, ImageSet::Knob, true);
}

void PartControls(LayoutBuilder& b) {
    TabGroup(b.Add(46, ControlClass::Knob, "partctrl", 6, 325, 32, 14, 46, ImageSet::ValueBox));
    b.Add(44, ControlClass::Knob, "partctrl", 72, 325, 32, 14, 44, ImageSet::ValueBox);
    b.Add(45, ControlClass::Knob, "partctrl", 138, 325, 32, 14, 45, ImageSet::ValueBox);
    b.Run(29, 43, ControlClass::Knob, "partctrl", 6, 33, 340, 0, 32, 46, ImageSet::Knob, false);
    b.Add(47, ControlClass::Knob, "partctrl", 501, 372, 32, 14, 47, ImageSet::ValueBox);
    b.Add(48, ControlClass::Switch, "", 534, 375, 10, 10, 48, ImageSet::Led);
    b.Add(147, ControlClass::Knob, "dpgroup", 501, 340, 32, 14, 147, ImageSet::ValueBox).disabled =
        true;
    b.Add(148, ControlClass::Knob, "dpprog", 501, 356, 32, 14, 148, ImageSet::ValueBox).disabled =
        true;
    b.Add(155, ControlClass::Knob, "partctrl", 624, 432, 32, 14, 155, ImageSet::ValueBox);
    b.Add(154, ControlClass::Knob, "partctrl", 688, 432, 32, 14, 154, ImageSet::ValueBox);
    b.Add(78, ControlClass::Keyboard, "keys", 14, 416, 602, 31, 78, ImageSet::Keys).groupStart =
        true;
    b.Run(60, 77, ControlClass::Switch, "", 1, 30, 399, 0, 10, 10, ImageSet::Led, true);
}

void ButtonsAndDisplay(LayoutBuilder& b) {
    TabGroup(
        b.Add(319, ControlClass::PicButton, "XGReset", 247, 40, 44, 25, kNoRow, ImageSet::XgReset));
    TabGroup(b.Add(315, ControlClass::PicButton, "GSReset", 436, 40, 44, 25, kNoRow,
                   ImageSet::SoundOff));
    TabGroup(b.Add(164, ControlClass::Switch, "", 481, 40, 44, 25, 164, ImageSet::CtrlMsgSwitch));
    // Midway between the A/D page button and the sound-off button.
    TabGroup(b.Add(361, ControlClass::LampButton, "Compare", 364, 40, 44, 25, kNoRow,
                   ImageSet::CompareSwitch));
    b.Add(144, ControlClass::Lcd, "Panel", 218, 92, 320, 74, 144, ImageSet::Lcd).groupStart = true;
    // The bars carry the master volume and part volume rows until a page
    // rebinds them; bar ids are not binding rows.
    ControlSpec& master = b.Add(410, ControlClass::Bar, "", 244, 93, 8, 62, 0, ImageSet::None);
    TabGroup(master);
    for (int id = 411; id <= 442; ++id)
        b.Add(id, ControlClass::Bar, "", 252 + 8 * (id - 411), 93, 8, 62, 29, ImageSet::None)
            .barPart = id - 411;
    b.Group(321);
    // The page radios left to right, so that the leftmost ("VOLUME") starts
    // the group.
    struct Page {
        int id;
        const char* title;
        int x;
    };
    static constexpr std::array<Page, 7> kPages{{{355, "VOLUME", 213},
                                                 {354, "PAN", 260},
                                                 {353, "AMP EG", 307},
                                                 {358, "PITCH EG", 354},
                                                 {357, "REVERB", 401},
                                                 {356, "CHORUS", 448},
                                                 {359, "VAR", 495}}};
    for (const Page& p : kPages) {
        ControlSpec& s =
            b.Radio(p.id, p.title, p.x, 66, 47, 12, 321, 353, 359, ImageSet::PageRadio);
        if (p.id == 355) TabGroup(s);
    }
    b.Radio(360, "", 292, 40, 44, 25, 321, 353, 360, ImageSet::AdPageRadio);
}

void PartMatrixAndList(LayoutBuilder& b) {
    b.Run(79, 110, ControlClass::Knob, "midictrl", 586, 0, 6, 12, 21, 12, ImageSet::SmallBox, true);
    b.Run(111, 143, ControlClass::Knob, "midictrl", 607, 0, 6, 12, 21, 12, ImageSet::SmallBox,
          true);
    b.specs.back().disabled = true; // 143: the free elements, display only
    TabGroup(b.Add(307, ControlClass::List, "", 634, 7, 88, 382, kNoRow, ImageSet::None));
    b.Group(323);
    for (int id = 375; id <= 406; ++id) {
        ControlSpec& s = b.Radio(id, PartTitle(id - 374), 553, 6 + 12 * (id - 375), 32, 12, 323,
                                 375, 406, ImageSet::PartRadio);
        if (id == 375) TabGroup(s);
    }
    b.Group(322);
    TabGroup(b.Radio(351, "", 569, 399, 10, 10, 322, 351, 352, ImageSet::Led));
    b.Radio(352, "", 587, 399, 10, 10, 322, 351, 352, ImageSet::Led);
    TabGroup(b.Add(317, ControlClass::TimeButton, "GSReset", 651, 390, 18, 13, kNoRow,
                   ImageSet::BankNext));
    b.Add(318, ControlClass::TimeButton, "GSReset", 633, 390, 18, 13, kNoRow,
          ImageSet::BankPrevious);
    TabGroup(b.Add(165, ControlClass::Switch, "NO DRUM KEY", 624, 416, 96, 12, 165,
                   ImageSet::DrumKeySwitch));
    b.Add(160, ControlClass::Gauge, "Sending Data To Synth", 214, 80, 328, 89, kNoRow,
          ImageSet::None);
}

void AdControls(LayoutBuilder& b) {
    b.Group(324);
    TabGroup(b.Radio(407, "AD1", 237, 84, 32, 12, 324, 407, 408, ImageSet::PartRadio));
    b.Radio(408, "AD2", 270, 84, 32, 12, 324, 407, 408, ImageSet::PartRadio);
    TabGroup(b.Add(269, ControlClass::Knob, "ADctrl", 237, 97, 32, 46, 269, ImageSet::Knob));
    b.Run(260, 265, ControlClass::Knob, "ADctrl", 270, 33, 97, 0, 32, 46, ImageSet::Knob, false);
    b.Run(266, 268, ControlClass::Knob, "ADctrl", 468, 0, 97, 16, 32, 14, ImageSet::ValueBox,
          false);
    b.Run(270, 275, ControlClass::Switch, "", 281, 33, 157, 0, 10, 10, ImageSet::Led, true);
}

std::vector<ControlSpec> BuildLayout() {
    LayoutBuilder b;
    SystemAndEq(b);
    EffectsAndControllers(b);
    PartControls(b);
    ButtonsAndDisplay(b);
    PartMatrixAndList(b);
    AdControls(b);
    return std::move(b.specs);
}

} // namespace

const std::vector<ControlSpec>& PanelLayout() {
    static const std::vector<ControlSpec> layout = BuildLayout();
    return layout;
}

const ControlSpec* FindControlSpec(int id) {
    for (const ControlSpec& s : PanelLayout())
        if (s.id == id && s.cls != ControlClass::Gauge) return &s;
    return nullptr;
}

} // namespace ondrix
