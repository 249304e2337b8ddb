// SPDX-License-Identifier: GPL-3.0-or-later
// What the window tells the user: messages in full, the written file, the
// browse filters, the greyed panel, restored entries, named and readable controls.

#include "Form1Fixture.h"
#include "controls/button/Button.h"
#include "conversion/ListRunner.h"
#include "job/AVC.h"
#include "profiles/ProfileCatalogue.h"
#include "window/DetailsDialog.h"
#include "window/ElidedLabel.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

// Builds a window through the fixture, drives it as a user would and checks what it tells that
// user: the texts in its combo boxes, the status line with its tool tip, the details dialog, the
// file filters, and the names and sizes of controls. A test first sets what the window will meet,
// such as stored options, a queued dialog answer or the fake encoder's mode, and then builds the
// form or starts the action. Widgets are looked up by object name, so renaming one in the window
// breaks the lookup here. Runs end asynchronously, so their outcome is polled for with a time
// limit.
class TestForm1Feedback : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { fx_.initTestCase(); }
    // Qt Test calls init() and cleanup() around each row of a data-driven test too, so one row
    // starts from the same state as the next.
    void init() { fx_.init(); }
    void cleanup() { fx_.cleanup(); }
    void greyedPanelShowsProfile();
    void restoredTextSelectsEntry_data();
    void restoredTextSelectsEntry();
    void browseFilters();
    void defaultFilterShowsMp4();
    void longFailureReadableInFull();
    void realFailureDetailsHaveEncoderLines();
    void savedAsNamesWrittenFile();
    void everyControlNamed();
    void controlsReadable();

private:
    // This one object lives through the whole run, so whatever a test must not inherit has to be
    // reset by init() or cleanup().
    Form1Fixture fx_;
};

