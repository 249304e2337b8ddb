// The button's looks in each of its states (focus, default, hover, pressed,
// disabled), worked out from the drawing rules: where the caption lies, in
// which colours and layers it is drawn, where the picture goes, and what the
// focus marks change. Captions are drawn without anti-aliasing here, so that
// every pixel of a glyph has the exact colour it was drawn in.

#include "ButtonColors.h"
#include "ButtonRenderer.h"

#include <QFontMetrics>
#include <QPainter>
#include <QtTest>
#include <cmath>

using namespace ColorMath;

namespace {

// Colours of our own, all distinct, so that a look drawn in the wrong one shows.
constexpr ColorValue kFace = rgb(200, 184, 168), kFaceOver = rgb(120, 200, 140);
constexpr ColorValue kText = rgb(20, 40, 220), kTextOver = rgb(230, 30, 10);

QString hex(ColorValue c)
{
    return QStringLiteral("(%1,%2,%3)").arg(red(c)).arg(green(c)).arg(blue(c));
}

QFont captionFont(bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(13);
    f.setBold(bold);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// The scheme 2 colour set of a face colour, from the rules: every edge is the
// face shifted by a fixed amount.
ColorSet schemeTwo(ColorValue face, ColorValue text, ColorValue textOver, int type)
{
    ColorSet c;
    c.FaceColor = face;
    c.TextColor = text;
    c.TextOverColor = textOver;
    c.ShadowColor = ShiftColor(face, -64, false);
    c.LightColor = ShiftColor(face, 31, false);
    c.HighlightColor = ShiftColor(face, 47, false);
    c.DarkShadowColor = ShiftColor(face, -192, false);
    c.SelectionColor = ShiftColor(face, -128, false);
    c.SelectionFill = face;
    c.MaskRGB = rgb(192, 192, 192);
    c.TintColor = ShiftColor(face, 48, type == 3);
    return c;
}

struct Fixture {
    ButtonProperties props;
    ButtonRenderer renderer{props};
    Fixture(int type, const QString &caption = QStringLiteral("OK"), int w = 100, int h = 30)
    {
        props.ButtonType = type;
        props.ColorScheme = 2;
        props.BackColor = kFace;
        props.BackOver = kFaceOver;
        props.ForeColor = kText;
        props.ForeOver = kTextOver;
        props.Caption = caption;
        props.Font = captionFont();
        renderer.setClientSize(w, h);
        renderer.ComputeColors();
    }
    // look: up, hot, down, hot down, disabled.
    const QImage &draw(const QString &look)
    {
        props.Enabled = look != QLatin1String("disabled");
        renderer.setMouseIsOver(look.startsWith(QLatin1String("hot")));
        renderer.PaintButton(look.endsWith(QLatin1String("down")) ? ButtonRenderer::Down : ButtonRenderer::Up, true);
        return renderer.image();
    }
    ColorValue at(int x, int y) const { return fromQRgb(renderer.image().pixel(x, y)); }
    const ButtonLayout &layout() const { return renderer.layout(); }
};

// The pixels of one exact colour inside a zone.
QRegion inkOf(const QImage &image, ColorValue colour, const QRect &zone)
{
    const QRgb wanted = toQRgb(colour);
    QRegion ink;
    const QRect area = zone.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int run = -1;
        for (int x = area.left(); x <= area.right() + 1; ++x) {
            const bool on = x <= area.right() && (image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF);
            if (on && run < 0)
                run = x;
            if (!on && run >= 0) {
                ink += QRect(run, y, x - run, 1);
                run = -1;
            }
        }
    }
    return ink;
}

QString describe(const QRegion &r)
{
    int pixels = 0;
    for (const QRect &rect : r)
        pixels += rect.width() * rect.height();
    const QRect b = r.boundingRect();
    return QStringLiteral("%1 px in (%2,%3 %4x%5)").arg(pixels).arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height());
}

// One copy of a shape drawn in a colour, moved by an offset.
struct Layer {
    ColorValue colour;
    QPoint offset;
};

