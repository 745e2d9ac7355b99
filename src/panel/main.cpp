// Ondrix: an editor for Yamaha XG tone generators.

#include "app/EditorCore.h"
#include "panel/ControlGallery.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ondrix::EditorCore core;
    core.SetUp(0, ondrix::MODEL_MU);
    ondrix::ControlGallery window(core);
    // --screenshot FILE: save a picture of the window and quit (for looking
    // at the artwork without a display).
    const QStringList args = QApplication::arguments();
    const qsizetype shot = args.indexOf(QStringLiteral("--screenshot"));
    if (shot >= 0 && shot + 1 < args.size()) return window.grab().save(args.at(shot + 1)) ? 0 : 1;
    window.show();
    return QApplication::exec();
}
