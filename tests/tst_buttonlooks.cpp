// SPDX-License-Identifier: GPL-3.0-or-later
// The button's colours, shapes and resolution: the system colour table, the
// readable pressed captions of scheme 1, the ellipse of style 13, drawing at
// twice the pixels, and the see-through style over the widgets behind it.

#include "controls/button/Button.h"
#include "controls/button/ButtonRenderer.h"
#include "controls/button/SystemColors.h"

#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QtTest>
#include <cmath>

using namespace ColorMath;

namespace {

QString hex(ColorValue c)
{
    return QStringLiteral("(%1,%2,%3)").arg(red(c)).arg(green(c)).arg(blue(c));
}

// A palette in which every role has a colour of its own (grey levels that
// keep Midlight between the face and Light, as a classic scheme has them).
QPalette distinctPalette()
{
    QPalette p;
    const QPalette::ColorRole roles[] = {
        QPalette::WindowText,    QPalette::Button,
        QPalette::Light,         QPalette::Midlight,
        QPalette::Dark,          QPalette::Mid,
        QPalette::Text,          QPalette::BrightText,
        QPalette::ButtonText,    QPalette::Base,
        QPalette::Window,        QPalette::Shadow,
        QPalette::Highlight,     QPalette::HighlightedText,
        QPalette::Link,          QPalette::LinkVisited,
        QPalette::AlternateBase, QPalette::ToolTipBase,
        QPalette::ToolTipText,   QPalette::PlaceholderText,
    };
    for (QPalette::ColorRole role : roles)
        p.setColor(QPalette::Active, role, QColor(10 + int(role), 100 + int(role), 200 - int(role)));
    p.setColor(QPalette::Active, QPalette::Button, QColor(192, 192, 192));
    p.setColor(QPalette::Active, QPalette::Midlight, QColor(223, 223, 223));
    p.setColor(QPalette::Active, QPalette::Light, QColor(255, 255, 255));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(1, 2, 3));
    return p;
}

ColorValue roleColour(const QPalette &p, QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active)
{
    return fromQRgb(p.color(group, role).rgb());
}

double luminance(ColorValue c)
{
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(red(c)) + 0.7152 * lin(green(c)) + 0.0722 * lin(blue(c));
}

double contrast(ColorValue a, ColorValue b)
{
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// A button whose drawn image can be read.
class SeenButton : public Button
{
public:
    using Button::Button;
    using Button::renderer;
};

struct Fixture {
    ButtonProperties props;
    ButtonRenderer renderer{props};
    Fixture(int type, int scheme, const QString &caption = {})
    {
        props.ButtonType = type;
        props.ColorScheme = scheme;
        props.Caption = caption;
        props.Font = QFont(QStringLiteral("DejaVu Sans"));
        props.Font.setPixelSize(13);
        renderer.setClientSize(100, 30);
        renderer.ComputeColors();
    }
    ColorValue at(int x, int y) const { return fromQRgb(renderer.image().pixel(x, y)); }
};

} // namespace

class TestButtonLooks : public QObject
{
    Q_OBJECT
private slots:
    void systemColours_data();
    void systemColours();
    void darkMidlightGivesALightEdge();
    void schemeOnePressedCaptionReadable_data();
    void schemeOnePressedCaptionReadable();
    void ellipseOutlineFollowsTheShape_data();
    void ellipseOutlineFollowsTheShape();
    void twiceThePixels_data();
    void twiceThePixels();
    void seeThroughShowsWidgetsBehind();
    void seeThroughShowsWhatIsPaintedBeneath();
    void drawsAtTheScreensPixelRatio();
    void cleanLinesAtFractionalRatios_data();
    void cleanLinesAtFractionalRatios();
    void cleanLinesOnAFractionalScreen();
};

