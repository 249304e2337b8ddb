// SPDX-License-Identifier: GPL-3.0-or-later
// The button's looks in its states, worked out from the drawing rules: the
// focus marks, the default button, style 3's edges, the gradients' direction,
// the colour schemes and the pictures in each look.

#include "ButtonSamples.h"

using namespace ButtonSamples;

// Most expected colours are worked out separately with helpers such as schemeTwo and ShiftColor,
// and then compared with what Fixture::draw paints for a look named "up", "hot", "down" or
// "disabled". Focus, default and hover are set on the renderer, while the other settings go into
// props. Changes to the scheme need ComputeColors before drawing, and changes to the picture need
// MeasurePicture and then LayoutCaption.
class TestButtonStates : public QObject
{
    Q_OBJECT
private slots:
    void focusRectangle_data();
    void focusRectangle();
    void styleFiveFocusFrame_data();
    void styleFiveFocusFrame();
    void styleThreeEdges_data();
    void styleThreeEdges();
    void gradientDirection_data();
    void gradientDirection();
    void styleTwoDefault_data();
    void styleTwoDefault();
    void schemeTwoHover();
    void schemeColours_data();
    void schemeColours();
    void picturePlace_data();
    void picturePlace();
    void pictureLayers_data();
    void pictureLayers();
    void pictureBehindCaption();
};

void TestButtonStates::focusRectangle_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("isDefault");
    QTest::addColumn<bool>("show"); // ShowFocusRect
    QTest::addColumn<QString>("look");
    QTest::addColumn<bool>("outline");
    // These styles show the dotted outline with focus alone. Styles 3 and 5 are left out because
    // they mark the focus in their own ways, which have their own tests below.
    for (int type : {1, 6, 7, 8, 9, 11, 12, 14}) {
        QTest::addRow("style %d up", type) << type << false << true << "up" << true;
        QTest::addRow("style %d down", type) << type << false << true << "down" << true;
        QTest::addRow("style %d hidden marks", type) << type << false << false << "up" << false;
        QTest::addRow("style %d disabled", type) << type << false << true << "disabled" << false;
    }
    QTest::newRow("style 12 hot") << 12 << false << true << "hot" << true;
    // Style 2 needs more than the focus: the outline appears when the button is also the default
    // one, and ShowFocusRect can still hide it.
    QTest::newRow("style 2 not default") << 2 << false << true << "up" << false;
    QTest::newRow("style 2 default") << 2 << true << true << "up" << true;
    QTest::newRow("style 2 default down") << 2 << true << true << "down" << true;
    QTest::newRow("style 2 default, marks hidden") << 2 << true << false << "up" << false;
    for (int type : {4, 10, 13})
        QTest::addRow("style %d has none", type) << type << false << true << "up" << false;
}

void TestButtonStates::focusRectangle()
{
    QFETCH(int, type);
    QFETCH(bool, isDefault);
    QFETCH(bool, show);
    QFETCH(QString, look);
    QFETCH(bool, outline);
    const int W = 100, H = 30;
    Fixture f(type, QStringLiteral("OK"), W, H);
    f.props.ShowFocusRect = show;
    f.renderer.setDefault(isDefault);
    // A deep copy is kept, since the next draw paints the same button again and the two pictures
    // must be compared afterwards. Between them the focus is the one thing that changes.
    const QImage without = f.draw(look).copy();
    f.renderer.setHasFocus(true);
    const QImage with = f.draw(look);
    // Along the inner rectangle: 3 pixels in for styles 7 to 13, 5 in and one
    // further right and down for style 14, else 4.
    const int in = type >= 7 && type <= 13 ? 3 : type == 14 ? 5 : 4;
    // On the 100 by 30 button, style 7 gets x from 3 to 96 and y from 3 to 26. Style 14 gets a 90
    // by 20 rectangle moved to (6,6), so x from 6 to 95 and y from 6 to 25.
    const QRect inner = QRect(in, in, W - 2 * in, H - 2 * in).translated(type == 14 ? QPoint(1, 1) : QPoint());
    // Dotted: a checker fixed to the button's pixels, inverting where x + y is
    // even and taking the text colour where it is odd.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Inside the rectangle but not inside the same rectangle shrunk by one pixel: this
            // leaves a ring one pixel wide.
            const bool onEdge = inner.contains(x, y) && !inner.adjusted(1, 1, -1, -1).contains(x, y);
            // The expected change is written as an XOR mask. Where no outline is due the mask is
            // 0, so the whole rest of the image must be the same with and without focus, not just
            // the pixels near the ring.
            const QRgb mask = !outline || !onEdge ? 0 : (x + y) % 2 == 0 ? 0xFFFFFF : toQRgb(kText) & 0xFFFFFF;
            QVERIFY2((with.pixel(x, y) & 0xFFFFFF) == ((without.pixel(x, y) ^ mask) & 0xFFFFFF),
                     qPrintable(QStringLiteral("(%1,%2)").arg(x).arg(y)));
        }
}

