// SPDX-License-Identifier: GPL-3.0-or-later
// The button as a widget: stored properties, property sets, and mouse,
// keyboard and access-key input driven through real events.

#include "controls/PropertyBag.h"
#include "controls/button/AccessKey.h"
#include "controls/button/Button.h"

#include <QDialog>
#include <QFrame>
#include <QPushButton>
#include <QtTest>

using namespace ColorMath;

namespace {

// Counts the images the button actually draws, and shows its state.
class CountingButton : public Button
{
public:
    using Button::Button;
    using Button::lastMouseButton;
    using Button::renderer;
    // Goes up only when the base class reports that it drew, so a test can compare it before and
    // after a setter to show that nothing, or exactly one image, was painted.
    int paintCount = 0;
    bool PaintButton(int state, bool force) override
    {
        const bool drawn = Button::PaintButton(state, force);
        paintCount += drawn ? 1 : 0;
        return drawn;
    }
};

// Records the three signals of one button in the order they arrive, so a test can compare the
// whole sequence, and an unexpected extra signal fails it too. The lambdas capture this and have
// no context object, so they stay connected until the button dies. A Log must not be copied or
// moved, and the button must not emit these signals once it has gone out of scope.
struct Log {
    QStringList events;
    explicit Log(Button &b)
    {
        QObject::connect(&b, &Button::Click, [this] { events << "Click"; });
        QObject::connect(&b, &Button::MouseOver, [this] { events << "MouseOver"; });
        QObject::connect(&b, &Button::MouseOut, [this] { events << "MouseOut"; });
    }
};

} // namespace

// Each private slot is a test that Qt Test finds by name through the meta-object. A slot ending in
// _data fills the table for the slot of the same name, which then runs once for each row.
class TestButton : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void accessKeys_data();
    void accessKeys();
    void accessKeyClicks();
    void pressDragOutDragInRelease();
    void rightAndMiddlePresses();
    void spaceClicks_data();
    void spaceClicks();
    void keyDownHandlerCancelsSpace();
    void arrowsMoveFocusEnterDoesNothing_data();
    void arrowsMoveFocusEnterDoesNothing();
    void releaseOutsideDoesNotClick();
    void toggleUnderCheckBoxBehaviour();
    void hoverWatch();
    void storedPropertiesRoundTrip();
    void loadDefaults();
    void loadingIsNoChange();
    void keyCodes_data();
    void keyCodes();
    void runTimeBackColorLeavesBackOver();
    void disableRefreshHoldsPainting();
    void fontSizeReadsWhole();
    void mousePointerOverflow();
    void doubleClick();
    void focusAndDefaultLooks();
    void schemeFourTakesTheContainersColours();
    void enabledFollowsTheWidget_data();
    void enabledFollowsTheWidget();
    void unusedKeysReachTheDialog_data();
    void unusedKeysReachTheDialog();
    void loadedShapeAppliesAtOnce();

private:
    // Owns the other two: button_ and other_ are its children and go with it. The pointers are
    // valid only between init and cleanup.
    QWidget *window_ = nullptr;
    CountingButton *button_ = nullptr;
    Button *other_ = nullptr;
};

// Runs before each test and each data row, so no property, focus or connection on the buttons
// carries over. The geometry matters to the tests: button_ covers x 10 to 109 of the window and
// other_ covers 150 to 249, both at y 10 to 39.
void TestButton::init()
{
    window_ = new QWidget;
    window_->resize(300, 100);
    button_ = new CountingButton(window_);
    button_->setGeometry(10, 10, 100, 30);
    button_->setCaption("&Save");
    other_ = new Button(window_);
    other_->setGeometry(150, 10, 100, 30);
    window_->show();
    // Focus and window-wide keys need a window that is really on screen. If this check fails, Qt
    // Test does not go on to run the test itself.
    QVERIFY(QTest::qWaitForWindowExposed(window_));
}

void TestButton::cleanup()
{
    // Deletes both buttons as children. Connections made with the test object as context end here
    // as well, since their sender is gone.
    delete window_;
}

// An empty key column stands for no access key. A doubled ampersand is a literal one and is passed
// over as a pair, and the expected key is lower case whatever the caption has.
void TestButton::accessKeys_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("key");
    QTest::newRow("&Save") << "&Save"
                           << "s";
    QTest::newRow("Save && Exit") << "Save && Exit"
                                  << "";
    // The pair is skipped first, then the single ampersand before B counts. A search that simply
    // took the first ampersand would give the wrong answer here.
    QTest::newRow("A && &Bold") << "A && &Bold"
                                << "b";
    QTest::newRow("A && && C") << "A && && C"
                               << "";
    // Nothing follows the ampersand, so there is no character to be the key. The row with a lone
    // ampersand checks the same end of string at the shortest length.
    QTest::newRow("Quit&") << "Quit&"
                           << "";
    QTest::newRow("one character") << "&"
                                   << "";
    QTest::newRow("no ampersand") << "Save"
                                  << "";
}

