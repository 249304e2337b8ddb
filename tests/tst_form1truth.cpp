// SPDX-License-Identifier: GPL-3.0-or-later
// The window tells the truth and cuts nothing: whole status texts, a list's
// progress weighed by length that never goes back, the owner-drawn Cancel in
// its frame, the title's progress, a notification when nobody watches, and
// what a screen reader is told.

#include "Form1Fixture.h"
#include "app/StoredOptions.h"
#include "controls/button/Button.h"
#include "conversion/ListRunner.h"
#include "window/Announce.h"
#include "window/ElidedLabel.h"
#include "window/FileListModel.h"
#include "window/FileRowDelegate.h"
#include "window/GroupFrame.h"
#include "window/SourcePreview.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QListView>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

// A notification service on the test's own bus: records what it is asked to show.
class FakeNotifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown {
        QString summary, body;
        QStringList actions;
    };
    QList<Shown> shown;

public slots:
    uint Notify(const QString &, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &, int)
    {
        shown << Shown{summary, body, actions};
        return uint(shown.size());
    }
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }

signals:
    void ActionInvoked(uint id, const QString &action);
    void NotificationClosed(uint id, uint reason);
};

class TestForm1Truth : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void statusShownWhole_data();
    void statusShownWhole();
    void cancelInsideItsFrame_data();
    void cancelInsideItsFrame();
    void listProgressWeighedByLength();
    void windowGrowsAndKeepsItsRoom();
    void rowKeepsItsState_data();
    void rowKeepsItsState();
    void notifiedWhenLookingAway_data();
    void notifiedWhenLookingAway();
    void screenReaderTold();

public slots:
    void openUrl(const QUrl &url) { opened_ << url.toLocalFile(); }

private:
    std::unique_ptr<Form1> runList(const QStringList &names, const char *mode);

    Form1Fixture fx_;
    QProcess bus_;
    FakeNotifications fake_;
    bool serviceUp_ = false;
    QStringList opened_;
};

