// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ListStore.h"

#include "job/InputCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <utility>

namespace {

// Keeps a conversion list in a JSON file between sessions. On the way out, fromRunner() copies the
// runner's state and save() writes it through toJson(). On the way in, load() reads through
// fromJson(), which accepts a file whole or not at all, and moves a refused file aside.
// recovered() then adjusts the states to what can be started now, and itemsOf() and requestOf()
// turn the list back into the runner's terms. The name tables serve both writing and reading, so
// the two cannot drift apart.
constexpr auto kFormat = "reelwise-list";

// These names are what the file holds; changing one makes files with the old name read as damaged.
struct StateName {
    ListStore::State state;
    const char *name;
};
// Every state needs a row: a state without one is written as an empty name, which readState()
// refuses. summary() also sizes its counters by this table and indexes them by the state's number.
constexpr StateName kStateNames[] = {
    {ListStore::State::Waiting, "waiting"},     {ListStore::State::Running, "running"},
    {ListStore::State::Done, "done"},           {ListStore::State::Failed, "failed"},
    {ListStore::State::Cancelled, "cancelled"}, {ListStore::State::NotStarted, "not-started"},
    {ListStore::State::Gone, "gone"},
};

struct OutcomeState {
    ListRunner::Outcome outcome;
    ListStore::State state;
};
// Gone has no counterpart in the runner; it comes from recovered() or from a file that already
// holds it.
constexpr OutcomeState kOutcomeStates[] = {
    {ListRunner::Outcome::Waiting, ListStore::State::Waiting},
    {ListRunner::Outcome::Running, ListStore::State::Running},
    {ListRunner::Outcome::Done, ListStore::State::Done},
    {ListRunner::Outcome::Failed, ListStore::State::Failed},
    {ListRunner::Outcome::Cancelled, ListStore::State::Cancelled},
    {ListRunner::Outcome::NotStarted, ListStore::State::NotStarted},
};

// The custom settings' texts by key, in one table for writing and reading.
struct CustomText {
    const char *key;
    QString CustomSettings::*member;
};
// readCustom() demands every key listed here, so a new row makes files written without it read as
// damaged.
constexpr CustomText kCustomTexts[] = {
    {"videoCodec", &CustomSettings::videoCodec},     {"videoBitrate", &CustomSettings::videoBitrate},
    {"frameRate", &CustomSettings::frameRate},       {"frameSize", &CustomSettings::frameSize},
    {"extension", &CustomSettings::extension},       {"audioCodec", &CustomSettings::audioCodec},
    {"audioBitrate", &CustomSettings::audioBitrate}, {"sampleRate", &CustomSettings::sampleRate},
};

QString stateName(ListStore::State state)
{
    for (const StateName &s : kStateNames)
        if (s.state == state)
            return QLatin1String(s.name);
    return QString();
}

// A value that is not a string reads as empty text and matches no name; into is then left alone.
bool readState(const QJsonValue &value, ListStore::State &into)
{
    for (const StateName &s : kStateNames) {
        if (value.toString() == QLatin1String(s.name)) {
            into = s.state;
            return true;
        }
    }
    return false;
}

QJsonObject customObject(const CustomSettings &c)
{
    QJsonObject o;
    for (const CustomText &t : kCustomTexts)
        o.insert(QLatin1String(t.key), c.*t.member);
    o.insert(QStringLiteral("mono"), c.mono);
    o.insert(QStringLiteral("stereo"), c.stereo);
    o.insert(QStringLiteral("sameQuality"), c.sameQuality);
    o.insert(QStringLiteral("deInterlace"), c.deInterlace);
    return o;
}

// Fills c while it checks, so after false c may be half written; fromJson() drops the whole list
// in that case.
bool readCustom(const QJsonValue &value, CustomSettings &c)
{
    if (!value.isObject())
        return false;
    const QJsonObject o = value.toObject();
    for (const CustomText &t : kCustomTexts) {
        const QJsonValue v = o.value(QLatin1String(t.key));
        if (!v.isString())
            return false;
        c.*t.member = v.toString();
    }
    const QJsonValue mono = o.value(QStringLiteral("mono")), stereo = o.value(QStringLiteral("stereo"));
    // The -1 stands for a missing value, a non-number and a fraction alike, so the range test
    // below refuses them all; 0, 1 and 2 pass.
    const int same = o.value(QStringLiteral("sameQuality")).toInt(-1);
    const int deint = o.value(QStringLiteral("deInterlace")).toInt(-1);
    if (!mono.isBool() || !stereo.isBool() || same < 0 || same > 2 || deint < 0 || deint > 2)
        return false;
    c.mono = mono.toBool();
    c.stereo = stereo.toBool();
    c.sameQuality = same;
    c.deInterlace = deint;
    return true;
}

bool readFile(const QJsonValue &value, ListStore::File &f)
{
    const QJsonObject o = value.toObject();
    const QJsonValue input = o.value(QStringLiteral("input")), output = o.value(QStringLiteral("output")),
                     reason = o.value(QStringLiteral("reason"));
    // All four keys must be there. An empty output or reason is accepted, an empty input is not.
    if (!value.isObject() || !input.isString() || input.toString().isEmpty() || !output.isString() ||
        !reason.isString() || !readState(o.value(QStringLiteral("state")), f.state))
        return false;
    f.input = input.toString();
    f.output = output.toString();
    f.reason = reason.toString();
    // A done file without its name cannot be told apart from one never made.
    return f.state != ListStore::State::Done || !f.output.isEmpty();
}

} // namespace