// Shows the catalogue's profiles one after another over a set of stored user values, then goes
// back to the custom entry. The stored values must survive both that round trip and a close while
// a fixed profile is selected.
void TestForm1Feedback::greyedPanelShowsProfile()
{
    // Op1 holds the profile's name. With "Custom Format" there, the form starts out showing the
    // user's own values from the other keys.
    Form1Fixture::writeOptions({{"Op1", "Custom Format"},
                                {"Op2", "typed codec"},
                                {"Op3", "999"},
                                {"Op4", "ac3"},
                                {"Op5", "64"},
                                {"Op6", "22050"},
                                {"Op7", "11"},
                                {"Op8", "640x480"},
                                {"Op9", "1"},
                                {"Op10", "0"},
                                {"Op11", "True"},
                                {"Op12", "False"},
                                {"Op13", ".mkv"}});
    // Op1 is left out: the test ends on another profile, so that key must change while these
    // twelve must not.
    const QMap<QString, QString> stored{{"Op2", "typed codec"}, {"Op3", "999"},   {"Op4", "ac3"},     {"Op5", "64"},
                                        {"Op6", "22050"},       {"Op7", "11"},    {"Op8", "640x480"}, {"Op9", "1"},
                                        {"Op10", "0"},          {"Op11", "True"}, {"Op12", "False"},  {"Op13", ".mkv"}};
    auto f = fx_.makeForm();
    auto *combo1 = Form1Fixture::find<QComboBox>(*f, "Combo1");
    auto text = [&](const char *name) { return Form1Fixture::find<QComboBox>(*f, name)->currentText(); };
    // A profile may leave a field null. It becomes a null QString, which compares equal to the
    // empty text of a combo box.
    auto value = [](const char *v) { return v ? QString::fromLatin1(v) : QString(); };
    for (const Profile &p : ProfileCatalogue::profiles()) {
        const QString name = QString::fromLatin1(p.name);
        combo1->setCurrentText(name);
        QCOMPARE(text("Combo2"), value(p.VideoCodec));
        QCOMPARE(text("Combo3"), value(p.VideoBitrate));
        QCOMPARE(text("Combo7"), value(p.VideoFrameRate));
        QCOMPARE(text("Combo8"), value(p.VideoSize));
        QCOMPARE(text("Combo9"), value(p.extension));
        QCOMPARE(text("Combo4"), value(p.AudioCodec));
        QCOMPARE(text("Combo5"), value(p.AudioBitrate));
        QCOMPARE(text("Combo6"), value(p.AudioSamples));
        // "1" must check Option1 and "2" Option2. A profile with any other value, or null, must
        // leave both unchecked.
        QCOMPARE(Form1Fixture::find<QRadioButton>(*f, "Option1")->isChecked(), value(p.AudioChannels) == "1");
        QCOMPARE(Form1Fixture::find<QRadioButton>(*f, "Option2")->isChecked(), value(p.AudioChannels) == "2");
        QCOMPARE(Form1Fixture::find<QCheckBox>(*f, "Check1")->isChecked(), p.SameQuality);
        QCOMPARE(Form1Fixture::find<QCheckBox>(*f, "Check2")->isChecked(), p.DeInterlace);
        // Combo2 stands for the whole greyed panel here. The profile's name is the message because
        // a loop, unlike data rows, does not say which entry failed.
        QVERIFY2(!Form1Fixture::find<QComboBox>(*f, "Combo2")->isEnabled(), p.name);
    }
    // The loop has overwritten the controls with profile values, so the user's can come back only
    // if the window kept them apart.
    combo1->setCurrentText("Custom Format");
    QCOMPARE(text("Combo2"), QStringLiteral("typed codec"));
    QCOMPARE(text("Combo8"), QStringLiteral("640x480"));
    QCOMPARE(text("Combo9"), QStringLiteral(".mkv"));
    QVERIFY(Form1Fixture::find<QCheckBox>(*f, "Check1")->isChecked());
    QVERIFY(Form1Fixture::find<QRadioButton>(*f, "Option1")->isChecked());
    QVERIFY(!Form1Fixture::find<QRadioButton>(*f, "Option2")->isChecked());
    // Closed while a fixed profile is shown: the user's values are what is saved.
    combo1->setCurrentText("MP3 Sound (MP3)");
    // Closing is what writes the options, so the settings are read after it.
    f->close();
    QSettings s(QSettings::IniFormat, QSettings::UserScope, "Reelwise", "Reelwise");
    // The comparison is on strings, so the check boxes must be stored as the words "True" and
    // "False", with that spelling.
    for (auto it = stored.begin(); it != stored.end(); ++it)
        QCOMPARE(s.value("Options/" + it.key()).toString(), it.value());
    QCOMPARE(s.value("Options/Op1").toString(), QStringLiteral("MP3 Sound (MP3)"));
}

void TestForm1Feedback::restoredTextSelectsEntry_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QByteArray>("combo");
    // -1 is the combo box's index for a text that matches no entry.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("afterDown");
    // 640x480 is entry 5, so one Down must reach entry 6, 704x576. A text set without selecting
    // its entry would send the key somewhere else.
    QTest::newRow("size entry") << "Op8"
                                << "640x480" << QByteArray("Combo8") << 5 << "704x576";
    QTest::newRow("codec entry") << "Op2"
                                 << "h264" << QByteArray("Combo2") << 17 << "huffyuv";
    QTest::newRow("duplicate extension: its first copy") << "Op13"
                                                         << ".wmv" << QByteArray("Combo9") << 35 << ".wm";
    // With no entry selected the index is -1, and Down moves to entry 0, which is 128x96.
    QTest::newRow("typed size stays text") << "Op8"
                                           << "321x241" << QByteArray("Combo8") << -1 << "128x96";
}

// Comparing the text alone would pass even if no entry were selected. The index and the key press
// show where the combo box really stands.
void TestForm1Feedback::restoredTextSelectsEntry()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QByteArray, combo);
    QFETCH(int, index);
    QFETCH(QString, afterDown);
    // The profile has to be "Custom Format", or the panel would show a fixed profile's values
    // instead of the stored one.
    Form1Fixture::writeOptions({{"Op1", "Custom Format"}, {key, stored}});
    auto f = fx_.makeForm();
    auto *box = Form1Fixture::find<QComboBox>(*f, combo.constData());
    QCOMPARE(box->currentText(), stored);
    QCOMPARE(box->currentIndex(), index);
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentText(), afterDown);
}

