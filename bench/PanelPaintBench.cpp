// SPDX-License-Identifier: GPL-3.0-or-later
// Painting the whole panel once, offscreen: at 100 % straight into an image,
// and through the zoomed view at 200 % as the window shows it.

#include "panel/TMainDialog.h"
#include "program/PanelView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

namespace ondrix {
namespace {

// Built on the first call and kept until exit, as Qt allows one QApplication at a time and needs
// it before any widget exists.
QApplication& App() {
    // QApplication holds argc by reference and needs argv for its whole life, so these are static
    // too.
    static int argc = 1;
    static char name[] = "ondrix_bench";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        // Must precede the constructor, which loads the platform plugin; a value already in the
        // environment wins.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
    return *app;
}

std::unique_ptr<QWidget> MakePanel() {
    return std::make_unique<TMainDialog>(TMainDialog::Options{});
}

void BM_PaintPanel(benchmark::State& state) {
    App();
    auto panel = MakePanel();
    panel->show();
    // Handles events pending after show() here, outside the timed loop.
    QApplication::processEvents();
    QImage image(panel->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        panel->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintPanel)->Unit(benchmark::kMillisecond);

void BM_PaintZoomedView(benchmark::State& state) {
    App();
    PanelView view;
    // release() gives up ownership, so the panel is not deleted when this statement ends.
    view.SetPanel(MakePanel().release());
    view.SetZoom(static_cast<int>(state.range(0)));
    // Asked for only once panel and zoom are set; the image below takes its size from the view.
    view.resize(view.ZoomedPanelSize());
    view.show();
    QApplication::processEvents();
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintZoomedView)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ondrix
