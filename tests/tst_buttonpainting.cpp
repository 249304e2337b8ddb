// SPDX-License-Identifier: GPL-3.0-or-later
// The button's drawing, checked pixel by pixel on its own image.

#include "controls/button/ButtonRenderer.h"
#include "controls/button/ColorMath.h"
#include "controls/button/PictureTransfer.h"

#include <QtTest>

using namespace ColorMath;

namespace {

// The order of the two members matters: renderer is built from props, so props must be declared
// first. Tests then edit props on a live fixture and the renderer sees the new values, as it works
// on this same object.
struct Fixture {
    ButtonProperties props;
    ButtonRenderer renderer{props};
    // The caption is cleared so that no glyphs cover the sampled pixels. ComputeColors comes last
    // because its result depends on the type and the scheme; a test that changes BackColor or
    // ColorScheme afterwards has to call it again.
    Fixture(int type, int scheme = 3, int w = 100, int h = 30)
    {
        props.ButtonType = type;
        props.ColorScheme = scheme;
        props.Caption.clear();
        renderer.setClientSize(w, h);
        renderer.ComputeColors();
    }
    // QImage gives a QRgb, which is converted to ColorValue so that it can be compared with values
    // made by rgb(). It is meaningful once PaintButton has drawn something.
    ColorValue at(int x, int y) const { return fromQRgb(renderer.image().pixel(x, y)); }
};

// Writes the three channels in decimal, so rgb(255, 41, 159) becomes "(255,41,159)". Comparing
// these strings instead of the raw numbers lets a failed QCOMPARE print colours that can be read.
QString hex(ColorValue c)
{
    return QStringLiteral("(%1,%2,%3)").arg(red(c)).arg(green(c)).arg(blue(c));
}

} // namespace

// Qt Test runs the private slots in turn and feeds each test from the slot of the same name ending
// in _data. The colour arithmetic is checked first, then whole paintings through Fixture, then
// picture copying, partly by calling TransferPicture on small images without a button.
class TestButtonPainting : public QObject
{
    Q_OBJECT
private slots:
    void shiftColor_data();
    void shiftColor();
    void lightenColor();
    void schemeTwoColours();
    void styleThreeGradient_data();
    void styleThreeGradient();
    void stylePixels_data();
    void stylePixels();
    void windowShapes_data();
    void windowShapes();
    void repeatedRequestDrawsNothing();
    void checkedToggleAlwaysLooksDown();
    void greyscale_data();
    void greyscale();
    void darkOnlyThreshold();
    void blend();
    void maskColour();
    void oddWidthHasNoShear();
    void picturePlacement();
};

void TestButtonPainting::shiftColor_data()
{
    QTest::addColumn<uint>("colour");
    QTest::addColumn<int>("amount");
    QTest::addColumn<bool>("blueProportional");
    QTest::addColumn<bool>("soft");
    QTest::addColumn<uint>("expected");
    // 250 + 31 would be 281 and stops at 255, while the other channels move by the full 31. The
    // next row stops at the other end, where 10 - 64 becomes 0.
    QTest::newRow("up, saturating") << uint(rgb(250, 10, 128)) << 31 << false << false << uint(rgb(255, 41, 159));
    QTest::newRow("down, saturating") << uint(rgb(250, 10, 128)) << -64 << false << false << uint(rgb(186, 0, 64));
    // Red and green lose 24, but blue goes from 200 to 175 and so loses 25: with this flag the
    // step on blue depends on blue's own value.
    QTest::newRow("blue in proportion") << uint(rgb(100, 100, 200)) << -24 << true << false << uint(rgb(76, 76, 175));
    // Half of -25 is -12.5, and the fraction is dropped towards zero: 200 - 12 = 188.
    QTest::newRow("soft bevel halves") << uint(rgb(200, 200, 200)) << -25 << false << true << uint(rgb(188, 188, 188));
    QTest::newRow("zero") << uint(rgb(1, 2, 3)) << 0 << false << false << uint(rgb(1, 2, 3));
}

void TestButtonPainting::shiftColor()
{
    QFETCH(uint, colour);
    QFETCH(int, amount);
    QFETCH(bool, blueProportional);
    QFETCH(bool, soft);
    QFETCH(uint, expected);
    QCOMPARE(hex(ShiftColor(colour, amount, blueProportional, soft)), hex(expected));
}

