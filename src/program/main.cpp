// SPDX-License-Identifier: GPL-3.0-or-later
// Ondrix: an editor for Yamaha XG tone generators.

#include "app/ConfigFile.h"
#include "app/ConfigLocation.h"
#include "app/ProgramSettings.h"
#include "app/VersionBlock.h"
#include "panel/RtMidiPanelPorts.h"
#include "program/ProgramOptions.h"
#include "program/QtFileDialogs.h"
#include "program/QtMessageBoxes.h"
#include "program/SignalClose.h"
#include "program/xgApp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <sys/resource.h>

namespace {

using namespace ondrix;

// Depending on the options, prints help or version text, saves one picture of the window, or opens
// the editor and runs the event loop. main parses the arguments, fills AppOptions and
// ProgramServices and hands both to xgApp. The services carry a factory for the MIDI ports:
// NoPorts yields a null pointer, while MachinePorts returns a closure that makes RtMidi ports when
// called. The picture path takes NoPorts, so it runs without them.
std::unique_ptr<PanelPorts> NoPorts(MidiErrorReporter&) {
    return nullptr;
}

// The MIDI system: ONDRIX_MIDI_API, else [DEVICES] MidiApi of the
// configuration, else ALSA where its sequencer exists, else JACK.
std::function<std::unique_ptr<PanelPorts>(MidiErrorReporter&)>
MachinePorts(const std::optional<std::filesystem::path>& configPath) {
    // Read once, here, and copied into the closure; ChooseMidiApi runs later, at each call of the
    // factory. Without a configuration path the setting stays empty.
    std::optional<platform::MidiApi> setting;
    if (configPath)
        setting = platform::ParseMidiApi(ReadMidiApiSetting(LoadConfigFile(*configPath).document));
    return [setting](MidiErrorReporter& errors) -> std::unique_ptr<PanelPorts> {
        return std::make_unique<RtMidiPanelPorts>(platform::ChooseMidiApi(setting), errors);
    };
}

// Prints the time from the start of main to the first painted frame of the
// panel and the peak memory, then quits (for the start-up benchmark).
class FirstPaintReport final : public QObject {
  public:
    explicit FirstPaintReport(std::chrono::steady_clock::time_point start) : start_(start) {}

  protected:
    // The filter sees the event before the widget paints, so the report is queued and runs only
    // after this paint has been handled. done_ lets the first paint alone count, as more may
    // arrive before the program quits. The base class returns false, so the paint itself goes
    // ahead.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint && !done_) {
            done_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    const auto ms = std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - start_)
                                        .count();
                    // On Linux ru_maxrss is already in kilobytes, so it is printed as it is.
                    rusage usage{};
                    getrusage(RUSAGE_SELF, &usage);
                    std::printf("first-paint-ms %.1f\npeak-rss-kb %ld\n", ms, usage.ru_maxrss);
                    std::fflush(stdout);
                    QApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, e);
    }

  private:
    std::chrono::steady_clock::time_point start_;
    bool done_ = false;
};

// Returns the exit code: 0 once the picture is saved, 2 if the window is not exposed within about
// 5 seconds or the file cannot be written. A synth or zoom not given falls back to a fixed value,
// MODEL_MU and 100, and configPath is left unset.
int Screenshot(const ProgramOptions& o, QtMessageBoxes& boxes, ProgramDialogs& dialogs,
               FileDialogs& files) {
    AppOptions options;
    options.synth = o.synth.value_or(SynthChoice{0, MODEL_MU});
    options.zoom = o.zoom.value_or(100);
    options.fitWithinScreen = false;
    ProgramServices services{boxes, dialogs, files, NoPorts};
    xgApp app(services, options);
    app.InitMainWindow();
    // The call returns the page it settled on. A page the model lacks brings a warning only, and
    // the picture is still taken.
    if (app.Panel().SelectOfferedPage(o.page) != o.page)
        std::cerr << "ondrix: this model has no page " << o.page << "; showing page 0\n";
    app.Show();
    // Laid out and painted before the picture is taken.
    QElapsedTimer waited;
    waited.start();
    // windowHandle() is null until the native window exists, and exposure is reported by an event.
    // The loop therefore has to process events, in slices of at most 50 ms, and not just wait.
    while (app.Frame().windowHandle() == nullptr || !app.Frame().windowHandle()->isExposed()) {
        if (waited.elapsed() > 5000) return 2;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    QApplication::processEvents();
    const QString file = QString::fromStdString(*o.screenshot);
    if (!app.Frame().grab().save(file, "PNG")) {
        std::cerr << "ondrix: cannot write " << *o.screenshot << "\n";
        return 2;
    }
    return 0;
}

} // namespace