void TestForm1Truth::initTestCase()
{
    fx_.initTestCase();
    QDesktopServices::setUrlHandler("file", this, "openUrl");
    // A session bus of the test's own, before anything asks for one.
    bus_.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
    QVERIFY(bus_.waitForStarted());
    QTRY_VERIFY(bus_.canReadLine());
    const QByteArray address = bus_.readLine().trimmed();
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    QDBusConnection service = QDBusConnection::connectToBus(QString::fromUtf8(address), "fake-notifications");
    QVERIFY(service.isConnected());
    QVERIFY(service.registerObject("/org/freedesktop/Notifications", &fake_,
                                   QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    QVERIFY(service.registerService("org.freedesktop.Notifications"));
    serviceUp_ = true;
}

void TestForm1Truth::init()
{
    fx_.init();
    QSettings s(QSettings::IniFormat, QSettings::UserScope, "Reelwise", "Reelwise");
    StoredOptions::writeAtOnce(s, 1);
    opened_.clear();
    fake_.shown.clear();
}

void TestForm1Truth::cleanup()
{
    AVC::waitForReleasedRuns();
    fx_.cleanup();
}

void TestForm1Truth::cleanupTestCase()
{
    bus_.kill();
    bus_.waitForFinished();
}

// Converts the inputs, made under these names, with the fake encoder's mode, to the end.
std::unique_ptr<Form1> TestForm1Truth::runList(const QStringList &names, const char *mode)
{
    auto f = fx_.makeForm();
    QStringList inputs;
    for (const QString &name : names)
        inputs << fx_.input(name);
    f->loadInputs(inputs);
    qputenv("FAKE_ENCODER_MODE", mode);
    f->Convert();
    return f;
}

void TestForm1Truth::statusShownWhole_data()
{
    QTest::addColumn<QString>("text");
    const QString words = "Cancelled: 0 done, 1 failed, 4 not converted ";
    QString cancelled;
    while (cancelled.size() < 200)
        cancelled += words;
    QTest::newRow("words") << cancelled.left(200);
    // A path with no blank in it still breaks inside the group.
    QTest::newRow("one long name") << "Failed: cannot use " + QString(160, u'n') +
                                          ".mp4: an extension is 1 to 10 letters or digits";
    QTest::newRow("short") << QStringLiteral("Done");
}

void TestForm1Truth::statusShownWhole()
{
    QFETCH(QString, text);
    auto f = fx_.makeForm();
    auto *label = Form1Fixture::find<ElidedLabel>(*f, "Label9");
    auto *convert = Form1Fixture::find<QPushButton>(*f, "Command5");
    const int buttonsFromStatus = convert->y() - label->geometry().bottom();
    label->setText(text);
    QCOMPARE(label->shownText(), text);
    // The lines the text needs, at the label's width, fit in the label.
    QVERIFY(label->height() >= label->heightForWidth(label->width()));
    QWidget *group = label->parentWidget();
    QVERIFY(group->rect().contains(label->geometry()));
    QVERIFY(f->rect().contains(group->geometry()));
    QVERIFY(f->height() >= f->minimumHeight());
    // What stood below the status stands below it still.
    QCOMPARE(convert->y() - label->geometry().bottom(), buttonsFromStatus);
    for (QWidget *w : group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w != label && w->isVisible())
            QVERIFY2(!w->geometry().intersects(label->geometry()), qPrintable(w->objectName()));
    // A short text again gives the room back.
    label->setText("Done");
    QCOMPARE(f->minimumHeight(), 297);
}

void TestForm1Truth::cancelInsideItsFrame_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::newRow("one file") << QStringList{"clip.avi"};
    QTest::newRow("a list") << QStringList{"hang1.avi", "hang2.avi", "c.avi"};
}

void TestForm1Truth::cancelInsideItsFrame()
{
    QFETCH(QStringList, names);
    auto f = runList(names, "hang");
    QTRY_VERIFY(f->isConverting());
    auto *cancel = Form1Fixture::find<Button>(*f, "Command3");
    QVERIFY(cancel->isVisible());
    QWidget *frame = cancel->parentWidget();
    // Inside the frame's lines, which are its outermost pixels.
    QVERIFY2(frame->rect().adjusted(1, 1, -1, -1).contains(cancel->geometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                            .arg(cancel->x())
                            .arg(cancel->y())
                            .arg(cancel->width())
                            .arg(cancel->height())
                            .arg(frame->width())
                            .arg(frame->height())));
    for (QWidget *w : frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w != cancel && w->isVisible() && !w->geometry().isEmpty())
            QVERIFY2(!w->geometry().intersects(cancel->geometry()), qPrintable(w->objectName()));
    f->Cancel();
    QTRY_VERIFY_WITH_TIMEOUT(!f->isConverting(), 10000);
    QVERIFY(!cancel->isVisible());
}

void TestForm1Truth::listProgressWeighedByLength()
{
    // Three short files first, then two long ones: counted equally, the
    // short ones would make the list look more than half done.
    auto f = fx_.makeForm();
    QTemporaryDir sources;
    QStringList inputs;
    for (const QString &name : QStringList{"a1s.wav", "b1s.wav", "c1s.wav", "d8s.wav", "e8s.wav"}) {
        const QString path = sources.filePath(name);
        // The first long one is small for its length: judged by its size
        // until it starts, it looks short, and the list's total then grows.
        const QStringList small{"-ar", "8000", "-ac", "1", "-c:a", "pcm_u8"};
        QVERIFY(TestSupport::makeClip(path, name.startsWith('d') ? small : QStringList(), name.mid(1, 1).toInt(), false,
                                      true));
        inputs << path;
    }
    f->loadInputs(inputs);
    auto *bar = Form1Fixture::find<QProgressBar>(*f, "Progress");
    QStringList texts, titles;
    int valueAtLong = -1;
    connect(bar, &QProgressBar::valueChanged, this, [&] {
        if (bar->text().isEmpty()) // busy, no figures yet
            return;
        texts << bar->text();
        titles << f->windowTitle();
    });
    connect(&f->fileList(), &QAbstractItemModel::dataChanged, this, [&](const QModelIndex &index) {
        if (index.row() == 3 && valueAtLong < 0 && f->fileList().entry(3).state == FileListModel::State::Converting)
            valueAtLong = bar->value();
    });
    qputenv("FAKE_ENCODER_MODE", "paced");
    qputenv("FAKE_ENCODER_MS_PER_SECOND", "200");
    f->Convert();
    QTRY_VERIFY_WITH_TIMEOUT(!f->isConverting(), 30000);
    qunsetenv("FAKE_ENCODER_MS_PER_SECOND");
    QCOMPARE(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QStringLiteral("5 done, 0 failed"));
    // About 3 of 11 judged seconds were done when the first long file began.
    QVERIFY2(valueAtLong >= 0 && valueAtLong < 300, qPrintable(QString::number(valueAtLong)));
    const QRegularExpression shape(QStringLiteral("^(\\d+)%(?: \u00b7 (\\d+):(\\d\\d) left)?$"));
    int lastPercent = -1, lastLeft = INT_MAX, judged = 0;
    for (const QString &text : std::as_const(texts)) {
        const QRegularExpressionMatch m = shape.match(text);
        QVERIFY2(m.hasMatch(), qPrintable(text));
        const int percent = m.captured(1).toInt();
        QVERIFY2(percent >= lastPercent, qPrintable(texts.join(" | ")));
        lastPercent = percent;
        if (m.captured(2).isEmpty())
            continue;
        const int left = m.captured(2).toInt() * 60 + m.captured(3).toInt();
        QVERIFY2(left <= lastLeft, qPrintable(texts.join(" | ")));
        lastLeft = left;
        ++judged;
    }
    QVERIFY2(judged >= 3, qPrintable(texts.join(" | ")));
    // The title shows the list's share while it runs, and only the name after.
    QVERIFY2(titles.contains(QStringLiteral("%1 \u00b7 Reelwise").arg(texts.last().section(u' ', 0, 0))),
             qPrintable(titles.join(" | ")));
    QCOMPARE(f->windowTitle(), QStringLiteral("Reelwise"));
}

void TestForm1Truth::windowGrowsAndKeepsItsRoom()
{
    auto f = fx_.makeForm();
    const QSize least = f->minimumSize();
    QCOMPARE(least, QSize(513, 297));
    QVERIFY(f->maximumWidth() > 2000 && f->maximumHeight() > 2000);
    f->loadInputs({fx_.input("a.avi"), fx_.input("b.avi")});
    auto *list = Form1Fixture::find<QListView>(*f, "FileList");
    auto *remove = Form1Fixture::find<QPushButton>(*f, "RemoveFiles");
    const QSize listBefore = list->size();
    QCOMPARE(f->minimumHeight(), 297 + SourcePreview::kHeight + 132);
    // The room the user adds goes to the list; the buttons stay at its right.
    f->resize(f->width() + 100, f->height() + 60);
    QTRY_COMPARE(list->size(), listBefore + QSize(100, 60));
    QCOMPARE(remove->geometry().right(), f->width() - 17);
    QVERIFY(list->geometry().right() < remove->x());
    f->close();
    f.reset();
    // Kept: the next window opens as large, the list as tall.
    auto again = fx_.makeForm();
    QCOMPARE(again->size(), QSize(513 + 100, 297 + 60));
    again->loadInputs({fx_.input("a.avi"), fx_.input("b.avi")});
    QTRY_COMPARE(Form1Fixture::find<QListView>(*again, "FileList")->size(), listBefore + QSize(100, 60));
}

void TestForm1Truth::rowKeepsItsState_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("state");
    QTest::newRow("fits") << "a.avi"
                          << "done: a.avi";
    QTest::newRow("long name") << QString(200, u'n') + ".avi"
                               << "converting 42%";
    QTest::newRow("long name, failed") << "holiday " + QString(120, u'h') + ".mp4"
                                       << "failed: the input has no sound";
}

