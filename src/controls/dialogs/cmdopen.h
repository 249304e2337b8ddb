#pragma once

#include <QStringList>
#include <QWidget>
#include <optional>
#include <stdexcept>
#include <deque>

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

// A small control without a visible role that shows the standard open and
// save dialogs and keeps what the user chose.
class cmdopen : public QWidget
{
    Q_OBJECT
public:
    explicit cmdopen(QWidget *parent = nullptr);

    bool CancelError = false;
    bool MultiSelect = false;
    QString DefaultFilename;
    QString DialogTitle;
    QString InitialDir;
    QString Filter;
    qint16 FilterIndex = 1;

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

    // What the last dialog was asked to show (also when a test answered it).
    struct Request {
        enum Kind { Open, Save } kind = Open;
        QString title;
        QString initialDir;
        QString defaultName;
        QStringList nameFilters;  // "Description (patterns)"
        int selectedFilter = 0;   // 0-based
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
};