void TestButtonLooks::systemColours_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("role"); // -1: the classic value below
    QTest::addColumn<int>("group");
    QTest::addColumn<uint>("classic");
    const int A = QPalette::Active, none = -1;
    auto row = [](int index, const char *name, int role, int group, uint classic) {
        QTest::addRow("%d %s", index, name) << index << role << group << classic;
    };
    row(0, "scroll bar", none, A, rgb(212, 208, 200));
    row(1, "desktop", none, A, rgb(58, 110, 165));
    row(2, "active caption", none, A, rgb(10, 36, 106));
    row(3, "inactive caption", none, A, rgb(128, 128, 128));
    row(4, "menu", QPalette::Window, A, 0);
    row(5, "window", QPalette::Base, A, 0);
    row(6, "window frame", none, A, rgb(0, 0, 0));
    row(7, "menu text", QPalette::WindowText, A, 0);
    row(8, "window text", QPalette::Text, A, 0);
    row(9, "caption text", none, A, rgb(255, 255, 255));
    row(10, "active border", none, A, rgb(212, 208, 200));
    row(11, "inactive border", none, A, rgb(212, 208, 200));
    row(12, "application workspace", none, A, rgb(128, 128, 128));
    row(13, "highlight", QPalette::Highlight, A, 0);
    row(14, "highlight text", QPalette::HighlightedText, A, 0);
    row(15, "button face", QPalette::Button, A, 0);
    row(16, "button shadow", QPalette::Dark, A, 0);
    row(17, "grey text", QPalette::Text, QPalette::Disabled, 0);
    row(18, "button text", QPalette::ButtonText, A, 0);
    row(19, "inactive caption text", none, A, rgb(212, 208, 200));
    row(20, "button highlight", QPalette::Light, A, 0);
    row(21, "3D dark shadow", QPalette::Shadow, A, 0);
    row(22, "3D light", QPalette::Midlight, A, 0);
    row(23, "tool tip text", QPalette::ToolTipText, A, 0);
    row(24, "tool tip background", QPalette::ToolTipBase, A, 0);
    row(25, "alternate button face", none, A, rgb(181, 181, 181));
    row(26, "hot-tracked item", QPalette::Link, A, 0);
    row(27, "active caption gradient", none, A, rgb(166, 202, 240));
    row(28, "inactive caption gradient", none, A, rgb(192, 192, 192));
    row(29, "menu highlight", QPalette::Highlight, A, 0);
    row(30, "menu bar", QPalette::Window, A, 0);
    row(31, "beyond the table: button face", QPalette::Button, A, 0);
}

void TestButtonLooks::systemColours()
{
    QFETCH(int, index);
    QFETCH(int, role);
    QFETCH(int, group);
    QFETCH(uint, classic);
    const QPalette palette = distinctPalette();
    const ColorValue expected =
        role < 0 ? classic : roleColour(palette, QPalette::ColorRole(role), QPalette::ColorGroup(group));
    QCOMPARE(hex(TranslateColor(0x80000000u | uint(index), palette)), hex(expected));
    if (index < SystemColors::kCount)
        QCOMPARE(SystemColors::rows()[index].index, index);
}

void TestButtonLooks::darkMidlightGivesALightEdge()
{
    // Qt's own Fusion palette keeps Midlight darker than the face; the 3D
    // light then lies halfway between face and highlight.
    QPalette p = distinctPalette();
    p.setColor(QPalette::Active, QPalette::Button, QColor(239, 239, 239));
    p.setColor(QPalette::Active, QPalette::Midlight, QColor(202, 202, 202));
    p.setColor(QPalette::Active, QPalette::Light, QColor(255, 255, 255));
    QCOMPARE(hex(TranslateColor(Light3D, p)), hex(rgb(247, 247, 247)));
}

void TestButtonLooks::schemeOnePressedCaptionReadable_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("style 4") << 4;
    QTest::newRow("style 14") << 14;
}

void TestButtonLooks::schemeOnePressedCaptionReadable()
{
    QFETCH(int, type);
    Fixture f(type, 1, QStringLiteral("Convert"));
    QVERIFY(f.renderer.PaintButton(ButtonRenderer::Down, true));
    const ColorSet &k = f.renderer.colors();
    // The pressed face and the caption colour that stands out from it.
    const ColorValue face = type == 4 ? ShiftColor(k.ShadowColor, -16, false) : ShiftColor(k.FaceColor, -9, false);
    const ColorValue text = type == 4 ? k.LightColor : ShiftColor(k.ShadowColor, -50, false);
    QCOMPARE(hex(f.at(10, 15)), hex(face));
    QVERIFY2(contrast(text, face) >= 3.0,
             qPrintable(QStringLiteral("%1 on %2: %3").arg(hex(text), hex(face)).arg(contrast(text, face))));
    // And on the image: the caption's strokes stand out from the face.
    int strong = 0;
    const QRect caption = f.renderer.layout().CaptionRect.united(f.renderer.layout().CaptionRectDown);
    for (int y = caption.top(); y <= caption.bottom(); ++y)
        for (int x = caption.left(); x <= caption.right(); ++x)
            strong += contrast(f.at(x, y), face) >= 3.0 ? 1 : 0;
    QVERIFY2(strong >= 10, qPrintable(QString::number(strong)));
}