// Empty when the shape was drawn as these layers, the first one lowest: each
// layer shows exactly where no later layer covers it.
QString layersDiffer(const QImage &image, const QRegion &shape, const QList<Layer> &layers, const QRect &zone)
{
    QRegion above;
    for (qsizetype i = layers.size() - 1; i >= 0; --i) {
        const QRegion placed = shape.translated(layers[i].offset);
        const QRegion expected = (placed - above) & zone;
        const QRegion seen = inkOf(image, layers[i].colour, zone);
        if (seen != expected)
            return QStringLiteral("layer %1 %2: expected %3, seen %4")
                .arg(i)
                .arg(hex(layers[i].colour), describe(expected), describe(seen));
        above += placed;
    }
    return {};
}

// The caption's glyphs as the up look of style 7 draws them (a plain face).
QRegion captionShape(const QString &caption, int w = 100, int h = 30, bool bold = false)
{
    Fixture f(7, caption, w, h);
    f.props.Font = captionFont(bold);
    f.renderer.LayoutCaption();
    return inkOf(f.draw(QStringLiteral("up")), kText, QRect(0, 0, w, h));
}

// A line of caption text is as wide as its advance and as tall as the
// font's line, each rounded up to whole pixels.
int lineWidth(const QString &line, bool bold = false)
{
    return int(std::ceil(QFontMetricsF(captionFont(bold)).horizontalAdvance(line)));
}
int lineHeight()
{
    return int(std::ceil(QFontMetricsF(captionFont()).height()));
}

// The caption's words broken into lines no wider than `room`.
QStringList wrapped(const QString &caption, int room)
{
    QStringList lines;
    for (const QString &word : caption.split(' ')) {
        if (!lines.isEmpty() && lineWidth(lines.last() + ' ' + word) <= room)
            lines.last() += ' ' + word;
        else
            lines << word;
    }
    return lines;
}

// Where a caption lies by the layout rules: measured from (1, 1) in the
// room W - 3 wide, then moved by half of what is left.
QRect placed(const QString &caption, int W, int H)
{
    int widest = 0;
    const QStringList lines = wrapped(caption, W - 3);
    for (const QString &line : lines)
        widest = qMax(widest, lineWidth(line));
    const int height = int(lines.size()) * lineHeight();
    return QRect(1 + (W - 1 - widest) / 2, 1 + (H - 1 - height) / 2, widest, height);
}

// The glyphs of a caption drawn line by line, each line centred in `rect`.
QRegion glyphsIn(const QString &caption, const QRect &rect, int W, int H)
{
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    const QFont font = captionFont();
    p.setFont(font);
    p.setPen(Qt::black);
    const QStringList lines = wrapped(caption, W - 3);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int left = rect.left() + (rect.width() - lineWidth(lines[i])) / 2;
        p.drawText(QPointF(left, rect.top() + i * lineHeight() + QFontMetricsF(font).ascent()), lines[i]);
    }
    p.end();
    return inkOf(img, 0, img.rect());
}

} // namespace

Q_DECLARE_METATYPE(Layer)

class TestButtonStates : public QObject
{
    Q_OBJECT
private slots:
    void captionCentred_data();
    void captionCentred();
    void aWordWiderThanTheButton();
    void captionLayers_data();
    void captionLayers();
    void captionEffects_data();
    void captionEffects();
};

void TestButtonStates::captionCentred_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<int>("lines");
    QTest::newRow("even size") << "Convert" << 100 << 30 << 1;
    QTest::newRow("one wider") << "Convert" << 101 << 30 << 1;
    QTest::newRow("one taller") << "Convert" << 100 << 31 << 1;
    QTest::newRow("other caption") << "Stop" << 64 << 23 << 1;
    QTest::newRow("narrow odd") << "Wj" << 33 << 19 << 1;
    QTest::newRow("two words on one line") << "Convert all" << 100 << 30 << 1;
    QTest::newRow("wrapped at words") << "Convert all the files" << 60 << 60 << 3;
    QTest::newRow("wrapped, odd width") << "Convert all the files" << 61 << 61 << 3;
    QTest::newRow("wrapped into two") << "Stop all files" << 64 << 40 << 2;
}