void TestButtonStates::styleFiveFocusFrame_data()
{
    QTest::addColumn<QString>("look");
    QTest::newRow("up") << "up";
    QTest::newRow("down") << "down";
}

void TestButtonStates::styleFiveFocusFrame()
{
    // Style 5 marks the focus with a frame around the caption.
    QFETCH(QString, look);
    Fixture f(5, QStringLiteral("Convert"));
    f.renderer.setHasFocus(true);
    const QImage &image = f.draw(look);
    // The frame is measured from the caption's own rectangle, two pixels out at the sides and one
    // above and below. Both looks expect it there, as the caption of style 5 does not move when
    // pressed.
    const QRect c = f.layout().CaptionRect;
    const QRect frame(c.left() - 2, c.top() - 1, c.width() + 4, c.height() + 2);
    const QRegion ring = QRegion(frame) - QRegion(frame.adjusted(1, 1, -1, -1));
    // The whole image is searched for the frame's colour, so a stray pixel elsewhere fails the
    // test as much as a gap in the ring.
    const QRegion seen = inkOf(image, rgb(153, 153, 204), image.rect());
    QVERIFY2(same(seen, ring), qPrintable(describe(seen) + " vs " + describe(ring)));
    // The focus is still set here; hiding the marks must be enough to remove the frame.
    f.props.ShowFocusRect = false;
    QVERIFY(inkOf(f.draw(look), rgb(153, 153, 204), image.rect()).isEmpty());
}

void TestButtonStates::styleThreeEdges_data()
{
    // The inner edges of style 3: orange under the pointer, blue for focus or
    // the default button while focus marks are shown, else shaded from the tint.
    QTest::addColumn<bool>("hot");
    QTest::addColumn<bool>("focus");
    QTest::addColumn<bool>("isDefault");
    QTest::addColumn<bool>("show");
    QTest::addColumn<QString>("edges");
    QTest::newRow("plain") << false << false << false << true << "plain";
    QTest::newRow("focus") << false << true << false << true << "blue";
    QTest::newRow("default") << false << false << true << true << "blue";
    // Focus and default are both on, to show that ShowFocusRect switches off the blue for either.
    QTest::newRow("focus, marks hidden") << false << true << true << false << "plain";
    QTest::newRow("hot") << true << false << false << true << "orange";
    // The pointer wins over focus and default when they come together.
    QTest::newRow("hot with focus") << true << true << true << true << "orange";
}

