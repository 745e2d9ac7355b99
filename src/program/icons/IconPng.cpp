// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program icon as PNG pictures for the desktop's icon theme:
//   ondrix_icon_png FOLDER SIZE...   writes FOLDER/SIZE/ondrix.png for each size.

#include "program/ProgramArt.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: ondrix_icon_png FOLDER SIZE...\n");
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const int size = std::stoi(argv[i]);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        ondrix::PaintProgramIcon(p, size);
        p.end();
        const QString dir = folder + QStringLiteral("/%1").arg(size);
        if (!QDir().mkpath(dir) || !image.save(dir + QStringLiteral("/ondrix.png"), "PNG")) {
            std::fprintf(stderr, "ondrix_icon_png: cannot write %s\n", qPrintable(dir));
            return 2;
        }
    }
    return 0;
}
