// SPDX-License-Identifier: GPL-3.0-or-later
// The kept list: written and read back whole, refused with a notice when it
// is damaged or of a newer version (and set aside, never used), and what a
// kept list means at the next start.

#include "app/ListStore.h"

#include <QtTest>

using State = ListStore::State;
// Checks how a kept list goes into JSON and back, how a file that cannot be used is refused and
// moved aside, and how the states in it turn into work at the next start. One sample list serves
// the round trip, the damage rows and the saving test. The damage rows replace a piece of text in
// its JSON, so they depend on the spelling and spacing that toJson() writes and on the sample's
// values. Tests that touch the disk give the store a path in a temporary folder of their own.
// Declaring the metatype lets Problem be a column of test data.
Q_DECLARE_METATYPE(ListStore::Problem)

class TestListStore : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip();
    void refused_data();
    void refused();
    void refusedFileSetAside_data();
    void refusedFileSetAside();
    void savedAtomicallyInItsFolder();
    void recovered_data();
    void recovered();

private:
    static ListStore::List sample();
};

// Builds a list with values that differ from one another, so that a mixed-up field shows. Other
// tests rely on the details: the refused() rows search for these numbers and paths in the JSON,
// and the saving test expects the waiting file at index 3.
ListStore::List TestListStore::sample()
{
    ListStore::List list;
    list.profileName = QStringLiteral("Custom Format");
    list.outputFolder = QStringLiteral("/out/with space/");
    list.custom.videoCodec = QStringLiteral("mpeg4");
    list.custom.extension = QStringLiteral(".mkv");
    list.custom.mono = true;
    list.custom.sameQuality = 2;
    list.atOnce = 3;
    // The quotes, the space and the ü have to survive JSON escaping and UTF-8. The failed file has
    // no output, which is allowed for it but not for a done one.
    list.files = {{"/in/a \"quoted\".avi", State::Done, "/out/a.mkv", ""},
                  {"/in/b.avi", State::Failed, "", "Conversion failed: no"},
                  {"/in/ü.avi", State::Running, "/out/ü.mkv", ""},
                  {"/in/d.avi", State::Waiting, "", ""}};
    return list;
}

void TestListStore::roundTrip()
{
    const ListStore::List list = sample();
    // Begins with a value other than the expected one, so that fromJson() has to set None itself
    // for the check to pass.
    ListStore::Problem problem = ListStore::Problem::Missing;
    const ListStore::List back = ListStore::fromJson(ListStore::toJson(list), &problem);
    QCOMPARE(problem, ListStore::Problem::None);
    QCOMPARE(back.profileName, list.profileName);
    QCOMPARE(back.outputFolder, list.outputFolder);
    QCOMPARE(back.atOnce, 3);
    QCOMPARE(back.custom.videoCodec, QStringLiteral("mpeg4"));
    QCOMPARE(back.custom.extension, QStringLiteral(".mkv"));
    // Only mono was set in the sample, so this also shows that its neighbour is not switched on by
    // mistake.
    QVERIFY(back.custom.mono && !back.custom.stereo);
    QCOMPARE(back.custom.sameQuality, 2);
    QCOMPARE(back.files.size(), list.files.size());
    for (int i = 0; i < list.files.size(); ++i) {
        QCOMPARE(back.files[i].input, list.files[i].input);
        QCOMPARE(back.files[i].state, list.files[i].state);
        QCOMPARE(back.files[i].output, list.files[i].output);
        QCOMPARE(back.files[i].reason, list.files[i].reason);
    }
}