void TestButtonStates::styleThreeEdges()
{
    QFETCH(bool, hot);
    QFETCH(bool, focus);
    QFETCH(bool, isDefault);
    QFETCH(bool, show);
    QFETCH(QString, edges);
    const int W = 100, H = 30;
    Fixture f(3, QString(), W, H);
    f.props.ShowFocusRect = show;
    f.renderer.setHasFocus(focus);
    f.renderer.setDefault(isDefault);
    f.draw(hot ? "hot" : "up");
    const ColorValue t = schemeTwo(hot ? kFaceOver : kFace, kText, kTextOver, 3).TintColor;
    // Style 3 shifts blue in proportion, hence the true. The plain edges are steps from the tint:
    // lighter along the top by 16 and 10, darker by 48 at the bottom, and darker on the right than
    // on the left.
    auto P = [t](int a) { return ShiftColor(t, a, true); };
    // Frame's left column, line at y = 1, at y = 2, bottom line, left and right inner columns.
    const QList<QPoint> at{{1, 10}, {50, 1}, {50, 2}, {50, H - 2}, {2, 10}, {W - 3, 10}, {W - 2, 10}};
    // The colours must stand in the same order as the points above. With W = 100 and H = 30 the
    // points reach x = 98 and y = 28, all inside the outer frame.
    QList<ColorValue> colours;
    if (edges == "orange")
        colours = {rgb(255, 178, 49),  rgb(255, 243, 206), rgb(255, 219, 140), rgb(231, 150, 0),
                   rgb(255, 203, 107), rgb(255, 203, 107), rgb(255, 178, 49)};
    else if (edges == "blue")
        colours = {rgb(140, 174, 231), rgb(206, 231, 255), rgb(189, 215, 247), rgb(107, 130, 239),
                   rgb(181, 209, 240), rgb(181, 209, 240), rgb(140, 174, 231)};
    else
        colours = {P(-5), P(16), P(10), P(-48), P(-10), P(-24), P(-36)};
    for (qsizetype i = 0; i < at.size(); ++i)
        QCOMPARE(hex(f.at(at[i].x(), at[i].y())), hex(colours[i]));
    // The outer frame keeps its dark blue in all of these states.
    QCOMPARE(hex(f.at(0, 10)), hex(rgb(0, 60, 115)));
}

void TestButtonStates::gradientDirection_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("look");
    QTest::addColumn<int>("H");
    // At H = 30 many steps are fractions and some are exact halves; 41 adds an odd height, where
    // no row lies on the half.
    for (int h : {30, 41}) {
        QTest::addRow("style 3 up, H = %d", h) << 3 << "up" << h;
        QTest::addRow("style 3 down, H = %d", h) << 3 << "down" << h;
        QTest::addRow("style 14 up, H = %d", h) << 14 << "up" << h;
        QTest::addRow("style 14 disabled, H = %d", h) << 14 << "disabled" << h;
    }
}

void TestButtonStates::gradientDirection()
{
    // Row i (1 to H) darkened by depth / H * i, rounded; style 3 pressed draws
    // row i at H - i, so its darkest row is at the top.
    QFETCH(int, type);
    QFETCH(QString, look);
    QFETCH(int, H);
    Fixture f(type, QString(), 100, H);
    f.draw(look);
    const ColorSet k = schemeTwo(kFace, kText, kTextOver, type);
    const bool three = type == 3, down = look == "down";
    // Style 14 shades down from the highlight. Style 3 starts from the tint, and when pressed from
    // the tint darkened by 32.
    const ColorValue from = !three ? k.HighlightColor : down ? ShiftColor(k.TintColor, -32, true) : k.TintColor;
    // Style 3 darkens by 25 over the full height and style 14 by 58. At H = 30 style 14 therefore
    // steps by 1.933, and its row 5 is 9.67 darker, rounded to 10.
    const float step = float(three ? 25 : 58) / float(H);
    // Five rows at each end are skipped, since the edge lines cover the gradient there.
    for (int y = 5; y < H - 5; ++y) {
        // Pressed, at H = 30, row 5 takes i = 25 and gets 20.8, rounded to 21, while row 24 takes
        // i = 6 and gets 5. Only style 3 has "down" rows in the table, so this turn never applies
        // to style 14.
        const int i = down ? H - y : y;
        const int amount = -int(std::nearbyint(step * float(i)));
        QCOMPARE(hex(f.at(50, y)), hex(ShiftColor(from, amount, three)));
    }
}

void TestButtonStates::styleTwoDefault_data()
{
    // Pixels at (0,0), (1,1), (2,2) and across the right edge at y = 10.
    QTest::addColumn<bool>("isDefault");
    QTest::addColumn<bool>("show");
    QTest::addColumn<QString>("look");
    QTest::addColumn<QList<uint>>("colours");
    const ColorSet k = schemeTwo(kFace, kText, kTextOver, 2);
    const uint face = k.FaceColor, hi = k.HighlightColor, light = k.LightColor, shadow = k.ShadowColor,
               dark = k.DarkShadowColor;
    // The first three run inwards from the top left corner, the last three inwards from the right
    // edge: light falls from the top left, and the dark shadow lies outermost on the far side.
    const QList<uint> raised{hi, light, face, dark, shadow, face};
    QTest::newRow("up") << false << true << "up" << raised;
    // The default button gains a dark outline, which pushes the usual bevel one pixel in:
    // highlight and light move to (1,1) and (2,2), and the shadow at the right moves to x = 97.
    QTest::newRow("up, default") << true << true << "up" << QList<uint>{dark, hi, light, dark, dark, shadow};
    QTest::newRow("up, default, marks hidden") << true << false << "up" << raised;
    // Pressed, the sides are exchanged. For the default button below, the right edge stays dark as
    // well, so no highlight is left there.
    QTest::newRow("down") << false << true << "down" << QList<uint>{dark, shadow, face, hi, light, face};
    QTest::newRow("down, default") << true << true << "down" << QList<uint>{dark, shadow, face, dark, shadow, face};
}

