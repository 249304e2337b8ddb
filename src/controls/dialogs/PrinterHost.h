// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <memory>

// The settings a printer dialog hands back.
struct PrinterSettings {
    int copies = 1;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QPageSize::PageSizeId paperSize = QPageSize::A4;
    int printQuality = 300; // dots per inch
    QPrinter::ColorMode colorMode = QPrinter::Color;
    QPrinter::PaperSource paperSource = QPrinter::Auto;
};

// Where the settings go: one setter per setting, any of which may refuse by
// throwing.
class PrinterTarget
{
public:
    virtual ~PrinterTarget() = default;
    virtual void setCopies(int) = 0;
    virtual void setDuplex(QPrinter::DuplexMode) = 0;
    virtual void setOrientation(QPageLayout::Orientation) = 0;
    virtual void setPaperSize(QPageSize::PageSizeId) = 0;
    virtual void setPrintQuality(int) = 0;
    virtual void setColorMode(QPrinter::ColorMode) = 0;
    virtual void setPaperSource(QPrinter::PaperSource) = 0;
};

// Copies each setting on its own, in a fixed order; one the printer refuses
// does not stop the others. Returns the names of the refused settings.
QStringList applyPrinterSettings(PrinterTarget &target, const PrinterSettings &settings);

// A new printer with the same device, output and page layout as `printer`.
std::unique_ptr<QPrinter> copyOfPrinter(const QPrinter &printer);

// The program's current printer, chosen among the installed ones.
class PrinterHost : public PrinterTarget
{
public:
    PrinterHost();
    static PrinterHost &instance();

    QPrinter &current() { return *printer_; }
    QString deviceName() const { return currentName_; }
    QStringList installedPrinters() const;

    // Every installed printer whose upper-cased name equals chosenUpper
    // becomes current in turn: the last such one stays current.
    void makeCurrent(const QString &chosenUpper);

    // For tests: the printers this host offers instead of the system's.
    void setInstalledPrinters(const QStringList &names)
    {
        installedOverride_ = names;
        overridden_ = true;
    }

    void setCopies(int n) override { printer_->setCopyCount(n); }
    void setDuplex(QPrinter::DuplexMode d) override { printer_->setDuplex(d); }
    void setOrientation(QPageLayout::Orientation o) override { printer_->setPageOrientation(o); }
    void setPaperSize(QPageSize::PageSizeId id) override { printer_->setPageSize(QPageSize(id)); }
    void setPrintQuality(int dpi) override { printer_->setResolution(dpi); }
    void setColorMode(QPrinter::ColorMode m) override { printer_->setColorMode(m); }
    void setPaperSource(QPrinter::PaperSource s) override { printer_->setPaperSource(s); }

private:
    std::unique_ptr<QPrinter> printer_;
    QString currentName_;
    QStringList installedOverride_;
    bool overridden_ = false;
};