void TestButtonStates::captionCentred()
{
    QFETCH(QString, caption);
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(int, lines);
    QCOMPARE(wrapped(caption, W - 3).size(), lines);
    const QRect expected = placed(caption, W, H);
    Fixture f(7, caption, W, H);
    QCOMPARE(f.layout().CaptionRect, expected);
    QCOMPARE(f.layout().CaptionRectDown, expected.translated(1, 1));
    QCOMPARE(QSize(f.layout().CaptionWidth, f.layout().CaptionHeight), expected.size());
    // Each line's glyphs lie exactly where that line starts, centred in the rectangle.
    const QRegion drawn = captionShape(caption, W, H);
    const QRegion wanted = glyphsIn(caption, expected, W, H);
    QVERIFY(!drawn.isEmpty());
    QVERIFY2(drawn == wanted, qPrintable(describe(drawn) + " vs " + describe(wanted)));
}

void TestButtonStates::aWordWiderThanTheButton()
{
    // A single word wider than the room widens the caption beyond it.
    const QString word = QStringLiteral("Internationalisation");
    Fixture f(7, word, 60, 30);
    QCOMPARE(f.layout().CaptionRect, placed(word, 60, 30));
    QVERIFY(f.layout().CaptionRect.left() < 0);
}

void TestButtonStates::captionLayers_data()
{
    // Each look draws the caption's glyphs as layers: a colour and an offset
    // from the up position, the lowest first.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("look");
    QTest::addColumn<QList<Layer>>("layers");
    const ColorSet k = schemeTwo(kFace, kText, kTextOver, 1);
    const ColorSet hot = schemeTwo(kFaceOver, kText, kTextOver, 1);
    const QPoint up(0, 0), down(1, 1);
    auto row = [](int type, const char *look, const QList<Layer> &layers) {
        QTest::addRow("style %d %s", type, look) << type << QString(look) << layers;
    };
    for (int type : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14}) {
        row(type, "up", {{kText, up}});
        row(type, "hot", {{kTextOver, up}});
    }
    for (int type : {1, 2, 3, 6, 7, 8, 9, 11, 12, 13})
        row(type, "down", {{kTextOver, down}});
    row(4, "down", {{k.LightColor, down}});
    row(5, "down", {{kTextOver, up}}); // not moved
    row(5, "hot down", {{kTextOver, up}});
    row(14, "down", {{ShiftColor(k.ShadowColor, -50, false), down}, {k.HighlightColor, up}});
    row(14, "hot down", {{ShiftColor(hot.ShadowColor, -50, false), down}, {hot.HighlightColor, up}});
    row(4, "hot down", {{hot.LightColor, down}});
    // Disabled: embossed (a light copy below right, the shadow on top), flat,
    // or in the style's own colours.
    for (int type : {1, 2, 4, 7, 8, 11, 12, 13})
        row(type, "disabled", {{k.HighlightColor, down}, {k.ShadowColor, up}});
    for (int type : {5, 6, 9})
        row(type, "disabled", {{k.ShadowColor, up}});
    row(3, "disabled", {{ShiftColor(schemeTwo(kFace, kText, kTextOver, 3).TintColor, -104, true), up}});
    row(14, "disabled", {{k.HighlightColor, down}, {k.FaceColor, up}});
}

void TestButtonStates::captionLayers()
{
    QFETCH(int, type);
    QFETCH(QString, look);
    QFETCH(QList<Layer>, layers);
    const QRegion shape = captionShape(QStringLiteral("Convert"));
    QVERIFY(shape.boundingRect().width() > 30);
    Fixture f(type, QStringLiteral("Convert"));
    const QImage &image = f.draw(look);
    const QRect zone = f.layout().CaptionRect.united(f.layout().CaptionRectDown).adjusted(-2, -2, 2, 2);
    const QString differ = layersDiffer(image, shape, layers, zone);
    QVERIFY2(differ.isEmpty(), qPrintable(differ));
}