void TestForm1Truth::rowKeepsItsState()
{
    QFETCH(QString, name);
    QFETCH(QString, state);
    const QFontMetrics metrics(QFont(QStringLiteral("Arial"), 9));
    const int width = 380;
    const QString shown = FileRowDelegate::shownText(metrics, name, state, width);
    QVERIFY2(shown.endsWith(" \u2014 " + state), qPrintable(shown));
    QVERIFY(metrics.horizontalAdvance(shown) <= width);
    QVERIFY2(shown.startsWith(name.left(3)), qPrintable(shown));
    if (metrics.horizontalAdvance(name + " \u2014 " + state) <= width)
        QCOMPARE(shown, name + " \u2014 " + state);
}

void TestForm1Truth::notifiedWhenLookingAway_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("body");
    const QStringList list{"a.avi", "fail.avi", "c.avi", "d.avi", "e.avi"};
    QTest::newRow("list, away") << list << false << "4 done, 1 failed";
    QTest::newRow("list, watching") << list << true << QString();
    QTest::newRow("one file, away") << QStringList{"clip.avi"} << false << "clip.avi: Done";
}

void TestForm1Truth::notifiedWhenLookingAway()
{
    QFETCH(QStringList, names);
    QFETCH(bool, active);
    QFETCH(QString, body);
    QVERIFY(serviceUp_);
    auto f = fx_.makeForm();
    QWidget elsewhere;
    QWidget *focused = active ? static_cast<QWidget *>(f.get()) : &elsewhere;
    focused->show();
    focused->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(focused));
    QStringList inputs;
    for (const QString &name : names)
        inputs << fx_.input(name);
    f->loadInputs(inputs);
    qputenv("FAKE_ENCODER_MODE", "byname");
    f->Convert();
    QTRY_VERIFY_WITH_TIMEOUT(!f->isConverting(), 20000);
    if (active) {
        // Given the bus its time: nothing is on its way.
        QTest::qWait(300);
        QVERIFY(fake_.shown.isEmpty());
        return;
    }
    QTRY_COMPARE(fake_.shown.size(), 1);
    QCOMPARE(fake_.shown[0].body, body);
    QCOMPARE(fake_.shown[0].actions, (QStringList{"open-folder", "Open the folder"}));
    // The action opens the folder the run wrote to.
    QTest::qWait(100); // the reply with the notice's number first
    emit fake_.ActionInvoked(1, "open-folder");
    QTRY_COMPARE(opened_.size(), 1);
    QCOMPARE(QDir(opened_[0]).canonicalPath(), QDir(fx_.folder_ + "/Media").canonicalPath());
}

