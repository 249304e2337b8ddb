// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/dialogs/PrinterHost.h"

#include <QPrinterInfo>
#include <exception>
#include <functional>

// Applies printer settings to a target, holds a current printer and duplicates printers.
// PrinterHost is itself such a target, so settings applied to it land in the printer it owns. The
// device is chosen first, with makeCurrent, and the settings follow, since they go to whichever
// printer is current at that moment.
QStringList applyPrinterSettings(PrinterTarget &target, const PrinterSettings &s)
{
    const std::pair<const char *, std::function<void()>> steps[] = {
        {"copies", [&] { target.setCopies(s.copies); }},
        {"duplex", [&] { target.setDuplex(s.duplex); }},
        {"orientation", [&] { target.setOrientation(s.orientation); }},
        {"paper size", [&] { target.setPaperSize(s.paperSize); }},
        {"print quality", [&] { target.setPrintQuality(s.printQuality); }},
        {"colour mode", [&] { target.setColorMode(s.colorMode); }},
        {"paper source", [&] { target.setPaperSource(s.paperSource); }},
    };
    QStringList refused;
    for (const auto &[name, step] : steps) {
        // The try sits inside the loop, so a setter that throws costs only its own setting. An
        // exception not derived from std::exception would still end the loop.
        try {
            step();
        } catch (const std::exception &) {
            refused << QLatin1String(name);
        }
    }
    return refused;
}

PrinterHost::PrinterHost()
    : printer_(std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter())), currentName_(printer_->printerName())
{
}

PrinterHost &PrinterHost::instance()
{
    static PrinterHost host;
    return host;
}

QStringList PrinterHost::installedPrinters() const
{
    return overridden_ ? installedOverride_ : QPrinterInfo::availablePrinterNames();
}

void PrinterHost::makeCurrent(const QString &chosenUpper)
{
    // The argument must already be upper-cased. Without a match the printer and its kept name stay
    // as they were.
    for (const QString &name : installedPrinters())
        if (name.toUpper() == chosenUpper) {
            printer_->setPrinterName(name);
            currentName_ = name;
        }
}

std::unique_ptr<QPrinter> copyOfPrinter(const QPrinter &printer)
{
    auto copy = std::make_unique<QPrinter>();
    copy->setOutputFormat(printer.outputFormat());
    // Naming a valid printer switches a QPrinter to native output, so a copy that writes PDF must
    // not be given a name.
    if (printer.outputFormat() == QPrinter::NativeFormat)
        copy->setPrinterName(printer.printerName());
    copy->setOutputFileName(printer.outputFileName());
    copy->setPageLayout(printer.pageLayout());
    copy->setCopyCount(printer.copyCount());
    copy->setDuplex(printer.duplex());
    copy->setColorMode(printer.colorMode());
    copy->setResolution(printer.resolution());
    return copy;
}
