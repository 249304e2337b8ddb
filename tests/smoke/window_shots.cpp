// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the real window on a real X server through a failed and a finished
// conversion with the real encoder, and takes a picture of the screen after
// each. Usage: window_shots PROGRAM_FOLDER OUTPUT_FOLDER

#include "TestSupport.h"
#include "controls/dialogs/cmdopen.h"
#include "job/AVC.h"
#include "window/Form1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <cstdio>

namespace {

// Polls through QTest::qWait, which keeps the event loop running so that the conversion can go on
// meanwhile. Returns false when the window still converts after 120 seconds.
bool waitUntilIdle(Form1 &window)
{
    QElapsedTimer clock;
    clock.start();
    while (window.isConverting() && clock.elapsed() < 120000)
        QTest::qWait(50);
    QTest::qWait(300); // let the last texts be drawn
    return !window.isConverting();
}

// Shots at another scale take their names with this ending ("-200").
QString suffix()
{
    return qEnvironmentVariable("REELWISE_SHOTS_SUFFIX");
}

bool shoot(Form1 &window, QString path)
{
    path.insert(path.lastIndexOf(u'.'), suffix());
    // The window draws itself: a grab of the screen would take whatever
    // else is there, and a window at 200 % is larger than the screen.
    const QPixmap picture = window.grab();
    const bool saved = picture.save(path);
    std::printf("%s: %s\n", saved ? "picture" : "could not save", qPrintable(path));
    return saved;
}

QString status(Form1 &window)
{
    // The label is found by its object name; main compares its text to tell how a conversion
    // ended.
    return window.findChild<QLabel *>(QStringLiteral("Label9"))->text();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Reelwise"));
    QCoreApplication::setApplicationName(QStringLiteral("Reelwise"));
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_shots PROGRAM_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    const QString programFolder = QString::fromLocal8Bit(argv[1]);
    const QDir out(QString::fromLocal8Bit(argv[2]));
    const QString inputs = programFolder + QStringLiteral("/inputs");
    QDir().mkpath(inputs);
    const QString notMedia = inputs + QStringLiteral("/notmedia.avi");
    QFile text(notMedia);
    if (!text.open(QIODevice::WriteOnly) || text.write("this is not a video\n") < 0)
        return 1;
    text.close();
    const QString clip = inputs + QStringLiteral("/clip.avi");
    if (!TestSupport::makeClip(clip, {QStringLiteral("-c:v"), QStringLiteral("mpeg4")}, 1.0))
        return 1;

    Form1 window(programFolder);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;

    cmdopen::setNextAnswer(QStringList{notMedia});
    window.Browse();
    window.Convert();
    if (!waitUntilIdle(window) || !status(window).startsWith(QStringLiteral("Failed: "))) {
        std::fprintf(stderr, "expected a failure, got: %s\n", qPrintable(status(window)));
        return 1;
    }
    if (!shoot(window, out.filePath(QStringLiteral("window-after-failure.png"))))
        return 1;

    cmdopen::setNextAnswer(QStringList{clip});
    window.Browse();
    window.Convert();
    if (!waitUntilIdle(window) || status(window) != QStringLiteral("Done")) {
        std::fprintf(stderr, "expected Done, got: %s\n", qPrintable(status(window)));
        return 1;
    }
    if (!shoot(window, out.filePath(QStringLiteral("window-after-done.png"))))
        return 1;

    // A list: the rows while the second file converts, and when all are through.
    const QString second = inputs + QStringLiteral("/second.avi");
    if (!TestSupport::makeClip(second, {QStringLiteral("-c:v"), QStringLiteral("mpeg4")}, 8.0))
        return 1;
    // One file at a time, so that the picture shows the second one running
    // whatever the machine's cores.
    window.findChild<QSpinBox *>(QStringLiteral("AtOnce"))->setValue(1);
    // Each file once: a list takes a file it holds already no second time.
    const QString third = inputs + QStringLiteral("/third.avi");
    QFile::remove(third); // left by a run at another scale
    if (!QFile::copy(clip, third))
        return 1;
    cmdopen::setNextAnswer(QStringList{clip, second, notMedia, third});
    window.Browse();
    window.Convert();
    QElapsedTimer clock;
    clock.start();
    while (status(window) != QStringLiteral("2 of 4: second.avi") && clock.elapsed() < 60000)
        QTest::qWait(20);
    if (status(window) != QStringLiteral("2 of 4: second.avi")) {
        std::fprintf(stderr, "expected 2 of 4: second.avi, got: %s\n", qPrintable(status(window)));
        return 1;
    }
    QTest::qWait(600);
    if (!shoot(window, out.filePath(QStringLiteral("window-list-running.png"))))
        return 1;
    while (window.isConverting() && clock.elapsed() < 120000)
        QTest::qWait(50);
    QTest::qWait(300);
    if (status(window) != QStringLiteral("3 done, 1 failed")) {
        std::fprintf(stderr, "expected 3 done, 1 failed, got: %s\n", qPrintable(status(window)));
        return 1;
    }
    if (!shoot(window, out.filePath(QStringLiteral("window-list-done.png"))))
        return 1;

    // A long name, a failure and a cancel: every row's state and the whole status.
    const QString longName =
        inputs + QStringLiteral("/a holiday clip with a name much longer than the list is wide, and more.avi");
    QFile::remove(longName); // left by a run at another scale
    if (!QFile::copy(clip, longName))
        return 1;
    cmdopen::setNextAnswer(QStringList{longName, notMedia, second, clip});
    window.Browse();
    window.Convert();
    clock.restart();
    while (status(window) != QStringLiteral("3 of 4: second.avi") && clock.elapsed() < 60000)
        QTest::qWait(20);
    // Running: the owner-drawn Cancel shown in its group, the progress below.
    QTest::qWait(100);
    if (!shoot(window, out.filePath(QStringLiteral("window-list-before-cancel.png"))))
        return 1;
    window.Cancel();
    if (!waitUntilIdle(window) || !status(window).startsWith(QStringLiteral("Cancelled: "))) {
        std::fprintf(stderr, "expected the cancelled list, got: %s\n", qPrintable(status(window)));
        return 1;
    }
    if (!shoot(window, out.filePath(QStringLiteral("window-list-cancelled.png"))))
        return 1;

    // A folder added after the cancel: its media files, below it too, in
    // order, after the files the cancel left; the converted and the failed
    // ones made way.
    const QString folder = inputs + QStringLiteral("/holiday");
    QDir().mkpath(folder + QStringLiteral("/day 2"));
    for (const char *name : {"beach 1.avi", "beach 10.avi", "beach 2.avi", "day 2/harbour.avi"})
        QFile::copy(clip, folder + u'/' + QLatin1String(name));
    QFile notes(folder + QStringLiteral("/notes.txt"));
    if (!notes.open(QIODevice::WriteOnly))
        return 1;
    notes.close();
    window.addInputs({folder});
    QTest::qWait(300);
    if (status(window) != QStringLiteral("Added 4 files, skipped 1")) {
        std::fprintf(stderr, "expected Added 4 files, skipped 1, got: %s\n", qPrintable(status(window)));
        return 1;
    }
    if (!shoot(window, out.filePath(QStringLiteral("window-folder-added.png"))))
        return 1;
    window.close();
    return 0;
}