void TestButton::accessKeys()
{
    QFETCH(QString, caption);
    QFETCH(QString, key);
    const QChar k = accessKeyOf(caption);
    // A null QChar made into a QString would give a string of length one, not an empty one, so it
    // is turned into an empty string by hand to match the rows without a key.
    QCOMPARE(k.isNull() ? QString() : QString(k), key);
}

void TestButton::accessKeyClicks()
{
    Log log(*button_);
    // Sent to the window, not to the button, so the click can come only by way of the access key
    // in the caption set by init.
    QTest::keyClick(window_, Qt::Key_S, Qt::AltModifier);
    QCOMPARE(log.events, QStringList{"Click"});
    // A click from the keyboard leaves the same button number as a left press, 1, although no
    // mouse was used.
    QCOMPARE(button_->lastMouseButton(), 1);
}

// Follows one held left press out of the button and back, taking the drawn state after each step.
// State 2 is the pressed look and 0 the normal one.
void TestButton::pressDragOutDragInRelease()
{
    Log log(*button_);
    QList<int> looks;
    auto look = [&] { looks << button_->renderer().drawnState(); };
    QTest::mousePress(button_, Qt::LeftButton, {}, QPoint(50, 15));
    look();
    // A move has no button of its own, so button() is NoButton, while buttons() says that the left
    // one is still down. At x 150 the point is outside the button, which is 100 wide, yet the
    // event is still sent to it, as it would be while it holds the mouse.
    QMouseEvent out(QEvent::MouseMove, QPointF(150, 15), button_->mapToGlobal(QPointF(150, 15)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button_, &out);
    look();
    QMouseEvent in(QEvent::MouseMove, QPointF(40, 15), button_->mapToGlobal(QPointF(40, 15)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button_, &in);
    look();
    QTest::mouseRelease(button_, Qt::LeftButton, {}, QPoint(40, 15));
    look();
    // Pressed at (50, 15), up at (150, 15), pressed again at (40, 15), up after the release. Only
    // the release clicks, and leaving in between does not cancel it.
    QCOMPARE(looks, (QList<int>{2, 0, 2, 0}));
    QCOMPARE(log.events, QStringList{"Click"});
}

void TestButton::rightAndMiddlePresses()
{
    Log log(*button_);
    qint16 seen = 0;
    // The arguments are references that a handler may change, so the lambda must take them as such
    // even though it only reads the first.
    connect(button_, &Button::MouseDown, this, [&](qint16 &b, qint16 &, float &, float &) { seen = b; });
    QTest::mousePress(button_, Qt::RightButton, {}, QPoint(50, 15));
    QCOMPARE(seen, qint16(2));
    // The right button is reported as 2 but does not push the button in. The middle one below does
    // push it in, yet neither of them clicks on release.
    QCOMPARE(button_->renderer().drawnState(), 0);
    QTest::mouseRelease(button_, Qt::RightButton, {}, QPoint(50, 15));
    QTest::mousePress(button_, Qt::MiddleButton, {}, QPoint(50, 15));
    QCOMPARE(button_->renderer().drawnState(), 2);
    QTest::mouseRelease(button_, Qt::MiddleButton, {}, QPoint(50, 15));
    QCOMPARE(log.events, QStringList());
}

void TestButton::spaceClicks_data()
{
    QTest::addColumn<bool>("keyBetween");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("space alone") << false << QStringList{"Click"};
    // A key pressed while Space is held calls off the click, so the later release of Space has no
    // effect.
    QTest::newRow("another key between") << true << QStringList{};
}

void TestButton::spaceClicks()
{
    QFETCH(bool, keyBetween);
    QFETCH(QStringList, expected);
    button_->setFocus();
    Log log(*button_);
    QTest::keyPress(button_, Qt::Key_Space);
    // The press only shows the button pushed in. The click belongs to the release, which is why
    // press and release are sent apart here.
    QCOMPARE(button_->renderer().drawnState(), 2);
    if (keyBetween)
        QTest::keyClick(button_, Qt::Key_A);
    QTest::keyRelease(button_, Qt::Key_Space);
    QCOMPARE(log.events, expected);
}

void TestButton::keyDownHandlerCancelsSpace()
{
    Log log(*button_);
    // The code is passed by reference, and a handler that sets it to 0 makes the button ignore the
    // key: it is not pushed in, and the release has nothing to click.
    connect(button_, &Button::KeyDown, this, [](qint16 &code, qint16 &) { code = 0; });
    QTest::keyPress(button_, Qt::Key_Space);
    QCOMPARE(button_->renderer().drawnState(), 0);
    QTest::keyRelease(button_, Qt::Key_Space);
    QCOMPARE(log.events, QStringList());
}

// From the middle one of three buttons: Left and Up go back, Right and
// Down on, as Tab and Shift+Tab would.
void TestButton::arrowsMoveFocusEnterDoesNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to"); // -1: the one before, 1: the one after
    QTest::newRow("Left") << int(Qt::Key_Left) << -1;
    QTest::newRow("Up") << int(Qt::Key_Up) << -1;
    QTest::newRow("Right") << int(Qt::Key_Right) << 1;
    QTest::newRow("Down") << int(Qt::Key_Down) << 1;
}

void TestButton::arrowsMoveFocusEnterDoesNothing()
{
    QFETCH(int, key);
    QFETCH(int, to);
    // On the stack with window_ as parent. It is destroyed at the end of this function and so
    // leaves the window's children before cleanup deletes them; it must not outlive window_.
    Button third(window_);
    third.setGeometry(10, 50, 100, 30);
    third.show();
    // The two calls chain button_, other_, third, so the expected neighbours do not rest on the
    // order in which the widgets were created.
    QWidget::setTabOrder(button_, other_);
    QWidget::setTabOrder(other_, &third);
    other_->setFocus();
    // Checked before the key is sent, so that a window without focus is not mistaken for an arrow
    // key that fails.
    QVERIFY(other_->hasFocus());
    QTest::keyClick(other_, Qt::Key(key));
    QWidget *const expected = to < 0 ? static_cast<QWidget *>(button_) : &third;
    // On failure the message gives the class of the widget that has the focus instead, or
    // "nothing".
    QVERIFY2(expected->hasFocus(),
             qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                                    : QStringLiteral("nothing")));
    Log log(*other_);
    // The focus has moved on by now, but the key is delivered straight to other_. No default
    // button is set, so Return clicks nothing.
    QTest::keyClick(other_, Qt::Key_Return);
    QCOMPARE(log.events, QStringList());
}

