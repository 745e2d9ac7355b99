// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/testAboutDlg.h"

#include "app/AboutTexts.h"
#include "program/ProgramArt.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace ondrix {
namespace {

// Shows an About dialog made of labels at fixed coordinates over a painted background. Both
// constructors end in SetUp, one with a default version object and one with the caller's. SetUp
// first gives the labels their built-in texts, then passes the version label's text and the
// version data to MakeAboutTexts and writes the results over three of the labels. The getters read
// back what the labels show.
constexpr int kTextLimit = 255;

// The cut comes after decoding, so it counts QString characters and cannot split a UTF-8 sequence:
// of 300 letters the first 255 stay.
QString FromView(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).left(kTextLimit);
}

// Statics draw black on no background of their own, so the picture shows
// through.
QLabel* Static(QWidget* parent, int id, const QString& text, Qt::Alignment align,
               const QRect& geometry) {
    auto* l = new QLabel(text, parent);
    // An id of 0 is for a label that needs no lookup, such as the series line in SetUp; it gets no
    // object name.
    if (id != 0) l->setObjectName(QStringLiteral("static%1").arg(id));
    l->setAlignment(align | Qt::AlignVCenter);
    l->setGeometry(geometry);
    // Without this the text would take the colour of the desktop theme, which may be too light for
    // the picture.
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(pal);
    l->setAutoFillBackground(false);
    return l;
}

} // namespace

testAboutDlg::testAboutDlg(QWidget* parent) : QDialog(parent) {
    const ProjectRCVersion version;
    SetUp(version);
}

testAboutDlg::testAboutDlg(QWidget* parent, const ProjectRCVersion& version) : QDialog(parent) {
    SetUp(version);
}

void testAboutDlg::SetUp(const ProjectRCVersion& version) {
    setWindowTitle(QStringLiteral("About Ondrix"));
    setObjectName(QStringLiteral("AboutDlg"));
    // No layout manages the children, so the positions below hold only at this size.
    setFixedSize(kAboutPictureSize);

    const int w = kAboutPictureSize.width();
    // Equal margins keep the text centred: with w = 400 the label runs from 60 to 340.
    version_ = Static(this, 22001, FromView(kAboutVersionLabel), Qt::AlignHCenter,
                      QRect(60, 110, w - 120, 20));
    QFont bold = version_->font();
    bold.setBold(true);
    // Relative to the default font, so a size of 10 points becomes 12.5.
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    version_->setFont(bold);
    Static(this, 0, QStringLiteral("Yamaha XG Series Editor"), Qt::AlignHCenter,
           QRect(60, 134, w - 120, 18));
    copyright_ = Static(this, 22002, FromView(kAboutCopyrightLabel), Qt::AlignHCenter,
                        QRect(20, 162, w - 40, 18));
    special_ = Static(this, 22003, QString(), Qt::AlignRight, QRect(20, 184, w - 40, 18));
    license_ = Static(this, 22004, FromView(kAboutLicenseLine), Qt::AlignHCenter,
                      QRect(10, 204, w - 20, 18));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon1001"));
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    icon->setGeometry(22, 108, 32, 32);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("button1"));
    ok->setDefault(true);
    // Half the button's width is taken off the middle: with w = 400 it runs from 160 to 240.
    ok->setGeometry(w / 2 - 40, 230, 80, 26);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // The version label is an input here, so it must hold its built-in text before this call. At
    // most kAboutLabelChars - 1 characters of it are passed on.
    const AboutTexts texts = MakeAboutTexts(
        version, version_->text().left(static_cast<qsizetype>(kAboutLabelChars - 1)).toStdString());
    // Only the text is replaced; the bold font set above stays. The license label keeps its first
    // text.
    version_->setText(FromView(texts.versionLine));
    copyright_->setText(FromView(texts.copyright));
    special_->setText(FromView(texts.specialBuild));
}

QString testAboutDlg::VersionLine() const {
    return version_->text();
}
QString testAboutDlg::CopyrightLine() const {
    return copyright_->text();
}
QString testAboutDlg::SpecialBuildLine() const {
    return special_->text();
}
QString testAboutDlg::LicenseLine() const {
    return license_->text();
}

void testAboutDlg::paintEvent(QPaintEvent*) {
    // The picture is drawn at the size it is shown, then fills the client.
    QPainter p(this);
    // QSizeF makes the divisions below floating-point; whole numbers would give a factor of 0 for
    // a dialog smaller than the picture. At the fixed size both factors are 1.
    const QSizeF s = size();
    p.scale(s.width() / kAboutPictureSize.width(), s.height() / kAboutPictureSize.height());
    PaintAboutBackground(p);
}

} // namespace ondrix