void TestButtonStates::styleTwoDefault()
{
    QFETCH(bool, isDefault);
    QFETCH(bool, show);
    QFETCH(QString, look);
    QFETCH(QList<uint>, colours);
    Fixture f(2, QString());
    // The setting hides the default outline too, not just the focus marks: with it off, the raised
    // colours of an ordinary button are expected.
    f.props.ShowFocusRect = show;
    f.renderer.setDefault(isDefault);
    f.draw(look);
    const QList<QPoint> at{{0, 0}, {1, 1}, {2, 2}, {99, 10}, {98, 10}, {97, 10}};
    for (qsizetype i = 0; i < at.size(); ++i)
        QCOMPARE(hex(f.at(at[i].x(), at[i].y())), hex(colours[i]));
}

void TestButtonStates::schemeTwoHover()
{
    // Under the pointer, scheme 2 derives every colour from BackOver, for
    // that painting only.
    Fixture f(1, QString());
    f.draw("hot");
    const ColorSet hot = schemeTwo(kFaceOver, kText, kTextOver, 1);
    // Four places of style 1 are sampled, to show that the edges follow the hover colour as well
    // as the face: the outline, the light left side, and the shadow at the bottom.
    QCOMPARE(hex(f.at(50, 10)), hex(hot.FaceColor));
    QCOMPARE(hex(f.at(0, 10)), hex(hot.DarkShadowColor));
    QCOMPARE(hex(f.at(1, 10)), hex(hot.HighlightColor));
    QCOMPARE(hex(f.at(50, 28)), hex(hot.ShadowColor));
    // The renderer's own colours still come from BackColor after the hot painting. If the hover
    // colours were kept, the "up" drawing that follows would come out wrong.
    QCOMPARE(hex(f.renderer.colors().FaceColor), hex(kFace));
    f.draw("up");
    QCOMPARE(hex(f.at(50, 10)), hex(kFace));
    QCOMPARE(hex(f.at(50, 28)), hex(ShiftColor(kFace, -64, false)));
    // Other schemes keep their colours under the pointer.
    f.props.ColorScheme = 3;
    // Changing the scheme in props has no effect on the colours until they are computed again.
    f.renderer.ComputeColors();
    f.draw("hot");
    QCOMPARE(hex(f.at(50, 10)), hex(rgb(192, 192, 192)));
}

