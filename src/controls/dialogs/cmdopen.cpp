// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/dialogs/cmdopen.h"

#include "controls/PropertyBag.h"
#include "controls/dialogs/FileDialogColumns.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>

// Shows the open and save dialogs, keeps the chosen paths, and stores, loads and paints the
// control. Both dialogs run through show(), which turns the properties into a Request, hands it to
// runDialog() and passes the paths to parseSelection(), or goes to cancelPath() when there are
// none. Queued answers are shared by all controls and are used up in the order they were added,
// before a real dialog is shown.
std::deque<cmdopen::Answer> cmdopen::answers_;

cmdopen::cmdopen(QWidget *parent) : QWidget(parent)
{
    // A fixed face, whatever size the host asks for.
    setFixedSize(kWidth, kHeight);
}

void cmdopen::setNextAnswer(std::optional<QStringList> paths)
{
    // An accepted answer with an empty list still ends as a cancel, because show() treats no paths
    // that way.
    answers_.push_back(paths ? Answer{true, *paths} : Answer{false, {}});
}

void cmdopen::clearAnswers()
{
    answers_.clear();
}

QString cmdopen::ConvertFilter(const QString &filter)
{
    QString converted = filter;
    converted.replace(u'|', QChar(0));
    return converted;
}

QStringList cmdopen::filterPairs(const QString &filter)
{
    // "Text|*.txt;*.log|All|*.*" gives "Text (*.txt *.log)" and "All (*.*)". Text already
    // converted passes through unchanged, which show() relies on, as it hands over the converted
    // Filter.
    const QStringList parts = ConvertFilter(filter).split(QChar(0));
    QStringList pairs;
    // Steps over description and pattern together; a last description without a pattern is
    // dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        pairs << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return pairs;
}

void cmdopen::ShowOpen()
{
    show(Request::Open);
}

void cmdopen::ShowSave()
{
    show(Request::Save);
}

void cmdopen::show(Request::Kind kind)
{
    const bool multi = kind == Request::Open && MultiSelect;
    // The length is checked before anything changes, so a throw leaves Filter, the last request
    // and the results alone. A name of exactly the limit passes.
    const int limit = multi ? 9999 : 260;
    if (DefaultFilename.value().size() > limit)
        throw std::invalid_argument("DefaultFilename: invalid argument (too long)");
    // The converted text is kept, as the dialog record is filled from it;
    // that is no set, so the host is not told.
    Filter.load(ConvertFilter(Filter));
    Request r;
    r.kind = kind;
    r.title = DialogTitle;
    r.initialDir = InitialDir;
    r.defaultName = DefaultFilename;
    r.nameFilters = filterPairs(Filter);
    // FilterIndex counts from 1 and the request from 0. With two pairs, 1 gives 0, while 5 is held
    // to 1 and 0 is raised to 0; with no pairs the result is 0.
    r.selectedFilter = qBound(0, FilterIndex - 1, qMax(0, int(r.nameFilters.size()) - 1));
    r.multiSelect = multi;
    r.fileMustExist = kind == Request::Open;
    r.confirmOverwrite = kind == Request::Save;
    lastRequest_ = r;
    const std::optional<QStringList> chosen = runDialog(r);
    // The earlier results survive a cancel, whether cancelPath() throws or returns.
    if (!chosen || chosen->isEmpty()) {
        cancelPath();
        return;
    }
    parseSelection(*chosen);
}