void TestButtonPainting::lightenColor()
{
    // Each channel moves 176/255 of its way to 255, with the fraction dropped: 0 becomes 176, and
    // 128 + 127 * 176 / 255 = 215.6 becomes 215. A channel already at 255 stays there, as the next
    // line shows.
    QCOMPARE(hex(LightenColor(rgb(0, 0, 128), 176)), hex(rgb(176, 176, 215)));
    QCOMPARE(hex(LightenColor(rgb(255, 0, 255), 100)), hex(rgb(255, 100, 255)));
}

void TestButtonPainting::schemeTwoColours()
{
    // Style 3 and a plain style share every colour checked here except the tint, so both run
    // through the same expectations.
    for (int type : {3, 1}) {
        Fixture f(type, 2);
        f.props.BackColor = rgb(212, 208, 200);
        // The constructor computed the colours from the earlier BackColor, so they have to be
        // worked out again.
        f.renderer.ComputeColors();
        const ColorSet &c = f.renderer.colors();
        // The derived colours are fixed steps from (212, 208, 200): -64 here, then +31, +47, -192
        // and -128. The highlight shows the limit, as 212 + 47 = 259 becomes 255.
        QCOMPARE(hex(c.ShadowColor), hex(rgb(148, 144, 136)));
        QCOMPARE(hex(c.LightColor), hex(rgb(243, 239, 231)));
        QCOMPARE(hex(c.HighlightColor), hex(rgb(255, 255, 247)));
        QCOMPARE(hex(c.DarkShadowColor), hex(rgb(20, 16, 8)));
        QCOMPARE(hex(c.SelectionColor), hex(rgb(84, 80, 72)));
        // The tint is the face plus 48. Style 3 shifts blue in proportion, which adds 50 to 200
        // and gives 250, where the plain shift gives 248.
        QCOMPARE(hex(c.TintColor), hex(type == 3 ? rgb(255, 255, 250) : rgb(255, 255, 248)));
    }
}

void TestButtonPainting::styleThreeGradient_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<int>>("amounts"); // rows 3, 4, 5, ...
    QTest::newRow("H = 25") << 25 << QList<int>{-3, -4, -5, -6, -7, -8, -9, -10};
    // At this height a row adds 25 / 40 = 0.625. Row 3 gives 1.875, so 2; row 4 gives exactly 2.5
    // and also ends at 2, because halves go to the even number; row 5 gives 3.125, so 3.
    QTest::newRow("H = 40") << 40 << QList<int>{-2, -2, -3, -4, -4, -5, -6, -6};
}

void TestButtonPainting::styleThreeGradient()
{
    QFETCH(int, height);
    QFETCH(QList<int>, amounts);
    Fixture f(3, 2, 100, height);
    f.props.BackColor = rgb(100, 120, 140);
    f.renderer.ComputeColors();
    QVERIFY(f.renderer.PaintButton(ButtonRenderer::Up, true));
    // The start colour is read from the renderer, so this test covers the steps of the gradient
    // and leaves the tint itself to schemeTwoColours. Sampling starts at row 3 because the rows
    // above hold the edge lines.
    const ColorValue tint = f.renderer.colors().TintColor;
    for (int i = 0; i < amounts.size(); ++i)
        QCOMPARE(hex(f.at(50, 3 + i)), hex(ShiftColor(tint, amounts[i], true)));
}