void TestButtonStates::schemeColours_data()
{
    // Face, light, highlight, shadow, dark shadow, text, text over,
    // selection, selection fill, mask, tint.
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QList<uint>>("colours");
    const uint face = kFace, back = rgb(10, 120, 30), backText = rgb(200, 0, 200), mask = rgb(1, 2, 3);
    // The plain shift, equal on all channels, fits here because the test draws style 1; style 3
    // would need a different blue in its tint.
    auto S = [](uint c, int a) { return uint(ShiftColor(c, a, false)); };
    // The system colours of the palette below.
    const uint sysFace = rgb(212, 200, 180), sysText = rgb(5, 6, 7), sysHi = rgb(250, 251, 252),
               sysMid = rgb(230, 220, 200), sysDark = rgb(100, 90, 80), sysShadow = rgb(30, 20, 10),
               sysSel = rgb(40, 60, 160);
    // In this scheme the bevel colours are taken from the palette and not derived from the face.
    // The tint is still calculated: (212, 200, 180) plus 48 gives (255, 248, 228). Text and text
    // over are the same colour.
    const QList<uint> system{
        sysFace, sysMid,        sysHi, sysDark, sysShadow, sysText, sysText, sysSel, uint(LightenColor(sysSel, 176)),
        mask,    S(sysFace, 48)};
    QTest::newRow("1: system colours") << 1 << system;
    // The one scheme here with a text-over colour of its own. Its selection fill is simply the
    // face.
    QTest::newRow("2: own colours") << 2 << QList<uint>{face,          S(face, 31), S(face, 47),     S(face, -64),
                                                        S(face, -192), uint(kText), uint(kTextOver), S(face, -128),
                                                        face,          mask,        S(face, 48)};
    QTest::newRow("3: fixed grey") << 3
                                   << QList<uint>{rgb(192, 192, 192),
                                                  rgb(223, 223, 223),
                                                  rgb(255, 255, 255),
                                                  rgb(128, 128, 128),
                                                  0,
                                                  0,
                                                  0,
                                                  rgb(0, 0, 128),
                                                  rgb(173, 173, 209),
                                                  mask,
                                                  rgb(240, 240, 240)};
    // The bevel comes from the container's back colour with the steps of scheme 2, but the
    // selection stays the palette's. From (10, 120, 30) the shadow is (0, 56, 0), and -192 takes
    // all channels to 0.
    QTest::newRow("4: the container's colours")
        << 4 << QList<uint>{back,         S(back, 31),   S(back, 47),
                            S(back, -64), S(back, -192), backText,
                            backText,     sysSel,        uint(LightenColor(sysSel, 176)),
                            mask,         S(back, 48)};
    // A scheme number outside the known ones is treated like scheme 1.
    QTest::newRow("5: out of range, system colours") << 5 << system;
}

void TestButtonStates::schemeColours()
{
    QFETCH(int, scheme);
    QFETCH(QList<uint>, colours);
    // Just the Active group is filled in and the other groups keep their defaults, so the expected
    // values hold only if the colours are read from Active.
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Button, QColor(212, 200, 180));
    palette.setColor(QPalette::Active, QPalette::ButtonText, QColor(5, 6, 7));
    palette.setColor(QPalette::Active, QPalette::Light, QColor(250, 251, 252));
    palette.setColor(QPalette::Active, QPalette::Midlight, QColor(230, 220, 200));
    palette.setColor(QPalette::Active, QPalette::Dark, QColor(100, 90, 80));
    palette.setColor(QPalette::Active, QPalette::Shadow, QColor(30, 20, 10));
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(40, 60, 160));
    ColorSources sources;
    sources.palette = palette;
    sources.containerBack = rgb(10, 120, 30);
    sources.containerText = rgb(200, 0, 200);
    Fixture f(1);
    f.props.ColorScheme = scheme;
    f.props.MaskColor = rgb(1, 2, 3);
    // The sources have to be handed over before ComputeColors, which takes the palette and
    // container colours from them.
    f.renderer.setColorSources(sources);
    f.renderer.ComputeColors();
    const ColorSet &c = f.renderer.colors();
    // This list, the names below and the rows of the table share one order; a colour added to one
    // has to be added at the same place in the others.
    const QList<ColorValue> seen{c.FaceColor,       c.LightColor, c.HighlightColor, c.ShadowColor,
                                 c.DarkShadowColor, c.TextColor,  c.TextOverColor,  c.SelectionColor,
                                 c.SelectionFill,   c.MaskRGB,    c.TintColor};
    const char *names[] = {"face",      "light",     "highlight",      "shadow", "dark shadow", "text",
                           "text over", "selection", "selection fill", "mask",   "tint"};
    for (qsizetype i = 0; i < seen.size(); ++i)
        QVERIFY2(seen[i] == colours[i], qPrintable(QString(names[i]) + ": " + hex(seen[i]) + " vs " + hex(colours[i])));
    // And the face is what the button is filled with.
    f.props.Caption.clear();
    f.draw("up");
    QCOMPARE(hex(f.at(50, 10)), hex(colours[0]));
}