void TestButton::releaseOutsideDoesNotClick()
{
    Log log(*button_);
    QTest::mousePress(button_, Qt::LeftButton, {}, QPoint(50, 15));
    QCOMPARE(button_->renderer().drawnState(), 2);
    // Let go beside the button, with no move out before: no click.
    QTest::mouseRelease(button_, Qt::LeftButton, {}, QPoint(150, 15));
    QCOMPARE(button_->renderer().drawnState(), 0);
    QCOMPARE(log.events, QStringList());
    // Just inside its last pixel it still clicks.
    QTest::mousePress(button_, Qt::LeftButton, {}, QPoint(50, 15));
    // The button is 100 by 30, so (99, 29) is its bottom right pixel and (100, 30) would already
    // be outside. Log still holds no events from the first release, so the single Click must be
    // from this one.
    QTest::mouseRelease(button_, Qt::LeftButton, {}, QPoint(99, 29));
    QCOMPARE(log.events, QStringList{"Click"});
}

void TestButton::toggleUnderCheckBoxBehaviour()
{
    button_->setCheckBoxBehaviour(true);
    bool seenInHandler = false;
    // Reads Value inside the handler, because the toggle has to happen before Click is emitted: a
    // handler that asks must see the new value.
    connect(button_, &Button::Click, this, [&] { seenInHandler = button_->Value(); });
    QTest::mouseClick(button_, Qt::LeftButton, {}, QPoint(50, 15));
    QVERIFY(seenInHandler);
    // The mouse is up again, but a button that is switched on stays drawn as pressed. The second
    // click switches it off.
    QCOMPARE(button_->renderer().drawnState(), 2);
    QTest::mouseClick(button_, Qt::LeftButton, {}, QPoint(50, 15));
    QVERIFY(!button_->Value());
    // Without the toggle, a Value set is stored but not painted.
    button_->setCheckBoxBehaviour(false);
    // Taken after the behaviour is switched off, so any painting done by that call is not counted
    // against setValue.
    const int painted = button_->paintCount;
    button_->setValue(true);
    QCOMPARE(button_->paintCount, painted);
}