void TestForm1Feedback::browseFilters()
{
    auto f = fx_.makeForm();
    // The answer is queued before Browse() and picks nothing; what matters here is the request
    // that the window made.
    cmdopen::setNextAnswer(std::nullopt);
    f->Browse();
    const cmdopen::Request &r = f->dialogControl().lastRequest();
    QVERIFY(r.multiSelect);
    QCOMPARE(r.selectedFilter, 0);
    const QStringList expected{"All Graphic (*.wmv *.flv *.avi *.mpg *.mpeg *.mov *.wav *.mp3)",
                               "AVI (*.avi)",
                               "WMV (*.wmv)",
                               "FLV (*.flv)",
                               "MPG (*.mpg)",
                               "MPEG (*.mpeg)",
                               "MOV (*.mov)",
                               "WAVE (*.wav)",
                               "MP3 (*.mp3)"};
    // The nine older filters sit between "All media files" in front and "All files" at the end,
    // eleven in total, which is why the comparison below starts at position 1.
    QCOMPARE(r.nameFilters.size(), expected.size() + 2);
    QCOMPARE(r.nameFilters.mid(1, expected.size()), expected);
    QCOMPARE(r.nameFilters.last(), QStringLiteral("All files (*)"));
    QVERIFY(r.nameFilters.first().startsWith("All media files ("));
    // Every extension of the classic pairs, and today's common ones.
    const QString media = r.nameFilters.first();
    // The characters around the extension are part of the search: a plain search for "ts" would
    // also be satisfied by "*.mts". The three forms cover a pattern in the middle, at the start
    // and at the end of the list.
    for (const char *ext :
         {"mp4", "m4v", "mkv", "webm", "ogv", "ogg", "oga", "opus", "flac", "m4a", "aac", "ts", "mts", "m2ts",
          "vob", "3gp", "3g2", "wma",  "wmv", "mov", "avi", "mpg",  "mpeg", "flv", "rm",  "ra", "wav", "mp3"})
        QVERIFY2(media.contains(QStringLiteral(" *.%1 ").arg(ext)) ||
                     media.contains(QStringLiteral("(*.%1 ").arg(ext)) ||
                     media.contains(QStringLiteral(" *.%1)").arg(ext)),
                 ext);
}

void TestForm1Feedback::defaultFilterShowsMp4()
{
    // The real dialog, in a folder of a few files: what the default filter lists.
    QTemporaryDir media;
    // Opening for writing is enough to create the files. They stay empty, because the filter goes
    // by name.
    for (const char *name : {"phone.mp4", "film.mkv", "notes.txt"})
        QFile(media.filePath(name)).open(QIODevice::WriteOnly);
    // The current folder belongs to the whole process, so it is put back after the dialog closes
    // and before the temporary folder is removed.
    const QString oldDir = QDir::currentPath();
    QDir::setCurrent(media.path());
    auto f = fx_.makeForm();
    QStringList listed;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    // Browse() blocks inside the modal dialog, so the dialog is read and closed from this timer,
    // which runs in the dialog's own event loop. The lambda refers to locals; the timer is
    // declared after them and so is destroyed first.
    connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // "listView" is the object name of the list inside Qt's own file dialog.
        auto *view = dialog->findChild<QListView *>("listView");
        QStringList names;
        // The dialog's model spans the file system, so rows are counted below the view's root
        // index, which is the folder shown.
        if (view)
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                names << view->model()->index(row, 0, view->rootIndex()).data().toString();
        // The folder is read asynchronously. The limit of ten seconds closes the dialog even if
        // the file never appears, so a wrong filter ends in a failed comparison rather than a
        // hang.
        if (names.contains("phone.mp4") || clock.elapsed() > 10000) {
            QTest::qWait(200); // let the model finish the folder
            // The rows are read again, since more may have arrived during the wait.
            names.clear();
            for (int row = 0; view && row < view->model()->rowCount(view->rootIndex()); ++row)
                names << view->model()->index(row, 0, view->rootIndex()).data().toString();
            listed = names;
            dialog->reject();
        }
    });
    poll.start(50);
    f->Browse();
    QDir::setCurrent(oldDir);
    // The dialog's own order is not under test. What counts is that both films are listed and
    // notes.txt is not.
    listed.sort();
    QCOMPARE(listed, (QStringList{"film.mkv", "phone.mp4"}));
}

