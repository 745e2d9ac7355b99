// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/PanelBackground.h"

#include "controls/ArtPainters.h"
#include "controls/PanelArt.h"
#include "model/SynthModels.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>

namespace ondrix {
namespace {

// Paints the panel's fixed artwork with QPainter and hands it out as cached pixmaps. Draw ignores
// ids that have no size, then asks Picture for a pixmap at the painter's pixel ratio; Picture
// looks in the cache and, on a miss, runs the painter for the front panel, the A/D page or a logo.
// Those painters place everything at fixed logical pixel coordinates, through small helpers for
// legends, frames and titles. Order matters, because later fills and lines cover earlier ones: a
// frame comes before its title, and the display after the sections it overlaps.
const QColor kInk(24, 24, 24);
const QColor kEngraveDark(112, 112, 112);
const QColor kEngraveLight(236, 236, 236);
const QColor kHeaderTop(58, 60, 64);
const QColor kHeaderBottom(34, 35, 38);
const QColor kTitleInk(0, 0, 128);

// A legend one pixel smaller for each step it would overrun its rectangle.
void Legend(QPainter& p, const QRectF& r, const char* text, int pixels, const QColor& ink,
            Qt::Alignment align) {
    const QString s = QString::fromUtf8(text);
    // Shrinking stops at 5 pixels even if the text is still too wide, and a legend asked for at 5
    // is drawn as it is. The width is measured with the same font that is drawn below.
    while (pixels > 5 && QFontMetricsF(LegendFont(pixels)).horizontalAdvance(s) > r.width())
        --pixels;
    p.save();
    p.setFont(LegendFont(pixels));
    p.setPen(ink);
    p.drawText(r, align | Qt::AlignVCenter | Qt::TextSingleLine, s);
    p.restore();
}

// One legend centred in `r`.
void Label(QPainter& p, const QRectF& r, const char* text, int pixels = 7,
           const QColor& ink = kInk) {
    Legend(p, r, text, pixels, ink, Qt::AlignHCenter);
}

void LabelLeft(QPainter& p, const QRectF& r, const char* text, int pixels = 7,
               const QColor& ink = kInk) {
    Legend(p, r, text, pixels, ink, Qt::AlignLeft);
}

// An engraved frame: a dark line with a light one beside it.
void Engrave(QPainter& p, const QRectF& r) {
    p.save();
    // The painter arrives with antialiasing on, which would smear these one-pixel lines. The
    // restore at the end brings it back for the text that follows.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    // The light frame goes first, one pixel down and to the right, so that the dark one wins
    // wherever the two cross.
    p.setPen(QPen(kEngraveLight, 1));
    p.drawRect(r.translated(1, 1));
    p.setPen(QPen(kEngraveDark, 1));
    p.drawRect(r);
    p.restore();
}

// A section title sitting on the top line of its frame.
void SectionTitle(QPainter& p, qreal x, qreal y, const char* text) {
    const QFont f = LegendFont(7);
    // The 6 extra pixels leave 3 clear on each side of the centred text.
    const qreal w = QFontMetricsF(f).horizontalAdvance(QString::fromLatin1(text)) + 6;
    const QRectF r(x, y - 4, w, 8);
    // Wipes out the stretch of frame line behind the title, so Engrave must have run before. With
    // y = 5 the patch covers 1 to 9, straddling the line.
    p.fillRect(r, art::kPanelGrey);
    p.save();
    p.setFont(f);
    p.setPen(kTitleInk);
    p.drawText(r, Qt::AlignCenter, QString::fromLatin1(text));
    p.restore();
}

// Legends under a run of knobs 33 pixels apart.
void KnobLabels(QPainter& p, int x0, int y, std::initializer_list<const char*> texts) {
    int x = x0;
    for (const char* t : texts) {
        // A null entry draws nothing but still takes its 33 pixels, so the legends after it stay
        // under their own knobs. In PartSection, entries 4 and 5 are null and "VIB RT" lands at 6
        // + 6 * 33 = 204.
        if (t != nullptr) Label(p, QRectF(x - 1, y, 34, 8), t);
        x += 33;
    }
}

void Header(QPainter& p) {
    const QRectF band(246, 0, 306, 38);
    QLinearGradient g(band.topLeft(), band.bottomLeft());
    g.setColorAt(0, kHeaderTop);
    g.setColorAt(1, kHeaderBottom);
    p.fillRect(band, g);
    p.setPen(QPen(QColor(16, 16, 16), 1));
    // With antialiasing on, a one-pixel pen fills exactly one row or column only when centred on a
    // half coordinate. These two lines sit just below and just left of the band.
    p.drawLine(QPointF(246, 38.5), QPointF(552, 38.5));
    p.drawLine(QPointF(245.5, 0), QPointF(245.5, 38));

    QFont name(QStringLiteral("DejaVu Sans"));
    name.setPixelSize(15);
    name.setBold(true);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 2.5);
    // Font and pen stay changed when Header returns. That does no harm, since the helpers and
    // sections after it set their own before drawing.
    p.setFont(name);
    p.setPen(QColor(230, 230, 230));
    p.drawText(QRectF(254, 4, 124, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ONDRIX"));
    LabelLeft(p, QRectF(255, 23, 124, 10), "XG SOUND EDITOR", 7, QColor(0, 200, 200));
}

void SystemSection(QPainter& p) {
    Engrave(p, QRectF(2, 5, 241, 95));
    SectionTitle(p, 8, 5, "MIDI / MASTER");
    // The port lists' legends, each before its list.
    LabelLeft(p, QRectF(6, 11, 14, 14), "IN", 6);
    // Right-aligned so that the text ends at x = 149 whatever its length.
    Legend(p, QRectF(110, 11, 39, 14), "SYNTH IN", 6, kInk, Qt::AlignRight);
    LabelLeft(p, QRectF(6, 28, 14, 14), "A", 6);
    Legend(p, QRectF(110, 28, 39, 14), "B", 6, kInk, Qt::AlignRight);
    KnobLabels(p, 6, 91, {"VOLUME", "ATTEN", "TUNE", "TRANS", "DEV No"});
    LabelLeft(p, QRectF(196, 42, 40, 12), "THRU");
}

void EqSection(QPainter& p) {
    Engrave(p, QRectF(2, 106, 241, 68));
    SectionTitle(p, 110, 106, "MULTI EQ");
    KnobLabels(p, 6, 165, {"BAND", "GAIN", "FREQ", "Q", "SHAPE"});
}

// The effect block and type, the controller box inside it, and the parameter
// row under both.
void EffectSection(QPainter& p) {
    Engrave(p, QRectF(2, 181, 543, 141));
    SectionTitle(p, 110, 181, "EFFECT");
    LabelLeft(p, QRectF(108, 250, 60, 14), "\u25C2 TYPE");
    KnobLabels(p, 6, 239, {"RETURN", "PAN", "TO REV", "TO CHO", "CONNECT", "PART", "DEPTH"});

    // This box shares its top edge (181) and right edge (545) with the outer frame and draws over
    // those lines again. Its own title must therefore follow it; the "EFFECT" title lies left of x
    // = 243 and is not touched.
    Engrave(p, QRectF(243, 181, 302, 77));
    SectionTitle(p, 372, 181, "CONTROLLER");
    KnobLabels(p, 270, 239, {"PITCH", "AMP", "FILTER", "LFO PM", "LFO AM", "LFO FM"});
    Label(p, QRectF(240, 247, 26, 8), "TEST", 6);
    Label(p, QRectF(470, 206, 66, 12), "AC1 \u25B4  AC2 \u25BE", 6);
}

void PartSection(QPainter& p) {
    // The top edge is also the bottom edge of the effect frame, 181 + 141 = 322, so moving one
    // means moving the other.
    Engrave(p, QRectF(2, 322, 543, 75));
    LabelLeft(p, QRectF(40, 325, 32, 14), "KEY AS", 6);
    LabelLeft(p, QRectF(106, 325, 32, 14), "SCALE", 6);
    LabelLeft(p, QRectF(172, 325, 32, 14), "TUNE", 6);
    LabelLeft(p, QRectF(214, 325, 200, 14), "PART", 8, kTitleInk);
    KnobLabels(p, 6, 387,
               {"VOLUME", "DETUNE", "N.SHIFT", "PAN", nullptr, nullptr, "VIB RT", "VIB DP",
                "VIB DL", "RESO", "CUTOFF", "REV", "CHO", "VAR", "DRY"});
    LabelLeft(p, QRectF(535, 340, 18, 14), "BNK", 5);
    LabelLeft(p, QRectF(535, 356, 18, 14), "PRG", 5);
}

void ReceiveStrip(QPainter& p) {
    // The size is written out: an added legend needs a larger count, and a count too large would
    // leave null pointers at the end.
    static constexpr std::array<const char*, 18> kSwitches{
        "PB",  "CAT", "PGM", "CC",  "PAT",  "NOTE", "RPN",  "NRPN", "MOD",
        "VOL", "PAN", "EXP", "HLD", "PORT", "SOST", "SOFT", "BANK", "MONO"};
    // One legend every 30 pixels, each 19 wide, which leaves 11 free before the next. The last one
    // runs from 12 + 17 * 30 = 522 to 541.
    for (std::size_t i = 0; i < kSwitches.size(); ++i)
        LabelLeft(p, QRectF(12 + 30.0 * static_cast<qreal>(i), 398, 19, 12), kSwitches[i], 6);
    LabelLeft(p, QRectF(580, 398, 8, 12), "N", 6);
    LabelLeft(p, QRectF(598, 398, 10, 12), "D", 6);
}

void KeyboardStrip(QPainter& p) {
    p.fillRect(QRectF(0, 411, 622, 47), QColor(52, 54, 58));
    p.fillRect(QRectF(12, 414, 606, 35), QColor(20, 20, 22));
    static constexpr std::array<const char*, 11> kOctaves{"C-2", "C-1", "C0", "C1", "C2", "C3",
                                                          "C4",  "C5",  "C6", "C7", "C8"};
    // An octave takes 56 pixels, so "C8" starts at 14 + 10 * 56 = 574. These names stand on the
    // dark strip and need light ink; the velocity legends below lie right of its edge at 622, on
    // the grey, and keep the default ink.
    for (std::size_t i = 0; i < kOctaves.size(); ++i)
        LabelLeft(p, QRectF(14 + 56.0 * static_cast<qreal>(i), 448, 30, 9), kOctaves[i], 6,
                  QColor(200, 200, 200));
    Label(p, QRectF(656, 432, 32, 14), "VEL", 6);
    Label(p, QRectF(624, 447, 32, 9), "LOW", 6);
    Label(p, QRectF(688, 447, 32, 9), "HIGH", 6);
}

void PartMatrix(QPainter& p) {
    Label(p, QRectF(584, 390, 24, 12), "FREE", 5);
}

void Display(QPainter& p) {
    const QRectF bezel(211, 77.5, 334, 95);
    p.fillRect(bezel, QColor(40, 42, 46));
    // The face has the place and size of the A/D page, 330 by 91 at (213, 79), and the same
    // colour, so that page covers it exactly.
    p.fillRect(QRectF(213, 79, 330, 91), PanelColour(6));
    p.setPen(QPen(QColor(0, 140, 140), 1));
    // Level marks beside the bars and the part numbers under them.
    for (int k = 0; k <= 4; ++k) {
        // Five marks spread evenly over 61 pixels, 15.25 apart: 93.5, 108.75, 124, 139.25 and
        // 154.5.
        const qreal y = 93.5 + 61.0 * k / 4.0;
        p.drawLine(QPointF(238, y), QPointF(242, y));
        p.drawLine(QPointF(510, y), QPointF(514, y));
    }
    // Each part has an 8-pixel column starting at 252 + 8 * (part - 1). The 16-pixel rectangle
    // starts 4 pixels earlier, which centres the number on its column; part 32 has its column at
    // 500 and its rectangle from 496 to 512.
    for (int part : {1, 4, 8, 12, 16, 20, 24, 28, 32})
        Label(p, QRectF(252 + 8 * (part - 1) - 4, 157, 16, 8), std::to_string(part).c_str(), 5,
              QColor(0, 90, 90));
}

// The grey ground must come first, as it covers the whole picture. Display must follow
// SystemSection and EqSection: their frames reach x = 243, while the bezel starts at 211 and hides
// the ends.
void PaintFrontPanel(QPainter& p) {
    p.fillRect(QRectF(0, 0, 730, 458), art::kPanelGrey);
    Header(p);
    SystemSection(p);
    EqSection(p);
    EffectSection(p);
    PartSection(p);
    ReceiveStrip(p);
    KeyboardStrip(p);
    PartMatrix(p);
    Display(p);
}

// ---- Logos -------------------------------------------------------------------------

struct LogoStyle {
    int id;
    const char* name;
    const char* subtitle;
    QColor accent;
};

// PictureSize accepts only these ids as logos. A new logo needs an entry here and a case in
// StyleOf: without the entry it is never drawn, without the case it is drawn as the MU80.
constexpr std::array<int, 5> kLogoIds{510, 511, 530, 531, 600};

LogoStyle StyleOf(int id) {
    switch (id) {
    case 511:
        return {id, "DB50XG", "WAVETABLE DAUGHTERBOARD", QColor(80, 170, 255)};
    case 530:
        return {id, "MU50", "TONE GENERATOR", QColor(255, 170, 40)};
    case 531:
        return {id, "SW60XG", "SOUND CARD", QColor(120, 220, 90)};
    case 600:
        return {id, "LEVEL 1", "XG SYSTEM LEVEL 1", QColor(220, 220, 220)};
    // 510 has no case of its own and is served here.
    default:
        return {id, "MU80", "TONE GENERATOR", QColor(255, 70, 60)};
    }
}

// The XG mark: two bold letters in a rounded frame.
void XgMark(QPainter& p, const QRectF& r, const QColor& ink) {
    p.save();
    p.setPen(QPen(ink, 1.4));
    p.setBrush(Qt::NoBrush);
    // Inset by half the pen width, so that the whole outline stays inside `r`.
    p.drawRoundedRect(r.adjusted(0.7, 0.7, -0.7, -0.7), 3, 3);
    QFont f(QStringLiteral("DejaVu Sans"));
    // Letter height follows the frame: for the 21-pixel mark on the logos, 21 * 0.62 = 13.02 gives
    // 13 pixels.
    f.setPixelSize(static_cast<int>(r.height() * 0.62));
    f.setBold(true);
    f.setItalic(true);
    p.setFont(f);
    p.setPen(ink);
    p.drawText(r, Qt::AlignCenter, QStringLiteral("XG"));
    p.restore();
}

void PaintLogo(QPainter& p, int id) {
    const LogoStyle s = StyleOf(id);
    const QRectF all(0, 0, kLogoWidth, kLogoHeight);
    QLinearGradient g(all.topLeft(), all.bottomLeft());
    g.setColorAt(0, QColor(20, 20, 22));
    g.setColorAt(1, QColor(4, 4, 6));
    p.setPen(QPen(QColor(90, 92, 98), 1));
    p.setBrush(g);
    // The area outside the rounded corners is not painted and stays transparent, as Picture
    // cleared it.
    p.drawRoundedRect(all.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    XgMark(p, QRectF(5, 6, 30, 21), QColor(235, 235, 235));

    QFont name(QStringLiteral("DejaVu Sans"));
    name.setPixelSize(17);
    name.setBold(true);
    name.setItalic(true);
    p.setFont(name);
    p.setPen(s.accent);
    p.drawText(QRectF(40, 2, 106, 21), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromLatin1(s.name));
    LabelLeft(p, QRectF(41, 21, 106, 9), s.subtitle, 6, QColor(190, 190, 190));
}

// ---- A/D page -------------------------------------------------------------------------

// In the page's own coordinates: the display area starts at (213, 79).
void PaintAdPage(QPainter& p) {
    const QRectF all(0, 0, kAdPageWidth, kAdPageHeight);
    p.fillRect(all, PanelColour(6));
    // Light plates under the knobs and switches, so that the controls'
    // grey surrounds sit on the panel colour they are drawn for.
    auto plate = [&](const QRectF& r) {
        p.setPen(QPen(QColor(0, 110, 110), 1));
        p.setBrush(art::kPanelGrey);
        p.drawRoundedRect(r, 3, 3);
    };
    // Plates come before their legends, which they would otherwise cover. The first holds the knob
    // legends and, from x = 289, the three at its right end; the second holds the receive
    // switches.
    plate(QRectF(20.5, 16.5, 308, 58));
    plate(QRectF(62.5, 76.5, 204, 13));
    LabelLeft(p, QRectF(92, 4, 160, 12), "A/D INPUT PART", 7, QColor(0, 64, 64));
    KnobLabels(p, 24, 65, {"GAIN", "VOLUME", "PAN", "REV", "CHO", "VAR", "DRY"});
    LabelLeft(p, QRectF(289, 18, 38, 14), "CH");
    LabelLeft(p, QRectF(289, 34, 38, 14), "AC1");
    LabelLeft(p, QRectF(289, 50, 38, 14), "AC2");
    static constexpr std::array<const char*, 6> kSwitches{"PGM", "CC", "VOL", "PAN", "EXP", "BANK"};
    // Same 33-pixel step as the knobs. The last legend ends at 79 + 5 * 33 + 21 = 265, just inside
    // the plate's edge at 266.5.
    for (std::size_t i = 0; i < kSwitches.size(); ++i)
        LabelLeft(p, QRectF(79 + 33.0 * static_cast<qreal>(i), 77, 21, 12), kSwitches[i], 6);
    LabelLeft(p, QRectF(16, 77, 44, 12), "RECEIVE", 6, QColor(0, 64, 64));
}

// Decides which ids exist: for any other id the default QSize counts as empty, and both Draw and
// Picture test for that.
QSize PictureSize(int id) {
    if (id == kFrontPanelImage) return {730, 458};
    if (id == kAdPageImage) return {kAdPageWidth, kAdPageHeight};
    for (int logo : kLogoIds)
        if (logo == id) return {kLogoWidth, kLogoHeight};
    return {};
}

} // namespace

// Sized in pixels, not points, so that legends keep their fit in the fixed rectangles whatever the
// screen's font resolution.
QFont LegendFont(int pixels) {
    QFont f(QStringLiteral("DejaVu Sans Condensed"));
    f.setPixelSize(pixels);
    f.setBold(true);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

int LogoImage(int synthFamily, int synthModel) {
    return SynthFor(synthFamily, synthModel).logoImage;
}

// The reference points into the map. Map nodes don't move when others are added and nothing here
// removes one, so it stays valid as long as this object lives.
const QPixmap& PanelPictures::Picture(int id, qreal dpr) {
    // Rounding to hundredths gives an exact key in place of a floating-point one: 1.25 becomes
    // 125, and 1.251 shares that picture.
    const int key = static_cast<int>(std::lround(dpr * 100.0));
    const auto it = cache_.find({id, key});
    if (it != cache_.end()) return it->second;
    const QSize size = PictureSize(id);
    // Rounded up so that no edge is cut off: at a ratio of 1.25, 730 by 458 becomes 913 by 573
    // device pixels.
    QPixmap pix(static_cast<int>(std::ceil(size.width() * dpr)),
                static_cast<int>(std::ceil(size.height() * dpr)));
    // Must be set before the painter opens, so that the paint functions can work in logical pixels
    // at every ratio.
    pix.setDevicePixelRatio(dpr);
    // A new pixmap has undefined contents, which would show at the rounded corners of the logos.
    pix.fill(Qt::transparent);
    if (!size.isEmpty()) {
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        if (id == kFrontPanelImage)
            PaintFrontPanel(p);
        else if (id == kAdPageImage)
            PaintAdPage(p);
        else
            PaintLogo(p, id);
    }
    return cache_.emplace(std::make_pair(id, key), std::move(pix)).first->second;
}

void PanelPictures::Draw(QPainter& p, int id, QPoint at) {
    // Stops an unknown id before Picture, which would otherwise cache an empty pixmap for it.
    if (PictureSize(id).isEmpty()) return;
    // At the zoom the panel is painted with, so the picture stays sharp.
    p.drawPixmap(at, Picture(id, PaintedPixelRatio(p)));
}

} // namespace ondrix