void TestButton::hoverWatch()
{
    Log log(*button_);
    // Both the real cursor and a move event are used to enter. To leave, only the cursor is moved,
    // to a point outside both buttons, and no event is sent by the test. QTRY_COMPARE keeps the
    // event loop running until MouseOut arrives or its time is up.
    QCursor::setPos(button_->mapToGlobal(QPoint(50, 15)));
    QTest::mouseMove(button_, QPoint(50, 15));
    QTRY_COMPARE(log.events, QStringList{"MouseOver"});
    QVERIFY(button_->renderer().mouseIsOver());
    QCursor::setPos(window_->mapToGlobal(QPoint(290, 90)));
    QTRY_COMPARE(log.events, (QStringList{"MouseOver", "MouseOut"}));
    QVERIFY(!button_->renderer().mouseIsOver());
}

void TestButton::storedPropertiesRoundTrip()
{
    button_->setButtonType(3);
    button_->setCaption("Cancel");
    button_->setColorScheme(2);
    button_->setBackColor(rgb(200, 208, 212));
    button_->setBackOver(rgb(1, 2, 3));
    button_->setForeColor(rgb(4, 5, 6));
    button_->setSpecialEffect(2);
    button_->setPicturePosition(3);
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    button_->setPictureNormal(ButtonPicture::fromImage(img));
    QFont f("Arial");
    f.setPointSizeF(8.25);
    f.setBold(true);
    button_->setButtonFont(f);
    button_->setHandPointer(true);

    PropertyBag bag;
    button_->saveProperties(bag);
    // Compared as a list, so a property added, dropped or written in another order fails here.
    // These names are the stored format: a renamed key would no longer match sets saved earlier.
    QCOMPARE(bag.keys(), (QStringList{"BTYPE",  "TX",    "ENAB", "FONT", "COLTYPE", "FOCUSR", "BCOL",  "BCOLO",
                                      "FCOL",   "FCOLO", "MCOL", "MPTR", "MICON",   "PICN",   "UMCOL", "SOFT",
                                      "PICPOS", "NGREY", "FX",   "HAND", "CHECK",   "VALUE"}));
    // Loads the saved set into a second button and saves that one again; each key must hold the
    // same value in both sets. That alone would miss a value that was already wrong in the first
    // save, so a few are also read back through their getters.
    Button copy(window_);
    copy.resize(100, 30);
    copy.loadProperties(bag);
    PropertyBag again;
    copy.saveProperties(again);
    for (const QString &key : bag.keys())
        QVERIFY2(again.read(key) == bag.read(key), qPrintable(key));
    QCOMPARE(copy.BackOver(), rgb(1, 2, 3));
    QCOMPARE(copy.FontBold(), true);
    // Nothing here sets the mouse pointer directly: switching the hand pointer on makes it read as
    // 99.
    QCOMPARE(copy.MousePointer(), qint16(99));
}