// Returns 0 after help or version text, 1 for options that do not parse, the result of Screenshot
// for a picture, and otherwise what the event loop returns.
int main(int argc, char** argv) {
    // Taken before anything else, so that the reported time includes setting up QApplication.
    const auto start = std::chrono::steady_clock::now();
    // Answered before the window system starts, so they work without a display.
    if (const std::vector<std::string> raw(argv + 1, argv + argc); AsksHelpOrVersion(raw)) {
        // Once help or version is asked for, --version wins wherever it stands: "--help --version"
        // prints the version.
        for (const std::string& a : raw)
            if (a == "--version") {
                std::cout << VersionText("ondrix");
                return 0;
            }
        std::cout << ProgramUsage();
        return 0;
    }
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ondrix"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.ondrix.ondrix"));

    // Built after QApplication, which removes the arguments it handles itself, such as -style,
    // from argc and argv. The option parser thus does not meet them.
    std::vector<std::string> args(argv + 1, argv + argc);
    const ParsedOptions parsed = ParseProgramOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "ondrix: " << parsed.error << "\n" << ProgramUsage();
        return 1;
    }
    const ProgramOptions& o = parsed.options;
    if (o.help) {
        std::cout << ProgramUsage();
        return 0;
    }

    // Made without a parent, as there is no main window yet. The boxes and both kinds of dialogs
    // are declared before app and so are destroyed after it.
    QtMessageBoxes boxes;
    const std::unique_ptr<ProgramDialogs> dialogs = MakeQtDialogs(boxes);
    QtFileDialogs files;
    if (o.screenshot) return Screenshot(o, boxes, *dialogs, files);

    AppOptions options;
    if (o.configPath)
        options.configPath = *o.configPath;
    else
        options.configPath = DefaultConfigPath();
    // Passed on even when empty, unlike in Screenshot, so xgApp can tell a value that was not
    // given.
    options.synth = o.synth;
    options.zoom = o.zoom;
    // With noMidi, MachinePorts is not called, so the configuration is not read for a MIDI setting
    // here.
    ProgramServices services{boxes, *dialogs, files,
                             o.noMidi ? NoPorts : MachinePorts(options.configPath), true};
    xgApp app(services, options);
    app.InitMainWindow();
    // Possible only now that the frame exists; a box shown during InitMainWindow has no parent.
    boxes.SetParent(&app.Frame());
    files.SetParent(&app.Frame());

    FirstPaintReport report(start);
    // Installed before Show(), or the first paint could be missed.
    if (o.startupReport) app.Panel().installEventFilter(&report);
    // A logout or a stop closes the window as File > Exit does.
    SignalClose signalClose([&app] { app.Frame().close(); });
    app.Show();
    if (o.file) {
        // Opened once the window is up, so its messages have a parent.
        const std::string path =
            QFileInfo(QString::fromStdString(*o.file)).absoluteFilePath().toStdString();
        // The zero delay runs this on a turn of the event loop, after exec() has started. path is
        // captured by copy because this block has ended by then, and with the frame as context the
        // call is dropped if the frame is gone.
        QTimer::singleShot(0, &app.Frame(), [&app, path] { app.OpenFile(path); });
    }
    return QApplication::exec();
}