namespace {

// Their channels add up to 130 and 180, well below the limit for dark pixels, so a one-colour copy
// that takes just the dark ones still covers the whole block.
constexpr QRgb kPicture = qRgb(40, 0, 90), kPictureOver = qRgb(0, 120, 60); // both dark
// The sides differ, so width and height mixed up would be noticed. Both are even, and the block
// centres exactly on the 100 by 30 button, at (45, 11).
constexpr int kPW = 10, kPH = 8;

ButtonPicture block(QRgb colour)
{
    QImage img(kPW, kPH, QImage::Format_RGB32);
    img.fill(colour);
    return ButtonPicture::fromImage(img);
}

} // namespace

void TestButtonStates::picturePlace_data()
{
    // Next to the caption, 4 pixels left or right of it or 2 above or below,
    // and centred across; behind it, or without caption text, centred.
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("captionRect");
    QTest::addColumn<QPoint>("picture");
    const int W = 100, H = 50, w = lineWidth("OK"), h = lineHeight();
    // The picture's width plus 1 is taken off the left, and the text is centred in the rest. With
    // w = 20 and h = 16, as an example, left0 = 11 + 69 / 2 = 45 and the picture starts at 45 - 10
    // - 4 = 31. The divisions drop the remainder, so the terms must not be merged.
    const int left0 = kPW + 1 + (W - (kPW + 1 + w)) / 2, top = 1 + (H - 1 - h) / 2;
    QTest::newRow("left") << 0 << "OK" << QRect(left0, top, w, h) << QPoint(left0 - kPW - 4, (H - kPH) / 2);
    // Here the picture and its gap are taken off the right. With w = 20, left1 = 1 + 65 / 2 = 33
    // and the picture starts at 33 + 20 + 4 = 57.
    const int left1 = 1 + (W - (1 + w) - kPW - 4) / 2;
    QTest::newRow("right") << 1 << "OK" << QRect(left1, top, w, h) << QPoint(left1 + w + 4, (H - kPH) / 2);
    // With h = 16, top2 = 9 + 25 / 2 = 21, and the picture sits at 21 - 8 - 2 = 11.
    const int left = 1 + (W - 1 - w) / 2, top2 = kPH + 1 + (H - (kPH + 1 + h)) / 2;
    QTest::newRow("above") << 2 << "OK" << QRect(left, top2, w, h) << QPoint((W - kPW) / 2, top2 - kPH - 2);
    // Four pixels are set aside below the text although the gap drawn is 2. With h = 16, top3 = 1
    // + 21 / 2 = 11 and the picture starts at 11 + 16 + 2 = 29.
    const int top3 = 1 + (H - (1 + h) - kPH - 4) / 2;
    QTest::newRow("below") << 3 << "OK" << QRect(left, top3, w, h) << QPoint((W - kPW) / 2, top3 + h + 2);
    const QPoint centre((W - kPW) / 2, (H - kPH) / 2);
    QTest::newRow("behind") << 4 << "OK" << QRect(left, top, w, h) << centre;
    // The null rectangle tells the test to skip the caption's place and check just the picture's.
    QTest::newRow("left, no caption text") << 0 << "  " << QRect() << centre;
}

void TestButtonStates::picturePlace()
{
    QFETCH(int, position);
    QFETCH(QString, caption);
    QFETCH(QRect, captionRect);
    QFETCH(QPoint, picture);
    Fixture f(7, caption, 100, 50);
    f.props.PictureNormal = block(kPicture);
    f.props.PicturePosition = position;
    // The measuring must come first, because the caption's place depends on the picture's size.
    f.renderer.MeasurePicture();
    f.renderer.LayoutCaption();
    if (!captionRect.isNull())
        QCOMPARE(f.layout().CaptionRect, captionRect);
    QCOMPARE(QPoint(f.layout().PictureX, f.layout().PictureY), picture);
    const QRegion drawn = inkOf(f.draw("up"), fromQRgb(kPicture), QRect(0, 0, 100, 50));
    // In position 4 the caption is drawn over the picture, so the glyphs are missing from the
    // picture's colour and are taken out of the expected shape. Elsewhere the two do not overlap
    // and the full block must be seen.
    const QRegion expected =
        QRegion(QRect(picture, QSize(kPW, kPH))) - (position == 4 ? captionShape(caption, 100, 50) : QRegion());
    QVERIFY2(same(drawn, expected), qPrintable(describe(drawn)));
}