void TestButton::loadDefaults()
{
    PropertyBag bag;
    // Only three keys are written, and the checks below show what the missing ones become. With no
    // BCOLO the hover colour takes the loaded back colour, (10, 20, 30), not a fixed default, and
    // with no BTYPE the style is 2.
    bag.write("bcol", qint64(rgb(10, 20, 30))); // keys in any case
    bag.write("MPTR", 11);
    bag.write("hand", false);
    Button b(window_);
    b.loadProperties(bag);
    QCOMPARE(b.BackColor(), rgb(10, 20, 30));
    QCOMPARE(b.BackOver(), rgb(10, 20, 30));
    QCOMPARE(b.ForeOver(), ColorValue(ButtonText));
    // The stored 11 does not survive with the hand switched off: it reads back as 1, and the
    // cursor is the plain arrow.
    QCOMPARE(b.MousePointer(), qint16(1));
    QCOMPARE(b.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(b.ButtonType(), 2);
    QCOMPARE(Button::Version(), QStringLiteral("2.0.6 B"));
}

void TestButton::loadingIsNoChange()
{
    PropertyBag bag;
    bag.write("HAND", true);
    bag.write("TX", "Stored");
    bag.write("BTYPE", 4);
    QStringList changes;
    // Connected before the load, so even one signal during it would be caught. The two getters
    // checked afterwards prove that the values really were taken over and the silence is not that
    // of a load that did nothing.
    connect(button_, &Button::PropertyChanged, this, [&](const QString &key) { changes << key; });
    button_->loadProperties(bag);
    QCOMPARE(changes, QStringList());
    QCOMPARE(button_->MousePointer(), qint16(99));
    QCOMPARE(button_->Caption(), QStringLiteral("Stored"));
    // A set after loading is a change.
    button_->setHandPointer(false);
    QCOMPARE(changes, QStringList{"HAND"});
}

// Expected values are Windows virtual-key codes, while the input is Qt's key and modifiers. Both
// are kept as plain int columns, and keyCodes turns the modifiers back into flags.
void TestButton::keyCodes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("code");
    const int none = Qt::NoModifier, pad = Qt::KeypadModifier, shift = Qt::ShiftModifier;
    QTest::newRow("letter") << int(Qt::Key_Q) << none << int('Q');
    QTest::newRow("digit") << int(Qt::Key_7) << none << int('7');
    QTest::newRow("function key F1") << int(Qt::Key_F1) << none << 0x70;
    // F1 to F24 run without a gap: 0x70 + 23 = 0x87.
    QTest::newRow("function key F24") << int(Qt::Key_F24) << none << 0x87;
    // The keypad flag alone decides between two codes for a digit: 5 with it is 0x65, that is 0x60
    // + 5, while a digit without it keeps its character code, as 7 does above.
    QTest::newRow("keypad digit") << int(Qt::Key_5) << pad << 0x65;
    QTest::newRow("keypad multiply") << int(Qt::Key_Asterisk) << pad << 0x6A;
    QTest::newRow("keypad add") << int(Qt::Key_Plus) << pad << 0x6B;
    QTest::newRow("keypad subtract") << int(Qt::Key_Minus) << pad << 0x6D;
    QTest::newRow("keypad decimal") << int(Qt::Key_Period) << pad << 0x6E;
    QTest::newRow("keypad divide") << int(Qt::Key_Slash) << pad << 0x6F;
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << pad << 13;
    // Without num lock the keypad sends navigation keys, and these keep their usual code in spite
    // of the keypad flag.
    QTest::newRow("keypad home (no num lock)") << int(Qt::Key_Home) << pad << 36;
    QTest::newRow("semicolon") << int(Qt::Key_Semicolon) << none << 0xBA;
    QTest::newRow("equals") << int(Qt::Key_Equal) << none << 0xBB;
    QTest::newRow("comma") << int(Qt::Key_Comma) << none << 0xBC;
    QTest::newRow("minus") << int(Qt::Key_Minus) << none << 0xBD;
    QTest::newRow("period") << int(Qt::Key_Period) << none << 0xBE;
    QTest::newRow("slash") << int(Qt::Key_Slash) << none << 0xBF;
    QTest::newRow("grave") << int(Qt::Key_QuoteLeft) << none << 0xC0;
    QTest::newRow("bracket") << int(Qt::Key_BracketLeft) << none << 0xDB;
    QTest::newRow("backslash") << int(Qt::Key_Backslash) << none << 0xDC;
    QTest::newRow("apostrophe") << int(Qt::Key_Apostrophe) << none << 0xDE;
    // Qt names the character typed, but a virtual key names the key itself, so a colon must give
    // the semicolon's 0xBA. The digits work alike: an exclamation mark gives 1 and an opening
    // parenthesis 9, as on a US keyboard.
    QTest::newRow("shifted colon") << int(Qt::Key_Colon) << shift << 0xBA;
    QTest::newRow("shifted question mark") << int(Qt::Key_Question) << shift << 0xBF;
    QTest::newRow("shifted digit !") << int(Qt::Key_Exclam) << shift << int('1');
    QTest::newRow("shifted digit (") << int(Qt::Key_ParenLeft) << shift << int('9');
    QTest::newRow("editing: delete") << int(Qt::Key_Delete) << none << 46;
    QTest::newRow("editing: backspace") << int(Qt::Key_Backspace) << none << 8;
    QTest::newRow("navigation: page down") << int(Qt::Key_PageDown) << none << 34;
    QTest::newRow("lock: caps") << int(Qt::Key_CapsLock) << none << 0x14;
    QTest::newRow("lock: num") << int(Qt::Key_NumLock) << none << 0x90;
    QTest::newRow("lock: scroll") << int(Qt::Key_ScrollLock) << none << 0x91;
    QTest::newRow("system: pause") << int(Qt::Key_Pause) << none << 0x13;
    QTest::newRow("system: print screen") << int(Qt::Key_Print) << none << 0x2C;
    QTest::newRow("system: menu") << int(Qt::Key_Menu) << none << 0x5D;
    QTest::newRow("system: super") << int(Qt::Key_Super_L) << none << 0x5B;
    QTest::newRow("media: volume up") << int(Qt::Key_VolumeUp) << none << 0xAF;
    QTest::newRow("media: play") << int(Qt::Key_MediaPlay) << none << 0xB3;
    QTest::newRow("browser: back") << int(Qt::Key_Back) << none << 0xA6;
    // The signals are still emitted for a key without a code, with 0 as the code.
    QTest::newRow("no virtual key") << int(Qt::Key_Dead_Grave) << none << 0;
}