std::optional<QStringList> cmdopen::runDialog(const Request &r)
{
    if (!answers_.empty()) {
        // The answer leaves the queue before it is looked at, so a cancel is used up too.
        const Answer answer = answers_.front();
        answers_.pop_front();
        if (!answer.accepted)
            return std::nullopt;
        return answer.paths;
    }
    QFileDialog dialog(window(), r.title, r.initialDir);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(r.kind == Request::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving needs AnyFile, as the file may not exist yet.
    dialog.setFileMode(r.multiSelect     ? QFileDialog::ExistingFiles
                       : r.fileMustExist ? QFileDialog::ExistingFile
                                         : QFileDialog::AnyFile);
    if (r.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (!r.nameFilters.isEmpty()) {
        dialog.setNameFilters(r.nameFilters);
        dialog.selectNameFilter(r.nameFilters.value(r.selectedFilter));
    }
    if (!r.defaultName.isEmpty())
        dialog.selectFile(r.defaultName);
    FileDialogColumns::fit(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedFiles();
}

void cmdopen::cancelPath()
{
    // Inside the class the plain name means the property, so the error type needs the leading
    // "::". With the property false this returns, and the caller has to stop by itself.
    if (CancelError)
        throw ::CancelError();
}

void cmdopen::parseSelection(const QStringList &paths)
{
    QStringList names, titles;
    for (const QString &path : paths) {
        names << QDir::toNativeSeparators(path);
        titles << QFileInfo(path).fileName();
    }
    // Both lists come from the same loop and are replaced together, so an item number means the
    // same file in each.
    fileNames_ = names;
    fileTitles_ = titles;
}

QString cmdopen::cFileName(int item) const
{
    // Item 1 is index 0; with three results, 0 and 4 both throw.
    if (!fileNames_ || item < 1 || item > fileNames_->size())
        throw std::out_of_range("cFileName: no such item");
    return fileNames_->at(item - 1);
}

QString cmdopen::cFileTitle(int item) const
{
    if (!fileTitles_ || item < 1 || item > fileTitles_->size())
        throw std::out_of_range("cFileTitle: no such item");
    return fileTitles_->at(item - 1);
}

void cmdopen::loadProperties(const PropertyBag &bag)
{
    auto read = [&bag](auto &property) {
        using T = std::remove_cvref_t<decltype(property.value())>;
        // A key missing from the bag yields the property's own default, and load() keeps the host
        // from being told of a change.
        const QVariant v = bag.read(QLatin1String(property.key()), QVariant::fromValue(property.defaultValue()));
        // Reading through int also accepts a number stored as text. A value that cannot be
        // converted becomes 0, which show() turns into the first filter.
        if constexpr (std::is_same_v<T, qint16>)
            property.load(qint16(v.toInt()));
        else
            property.load(v.value<T>());
    };
    read(CancelError);
    read(MultiSelect);
    read(DefaultFilename);
    read(DialogTitle);
    read(InitialDir);
    read(Filter);
    read(FilterIndex);
    // A loaded control does not read its font: it starts empty.
    FontName.clear();
    FontSize = 0;
    FontColor = 0;
    FontBold = FontItalic = FontUnderline = FontStrikeThru = false;
}

void cmdopen::saveProperties(PropertyBag &bag) const
{
    // A value equal to its default is not written.
    auto put = [&bag](const auto &property) {
        // Removing the key matters when a value returns to its default: a FilterIndex saved as 3
        // and then set back to 1 would otherwise load as 3 again.
        if (property.value() != property.defaultValue())
            bag.write(QLatin1String(property.key()), QVariant::fromValue(property.value()));
        else
            bag.remove(QLatin1String(property.key()));
    };
    put(CancelError);
    put(MultiSelect);
    put(DefaultFilename);
    put(DialogTitle);
    put(InitialDir);
    put(Filter);
    put(FilterIndex);
}

void cmdopen::paintEvent(QPaintEvent *)
{
    // The face: a small folder sign, 16 x 16, 5 pixels in from the corner.
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    p.setPen(QColor(120, 90, 20));
    p.setBrush(QColor(240, 200, 90));
    // The outline adds a pixel each way, so a width of 15 covers x 5 to 20. The tab drawn next
    // ends on this top edge, at y 8.
    p.drawRect(5, 8, 15, 11);
    p.drawRect(5, 6, 6, 2);
}