void TestButtonStates::pictureLayers_data()
{
    // The picture's copies in each look, as layers over its place.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QString>("look");
    QTest::addColumn<bool>("over"); // with a PictureOver
    QTest::addColumn<bool>("grey"); // UseGreyscale
    QTest::addColumn<int>("effect");
    QTest::addColumn<QList<Layer>>("layers");
    const ColorSet k = schemeTwo(kFace, kText, kTextOver, 1), hot = schemeTwo(kFaceOver, kText, kTextOver, 1);
    const ColorValue pic = fromQRgb(kPicture), over = fromQRgb(kPictureOver);
    const ColorValue grey = rgb(22, 22, 22); // 12 + 0 + 9.9
    // Offsets from the picture's own place: on it, one pixel down and right, and one pixel up and
    // left. Layers are listed from the bottom up, so a later one covers an earlier one where they
    // overlap.
    const QPoint at(0, 0), dr(1, 1), ul(-1, -1);
    auto S = [](ColorValue c, int a) { return ShiftColor(c, a, false); };
    auto row = [](const char *name, int type, int scheme, const char *look, bool over, bool grey, int effect,
                  const QList<Layer> &layers) {
        QTest::newRow(name) << type << scheme << QString(look) << over << grey << effect << layers;
    };
    row("up", 1, 2, "up", false, false, 0, {{pic, at}});
    row("up, greyscale", 1, 2, "up", false, true, 0, {{grey, at}});
    // Greyscale applies to the button at rest; the pointer brings back the picture's own colours.
    row("hot, greyscale is not used", 1, 2, "hot", false, true, 0, {{pic, at}});
    row("hot, the picture over", 1, 2, "hot", true, false, 0, {{over, at}});
    row("down, moved", 1, 2, "down", false, false, 0, {{pic, dr}});
    row("down, the picture over, moved", 1, 2, "down", true, false, 0, {{over, dr}});
    // Style 5 is the exception among the pressed rows: its picture stays where it is.
    row("style 5 down, not moved", 5, 2, "down", false, false, 0, {{pic, at}});
    row("style 5 down, the picture over", 5, 2, "down", true, false, 0, {{over, at}});
    // Style 9 keeps to the normal picture even when a PictureOver is set, pressed here and hot
    // further down.
    row("style 9 down, never the picture over", 9, 2, "down", true, false, 0, {{pic, at}});
    // Two parts picture to one part (200, 184, 168): 280 / 3, 184 / 3 and 348 / 3 give (93, 61,
    // 116).
    const ColorValue blended = rgb((2 * 40 + 200) / 3, (0 + 184) / 3, (2 * 90 + 168) / 3);
    row("style 9 up, faded", 9, 2, "up", false, false, 0, {{blended, at}});
    row("style 9 hot, raised over its shadow", 9, 2, "hot", true, false, 0, {{hot.ShadowColor, dr}, {pic, ul}});
    // The highlight copy goes down first, one pixel right and down, and the shadow copy over it,
    // leaving a light rim on two sides. Styles 6 and 9 below have the single flat copy.
    row("disabled, embossed", 1, 2, "disabled", false, false, 0, {{k.HighlightColor, dr}, {k.ShadowColor, at}});
    row("style 3 disabled, grey", 3, 2, "disabled", false, false, 0, {{grey, dr}});
    row("style 6 disabled, flat", 6, 2, "disabled", false, false, 0, {{k.ShadowColor, at}});
    row("style 9 disabled, flat and lighter", 9, 2, "disabled", false, false, 0, {{S(k.ShadowColor, 13), at}});
    // Raised and sunken use the same two copies, the face 40 darker and 40 lighter, with their
    // places exchanged. The third effect keeps just the dark one.
    row("raised", 1, 2, "up", false, false, 1, {{S(kFace, -40), dr}, {S(kFace, 40), ul}, {pic, at}});
    row("sunken", 1, 2, "up", false, false, 2, {{S(kFace, 40), dr}, {S(kFace, -40), ul}, {pic, at}});
    row("shadow", 1, 2, "up", false, false, 3, {{S(kFace, -40), dr}, {pic, at}});
    // The press moves the whole group by (1,1), so the dark copy lands at (2,2) and the light one
    // on the original place.
    row("raised, pressed", 1, 2, "down", false, false, 1, {{S(kFace, -40), {2, 2}}, {S(kFace, 40), at}, {pic, dr}});
    row("pressed with the picture over: no effect", 1, 2, "down", true, false, 1, {{over, dr}});
    row("style 5 raised, pressed", 5, 2, "down", false, false, 1, {{S(kFace, -40), dr}, {S(kFace, 40), ul}, {pic, at}});
    const ColorValue tint3 = schemeTwo(kFace, kText, kTextOver, 3).TintColor;
    // The effect is shaded from the colour behind the picture, which in style 3 is the tint and
    // not the face.
    row("style 3 on its tint", 3, 2, "up", false, false, 3, {{S(tint3, -40), dr}, {pic, at}});
    const ColorValue fill = rgb(173, 173, 209), shadow3 = rgb(128, 128, 128);
    // Raised by (-1,-1), the effect's copies land at (0,0) and (-2,-2), under the style's own
    // shadow and the picture. The shades come from the selection fill: (133, 133, 169) and (213,
    // 213, 249).
    row("style 9 hot on the selection fill", 9, 3, "hot", false, false, 1,
        {{S(fill, -40), at}, {S(fill, 40), {-2, -2}}, {shadow3, dr}, {pic, ul}});
    row("style 9 hot, scheme 2 on the face", 9, 2, "hot", false, false, 3,
        {{S(kFaceOver, -40), at}, {hot.ShadowColor, dr}, {pic, ul}});
    // The effect is set, yet the layers are those of the plain embossed row.
    row("disabled has no effect", 1, 2, "disabled", false, false, 1, {{k.HighlightColor, dr}, {k.ShadowColor, at}});
}