void TestButton::keyCodes()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, code);
    button_->setFocus();
    // No row expects -1, so a signal that never came cannot pass for a right answer, not even in
    // the row that expects 0.
    qint16 down = -1, up = -1;
    connect(button_, &Button::KeyDown, this, [&](qint16 &c, qint16 &) { down = c; });
    connect(button_, &Button::KeyUp, this, [&](qint16 &c, qint16 &) { up = c; });
    // The key's own events, as the platform delivers them.
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    QApplication::sendEvent(button_, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers));
    QApplication::sendEvent(button_, &release);
    QCOMPARE(int(down), code);
    QCOMPARE(int(up), code);
}

void TestButton::runTimeBackColorLeavesBackOver()
{
    button_->setBackOver(rgb(9, 9, 9));
    button_->setBackColor(rgb(200, 200, 200));
    QCOMPARE(button_->BackOver(), rgb(9, 9, 9));
    // The second constructor argument makes this a button in design mode. There a new back colour
    // is copied to the hover colour and style 5 turns the font bold; the same two calls on
    // button_, which runs without it, change neither.
    Button designed(window_, true);
    designed.setBackColor(rgb(200, 200, 200));
    QCOMPARE(designed.BackOver(), rgb(200, 200, 200));
    designed.setButtonType(5);
    QVERIFY(designed.FontBold());
    button_->setButtonType(5);
    QVERIFY(!button_->FontBold());
}

void TestButton::disableRefreshHoldsPainting()
{
    button_->DisableRefresh();
    // Taken after refreshing is disabled. The two setters that follow must leave it alone, and
    // Refresh then paints once for both, not once for each.
    const int painted = button_->paintCount;
    button_->setCaption("Other");
    button_->setButtonType(7);
    QCOMPARE(button_->paintCount, painted);
    button_->Refresh();
    QCOMPARE(button_->paintCount, painted + 1);
}

void TestButton::fontSizeReadsWhole()
{
    button_->setFontSize(8.25);
    QCOMPARE(button_->FontSize(), qint16(8));
    // A half does not round up: 10.5 reads as 10, just as 8.25 reads as 8.
    button_->setFontSize(10.5);
    QCOMPARE(button_->FontSize(), qint16(10));
}

void TestButton::mousePointerOverflow()
{
    // 40000 does not fit a qint16, whose largest value is 32767. It must throw instead of wrapping
    // round to 40000 - 65536 = -25536.
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, button_->setMousePointer(40000));
    button_->setMousePointer(2);
    QCOMPARE(button_->cursor().shape(), Qt::CrossCursor);
}