void TestButtonLooks::ellipseOutlineFollowsTheShape_data()
{
    QTest::addColumn<QString>("look");
    QTest::newRow("hot") << "hot";
    QTest::newRow("down") << "down";
}

void TestButtonLooks::ellipseOutlineFollowsTheShape()
{
    QFETCH(QString, look);
    Fixture f(13, 3);
    f.renderer.setMouseIsOver(look == "hot");
    QVERIFY(f.renderer.PaintButton(look == "down" ? ButtonRenderer::Down : ButtonRenderer::Up, true));
    const ColorValue outline = look == "down" ? rgb(0, 0, 0) : rgb(128, 128, 128);
    const QRegion shape = f.renderer.BuildRegion();
    // Both sides of the middle row: two outline pixels from the shape's edge.
    for (int x : {0, 1, 98, 99})
        QCOMPARE(hex(f.at(x, 15)), hex(outline));
    QVERIFY(f.at(3, 15) != outline);
    // Every pixel of the shape next to its edge (the lower corners among
    // them) is outline: no face colour between outline and edge.
    int edgePixels = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x) {
            if (!shape.contains(QPoint(x, y)))
                continue;
            const bool edge = !shape.contains(QPoint(x - 1, y)) || !shape.contains(QPoint(x + 1, y)) ||
                              !shape.contains(QPoint(x, y - 1)) || !shape.contains(QPoint(x, y + 1));
            if (!edge)
                continue;
            ++edgePixels;
            QVERIFY2(f.at(x, y) == outline,
                     qPrintable(QStringLiteral("(%1,%2) %3").arg(x).arg(y).arg(hex(f.at(x, y)))));
        }
    QVERIFY(edgePixels > 200);
}

void TestButtonLooks::twiceThePixels_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("down");
    for (int type : {1, 2, 3, 4, 5, 13, 14})
        for (bool down : {false, true})
            QTest::addRow("style %d %s", type, down ? "down" : "up") << type << down;
}

void TestButtonLooks::twiceThePixels()
{
    QFETCH(int, type);
    QFETCH(bool, down);
    const int state = down ? ButtonRenderer::Down : ButtonRenderer::Up;
    Fixture one(type, 3, QStringLiteral("Convert"));
    one.renderer.setHasFocus(true);
    one.props.ShowFocusRect = true;
    one.renderer.PaintButton(state, true);
    Fixture two(type, 3, QStringLiteral("Convert"));
    two.renderer.setHasFocus(true);
    two.renderer.setScale(2);
    two.renderer.PaintButton(state, true);
    const QImage &big = two.renderer.image();
    QCOMPARE(big.size(), QSize(200, 60));
    QCOMPARE(big.devicePixelRatio(), 2.0);
    // Away from the caption every button pixel is a 2 x 2 block of the
    // pixel drawn at 100 %: the pixel rules hold at both sizes.
    const QRect caption =
        one.renderer.layout().CaptionRect.united(one.renderer.layout().CaptionRectDown).adjusted(-2, -2, 2, 2);
    int blocky = 0, sharp = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x) {
            const QRgb b[] = {big.pixel(2 * x, 2 * y), big.pixel(2 * x + 1, 2 * y), big.pixel(2 * x, 2 * y + 1),
                              big.pixel(2 * x + 1, 2 * y + 1)};
            const bool uniform = b[0] == b[1] && b[0] == b[2] && b[0] == b[3];
            if (caption.contains(x, y)) {
                sharp += uniform ? 0 : 1;
                continue;
            }
            ++blocky;
            QVERIFY2(uniform && b[0] == one.renderer.image().pixel(x, y),
                     qPrintable(QStringLiteral("(%1,%2)").arg(x).arg(y)));
        }
    QVERIFY(blocky > 1000);
    // The caption is drawn at the full resolution, not enlarged.
    QVERIFY2(sharp > 10, qPrintable(QString::number(sharp)));
}