QString ListStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/list.json");
}

ListStore::ListStore(QString path) : path_(std::move(path))
{
}

QByteArray ListStore::toJson(const List &list)
{
    QJsonArray files;
    for (const File &f : list.files) {
        QJsonObject o;
        o.insert(QStringLiteral("input"), f.input);
        o.insert(QStringLiteral("state"), stateName(f.state));
        o.insert(QStringLiteral("output"), f.output);
        o.insert(QStringLiteral("reason"), f.reason);
        files.append(o);
    }
    QJsonObject root;
    root.insert(QStringLiteral("format"), QLatin1String(kFormat));
    root.insert(QStringLiteral("version"), kVersion);
    root.insert(QStringLiteral("profile"), list.profileName);
    root.insert(QStringLiteral("outputFolder"), list.outputFolder);
    root.insert(QStringLiteral("atOnce"), list.atOnce);
    root.insert(QStringLiteral("custom"), customObject(list.custom));
    root.insert(QStringLiteral("files"), files);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// The problem is set to Damaged first and changed only for a newer version or at full success, so
// each early return reports the right thing without setting it.
ListStore::List ListStore::fromJson(const QByteArray &bytes, Problem *problem)
{
    *problem = Problem::Damaged;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    const QJsonObject root = doc.object();
    if (error.error != QJsonParseError::NoError || !doc.isObject() ||
        root.value(QStringLiteral("format")).toString() != QLatin1String(kFormat))
        return {};
    const QJsonValue version = root.value(QStringLiteral("version"));
    // toInt() gives 0 for a fraction, so 1.5 fails the last comparison, while 1.0 passes as 1.
    if (!version.isDouble() || version.toDouble() < 1 || version.toDouble() != double(version.toInt()))
        return {};
    // Written by a later version: what its fields mean is not ours to guess.
    if (version.toInt() > kVersion) {
        *problem = Problem::Newer;
        return {};
    }
    List list;
    const QJsonValue profile = root.value(QStringLiteral("profile")),
                     folder = root.value(QStringLiteral("outputFolder")), files = root.value(QStringLiteral("files"));
    list.atOnce = root.value(QStringLiteral("atOnce")).toInt(-1);
    if (!profile.isString() || !folder.isString() || !files.isArray() || list.atOnce < 0 ||
        !readCustom(root.value(QStringLiteral("custom")), list.custom))
        return {};
    list.profileName = profile.toString();
    list.outputFolder = folder.toString();
    // One unreadable entry refuses the whole list, so a list never comes back with files silently
    // dropped.
    for (const QJsonValue &value : files.toArray()) {
        File f;
        if (!readFile(value, f))
            return {};
        list.files << f;
    }
    // A list without files counts as damaged too, although toJson() would write one.
    if (list.files.isEmpty())
        return {};
    *problem = Problem::None;
    return list;
}

// QSaveFile writes to a temporary file and replaces the old one only in commit(), so a failed or
// short write leaves the previous list in place. It does not create folders, hence mkpath() first.
bool ListStore::save(const List &list) const
{
    QDir().mkpath(QFileInfo(path_).path());
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = toJson(list);
    return file.write(bytes) == bytes.size() && file.commit();
}

ListStore::Loaded ListStore::load() const
{
    Loaded loaded;
    QFile file(path_);
    if (!file.exists()) {
        loaded.problem = Problem::Missing;
        return loaded;
    }
    Problem problem = Problem::Damaged;
    // The size is tested before anything is read. A file that is too large or cannot be opened
    // skips fromJson(), stays Damaged and is set aside like one with bad content.
    if (file.size() <= kMaxBytes && file.open(QIODevice::ReadOnly))
        loaded.list = fromJson(file.readAll(), &problem);
    file.close();
    loaded.problem = problem;
    if (problem == Problem::None)
        return loaded;
    // Kept for whoever can read it, out of the way of the next list.
    loaded.list = List();
    loaded.setAside = path_ + (problem == Problem::Newer ? QStringLiteral(".newer") : QStringLiteral(".damaged"));
    // QFile::rename() does not overwrite, so an earlier file set aside under this name has to go
    // first; only the latest is kept.
    QFile::remove(loaded.setAside);
    if (!QFile::rename(path_, loaded.setAside)) {
        QFile::remove(path_);
        loaded.setAside.clear();
    }
    return loaded;
}

void ListStore::clear() const
{
    QFile::remove(path_);
}

// Done files pass through untouched, even when their input has since vanished. Of the rest, a file
// whose input is missing becomes Gone; a failed one stays Failed with its reason; running,
// cancelled and not-started ones become Waiting. One marked Gone earlier becomes Waiting again if
// its input is back.
ListStore::List ListStore::recovered(List list)
{
    for (File &f : list.files) {
        if (f.state == State::Done)
            continue;
        // Its unfinished output never got a name: it starts again.
        f.output.clear();
        // Only a missing input matters here; other findings of the check do not change the state.
        if (InputCheck::check(f.input).kind == Failure::Kind::InputNotFound) {
            f.state = State::Gone;
            f.reason.clear();
        } else if (f.state != State::Failed) {
            f.state = State::Waiting;
            f.reason.clear();
        }
    }
    return list;
}

// Failed and Gone count as settled: a list of one done and one failed file is finished, while a
// single cancelled file makes it unfinished. ListKeeper uses this to choose between keeping the
// file and clearing it.
bool ListStore::isUnfinished(const List &list)
{
    for (const File &f : list.files)
        if (f.state != State::Done && f.state != State::Failed && f.state != State::Gone)
            return true;
    return false;
}

QString ListStore::summary(const List &list)
{
    int counts[std::size(kStateNames)] = {};
    for (const File &f : list.files)
        ++counts[int(f.state)];
    // These four are the states recovered() can leave. On a list that has not been through it,
    // running, cancelled and not-started files are counted but not shown.
    const struct {
        State state;
        const char *text;
    } shown[] = {{State::Done, QT_TRANSLATE_NOOP("ListStore", "%1 done")},
                 {State::Failed, QT_TRANSLATE_NOOP("ListStore", "%1 failed")},
                 {State::Waiting, QT_TRANSLATE_NOOP("ListStore", "%1 waiting")},
                 {State::Gone, QT_TRANSLATE_NOOP("ListStore", "%1 gone")}};
    QStringList parts;
    // States with no files are left out: 3 done, 0 failed and 2 waiting gives "3 done, 2 waiting".
    for (const auto &s : shown)
        if (counts[int(s.state)] > 0)
            parts << QCoreApplication::translate("ListStore", s.text).arg(counts[int(s.state)]);
    return parts.join(QStringLiteral(", "));
}

QString ListStore::notice(const Loaded &loaded)
{
    const QString where = QDir::toNativeSeparators(loaded.setAside);
    switch (loaded.problem) {
    case Problem::Damaged:
        return QCoreApplication::translate("ListStore", "The list kept from the last session is damaged and was not "
                                                        "loaded; it was set aside as %1.")
            .arg(where);
    case Problem::Newer:
        return QCoreApplication::translate("ListStore", "The list kept from the last session was written by a newer "
                                                        "version of Reelwise and was not loaded; it was set aside "
                                                        "as %1.")
            .arg(where);
    // Neither case needs telling, so the result is empty, which a caller can take as nothing to
    // show.
    case Problem::None:
    case Problem::Missing:
        break;
    }
    return QString();
}

ListStore::List ListStore::fromRunner(const ListRunner &runner)
{
    List list;
    const ConversionRequest &request = runner.request();
    list.profileName = request.profileName;
    list.outputFolder = request.outputFolder;
    list.custom = request.custom;
    list.atOnce = runner.maxAtOnce();
    list.files.reserve(runner.count());
    for (const ListRunner::Item &item : runner.items()) {
        File f;
        f.input = item.input;
        f.output = item.output;
        f.reason = item.reason;
        for (const OutcomeState &o : kOutcomeStates)
            if (o.outcome == item.outcome)
                f.state = o.state;
        list.files << f;
    }
    return list;
}

// Only Done carries its outcome and output over. Any other file, failed and gone ones included,
// becomes a fresh item with just its input. The order is kept, so indexes match those of
// list.files.
QList<ListRunner::Item> ListStore::itemsOf(const List &list)
{
    QList<ListRunner::Item> items;
    items.reserve(list.files.size());
    for (const File &f : list.files) {
        ListRunner::Item item;
        item.input = f.input;
        if (f.state == State::Done) {
            item.outcome = ListRunner::Outcome::Done;
            item.output = f.output;
        }
        items << item;
    }
    return items;
}

ConversionRequest ListStore::requestOf(const List &list)
{
    // Filled by position, so it depends on the member order of ConversionRequest. The second
    // member stays empty because the list does not store it, and atOnce is not passed on here: the
    // caller has to take it from the list.
    return {list.profileName, QString(), list.outputFolder, list.custom};
}