// Each row changes one thing in a good file.
void TestListStore::refused_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<ListStore::Problem>("problem");
    using P = ListStore::Problem;
    // A whole number above the known version counts as newer, however far above it is. Zero, a
    // fraction or a text is no version at all, so the rows below call it damage.
    QTest::newRow("newer version") << QByteArray("\"version\": 1") << QByteArray("\"version\": 2") << P::Newer;
    QTest::newRow("much newer") << QByteArray("\"version\": 1") << QByteArray("\"version\": 1000") << P::Newer;
    QTest::newRow("version 0") << QByteArray("\"version\": 1") << QByteArray("\"version\": 0") << P::Damaged;
    QTest::newRow("version a fraction") << QByteArray("\"version\": 1") << QByteArray("\"version\": 1.5") << P::Damaged;
    QTest::newRow("version a text") << QByteArray("\"version\": 1") << QByteArray("\"version\": \"1\"") << P::Damaged;
    QTest::newRow("another format") << QByteArray("reelwise-list") << QByteArray("other-list") << P::Damaged;
    // Takes away the end of the word with its closing quote and leaves the rest of the file in
    // place, which is enough to make the JSON unreadable.
    QTest::newRow("cut short") << QByteArray("\"waiting\"") << QByteArray("\"wait") << P::Damaged;
    QTest::newRow("unknown state") << QByteArray("\"waiting\"") << QByteArray("\"paused\"") << P::Damaged;
    // The first match is the output of the done file. A done file has to say what it made, so an
    // empty name there spoils the whole list.
    QTest::newRow("done without its name") << QByteArray("\"/out/a.mkv\"") << QByteArray("\"\"") << P::Damaged;
    QTest::newRow("no input") << QByteArray("\"/in/d.avi\"") << QByteArray("\"\"") << P::Damaged;
    QTest::newRow("input a number") << QByteArray("\"/in/d.avi\"") << QByteArray("4") << P::Damaged;
    QTest::newRow("files not a list") << QByteArray("\"files\": [") << QByteArray("\"files\": {\"x\": [") << P::Damaged;
    QTest::newRow("at once negative") << QByteArray("\"atOnce\": 3") << QByteArray("\"atOnce\": -1") << P::Damaged;
    QTest::newRow("greyed value out of range")
        << QByteArray("\"sameQuality\": 2") << QByteArray("\"sameQuality\": 3") << P::Damaged;
    // Renaming the key has the same effect as leaving it out.
    QTest::newRow("custom missing") << QByteArray("\"custom\"") << QByteArray("\"kustom\"") << P::Damaged;
    QTest::newRow("not an object") << QByteArray("{") << QByteArray("[{") << P::Damaged;
    // The control row: with nothing to replace, the same JSON must be accepted, which shows that
    // the other rows fail because of their change.
    QTest::newRow("unchanged") << QByteArray() << QByteArray() << P::None;
}

// Makes the row's change in the sample's JSON, reads it back, and compares the problem reported.
void TestListStore::refused()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(ListStore::Problem, problem);
    QByteArray json = ListStore::toJson(sample());
    if (!from.isEmpty()) {
        // Stops the row if the text it means to change is not there. Otherwise a change in how the
        // JSON is written would leave the file whole, and the row would test nothing.
        QVERIFY2(json.contains(from), json.constData());
        // Replaces the first match only, so each row makes a single change.
        json.replace(json.indexOf(from), from.size(), to);
    }
    ListStore::Problem found = ListStore::Problem::Missing;
    const ListStore::List list = ListStore::fromJson(json, &found);
    QCOMPARE(found, problem);
    // A refused list comes back empty, never with the files that could still be read.
    QCOMPARE(list.files.isEmpty(), problem != ListStore::Problem::None);
}

void TestListStore::refusedFileSetAside_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("noticeWord");
    QTest::newRow("damaged") << QByteArray("{\"format\": \"reelwise-list\", \"vers") << ".damaged"
                             << "damaged";
    // The files entry is wrong as well, yet the answer is "newer": the version is judged before
    // the rest, since a later version may lay out its contents differently.
    QTest::newRow("newer") << QByteArray("{\"format\": \"reelwise-list\", \"version\": 7, \"files\": 1}") << ".newer"
                           << "newer version";
    // A file with nothing in it is damaged, which is not the same as a missing one: it is set
    // aside and the user is told.
    QTest::newRow("empty") << QByteArray() << ".damaged"
                           << "damaged";
}

// Loads an unusable file once and expects it to be moved, byte for byte, to a name beside the old
// one, with a notice that says where it is.
void TestListStore::refusedFileSetAside()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, suffix);
    QFETCH(QString, noticeWord);
    QTemporaryDir dir;
    const ListStore store(dir.filePath("list.json"));
    QFile f(store.path());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    const ListStore::Loaded loaded = store.load();
    QVERIFY(loaded.problem != ListStore::Problem::None);
    QVERIFY(loaded.list.files.isEmpty());
    // The suffix follows the full name, as in list.json.damaged.
    QCOMPARE(loaded.setAside, store.path() + suffix);
    // Kept for whoever can read it, out of the next list's way.
    QVERIFY(!QFile::exists(store.path()));
    QFile aside(loaded.setAside);
    QVERIFY(aside.open(QIODevice::ReadOnly));
    QCOMPARE(aside.readAll(), content);
    const QString notice = ListStore::notice(loaded);
    QVERIFY2(notice.contains(noticeWord) && notice.contains(loaded.setAside), qPrintable(notice));
    // The first load moved the file away, so the second finds none. A missing list is the normal
    // case at a first start and gives no notice.
    QCOMPARE(store.load().problem, ListStore::Problem::Missing);
    QCOMPARE(ListStore::notice(store.load()), QString());
}