void TestButtonLooks::seeThroughShowsWidgetsBehind()
{
    QWidget window;
    window.resize(240, 80);
    auto *label = new QLabel(QStringLiteral("Behind the button"), &window);
    label->setGeometry(10, 10, 200, 40);
    label->setAutoFillBackground(true);
    QPalette yellow = label->palette();
    yellow.setColor(QPalette::Window, QColor(250, 230, 40));
    label->setPalette(yellow);
    auto *button = new SeenButton(&window);
    button->setGeometry(20, 15, 120, 30);
    button->setCaption(QString());
    button->setShowFocusRect(false);
    button->setButtonType(11);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    button->Refresh();
    const QImage seen = button->renderer().image().convertToFormat(QImage::Format_RGB32);
    button->hide();
    const QImage behind = window.grab(button->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(seen.size(), behind.size());
    int differ = 0, labelPixels = 0;
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x) {
            differ += seen.pixel(x, y) != behind.pixel(x, y) ? 1 : 0;
            labelPixels += seen.pixel(x, y) == qRgb(250, 230, 40) ? 1 : 0;
        }
    QCOMPARE(differ, 0);
    QVERIFY(labelPixels > 1000);
}

namespace {

// A window that paints its own background: stripes and a disc.
class PaintedWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        for (int x = 0; x < width(); x += 6)
            p.fillRect(x, 0, 3, height(), QColor(200, 40, 40));
        p.setBrush(QColor(30, 30, 220));
        p.drawEllipse(40, 10, 60, 60);
    }
};

// A container that fills nothing and paints a bar of its own.
class BarContainer : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(0, 28, width(), 4, QColor(0, 160, 0)); }
};

} // namespace

void TestButtonLooks::seeThroughShowsWhatIsPaintedBeneath()
{
    // Inside a container that does not fill its background, style 11 shows
    // what is really painted there: the window's own painting through the
    // container, the container's painting, and a sibling of the container
    // below it; its palette colour shows nowhere.
    PaintedWindow window;
    window.resize(240, 100);
    auto *lower = new QLabel(QStringLiteral("Below"), &window);
    lower->setGeometry(100, 20, 60, 30);
    auto *container = new BarContainer;
    container->setParent(&window);
    container->setGeometry(10, 10, 200, 80);
    QPalette loud = container->palette();
    loud.setColor(QPalette::Window, QColor(255, 0, 255));
    container->setPalette(loud);
    auto *button = new SeenButton(container);
    button->setGeometry(20, 5, 150, 40);
    button->setCaption(QString());
    button->setShowFocusRect(false);
    button->setButtonType(11);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    button->Refresh();
    const QImage seen = button->renderer().image().convertToFormat(QImage::Format_RGB32);
    const QRect area(button->mapTo(&window, QPoint(0, 0)), button->size());
    button->hide();
    const QImage behind = window.grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(seen.size(), behind.size());
    int differ = 0, stripes = 0, bar = 0, magenta = 0;
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x) {
            const QRgb s = seen.pixel(x, y);
            differ += s != behind.pixel(x, y) ? 1 : 0;
            stripes += s == qRgb(200, 40, 40) ? 1 : 0;
            bar += s == qRgb(0, 160, 0) ? 1 : 0;
            magenta += s == qRgb(255, 0, 255) ? 1 : 0;
        }
    QCOMPARE(differ, 0);
    QVERIFY(stripes > 500);
    QVERIFY(bar > 300);
    QCOMPARE(magenta, 0);
}

void TestButtonLooks::drawsAtTheScreensPixelRatio()
{
    // Run once as it is and once with QT_SCALE_FACTOR=2 (a 200 % screen).
    QWidget window;
    window.resize(200, 60);
    auto *button = new SeenButton(&window);
    button->setGeometry(10, 10, 100, 30);
    button->setCaption(QStringLiteral("Convert"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == QLatin1String("2"))
        QCOMPARE(button->devicePixelRatioF(), 2.0);
    const qreal ratio = button->devicePixelRatioF();
    const QImage &image = button->renderer().image();
    QCOMPARE(image.devicePixelRatio(), ratio);
    QCOMPARE(image.size(), QSize(qRound(100 * ratio), qRound(30 * ratio)));
    // What reaches the screen is that image, pixel for pixel.
    const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), image.size());
    QCOMPARE(shown.pixel(shown.width() / 2, 0), image.pixel(image.width() / 2, 0));
}

void TestButtonLooks::cleanLinesAtFractionalRatios_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("down");
    for (double ratio : {1.25, 1.5, 1.75, 2.5})
        for (int type : {1, 2, 3, 4, 5, 14})
            for (bool down : {false, true})
                QTest::addRow("%.2f style %d %s", ratio, type, down ? "down" : "up") << ratio << type << down;
}