void TestButtonStates::captionEffects_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QString>("look");
    QTest::addColumn<int>("effect");
    QTest::addColumn<QList<Layer>>("layers");
    const ColorSet k = schemeTwo(kFace, kText, kTextOver, 1);
    const ColorValue tint3 = schemeTwo(kFace, kText, kTextOver, 3).TintColor;
    const QPoint up(0, 0), down(1, 1), upLeft(-1, -1), downRight(2, 2);
    auto S = [](ColorValue c, int a) { return ShiftColor(c, a, false); };
    auto row = [](const char *name, int type, int scheme, const char *look, int effect, const QList<Layer> &layers) {
        QTest::newRow(name) << type << scheme << QString(look) << effect << layers;
    };
    row("raised", 1, 2, "up", 1, {{S(kFace, -40), down}, {S(kFace, 40), upLeft}, {kText, up}});
    row("sunken", 1, 2, "up", 2, {{S(kFace, 40), down}, {S(kFace, -40), upLeft}, {kText, up}});
    row("shadow", 1, 2, "up", 3, {{S(kFace, -40), down}, {kText, up}});
    row("shadow, larger values too", 7, 2, "up", 9, {{S(kFace, -40), down}, {kText, up}});
    row("negative is none", 7, 2, "up", -1, {{kText, up}});
    row("raised, hot", 1, 2, "hot", 1, {{S(kFaceOver, -40), down}, {S(kFaceOver, 40), upLeft}, {kTextOver, up}});
    row("raised, pressed", 1, 2, "down", 1, {{S(kFace, -40), downRight}, {S(kFace, 40), up}, {kTextOver, down}});
    row("style 3 on its tint", 3, 2, "up", 1, {{S(tint3, -40), down}, {S(tint3, 40), upLeft}, {kText, up}});
    // (Hot: on the flat face, whose gradient would share the effect's colours.)
    const ColorValue tint14 = schemeTwo(kFaceOver, kText, kTextOver, 14).TintColor;
    row("style 14 on its tint", 14, 2, "hot", 2, {{S(tint14, 40), down}, {S(tint14, -40), upLeft}, {kTextOver, up}});
    // Style 4 pressed: the tint is the dark face while the caption is drawn.
    const ColorValue dark4 = S(k.ShadowColor, -16);
    row("style 4 pressed on its dark face", 4, 2, "down", 3, {{S(dark4, -40), downRight}, {k.LightColor, down}});
    // Style 9 hot: on the selection fill, except under scheme 2.
    const ColorValue fill3 = rgb(173, 173, 209);
    row("style 9 hot, scheme 3", 9, 3, "hot", 3, {{S(fill3, -40), down}, {0, up}});
    row("style 9 hot, scheme 2", 9, 2, "hot", 3, {{S(kFaceOver, -40), down}, {kTextOver, up}});
    row("style 9 up, scheme 3", 9, 3, "up", 3, {{S(rgb(192, 192, 192), -40), down}, {0, up}});
    // The disabled looks have no effect.
    row("disabled", 1, 2, "disabled", 1, {{k.HighlightColor, down}, {k.ShadowColor, up}});
    row("style 5 pressed has none", 5, 2, "down", 1, {{kTextOver, up}});
}

void TestButtonStates::captionEffects()
{
    QFETCH(int, type);
    QFETCH(int, scheme);
    QFETCH(QString, look);
    QFETCH(int, effect);
    QFETCH(QList<Layer>, layers);
    const QRegion shape = captionShape(QStringLiteral("Convert"));
    Fixture f(type, QStringLiteral("Convert"));
    f.props.ColorScheme = scheme;
    f.props.SpecialEffect = effect;
    f.renderer.ComputeColors();
    const QImage &image = f.draw(look);
    const QRect zone = f.layout().CaptionRect.united(f.layout().CaptionRectDown).adjusted(-3, -3, 3, 3);
    const QString differ = layersDiffer(image, shape, layers, zone);
    QVERIFY2(differ.isEmpty(), qPrintable(differ));
}

QTEST_MAIN(TestButtonStates)
#include "tst_buttonstates.moc"
