// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog control's page setup and printer dialogs. They are a library of
// their own, with Qt's printing module: the window never shows them, so the
// program neither contains nor loads them.

#include "controls/dialogs/cmdopen.h"

#include "controls/dialogs/DialogAnswers.h"

#include <QPageSetupDialog>
#include <QPrintDialog>

std::deque<bool> cmdopen::pageSetupAnswers_;
std::deque<std::optional<PrinterChoice>> cmdopen::printerAnswers_;

void cmdopen::setNextPageSetupAnswer(bool accepted)
{
    pageSetupAnswers_.push_back(accepted);
}

void cmdopen::setNextPrinterAnswer(std::optional<PrinterChoice> choice)
{
    printerAnswers_.push_back(std::move(choice));
}

void cmdopen::ShowPageSetup()
{
    bool accepted = false;
    if (!takeAnswer(pageSetupAnswers_, accepted)) {
        // The dialog writes its choices into the printer it is given: give
        // it a copy, so that they are not kept.
        const std::unique_ptr<QPrinter> scratch = copyOfPrinter(printerHost().current());
        QPageSetupDialog dialog(scratch.get(), window());
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted)
        cancelPath();
}

void cmdopen::ShowPrinter()
{
    PrinterHost &host = printerHost();
    std::optional<PrinterChoice> choice;
    if (!takeAnswer(printerAnswers_, choice)) {
        QPrintDialog dialog(&host.current(), window());
        if (dialog.exec() == QDialog::Accepted) {
            const QPrinter &p = host.current();
            PrinterChoice c;
            c.deviceName = p.printerName();
            c.settings.copies = p.copyCount();
            c.settings.duplex = p.duplex();
            c.settings.orientation = p.pageLayout().orientation();
            c.settings.paperSize = p.pageLayout().pageSize().id();
            c.settings.printQuality = p.resolution();
            c.settings.colorMode = p.colorMode();
            c.settings.paperSource = p.paperSource();
            choice = c;
        }
    }
    if (!choice) {
        cancelPath();
        return;
    }
    const QString chosen = choice->deviceName.toUpper();
    if (host.deviceName() != chosen)
        host.makeCurrent(chosen);
    applyPrinterSettings(host, choice->settings);
}