void TestButtonStates::pictureLayers()
{
    QFETCH(int, type);
    QFETCH(int, scheme);
    QFETCH(QString, look);
    QFETCH(bool, over);
    QFETCH(bool, grey);
    QFETCH(int, effect);
    QFETCH(QList<Layer>, layers);
    Fixture f(type, QString());
    f.props.ColorScheme = scheme;
    f.props.PictureNormal = block(kPicture);
    if (over)
        f.props.PictureOver = block(kPictureOver);
    f.props.UseGreyscale = grey;
    f.props.SpecialEffect = effect;
    // Measure, lay out, then compute: the place read below depends on the first two, and the
    // colours must follow the scheme set above.
    f.renderer.MeasurePicture();
    f.renderer.LayoutCaption();
    f.renderer.ComputeColors();
    const QRect place(f.layout().PictureX, f.layout().PictureY, kPW, kPH);
    // Checks the starting point before the layers are judged: without a caption the block has to
    // lie in the middle, at (45, 11).
    QCOMPARE(place.topLeft(), QPoint((100 - kPW) / 2, (30 - kPH) / 2));
    // The compared area reaches 3 pixels beyond the picture. The furthest layer is 2 away, so at
    // least one ring of background is checked for stray copies.
    const QString differ = layersDiffer(f.draw(look), QRegion(place), layers, place.adjusted(-3, -3, 3, 3));
    QVERIFY2(differ.isEmpty(), qPrintable(differ));
}

void TestButtonStates::pictureBehindCaption()
{
    // A picture behind the caption has the caption drawn again over it, in
    // the look's own caption mode.
    for (const QString look : {"up", "hot", "down"}) {
        Fixture f(7, QStringLiteral("OK"));
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(kPicture);
        f.props.PictureNormal = ButtonPicture::fromImage(img);
        f.props.PicturePosition = 4;
        f.renderer.MeasurePicture();
        f.renderer.LayoutCaption();
        const QImage &image = f.draw(look);
        // The letters move by (1,1) with the pressed look, and the text colour is kText at rest
        // but kTextOver when hot or pressed. If the picture were painted last, the glyphs under it
        // would be missing from the found shape.
        const QRegion glyphs = captionShape(QStringLiteral("OK")).translated(look == "down" ? QPoint(1, 1) : QPoint());
        QVERIFY2(same(inkOf(image, look == "up" ? kText : kTextOver, image.rect()), glyphs), qPrintable(look));
    }
}

// This test has its own main(), so it is built as a program separate from the other one.
QTEST_MAIN(TestButtonStates)
#include "tst_buttonstates.moc"
