// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/ProgramDialogs.h"

#include "app/MessageBoxes.h"
#include "controls/QtText.h"
#include "program/BuiltInSynthDlg.h"
#include "program/HelpWindow.h"
#include "program/MidiFileSettingsDlg.h"
#include "program/SynthDlg.h"
#include "program/testAboutDlg.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <cstdlib>

#ifndef ONDRIX_MANUAL_SOURCE_DIR
// Implements the dialog interface with Qt windows and finds the manual on disk. The synth, About
// and differences dialogs live for one call each, while the help window is created once and reused
// until ReleaseHelp. OpenHelp looks for the manual on every call before it touches that window, so
// a manual that has gone is reported even if the window exists.
#define ONDRIX_MANUAL_SOURCE_DIR ""
#endif
#ifndef ONDRIX_MANUAL_INSTALL_DIR
#define ONDRIX_MANUAL_INSTALL_DIR "share/doc/ondrix/manual"
#endif

namespace ondrix {
namespace fs = std::filesystem;

namespace {

constexpr const char* kContentsPage = "index.html";
constexpr std::string_view kHelpTitle = "Ondrix Help";
constexpr std::string_view kNoManual = "The Ondrix manual was not found.";

class QtDialogs final : public ProgramDialogs {
  public:
    explicit QtDialogs(MessageBoxes& boxes) : boxes_(boxes) {}
    ~QtDialogs() override { ReleaseHelp(); }

    void RunSynthDialog(QWidget* parent, EditState& state) override {
        // The dialog gets the detector set last, so a change shows up the next time the dialog is
        // opened.
        SynthDlg dlg(parent, state, detect_);
        dlg.exec();
    }
    void SetSynthDetector(SynthDetector detect) override { detect_ = std::move(detect); }
    void RunMidiFileSettings(QWidget* parent, MidiFileSettings& settings, int synthFamily,
                             bool hasKeptSong) override {
        ShowMidiFileSettings(parent, settings, synthFamily, hasKeptSong);
    }
    bool RunBuiltInSynthSettings(QWidget* parent, SynthSettings& settings) override {
        return ShowBuiltInSynthSettings(parent, settings);
    }
    void RunAbout(QWidget* parent) override {
        testAboutDlg dlg(parent);
        dlg.exec();
    }
    void ShowDifferences(QWidget* parent, std::string_view title, std::string_view text) override {
        // The parent does not have to die for the dialog to go: the pointer deletes it after exec,
        // and a deleted child removes itself from its parent.
        std::unique_ptr<QDialog> dlg(MakeDifferencesDialog(parent, title, text));
        dlg->exec();
    }
    bool OpenHelp(QWidget* parent) override {
        const auto contents = FindManual();
        if (!contents) {
            boxes_.ShowBox(kNoManual, kHelpTitle, BoxIcon::Warning, BoxButtons::Ok);
            return false;
        }
        // The path is used only when a window is created; a window that exists keeps the one it
        // was given.
        if (help_ == nullptr) help_ = new HelpWindow(parent, *contents);
        help_->ShowContents();
        help_->show();
        help_->raise();
        help_->activateWindow();
        return true;
    }
    void ReleaseHelp() override {
        // Deletion waits for the event loop, so events still being handled by the window can
        // finish. Clearing the pointer at once lets the next OpenHelp create a new window instead
        // of reusing the dying one.
        if (help_ != nullptr) help_->deleteLater();
        help_ = nullptr;
    }

  private:
    // Held by reference, so the message boxes must outlive this object.
    MessageBoxes& boxes_;
    SynthDetector detect_;
    // Becomes null by itself when the window is deleted elsewhere, for instance along with its
    // parent.
    QPointer<HelpWindow> help_;
};

std::optional<fs::path> ContentsIn(const fs::path& dir) {
    std::error_code ec;
    const fs::path page = dir / kContentsPage;
    // An empty folder is refused because the page would then be looked up in the current
    // directory. With `ec`, a failed check counts as not found instead of throwing.
    if (!dir.empty() && fs::is_regular_file(page, ec)) return page;
    return std::nullopt;
}

} // namespace

std::optional<fs::path> FindManual() {
    // A folder named here but lacking the contents page is passed over, and the search goes on.
    if (const char* env = std::getenv("ONDRIX_MANUAL_DIR"); env != nullptr && *env != '\0')
        if (auto page = ContentsIn(env)) return page;
    const fs::path installed(ONDRIX_MANUAL_INSTALL_DIR);
    const fs::path exeDir = QCoreApplication::applicationDirPath().toStdString();
    // A relative install path starts from the folder above the program's: /usr/bin/ondrix looks in
    // /usr/bin/../share/doc/ondrix/manual.
    if (auto page = ContentsIn(installed.is_absolute() ? installed : exeDir / ".." / installed))
        return page;
    return ContentsIn(ONDRIX_MANUAL_SOURCE_DIR);
}

QDialog* MakeDifferencesDialog(QWidget* parent, std::string_view title, std::string_view text) {
    constexpr int kWidth = 560;
    constexpr int kHeight = 420;
    auto* dlg = new QDialog(parent);
    dlg->setObjectName(QStringLiteral("DifferencesDlg"));
    dlg->setWindowTitle(QtText(title));
    auto* view = new QPlainTextEdit(dlg);
    view->setObjectName(QStringLiteral("differences"));
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setPlainText(QtText(text));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dlg);
    // Close has the reject role, so the button box reports it through rejected.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    auto* layout = new QVBoxLayout(dlg);
    layout->addWidget(view);
    layout->addWidget(buttons);
    dlg->resize(kWidth, kHeight);
    return dlg;
}

std::unique_ptr<ProgramDialogs> MakeQtDialogs(MessageBoxes& boxes) {
    return std::make_unique<QtDialogs>(boxes);
}

} // namespace ondrix