void TestForm1Feedback::longFailureReadableInFull()
{
    auto f = fx_.makeForm();
    auto *label = Form1Fixture::find<ElidedLabel>(*f, "Label9");
    const QString start = "Conversion failed: /home/someone/Videos/";
    const QString end = ": Invalid data found when processing input";
    // The filler brings the message to exactly 300 characters: 40 for the start, 214 times x, 4
    // for "clip" and 42 for the end. The path has no space in it, so wrapping must break inside a
    // word.
    QString reason = start + QString(300 - start.size() - end.size() - 4, u'x') + "clip" + end;
    QCOMPARE(reason.size(), 300);
    AVC *job = fx_.startHanging(*f);
    QVERIFY(job);
    // The detail is passed without "Conversion failed: ". The window puts its own words in front:
    // "Failed: " on the line and the longer form in the tool tip.
    job->refuse(
        Failure::withDetail(Failure::Kind::EncoderSaid, reason.mid(QStringLiteral("Conversion failed: ").size())));
    // The line leads with the outcome; the whole message is one hover away.
    const QString brief = "Failed: " + reason.mid(QStringLiteral("Conversion failed: ").size());
    QCOMPARE(label->text(), brief);
    QCOMPARE(label->toolTip(), reason);
    // A screen reader gets the same division: the brief text in the name, the whole message in the
    // description.
    QVERIFY(label->accessibleName().endsWith(brief));
    QCOMPARE(label->accessibleDescription(), reason);
    // What is drawn is all of it, on the lines it needs, inside its group
    // and the window, and nothing of the group is under it.
    QCOMPARE(label->shownText(), brief);
    QVERIFY(label->height() >= label->heightForWidth(label->width()));
    // More than three lines high proves that the text was wrapped and not cut to one line.
    QVERIFY(label->height() > 3 * label->fontMetrics().lineSpacing());
    QWidget *group = label->parentWidget();
    // geometry() is relative to the parent, so the label is held against its group's rect and the
    // group against the window's.
    QVERIFY(group->rect().contains(label->geometry()));
    QVERIFY(f->rect().contains(group->geometry()));
    // Only direct children share the label's coordinates, so only their geometry can be compared
    // with it.
    for (QWidget *w : group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w != label && w->isVisible())
            QVERIFY2(!w->geometry().intersects(label->geometry()), qPrintable(w->objectName()));
    // The details open from the link and from the status line, the whole reason in them.
    auto *link = Form1Fixture::find<QLabel>(*f, "DetailsLink");
    QVERIFY(link->isVisible());
    QVERIFY(!f->detailsDialog().isVisible());
    emit link->linkActivated("details");
    QVERIFY(f->detailsDialog().isVisible());
    QVERIFY(f->detailsDialog().text().startsWith(reason));
    // The dialog must be closed first, or the check after the click on the label would pass
    // without the click doing anything.
    f->detailsDialog().close();
    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(f->detailsDialog().isVisible());
    auto *text = f->detailsDialog().findChild<QPlainTextEdit *>("DetailsText");
    QVERIFY(text->isReadOnly());
    QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByMouse);
    QTest::mouseClick(f->detailsDialog().findChild<QPushButton *>("DetailsCopy"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), f->detailsDialog().text());
    // A later success has nothing more to show.
    job = fx_.startHanging(*f);
    QVERIFY(job);
    // The signal is emitted by hand, so the window sees a success although the encoder is hanging.
    emit job->Complete();
    QVERIFY(!link->isVisible());
}

