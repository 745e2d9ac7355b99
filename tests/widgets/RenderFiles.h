// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the widget tests' PNG renders go, and how far two renders differ.

#include <QDir>
#include <QImage>
#include <QString>

namespace ondrix::test {

// The render folder of the build, or a folder in it ("program", "panel"),
// made if it is not there.
inline QString RenderDir(const QString& sub = QString()) {
    const QString dir = sub.isEmpty() ? QStringLiteral(ONDRIX_RENDER_DIR)
                                      : QStringLiteral(ONDRIX_RENDER_DIR "/") + sub;
    QDir().mkpath(dir);
    return dir;
}

// The number of pixels that differ; -1 for pictures of different sizes.
inline int DifferentPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++n;
    return n;
}

} // namespace ondrix::test