void TestButtonPainting::stylePixels_data()
{
    // Scheme 3: face 192, light 223, highlight 255, shadow 128, dark shadow 0.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("look"); // up, hot, down, disabled
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<uint>("colour");
    const uint face = rgb(192, 192, 192), light = rgb(223, 223, 223), white = rgb(255, 255, 255),
               shadow = rgb(128, 128, 128), black = 0;
    // The values must be streamed in the order and with the exact types of the addColumn calls,
    // hence the QString around look. Points refer to the fixture's 100 by 30 image, so x = 99 and
    // y = 29 are its last column and row.
    auto row = [](int type, const char *look, QPoint p, uint c) {
        QTest::addRow("style %d %s (%d,%d)", type, look, p.x(), p.y()) << type << QString(look) << p << c;
    };
    row(1, "up", {0, 0}, black);
    row(1, "up", {1, 1}, white);
    row(1, "up", {1, 28}, shadow);
    row(1, "up", {98, 1}, shadow);
    row(1, "up", {2, 2}, white);
    row(1, "up", {50, 15}, face);
    // Pressing swaps the two sides of the bevel: (1,1) goes from white to shadow and (98,1) from
    // shadow to white.
    row(1, "down", {1, 1}, shadow);
    row(1, "down", {98, 1}, white);
    row(1, "disabled", {2, 2}, white);
    row(2, "up", {0, 0}, white);
    row(2, "up", {99, 0}, black);
    row(2, "up", {0, 29}, black);
    row(2, "up", {1, 1}, light);
    row(2, "up", {98, 28}, shadow);
    // All the bevel colours change sides here, outer and inner: white with black, light with
    // shadow.
    row(2, "down", {0, 0}, black);
    row(2, "down", {1, 1}, shadow);
    row(2, "down", {99, 0}, white);
    row(3, "up", {0, 0}, rgb(0, 60, 115));
    row(3, "up", {1, 1}, rgb(16, 77, 123));
    row(3, "up", {50, 1}, white);
    // The tint is 240 and H is 30, so row 15 darkens by 25 / 30 * 15 = 12.5, rounded to the even
    // 12. That makes 228, and blue, shifted in proportion, loses 15 and ends at 225.
    row(3, "up", {50, 15}, rgb(228, 228, 225));
    row(3, "hot", {50, 1}, rgb(255, 243, 206));
    row(3, "hot", {1, 10}, rgb(255, 178, 49));
    // Disabled is flat shading from the same 240: 24 less gives 216, and blue loses 30. The next
    // two rows are 84 and 72 less, with blue down 105 and 90.
    row(3, "disabled", {50, 15}, rgb(216, 216, 210));
    row(3, "disabled", {0, 15}, rgb(156, 156, 135));
    row(3, "disabled", {1, 1}, rgb(168, 168, 150));
    row(4, "up", {50, 15}, light);
    row(4, "up", {0, 10}, black);
    row(4, "up", {1, 1}, black);
    row(4, "up", {50, 2}, white);
    row(4, "up", {98, 15}, shadow);
    row(4, "up", {97, 10}, face);
    row(4, "down", {50, 15}, rgb(112, 112, 112));
    row(4, "down", {50, 1}, rgb(64, 64, 64));
    row(4, "down", {50, 2}, rgb(96, 96, 96));
    row(4, "down", {97, 15}, shadow);
    row(5, "up", {50, 15}, rgb(204, 204, 204));
    row(5, "up", {99, 15}, white);
    row(5, "up", {0, 15}, rgb(102, 102, 102));
    row(5, "up", {1, 28}, rgb(154, 154, 154));
    row(5, "down", {50, 15}, rgb(144, 144, 144));
    row(5, "down", {99, 15}, white);
    row(5, "disabled", {0, 15}, shadow);
    row(6, "up", {0, 0}, rgb(231, 231, 231));
    row(6, "up", {99, 0}, shadow);
    row(6, "down", {0, 0}, shadow);
    row(7, "up", {0, 0}, white);
    row(7, "up", {1, 1}, face);
    row(7, "down", {0, 0}, shadow);
    // Style 8 shows no edge at rest: its corner has the face colour until the pointer is over it
    // or it is pressed.
    row(8, "up", {0, 0}, face);
    row(8, "hot", {0, 0}, white);
    row(8, "down", {0, 0}, shadow);
    row(9, "up", {0, 0}, face);
    row(9, "hot", {0, 0}, rgb(0, 0, 128));
    // This is the fill that scheme 3 fixes, which differs from what LightenColor gives for the
    // same selection colour, (176, 176, 215).
    row(9, "hot", {50, 15}, rgb(173, 173, 209));
    row(9, "down", {0, 0}, rgb(0, 0, 128));
    row(9, "down", {50, 15}, face);
    row(10, "down", {0, 0}, face);
    row(12, "up", {0, 0}, face);
    row(12, "hot", {0, 0}, white);
    row(12, "down", {0, 0}, black);
    row(12, "down", {1, 1}, shadow);
    row(13, "down", {50, 15}, rgb(160, 160, 160));
    row(13, "up", {50, 15}, face);
    row(14, "up", {0, 15}, rgb(78, 78, 78));
    row(14, "up", {1, 15}, rgb(183, 183, 183));
    row(14, "up", {2, 15}, white);
    // Style 14 starts from the highlight and darkens by 58 over the height: 58 / 30 * 15 = 29, and
    // 255 - 29 = 226.
    row(14, "up", {50, 15}, rgb(226, 226, 226));
    row(14, "hot", {50, 15}, light);
    row(14, "down", {50, 15}, rgb(183, 183, 183));
    row(14, "down", {0, 15}, rgb(80, 80, 80));
    row(14, "down", {50, 28}, white);
}