void TestForm1Feedback::realFailureDetailsHaveEncoderLines()
{
    // The encoder process inherits the environment when it starts, so the mode must be set before
    // Convert().
    qputenv("FAKE_ENCODER_MODE", "fail");
    auto f = fx_.makeForm();
    Form1Fixture::find<QLineEdit>(*f, "Text1")->setText(fx_.input("clip.avi"));
    f->Convert();
    QTRY_VERIFY_WITH_TIMEOUT(!f->job(), 10000);
    const QString status = Form1Fixture::find<QLabel>(*f, "Label9")->toolTip();
    // The text names in.avi although the input is clip.avi, because the reason is taken from what
    // the encoder printed.
    QCOMPARE(Form1Fixture::find<QLabel>(*f, "Label9")->text(),
             QStringLiteral("Failed: in.avi: Invalid data found when processing input"));
    QCOMPARE(status, QStringLiteral("Conversion failed: in.avi: Invalid data found when processing input"));
    f->ShowDetails();
    const QString details = f->detailsDialog().text();
    QVERIFY2(details.startsWith(status), qPrintable(details));
    // The encoder's earlier lines too, which the status line never shows.
    QVERIFY2(details.contains("Input #0, avi, from 'in.avi':"), qPrintable(details));
}

void TestForm1Feedback::savedAsNamesWrittenFile()
{
    auto f = fx_.makeForm();
    // Two names taken: the output gets the next number.
    for (const char *taken : {"clip.avi", "clip0.avi"})
        QFile(fx_.folder_ + "/Media/" + taken).open(QIODevice::WriteOnly);
    cmdopen::setNextAnswer(QStringList{fx_.input("clip.wmv")});
    f->Browse();
    QStringList statuses;
    // Connected before Convert(), so that the status shown for the first item is caught as well.
    connect(f->runner(), &ListRunner::itemConverting, this,
            [&] { statuses << Form1Fixture::find<QLabel>(*f, "Label9")->text(); });
    f->Convert();
    QTRY_COMPARE_WITH_TIMEOUT(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QStringLiteral("Done"), 10000);
    // Names are tried in the order clip.avi, clip0.avi, clip1.avi. The first two exist, so the
    // third is used.
    const QString written = fx_.folder_ + "/Media/clip1.avi";
    QCOMPARE(f->lastOutputFile(), written);
    QVERIFY(QFileInfo(written).size() > 0);
    auto *outcome = Form1Fixture::find<ElidedLabel>(*f, "Outcome");
    QVERIFY(outcome->isVisible());
    QCOMPARE(outcome->text(), QStringLiteral("Saved as clip1.avi"));
    QCOMPARE(outcome->toolTip(), written);
    QVERIFY(!Form1Fixture::find<QLabel>(*f, "DetailsLink")->isVisible());
    // One file: the single-file texts only, no list numbering.
    for (const QString &s : statuses)
        QVERIFY2(s.startsWith("Please Wait Converting"), qPrintable(s));
    QCOMPARE(f->inputFiles().size(), 1);
    // A new run clears the line until it ends.
    qputenv("FAKE_ENCODER_MODE", "hang");
    // The hanging encoder keeps the run open while the hidden line is checked, so the run has to
    // be ended with Cancel() below.
    f->Convert();
    QVERIFY(!outcome->isVisible());
    f->Cancel();
    QTRY_COMPARE_WITH_TIMEOUT(Form1Fixture::find<QLabel>(*f, "Label9")->text(), QStringLiteral("Cancelled"), 10000);
}

