// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/dialogs/PrinterHost.h"
#include "controls/dialogs/StoredProperty.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <optional>
#include <stdexcept>

class PropertyBag;

// The error a cancelled dialog raises when CancelError is true.
struct CancelError : std::runtime_error {
    static constexpr int kNumber = 32755;
    CancelError() : std::runtime_error("Cancel was selected.") {}
    int number() const { return kNumber; }
    QString description() const { return QStringLiteral("Cancel was selected."); }
    QString helpFile() const { return QStringLiteral("cmdlg98.chm"); }
    int helpContext() const { return kNumber; }
};

// What a font dialog hands back.
struct FontChoice {
    QString family;
    double pointSize = 10;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color = Qt::black;
};

// What a printer dialog hands back: the chosen printer and its settings.
struct PrinterChoice {
    QString deviceName;
    PrinterSettings settings;
};

// A small control without a visible role that shows the standard open, save,
// font, colour, page setup and printer dialogs and keeps what the user chose.
class cmdopen : public QWidget
{
    Q_OBJECT
public:
    explicit cmdopen(QWidget *parent = nullptr);

    // Stored properties: each set tells the host (PropertyChanged).
    template <typename T> using Stored = StoredProperty<cmdopen, T>;
    Stored<bool> CancelError{this, "CancelError", false};
    Stored<bool> MultiSelect{this, "MultiSelect", false};
    Stored<QString> DefaultFilename{this, "DefaultFilename"};
    Stored<QString> DialogTitle{this, "DialogTitle"};
    Stored<QString> InitialDir{this, "InitialDir"};
    Stored<QString> Filter{this, "Filter"};
    Stored<qint16> FilterIndex{this, "FilterIndex", 1};

    // The font chosen by the last successful ShowFont (not stored).
    QString FontName = QStringLiteral("Arial");
    qint16 FontSize = 10;
    quint32 FontColor = 0; // red in the lowest byte
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikeThru = false;

    // Always opens on Arial, 13 pixels, normal weight, black; sizes 10 to 72.
    void ShowFont();
    // Sixteen white custom colours on every call; no value after a cancel.
    std::optional<quint32> ShowColor();
    // The choices are not kept.
    void ShowPageSetup();
    // Makes the chosen printer current and copies its settings onto it.
    void ShowPrinter();

    static constexpr int kMinFontSize = 10, kMaxFontSize = 72;
    static QFont startingFont();

    // The host's current printer (by default the program's one).
    void setPrinterHost(PrinterHost *host) { printerHost_ = host; }
    PrinterHost &printerHost() const { return printerHost_ ? *printerHost_ : PrinterHost::instance(); }

    // Test seams for the other dialogs; nullopt (or false) stands for a cancel.
    static void setNextFontAnswer(std::optional<FontChoice> choice);
    static void setNextColorAnswer(std::optional<QColor> colour);
    static void setNextPageSetupAnswer(bool accepted);
    static void setNextPrinterAnswer(std::optional<PrinterChoice> choice);
    // What the last colour dialog offered as custom colours.
    static QList<QColor> lastCustomColors() { return lastCustomColors_; }

    // Shows the open dialog; on success replaces the results.
    void ShowOpen();
    // Shows the save dialog (asks before replacing a file); one result.
    void ShowSave();

    // Results, unset until the first successful dialog. Items are numbered
    // from 1; reading an unset collection or a missing item throws.
    bool hasResults() const { return fileNames_.has_value(); }
    QString cFileName(int item) const;
    QString cFileTitle(int item) const;
    int resultCount() const { return fileNames_ ? int(fileNames_->size()) : 0; }

    void loadProperties(const PropertyBag &bag);
    void saveProperties(PropertyBag &bag) const;

    // The filter pairs: "|" and NUL both separate descriptions and patterns.
    static QStringList filterPairs(const QString &filter);
    // Every "|" becomes a NUL character; the length stays.
    static QString ConvertFilter(const QString &filter);

    // What the last dialog was asked to show (also when a test answered it).
    struct Request {
        enum Kind { Open, Save } kind = Open;
        QString title;
        QString initialDir;
        QString defaultName;
        QStringList nameFilters; // "Description (patterns)"
        int selectedFilter = 0;  // 0-based
        bool multiSelect = false;
        bool fileMustExist = false;
        bool confirmOverwrite = false;
    };
    const Request &lastRequest() const { return lastRequest_; }

    // Test seam: the next dialogs return these answers without being shown;
    // nullopt stands for a cancel.
    static void setNextAnswer(std::optional<QStringList> paths);
    static void clearAnswers();

    static constexpr int kWidth = 25, kHeight = 24;

    // Called by the stored properties when one is set.
    void storedPropertyChanged(const QString &key) { emit PropertyChanged(key); }

signals:
    // A stored property changed (for the host that persists them).
    void PropertyChanged(const QString &key);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void show(Request::Kind kind);
    std::optional<QStringList> runDialog(const Request &request);
    void cancelPath();
    void parseSelection(const QStringList &paths);

    std::optional<QStringList> fileNames_;
    std::optional<QStringList> fileTitles_;
    Request lastRequest_;
    struct Answer {
        bool accepted;
        QStringList paths;
    };
    static std::deque<Answer> answers_;
    static std::deque<std::optional<FontChoice>> fontAnswers_;
    static std::deque<std::optional<QColor>> colorAnswers_;
    static std::deque<bool> pageSetupAnswers_;
    static std::deque<std::optional<PrinterChoice>> printerAnswers_;
    static QList<QColor> lastCustomColors_;
    PrinterHost *printerHost_ = nullptr;
};