void TestButtonPainting::stylePixels()
{
    QFETCH(int, type);
    QFETCH(QString, look);
    QFETCH(QPoint, point);
    QFETCH(uint, colour);
    Fixture f(type);
    // Disabled is a property and hot is a state of the renderer, and both are drawn with the Up
    // request. They have to be set before painting, since the image is not updated by setting
    // them.
    f.props.Enabled = look != "disabled";
    f.renderer.setMouseIsOver(look == "hot");
    QVERIFY(f.renderer.PaintButton(look == "down" ? ButtonRenderer::Down : ButtonRenderer::Up, true));
    QCOMPARE(hex(f.at(point.x(), point.y())), hex(colour));
}

void TestButtonPainting::windowShapes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<QPoint>>("cut");
    QTest::addColumn<QList<QPoint>>("kept");
    const QList<QPoint> corners{{0, 0}, {99, 0}, {0, 29}, {99, 29}};
    QTest::newRow("1") << 1 << corners << QList<QPoint>{{1, 0}, {0, 1}, {98, 29}};
    QTest::newRow("14") << 14 << corners << QList<QPoint>{{1, 0}};
    QTest::newRow("5") << 5 << QList<QPoint>{{99, 0}, {0, 29}} << QList<QPoint>{{0, 0}, {99, 29}};
    // Three pixels go at each corner, the corner itself and its two neighbours along the edges,
    // while (1,1) diagonally inside stays.
    QTest::newRow("3") << 3 << QList<QPoint>{{0, 0},  {1, 0},  {0, 1},  {98, 0},  {99, 0},  {99, 1},
                                             {0, 29}, {1, 29}, {0, 28}, {98, 29}, {99, 29}, {99, 28}}
                       << QList<QPoint>{{1, 1}, {2, 0}, {98, 1}, {97, 29}};
    QTest::newRow("4") << 4 << QList<QPoint>{{1, 0}, {99, 28}} << QList<QPoint>{{2, 0}};
    // The ellipse touches the middle of the sides, so (50,0) stays, but (2,2) near the corner is
    // already outside.
    QTest::newRow("13 ellipse") << 13 << QList<QPoint>{{0, 0}, {2, 2}, {99, 29}} << QList<QPoint>{{50, 0}, {1, 15}};
    QTest::newRow("2 full") << 2 << QList<QPoint>{} << corners;
}

void TestButtonPainting::windowShapes()
{
    QFETCH(int, type);
    QFETCH(QList<QPoint>, cut);
    QFETCH(QList<QPoint>, kept);
    Fixture f(type);
    // The region follows from the type and the size, so no painting is needed first.
    const QRegion region = f.renderer.BuildRegion();
    for (const QPoint &p : cut)
        QVERIFY2(!region.contains(p), qPrintable(QStringLiteral("(%1,%2) kept").arg(p.x()).arg(p.y())));
    for (const QPoint &p : kept)
        QVERIFY2(region.contains(p), qPrintable(QStringLiteral("(%1,%2) cut").arg(p.x()).arg(p.y())));
}

void TestButtonPainting::repeatedRequestDrawsNothing()
{
    Fixture f(3);
    f.props.Caption = "Cancel";
    QVERIFY(f.renderer.PaintButton(ButtonRenderer::Up, true));
    const qint64 painted = f.renderer.image().cacheKey(); // changes with every write
    // Same state and same caption without force: the renderer returns false and leaves the image
    // alone. The caption change below is enough to make an unforced request draw again.
    QVERIFY(!f.renderer.PaintButton(ButtonRenderer::Up, false));
    QCOMPARE(f.renderer.image().cacheKey(), painted);
    f.props.Caption = "Stop";
    QVERIFY(f.renderer.PaintButton(ButtonRenderer::Up, false));
    // Nothing at all while the height is 0, even when forced.
    f.renderer.setClientSize(100, 0);
    QVERIFY(!f.renderer.PaintButton(ButtonRenderer::Up, true));
    // The height is restored first, so that the refusal below can come from the redraw flag and
    // not from an empty size.
    f.renderer.setClientSize(100, 30);
    f.renderer.setRedrawEnabled(false);
    QVERIFY(!f.renderer.PaintButton(ButtonRenderer::Down, true));
}