void TestButton::doubleClick()
{
    // The second press of a double click is a press at (0, 0) with no shift,
    // and holds the mouse until its release, which clicks no second time.
    QStringList events;
    connect(button_, &Button::MouseDown, this, [&](qint16 &b, qint16 &s, float &x, float &y) {
        events << QStringLiteral("MouseDown %1 %2 %3 %4").arg(b).arg(s).arg(x).arg(y);
    });
    connect(button_, &Button::MouseUp, this,
            [&](qint16 &b, qint16 &, float &, float &) { events << QStringLiteral("MouseUp %1").arg(b); });
    connect(button_, &Button::Click, this, [&] { events << "Click"; });
    // Every event is sent at (50, 15) with Shift held, so zeros reported for a double click cannot
    // have come from the event. On a release no button is left down, hence the empty buttons().
    auto send = [this](QEvent::Type type, Qt::MouseButton b) {
        QMouseEvent e(type, QPointF(50, 15), button_->mapToGlobal(QPointF(50, 15)), b,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : b, Qt::ShiftModifier);
        QApplication::sendEvent(button_, &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::LeftButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    QCOMPARE(button_->renderer().drawnState(), 2);
    // The grab is what brings the later release to the button wherever the pointer is by then. It
    // must end with that release, or the rest of the window would get no mouse input.
    QCOMPARE(QWidget::mouseGrabber(), button_);
    send(QEvent::MouseButtonRelease, Qt::LeftButton);
    QCOMPARE(button_->renderer().drawnState(), 0);
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    // The first press reports button 1, shift 1 and the real position, and its release clicks. The
    // double click reports 1 0 0 0, and its release gives MouseUp with no Click.
    QCOMPARE(events, (QStringList{"MouseDown 1 1 50 15", "MouseUp 1", "Click", "MouseDown 1 0 0 0", "MouseUp 1"}));
    // After a right press, a double click does nothing.
    events.clear();
    send(QEvent::MouseButtonPress, Qt::RightButton);
    send(QEvent::MouseButtonRelease, Qt::RightButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    QCOMPARE(events, (QStringList{"MouseDown 2 1 50 15", "MouseUp 2"}));
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
}

void TestButton::focusAndDefaultLooks()
{
    // Real focus and the default state reach the drawing.
    button_->setColorScheme(3);
    button_->setButtonType(2);
    // Reads a pixel from the renderer's own image, not from the screen, and drops the alpha byte
    // so that it compares with plain RGB values.
    auto at = [this](int x, int y) { return button_->renderer().image().pixel(x, y) & 0xFFFFFF; };
    // Inverting the face gives 0xFFFFFF ^ 0xC0C0C0 = 0x3F3F3F, the colour of a focus dot drawn by
    // inversion.
    const QRgb face = qRgb(192, 192, 192) & 0xFFFFFF, inverted = 0xFFFFFF ^ face;
    button_->setFocus();
    QCOMPARE(at(4, 4), face); // style 2 shows focus only as the default button
    button_->setDefault(true);
    QVERIFY(button_->isDefault());
    QCOMPARE(at(0, 0), 0u);       // the default button's dark frame
    QCOMPARE(at(4, 4), inverted); // and its focus rectangle
    QCOMPARE(at(5, 4), face);     // dotted
    // Without the focus the dot at (4, 4) is gone, though the button is still the default one.
    other_->setFocus();
    QCOMPARE(at(4, 4), face);
    // Enter anywhere in the window clicks the default button.
    Log log(*button_);
    QTest::keyClick(other_, Qt::Key_Return);
    QCOMPARE(log.events, QStringList{"Click"});
    button_->setDefault(false);
    QCOMPARE(at(0, 0), qRgb(255, 255, 255) & 0xFFFFFF);
    // With no default button left, Return adds nothing, so the log still holds just the one
    // earlier Click.
    QTest::keyClick(other_, Qt::Key_Return);
    QCOMPARE(log.events, QStringList{"Click"});
}

void TestButton::schemeFourTakesTheContainersColours()
{
    QPalette palette = window_->palette();
    palette.setColor(QPalette::Window, QColor(10, 120, 30));
    palette.setColor(QPalette::WindowText, QColor(200, 0, 200));
    window_->setPalette(palette);
    button_->setButtonType(10);
    button_->setColorScheme(4);
    QCOMPARE(button_->renderer().image().pixel(50, 15) & 0xFFFFFF, qRgb(10, 120, 30) & 0xFFFFFF);
    QCOMPARE(button_->renderer().colors().TextColor, rgb(200, 0, 200));
    // A later change of the container's colours shows at once.
    palette.setColor(QPalette::Window, QColor(90, 40, 20));
    // No call is made on the button between this and the check, so the change of the parent's
    // palette must itself lead to a new drawing.
    window_->setPalette(palette);
    QCOMPARE(button_->renderer().image().pixel(50, 15) & 0xFFFFFF, qRgb(90, 40, 20) & 0xFFFFFF);
}

void TestButton::enabledFollowsTheWidget_data()
{
    QTest::addColumn<bool>("viaFrame");
    QTest::newRow("the button's own") << false;
    QTest::newRow("a disabled frame around it") << true;
}

void TestButton::enabledFollowsTheWidget()
{
    QFETCH(bool, viaFrame);
    auto *frame = new QFrame(window_);
    frame->setGeometry(0, 50, 300, 50);
    auto *b = new CountingButton(frame);
    b->setGeometry(10, 10, 100, 30);
    b->setColorScheme(3);
    b->setButtonType(7);
    QFont font = b->ButtonFont();
    // Without antialiasing the glyph pixels have exactly the text colour, so they can be counted
    // by equality. Blended edges would fall between the colours.
    font.setStyleStrategy(QFont::NoAntialias);
    b->setButtonFont(font);
    b->setCaption("Stop");
    frame->show();
    QStringList changes;
    connect(b, &Button::PropertyChanged, this, [&](const QString &key) { changes << key; });
    // Glyph pixels in the caption's area: black when enabled; grey, embossed, when not.
    auto count = [b](QRgb colour) {
        int n = 0;
        const QRect r = b->renderer().layout().CaptionRect.adjusted(0, 0, 1, 1);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += (b->renderer().image().pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
        return n;
    };
    const QRgb black = qRgb(0, 0, 0), grey = qRgb(128, 128, 128);
    QVERIFY(count(black) > 10);
    QCOMPARE(count(grey), 0);
    (viaFrame ? static_cast<QWidget *>(frame) : b)->setEnabled(false);
    // isEnabled is the effective state and is false in both rows, whereas Enabled, checked below,
    // stays true when only the frame is disabled.
    QVERIFY(!b->isEnabled());
    QCOMPARE(count(black), 0);
    QVERIFY(count(grey) > 10);
    // The property is the button's own setting: a frame leaves it, and what is stored.
    QCOMPARE(b->Enabled(), viaFrame);
    QCOMPARE(changes, viaFrame ? QStringList() : QStringList{"ENAB"});
    PropertyBag bag;
    b->saveProperties(bag);
    QCOMPARE(bag.read("ENAB").toBool(), viaFrame);
    // No click while disabled, not even by the access key.
    b->setCaption("&Stop");
    Log log(*b);
    // button_ has the same access key, S, but the log listens to b alone, so only a click on b
    // would fail this.
    QTest::keyClick(window_, Qt::Key_S, Qt::AltModifier);
    QCOMPARE(log.events, QStringList());
    (viaFrame ? static_cast<QWidget *>(frame) : b)->setEnabled(true);
    QVERIFY(count(black) > 10);
    QCOMPARE(count(grey), 0);
    QVERIFY(b->Enabled());
}

void TestButton::unusedKeysReachTheDialog_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("Enter accepts") << int(Qt::Key_Return) << "accepted";
    QTest::newRow("keypad Enter accepts") << int(Qt::Key_Enter) << "accepted";
    QTest::newRow("Escape rejects") << int(Qt::Key_Escape) << "rejected";
    QTest::newRow("Space is the button's") << int(Qt::Key_Space) << "Click";
    // The button uses the arrow itself to move the focus, so the dialog sees neither an accept nor
    // a reject and the outcome is empty.
    QTest::newRow("Right is the button's") << int(Qt::Key_Right) << "";
}

void TestButton::unusedKeysReachTheDialog()
{
    QFETCH(int, key);
    QFETCH(QString, outcome);
    QDialog dialog;
    auto *b = new Button(&dialog);
    b->setGeometry(10, 10, 100, 30);
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setGeometry(120, 10, 60, 30);
    // Return reaches accept through this button: b lets the key pass, the dialog clicks its
    // default button, and clicked is connected to accept. Escape needs no button, as QDialog
    // rejects on it by itself.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QStringList seen;
    connect(&dialog, &QDialog::accepted, this, [&] { seen << "accepted"; });
    connect(&dialog, &QDialog::rejected, this, [&] { seen << "rejected"; });
    connect(b, &Button::Click, this, [&] { seen << "Click"; });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    b->setFocus();
    QVERIFY(b->hasFocus());
    QTest::keyClick(b, Qt::Key(key));
    // The whole list is compared, so a Space that clicked and also went on to the dialog would
    // fail.
    QCOMPARE(seen, outcome.isEmpty() ? QStringList() : QStringList{outcome});
}

void TestButton::loadedShapeAppliesAtOnce()
{
    // Style 13 loaded into a button on screen: its ellipse is the window's
    // shape at once, without waiting for a resize.
    PropertyBag bag;
    bag.write("BTYPE", 13);
    button_->loadProperties(bag);
    // Opposite corners of the 100 by 30 button lie outside the ellipse. The centre and a point
    // near the left end at mid-height lie inside, which shows that it fills the full width.
    QVERIFY(!button_->mask().contains(QPoint(0, 0)));
    QVERIFY(!button_->mask().contains(QPoint(99, 29)));
    QVERIFY(button_->mask().contains(QPoint(50, 15)));
    QVERIFY(button_->mask().contains(QPoint(1, 15)));
    // And drawn as one: outside the ellipse the face, on it the outline.
    bag.write("BTYPE", 2);
    button_->loadProperties(bag);
    // QWidget::mask gives an empty region when no mask is set, so this holds only if style 2 sets
    // a mask of its own that covers the corner. Merely clearing the ellipse would fail it.
    QVERIFY(button_->mask().contains(QPoint(0, 0)));
}

// Supplies main with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestButton)
#include "tst_button.moc"