void TestForm1Truth::screenReaderTold()
{
    auto f = fx_.makeForm();
    // The frames by their captions.
    QStringList frames;
    for (GroupFrame *frame : f->findChildren<GroupFrame *>())
        frames << QAccessible::queryAccessibleInterface(frame)->text(QAccessible::Name);
    frames.sort();
    QCOMPARE(frames, (QStringList{"Audio", "Convert", "Input", "Output", "Video"}));

    f->loadInputs({fx_.input("a.avi"), fx_.input("fail.avi")});
    auto *label = Form1Fixture::find<ElidedLabel>(*f, "Label9");
    auto *list = Form1Fixture::find<QListView>(*f, "FileList");
    QStringList statusValues, rowNames;
    bool alerted = false;
    Announce::setObserver([&](const QAccessibleEvent &e) {
        if (e.object() == label && e.type() == QAccessible::ValueChanged)
            statusValues << static_cast<const QAccessibleValueChangeEvent &>(e).value().toString();
        if (e.object() == label && e.type() == QAccessible::Alert)
            alerted = true;
        if (e.object() == list && e.type() == QAccessible::NameChanged && e.child() >= 0)
            rowNames << QString::number(e.child());
    });
    qputenv("FAKE_ENCODER_MODE", "byname");
    // One at a time: each file's start is read out on its own, where "Auto"
    // may start the second beside the first.
    Form1Fixture::find<QSpinBox>(*f, "AtOnce")->setValue(1);
    f->Convert();
    QTRY_VERIFY_WITH_TIMEOUT(!f->isConverting(), 20000);
    Announce::setObserver({});
    // Each file's start and the end are read out; the end as an alert.
    QCOMPARE(statusValues,
             (QStringList{"Status: 1 of 2: a.avi", "Status: 2 of 2: fail.avi", "Status: 1 done, 1 failed"}));
    QVERIFY(alerted);
    QVERIFY2(rowNames.contains("0") && rowNames.contains("1"), qPrintable(rowNames.join(',')));

    // The bar tells the share and the time left in words, as it shows them.
    auto *bar = Form1Fixture::find<QProgressBar>(*f, "Progress");
    QVERIFY2(QRegularExpression("^\\d+%").match(bar->accessibleDescription()).hasMatch(),
             qPrintable(bar->accessibleDescription()));
    QCOMPARE(QAccessible::queryAccessibleInterface(bar)->text(QAccessible::Description), bar->text());
}

QTEST_MAIN(TestForm1Truth)
#include "tst_form1truth.moc"