void TestButtonPainting::checkedToggleAlwaysLooksDown()
{
    Fixture f(7);
    f.props.CheckBoxBehaviour = true;
    f.props.Value = true;
    f.renderer.PaintButton(ButtonRenderer::Up, true);
    // Up was requested, yet the state drawn is Down, because a checked toggle stays pressed in.
    // The corner pixel confirms it with style 7's pressed edge.
    QCOMPARE(f.renderer.drawnState(), int(ButtonRenderer::Down));
    QCOMPARE(hex(f.at(0, 0)), hex(rgb(128, 128, 128)));
}

namespace {

ButtonPicture solidPicture(int w, int h, QRgb colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return ButtonPicture::fromImage(img);
}

// The colours are passed as qint64 so that -1 can mean "none" while black, which is 0, remains a
// real colour. Alpha is cut off the result, so expected values must be cut in the same way.
QRgb transferOne(QRgb picture, QRgb background, qint64 transparent, qint64 solid, bool darkOnly, bool grey, bool blend,
                 bool useMask = true)
{
    QImage dest(1, 1, QImage::Format_RGB32);
    dest.fill(background);
    Q_ASSERT(transparent < 0 || transparent == rgb(192, 192, 192)); // the mask colour, or none
    // The braces fill the members in their declared order, and the empty pair leaves the solid
    // colour unset. Reordering the struct would silently mix up the three flags at the end.
    PictureTransfer how{rgb(192, 192, 192), useMask && transparent >= 0, {}, darkOnly, grey, blend};
    if (solid >= 0)
        how.solid = ColorValue(solid);
    TransferPicture(dest, QRect(0, 0, 1, 1), solidPicture(1, 1, picture), how);
    return dest.pixel(0, 0) & 0xFFFFFF;
}

} // namespace

void TestButtonPainting::greyscale_data()
{
    QTest::addColumn<uint>("pixel");
    QTest::addColumn<int>("grey");
    // White ends at 254 and not 255: it is the sum of 76, 150 and 28, the greys that full red,
    // green and blue give alone.
    QTest::newRow("white") << uint(qRgb(255, 255, 255)) << 254;
    QTest::newRow("red") << uint(qRgb(255, 0, 0)) << 76;
    QTest::newRow("green") << uint(qRgb(0, 255, 0)) << 150;
    QTest::newRow("blue") << uint(qRgb(0, 0, 255)) << 28;
    QTest::newRow("mid grey") << uint(qRgb(128, 128, 128)) << 128;
    QTest::newRow("brown") << uint(qRgb(200, 100, 50)) << 124;
}

void TestButtonPainting::greyscale()
{
    QFETCH(uint, pixel);
    QFETCH(int, grey);
    QCOMPARE(transferOne(pixel, qRgb(0, 0, 0), -1, -1, false, true, false), qRgb(grey, grey, grey) & 0xFFFFFF);
}

void TestButtonPainting::darkOnlyThreshold()
{
    const QRgb solid = qRgb(10, 20, 30) & 0xFFFFFF;
    // Channels adding up to 384 still count as dark and are painted in the solid colour. One more
    // in red makes 385, and the background stays; without darkOnly that same pixel is painted.
    QCOMPARE(transferOne(qRgb(128, 128, 128), 0xFFFFFF, -1, rgb(10, 20, 30), true, false, false), solid);
    QCOMPARE(transferOne(qRgb(129, 128, 128), 0xFFFFFF, -1, rgb(10, 20, 30), true, false, false), QRgb(0xFFFFFF));
    QCOMPARE(transferOne(qRgb(129, 128, 128), 0xFFFFFF, -1, rgb(10, 20, 30), false, false, false), solid);
}

