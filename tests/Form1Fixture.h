// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window tests share: a private settings file, a private program
// folder whose encoder is the fake one, and the window's controls by name.

#include "TestSupport.h"
#include "controls/dialogs/cmdopen.h"
#include "job/AVC.h"
#include "window/Form1.h"

#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>

// Answers every question the windows ask with `answer`, noting each as
// "title|text|choice/choice", for as long as it lives.
class QuestionRecorder
{
public:
    QuestionRecorder()
        : hook_(
              &Form1::setQuestionHandler,
              [this](const QString &title, const QString &text, const QStringList &choices) {
                  asked << title + "|" + text + "|" + choices.join('/');
                  return answer;
              },
              Form1::QuestionHandler())
    {
    }
    QStringList asked;
    int answer = 1;

private:
    TestSupport::ScopedHook<Form1::QuestionHandler> hook_;
};

class Form1Fixture
{
public:
    void initTestCase()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
        // The list a window keeps goes to this test's own data folder.
        qputenv("XDG_DATA_HOME", dataDir_.path().toLocal8Bit());
        messageBox_.emplace(
            &Form1::setMessageBoxHandler,
            [this](const QString &title, const QString &text) { messageBoxes_ << title + "|" + text; },
            Form1::MessageBoxHandler());
    }

    void init()
    {
        QFile::remove(settingsDir_.filePath("Reelwise/Reelwise.ini"));
        QDir(dataDir_.path()).removeRecursively();
        QDir().mkpath(dataDir_.path());
        programDir_ = std::make_unique<QTemporaryDir>();
        folder_ = TestSupport::makeFakeProgramFolder(*programDir_);
        messageBoxes_.clear();
        cmdopen::clearAnswers();
        // The fake encoder writes 10 s of sound, as long as the inputs below.
        qputenv("FAKE_ENCODER_MODE", "mute");
    }

    // A real 10 s input under this name in the test's own folder: the output
    // check reads the input as well as the output.
    QString input(const QString &name)
    {
        static QTemporaryDir sources;
        static const QString sound = [] {
            const QString path = sources.filePath("sound.wav");
            return TestSupport::makeClip(path, {}, 10.0, false, true) ? path : QString();
        }();
        const QString path = programDir_->filePath(name);
        QFile::remove(path);
        if (!QFile::copy(sound, path))
            qWarning("cannot make the input %s", qPrintable(path));
        return path;
    }

    void cleanup() { programDir_.reset(); }

    // Starts one file converting with an encoder that runs until stopped: the
    // events of its job then reach the window as a real run's do. The job, or
    // null when none started.
    AVC *startHanging(Form1 &f)
    {
        qputenv("FAKE_ENCODER_MODE", "hang");
        f.findChild<QLineEdit *>("Text1")->setText(input("clip.avi"));
        f.Convert();
        return f.job() && f.job()->isRunning() ? f.job() : nullptr;
    }

    std::unique_ptr<Form1> makeForm()
    {
        auto f = std::make_unique<Form1>(folder_);
        f->show();
        return f;
    }

    template <typename T> static T *find(Form1 &f, const char *name)
    {
        T *w = f.findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }

    static void writeOptions(const QMap<QString, QString> &values)
    {
        QSettings s(QSettings::IniFormat, QSettings::UserScope, "Reelwise", "Reelwise");
        s.beginGroup("Options");
        for (auto it = values.begin(); it != values.end(); ++it)
            s.setValue(it.key(), it.value());
        s.endGroup();
        s.sync();
    }

    // The real adapter in place of the fake encoder.
    void useRealEncoder()
    {
        QFile::remove(folder_ + "/avformat.dll");
        QVERIFY(QFile::copy(TestSupport::programFolder() + "/avformat.dll", folder_ + "/avformat.dll"));
    }

    QTemporaryDir settingsDir_;
    QTemporaryDir dataDir_;
    std::unique_ptr<QTemporaryDir> programDir_;
    QString folder_;
    QStringList messageBoxes_;
    // The "Not Supported" box is recorded above until the fixture ends.
    std::optional<TestSupport::ScopedHook<Form1::MessageBoxHandler>> messageBox_;
};
