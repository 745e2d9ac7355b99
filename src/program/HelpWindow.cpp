// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/HelpWindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace ondrix {

// Shows local HTML pages in a text browser that keeps the history itself; the buttons only drive
// it and follow its signals. Every page change also renames the window. The first page is loaded
// last, once all connections stand, so that it goes through the same path as later ones.
HelpWindow::HelpWindow(QWidget* parent, const std::filesystem::path& contents)
    : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)),
      home_(QUrl::fromLocalFile(QString::fromStdString(contents.string()))) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Ondrix Help"));
    browser_->setOpenExternalLinks(true);

    auto* back = new QPushButton(QStringLiteral("&Back"), this);
    auto* forward = new QPushButton(QStringLiteral("&Forward"), this);
    auto* home = new QPushButton(QStringLiteral("&Contents"), this);
    // A new browser has no history, and its signals enable the buttons as soon as there is
    // somewhere to go.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(home, &QPushButton::clicked, this, &HelpWindow::ShowContents);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString page = browser_->documentTitle();
        // A page without a title falls back to the general one instead of keeping the previous
        // page's.
        setWindowTitle(page.isEmpty() ? QStringLiteral("Ondrix Help") : page);
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(home);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);
    resize(760, 640);
    browser_->setSource(home_);
}

void HelpWindow::ShowContents() {
    // This is ordinary navigation, so Back leads from the contents to the page that was being
    // read.
    browser_->setSource(home_);
}

} // namespace ondrix