void TestButtonPainting::blend()
{
    // Blending takes two parts of the picture and one of the background: black on white leaves 255
    // / 3 = 85, white on black 170.
    QCOMPARE(transferOne(qRgb(0, 0, 0), qRgb(255, 255, 255), -1, -1, false, false, true), qRgb(85, 85, 85) & 0xFFFFFF);
    QCOMPARE(transferOne(qRgb(255, 255, 255), qRgb(0, 0, 0), -1, -1, false, false, true),
             qRgb(170, 170, 170) & 0xFFFFFF);
    // Grey wins over blend.
    QCOMPARE(transferOne(qRgb(255, 0, 0), qRgb(0, 0, 0), -1, -1, false, true, true), qRgb(76, 76, 76) & 0xFFFFFF);
}

void TestButtonPainting::maskColour()
{
    const QRgb mask = qRgb(192, 192, 192);
    QCOMPARE(transferOne(mask, qRgb(1, 2, 3), rgb(192, 192, 192), -1, false, false, false), qRgb(1, 2, 3) & 0xFFFFFF);
    // With the mask off, a pixel in the mask colour is copied like any other.
    QCOMPARE(transferOne(mask, qRgb(1, 2, 3), rgb(192, 192, 192), -1, false, false, false, false), mask & 0xFFFFFF);
    // An icon's transparent parts carry the mask colour: hidden with the mask on, shown with it off.
    QImage icon(2, 1, QImage::Format_ARGB32);
    icon.setPixel(0, 0, qRgba(0, 0, 0, 0));
    icon.setPixel(1, 0, qRgba(255, 0, 0, 255));
    for (bool useMask : {true, false}) {
        QImage dest(2, 1, QImage::Format_RGB32);
        dest.fill(qRgb(9, 9, 9));
        PictureTransfer how;
        how.maskRGB = rgb(192, 192, 192);
        how.useMaskColor = useMask;
        TransferPicture(dest, QRect(0, 0, 2, 1), ButtonPicture::fromImage(icon, true), how);
        QCOMPARE(dest.pixel(0, 0) & 0xFFFFFF, (useMask ? qRgb(9, 9, 9) : mask) & 0xFFFFFF);
        QCOMPARE(dest.pixel(1, 0) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    }
}

void TestButtonPainting::oddWidthHasNoShear()
{
    QImage img(13, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x)
            img.setPixel(x, y, qRgb(x * 10, y * 40, 7));
    QImage dest(20, 10, QImage::Format_RGB32);
    dest.fill(0);
    PictureTransfer how;
    how.maskRGB = rgb(192, 192, 192);
    TransferPicture(dest, QRect(3, 2, 13, 5), ButtonPicture::fromImage(img), how);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x)
            QCOMPARE(dest.pixel(3 + x, 2 + y) & 0xFFFFFF, qRgb(x * 10, y * 40, 7) & 0xFFFFFF);
}

void TestButtonPainting::picturePlacement()
{
    Fixture f(2, 3, 120, 40);
    f.props.PictureNormal = solidPicture(16, 16, qRgb(255, 0, 0));
    // The size has to be measured before LayoutCaption, which makes room for the picture beside
    // the text.
    f.renderer.MeasurePicture();
    QCOMPARE(f.renderer.layout().PictureWidth, 16);
    f.props.Caption = "Save";
    f.renderer.LayoutCaption();
    QCOMPARE(f.renderer.layout().PictureX + 16 + 4, f.renderer.layout().CaptionRect.left());
    QCOMPARE(f.renderer.layout().PictureY, (40 - 16) / 2);
    // Spaces alone count as no caption, so the picture is centred at (52, 12) on the 120 by 40
    // button. The pixel (60,20) below then lies inside it.
    f.props.Caption = "   ";
    f.renderer.LayoutCaption();
    QCOMPARE(QPoint(f.renderer.layout().PictureX, f.renderer.layout().PictureY), QPoint((120 - 16) / 2, (40 - 16) / 2));
    f.renderer.PaintButton(ButtonRenderer::Up, true);
    QCOMPARE(hex(f.at(60, 20)), hex(rgb(255, 0, 0)));
}

// Supplies main(). The moc file has to be included after it because the class with Q_OBJECT is
// defined in this source file and not in a header.
QTEST_MAIN(TestButtonPainting)
#include "tst_buttonpainting.moc"