void TestListStore::savedAtomicallyInItsFolder()
{
    QTemporaryDir dir;
    // Neither "data" nor the folder below it exists yet, so save() has to make both.
    const ListStore store(dir.filePath("data/Reelwise/list.json"));
    QVERIFY(store.save(sample()));
    ListStore::List changed = sample();
    changed.files[3].state = State::Done;
    // Set together with the state, because a done file without an output would be refused when
    // read back.
    changed.files[3].output = QStringLiteral("/out/d.mkv");
    // The second save goes over an existing file, and the load below must find the new contents.
    QVERIFY(store.save(changed));
    // Only the list: no temporary file beside it.
    QCOMPARE(QDir(dir.filePath("data/Reelwise")).entryList(QDir::Files | QDir::Hidden), QStringList{"list.json"});
    const ListStore::Loaded loaded = store.load();
    QCOMPARE(loaded.problem, ListStore::Problem::None);
    QCOMPARE(loaded.list.files[3].state, State::Done);
    store.clear();
    QCOMPARE(store.load().problem, ListStore::Problem::Missing);
}

void TestListStore::recovered_data()
{
    // States travel as int, so State needs no metatype declaration like the one for Problem.
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("inputThere");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("keepsOutput");
    QTest::newRow("done stays done") << int(State::Done) << true << int(State::Done) << true;
    // What is done needs its input no longer, so a missing input changes nothing here, while the
    // unfinished states in the last two rows become Gone.
    QTest::newRow("done, input gone since") << int(State::Done) << false << int(State::Done) << true;
    QTest::newRow("running starts again") << int(State::Running) << true << int(State::Waiting) << false;
    QTest::newRow("cancelled starts again") << int(State::Cancelled) << true << int(State::Waiting) << false;
    QTest::newRow("not started waits") << int(State::NotStarted) << true << int(State::Waiting) << false;
    QTest::newRow("waiting waits") << int(State::Waiting) << true << int(State::Waiting) << false;
    // A failed file is not tried again by itself: it keeps its state, and the list does not count
    // as unfinished because of it.
    QTest::newRow("failed stays failed") << int(State::Failed) << true << int(State::Failed) << false;
    QTest::newRow("running, input gone") << int(State::Running) << false << int(State::Gone) << false;
    QTest::newRow("waiting, input gone") << int(State::Waiting) << false << int(State::Gone) << false;
}

// Takes a list of one file through recovered() and checks the new state, whether the output name
// is kept, and what follows from it for going on with the list.
void TestListStore::recovered()
{
    QFETCH(int, state);
    QFETCH(bool, inputThere);
    QFETCH(int, expected);
    QFETCH(bool, keepsOutput);
    QTemporaryDir dir;
    const QString input = dir.filePath("in.avi");
    if (inputThere) {
        // Opening for writing creates the file, and an empty one will do, as only its presence
        // matters.
        QFile f(input);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    ListStore::List list;
    // Every row begins with an output name, whatever its state, so an empty one afterwards shows
    // that recovered() cleared it. A file to be converted again must not keep the name from its
    // broken-off run.
    list.files = {{input, State(state), dir.filePath("out.avi"), "why"}};
    const ListStore::List after = ListStore::recovered(list);
    QCOMPARE(int(after.files[0].state), expected);
    QCOMPARE(after.files[0].output.isEmpty(), !keepsOutput);
    // A list is unfinished while a file in it can still be converted.
    QCOMPARE(ListStore::isUnfinished(after), expected == int(State::Waiting));
    // Continued, only what is not done converts.
    const QList<ListRunner::Item> items = ListStore::itemsOf(after);
    // Compared both ways: a done file must come out as Done, and a waiting, failed or gone one
    // must not.
    QCOMPARE(items[0].outcome == ListRunner::Outcome::Done, expected == int(State::Done));
}

// No window is needed here, so the test runs on a plain core application and works without a
// display.
QTEST_GUILESS_MAIN(TestListStore)
#include "tst_liststore.moc"
