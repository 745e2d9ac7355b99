// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/QtText.h"
#include "program/QtFileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace ondrix {
namespace {

} // namespace

// Runs a Qt file dialog set up from a FileDialogSpec and returns the chosen path, or nothing on
// cancel. QtNameFilters splits the filter at the bars and reads the parts in pairs, dropping a
// last name without patterns. The name is cut at its first bracket and the patterns are put in
// anew: "Setup (*.XGS)|*.XGS|" becomes "Setup (*.XGS *.xgs)".
QStringList QtNameFilters(std::string_view filter) {
    const QStringList parts = QtText(filter).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString name = parts[i].section(QLatin1Char('('), 0, 0).trimmed();
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            patterns << pattern;
            if (pattern.toLower() != pattern) patterns << pattern.toLower();
        }
        out << QStringLiteral("%1 (%2)").arg(name, patterns.join(QLatin1Char(' ')));
    }
    return out;
}

std::optional<std::string> QtFileDialogs::ChooseFile(const FileDialogSpec& spec) {
    QFileDialog dlg(parent_);
    dlg.setAcceptMode(spec.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(spec.save            ? QFileDialog::AnyFile
                    : spec.fileMustExist ? QFileDialog::ExistingFile
                                         : QFileDialog::AnyFile);
    if (!spec.title.empty()) dlg.setWindowTitle(QtText(spec.title));
    const QStringList filters = QtNameFilters(spec.filter);
    dlg.setNameFilters(filters);
    // The index counts from 1, so 2 selects filters[1]; a value outside the list leaves the
    // dialog's own choice.
    if (spec.filterIndex >= 1 && spec.filterIndex <= filters.size())
        dlg.selectNameFilter(filters[spec.filterIndex - 1]);
    dlg.setDefaultSuffix(QtText(spec.defaultExtension));
    if (!spec.overwritePrompt) dlg.setOption(QFileDialog::DontConfirmOverwrite);
    dlg.setOption(QFileDialog::ReadOnly, false);

    // The initial name is the current file's path: its folder, and its name
    // when it has one of its own (not the bare program name).
    const QFileInfo initial(QString::fromStdString(spec.initialName));
    // Only an absolute path sets the folder. A relative name gives just its last part, and the
    // dialog keeps its own starting folder.
    if (!spec.initialName.empty() && initial.isAbsolute()) {
        dlg.setDirectory(initial.absolutePath());
        dlg.selectFile(initial.fileName());
    } else if (!spec.initialName.empty()) {
        dlg.selectFile(initial.fileName());
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return dlg.selectedFiles().front().toStdString();
}

} // namespace ondrix
