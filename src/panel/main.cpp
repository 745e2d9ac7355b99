// Ondrix: an editor for Yamaha XG tone generators.

#include "model/SynthModels.h"
#include "panel/PanelMessages.h"
#include "panel/RtMidiPanelPorts.h"
#include "panel/TMainDialog.h"

#include <QApplication>
#include <QStringList>
#include <memory>

namespace {

// Reads the command line, builds the MIDI ports and the panel, then either saves one picture of
// the panel or runs the event loop. The message boxes and the ports are locals of main declared
// before the panel, which gets plain pointers to them, so they are destroyed after it. Option
// gives an empty string for a flag that is absent or stands last without a value.
QString Option(const QStringList& args, const QString& name) {
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    // --screenshot FILE [--synth MU80|MU50|DB50|SW60|LVL1] [--page 0..7]: save a
    // picture of the panel and quit, without opening any MIDI port.
    const QString shot = Option(args, QStringLiteral("--screenshot"));
    const auto synth =
        ondrix::FindSynthByConfig(Option(args, QStringLiteral("--synth")).toStdString());

    ondrix::MessageBoxMidiErrors errors;
    ondrix::MessageBoxPrompt prompt;
    // Stays null for a screenshot; the panel then works as if there were no MIDI system.
    std::unique_ptr<ondrix::RtMidiPanelPorts> ports;
    if (shot.isEmpty())
        ports = std::make_unique<ondrix::RtMidiPanelPorts>(
            ondrix::platform::ChooseMidiApi(std::nullopt), errors);
    ondrix::TMainDialog panel({.synthFamily = synth ? synth->family : 0,
                               .synthModel = synth ? synth->model : ondrix::MODEL_MU,
                               .ports = ports.get(),
                               .prompt = &prompt,
                               .errors = &errors});
    // The panel needs both boxes at construction, so they can get it as their parent only
    // afterwards.
    errors.SetParent(&panel);
    prompt.SetParent(&panel);
    panel.setWindowTitle(QStringLiteral("Ondrix"));
    if (!shot.isEmpty()) {
        // toInt gives 0 for a missing or non-numeric value, so page 0 is shown then.
        panel.SelectPage(Option(args, QStringLiteral("--page")).toInt());
        return panel.grab().save(shot) ? 0 : 1;
    }
    panel.show();
    return QApplication::exec();
}