void TestButtonLooks::cleanLinesAtFractionalRatios()
{
    // Near the edges, where the lines of every look lie, each button pixel
    // is the same whole number of device pixels: the ratio rounded. So no
    // line comes out thicker than its neighbour.
    QFETCH(double, ratio);
    QFETCH(int, type);
    QFETCH(bool, down);
    const int state = down ? ButtonRenderer::Down : ButtonRenderer::Up;
    Fixture one(type, 3);
    one.renderer.setHasFocus(true);
    one.renderer.PaintButton(state, true);
    Fixture big(type, 3);
    big.renderer.setHasFocus(true);
    big.renderer.setScale(ratio);
    big.renderer.PaintButton(state, true);
    const QImage &image = big.renderer.image();
    QCOMPARE(image.size(), QSize(qRound(100 * ratio), qRound(30 * ratio)));
    const int n = qRound(ratio), D = image.width(), E = image.height();
    // Six pixels in from each edge: the corners, and the middle column.
    QList<int> xs, ys;
    for (int i = 0; i < 6; ++i)
        xs << i << 99 - i, ys << i << 29 - i;
    auto deviceX = [&](int x) { return x < 50 ? x * n : D - (100 - x) * n; };
    auto deviceY = [&](int y) { return y < 15 ? y * n : E - (30 - y) * n; };
    const QList<int> columns = xs + QList<int>{50};
    for (int y : ys) {
        for (int x : columns) {
            // In the middle, where the grid spreads the rest, only where the
            // neighbours agree (not on a dot of the focus rectangle).
            const QImage &small = one.renderer.image();
            if (x == 50 && (small.pixel(49, y) != small.pixel(50, y) || small.pixel(51, y) != small.pixel(50, y)))
                continue;
            for (int dy = 0; dy < n; ++dy)
                for (int dx = 0; dx < n; ++dx) {
                    const int ix = x == 50 ? D / 2 : deviceX(x) + dx, iy = deviceY(y) + dy;
                    QVERIFY2(image.pixel(ix, iy) == one.renderer.image().pixel(x, y),
                             qPrintable(QStringLiteral("(%1,%2) at (%3,%4)").arg(x).arg(y).arg(ix).arg(iy)));
                }
        }
    }
}

void TestButtonLooks::cleanLinesOnAFractionalScreen()
{
    if (qEnvironmentVariable("QT_SCALE_FACTOR") != QLatin1String("1.5")) {
        // Again on a screen of 150 %, in a process of its own.
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.5"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("cleanLinesOnAFractionalScreen")});
        QVERIFY(child.waitForFinished(60000));
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, child.readAll().constData());
        return;
    }
    QWidget window;
    window.resize(200, 60);
    auto *button = new SeenButton(&window);
    button->setGeometry(11, 11, 100, 30); // at a half device pixel
    button->setColorScheme(3);
    button->setCaption(QString());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(button->devicePixelRatioF(), 1.5);
    const QImage &image = button->renderer().image();
    QCOMPARE(image.size(), QSize(150, 45));
    // What reaches the screen is that image, pixel for pixel, also where the
    // button lies at half a device pixel in its window.
    const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), image.size());
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 150; ++x)
            QVERIFY2(shown.pixel(x, y) == image.pixel(x, y), qPrintable(QStringLiteral("(%1,%2)").arg(x).arg(y)));
    // Style 2's edges across the middle row, on the window as a whole: the
    // highlight and the light line, then the shadow and the dark line, two
    // device pixels each.
    const QImage onWindow = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QList<QPair<QRgb, int>> runs;
    const int row = qRound(26 * 1.5);
    for (int x = qRound(5 * 1.5); x < qRound(116 * 1.5); ++x) {
        const QRgb c = onWindow.pixel(x, row);
        if (runs.isEmpty() || runs.last().first != c)
            runs.append({c, 0});
        ++runs.last().second;
    }
    QVERIFY2(runs.size() == 7, qPrintable(QString::number(runs.size())));
    const QList<QRgb> colours{qRgb(255, 255, 255), qRgb(223, 223, 223), qRgb(192, 192, 192), qRgb(128, 128, 128),
                              qRgb(0, 0, 0)};
    for (int i = 1; i <= 5; ++i)
        QCOMPARE(runs[i].first, colours[i - 1]);
    for (int i : {1, 2, 4, 5})
        QCOMPARE(runs[i].second, 2);
}

QTEST_MAIN(TestButtonLooks)
#include "tst_buttonlooks.moc"
