// Ondrix: an editor for Yamaha XG tone generators.

#include "app/EditorCore.h"
#include "panel/ControlGallery.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ondrix::EditorCore core;
    core.SetUp(0, ondrix::MODEL_MU);
    ondrix::ControlGallery window(core);
    window.show();
    return QApplication::exec();
}