void TestForm1Feedback::everyControlNamed()
{
    auto f = fx_.makeForm();
    AVC *job = fx_.startHanging(*f);
    QVERIFY(job);
    job->refuse(Failure::withDetail(Failure::Kind::EncoderSaid, "failed")); // the details link shows too
    QStringList names;
    for (QWidget *w : f->findChildren<QWidget *>()) {
        // Hidden widgets are passed over, so a control that shows only in some state must be
        // brought up first, as the failed job does for the details link.
        if (!w->isVisible())
            continue;
        // The two labels count as controls because both open the details when clicked.
        const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w) ||
                             qobject_cast<QLineEdit *>(w) || qobject_cast<QProgressBar *>(w) ||
                             w->objectName() == "Label9" || w->objectName() == "DetailsLink";
        if (!control)
            continue;
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        QVERIFY(a);
        const QString name = a->text(QAccessible::Name);
        QVERIFY2(!name.isEmpty(), qPrintable(w->objectName() + " " + w->metaObject()->className()));
        // Unnamed widgets, such as those Qt creates inside others, need an accessible name but no
        // tool tip.
        if (!w->objectName().isEmpty())
            QVERIFY2(!w->toolTip().isEmpty(), qPrintable(w->objectName()));
        if (qobject_cast<QPushButton *>(w))
            names << name;
    }
    // The three "..." buttons say what each does.
    QVERIFY(names.contains("Choose the input file"));
    QVERIFY(names.contains("Choose the output folder"));
    QVERIFY(names.contains("Open the output folder"));
    // contains() on a list compares whole entries, so this rejects a button named just "..." and
    // not a longer name with dots in it.
    QVERIFY(!names.contains("..."));
    // The designed tool tips stay.
    QCOMPARE(Form1Fixture::find<Button>(*f, "Command2")->toolTip(), QStringLiteral("Browse For Video"));
    QCOMPARE(Form1Fixture::find<QCheckBox>(*f, "Check3")->toolTip(), QStringLiteral("Set Top-Most Window"));
    QCOMPARE(Form1Fixture::find<Button>(*f, "Button2")->toolTip(), QStringLiteral("View Converted Video"));
}

void TestForm1Feedback::controlsReadable()
{
    auto f = fx_.makeForm();
    for (const char *name : {"Check1", "Check2", "Option1", "Option2"}) {
        auto *box = Form1Fixture::find<QAbstractButton>(*f, name);
        // The size hint is the room the style needs for the mark and the whole text in the current
        // font; anything smaller cuts the text.
        QVERIFY2(box->width() >= box->sizeHint().width(), name);
        QVERIFY2(box->height() >= box->sizeHint().height(), name);
        QVERIFY2(box->parentWidget()->rect().contains(box->geometry()), name);
    }
    // Check boxes on one row do not overlap.
    QVERIFY(!Form1Fixture::find<QWidget>(*f, "Check1")
                 ->geometry()
                 .intersects(Form1Fixture::find<QWidget>(*f, "Check2")->geometry()));
    QVERIFY(!Form1Fixture::find<QWidget>(*f, "Option1")
                 ->geometry()
                 .intersects(Form1Fixture::find<QWidget>(*f, "Option2")->geometry()));
    auto *progress = Form1Fixture::find<QProgressBar>(*f, "Progress");
    // pointSizeF() is -1 for a font set in pixels, so this check also requires a size in points.
    QVERIFY(progress->font().pointSizeF() >= 8);
    QVERIFY(progress->height() >= QFontMetrics(progress->font()).height());

    // With a list, the input box looks locked, refuses typing, and its path can be copied.
    auto *text1 = Form1Fixture::find<QLineEdit>(*f, "Text1");
    // Both boxes must start with the same background, or the difference checked after Browse()
    // would prove nothing.
    QCOMPARE(text1->palette().color(QPalette::Base),
             Form1Fixture::find<QLineEdit>(*f, "Text2")->palette().color(QPalette::Base));
    cmdopen::setNextAnswer(QStringList{"/media/videos/clip.avi", "/media/videos/other.avi"});
    f->Browse();
    QVERIFY(text1->palette().color(QPalette::Base) !=
            Form1Fixture::find<QLineEdit>(*f, "Text2")->palette().color(QPalette::Base));
    // The keys go to a locked box, so the first file's path must still be there unchanged, ready
    // to be selected and copied.
    QTest::keyClicks(text1, "typed");
    QCOMPARE(text1->text(), QStringLiteral("/media/videos/clip.avi"));
    text1->selectAll();
    QTest::keySequence(text1, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("/media/videos/clip.avi"));
}

// The .moc file is included below because a class with Q_OBJECT is defined in this .cpp and not in
// a header.
QTEST_MAIN(TestForm1Feedback)
#include "tst_form1feedback.moc"
