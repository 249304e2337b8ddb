// SPDX-License-Identifier: GPL-3.0-or-later
// The button's caption worked out from the drawing rules: where its lines
// lie, to the pixel, how it wraps, and the colours and layers each look draws
// it in, effects and the bold default caption included.

#include "ButtonSamples.h"

using namespace ButtonSamples;

// Checks what a button renderer produces against values worked out separately by the ButtonSamples
// helpers. Each data function fills a table, and the test of the matching name runs once per row,
// reading the columns by name and type. A test builds a Fixture, changes its properties where the
// case needs it, draws a named look and compares rectangles, glyph regions or coloured layers.
// Properties changed after construction reach the renderer through an explicit ComputeColors or
// LayoutCaption call, so that call has to come before the drawing.
class TestButtonCaption : public QObject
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
    void mnemonics();
    void styleFourteenBoldDefault_data();
    void styleFourteenBoldDefault();
};

void TestButtonCaption::captionCentred_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<int>("lines");
    QTest::newRow("even size") << "Convert" << 100 << 30 << 1;
    // For one and the same text, widths 100 and 101 leave free space of opposite parity, so one of
    // the two rows has an odd pixel that cannot be split evenly. The heights 30 and 31 do the same
    // vertically.
    QTest::newRow("one wider") << "Convert" << 101 << 30 << 1;
    QTest::newRow("one taller") << "Convert" << 100 << 31 << 1;
    QTest::newRow("other caption") << "Stop" << 64 << 23 << 1;
    QTest::newRow("narrow odd") << "Wj" << 33 << 19 << 1;
    QTest::newRow("two words on one line") << "Convert all" << 100 << 30 << 1;
    QTest::newRow("wrapped at words") << "Convert all the files" << 60 << 60 << 3;
    QTest::newRow("wrapped, odd width") << "Convert all the files" << 61 << 61 << 3;
    QTest::newRow("wrapped into two") << "Stop all files" << 64 << 40 << 2;
}

void TestButtonCaption::captionCentred()
{
    QFETCH(QString, caption);
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(int, lines);
    // Checks the sample itself first: with the font in use the caption must break into the number
    // of lines the row claims. The room for text is three pixels less than the button, so a width
    // of 60 wraps at 57.
    QCOMPARE(wrapped(caption, W - 3).size(), lines);
    const QRect expected = placed(caption, W, H);
    Fixture f(7, caption, W, H);
    QCOMPARE(f.layout().CaptionRect, expected);
    QCOMPARE(f.layout().CaptionRectDown, expected.translated(1, 1));
    QCOMPARE(QSize(f.layout().CaptionWidth, f.layout().CaptionHeight), expected.size());
    // Each line's glyphs lie exactly where that line starts, centred in the rectangle.
    const QRegion drawn = captionShape(caption, W, H);
    const QRegion wanted = glyphsIn(caption, expected, W, H);
    // Two empty regions would count as the same, so a caption that was not drawn at all has to
    // fail here.
    QVERIFY(!drawn.isEmpty());
    QVERIFY2(same(drawn, wanted), qPrintable(describe(drawn) + " vs " + describe(wanted)));
}

void TestButtonCaption::aWordWiderThanTheButton()
{
    // A single word wider than the room widens the caption beyond it.
    const QString word = QStringLiteral("Internationalisation");
    Fixture f(7, word, 60, 30);
    QCOMPARE(f.layout().CaptionRect, placed(word, 60, 30));
    // Centring a line wider than the button gives a negative left edge: 100 pixels of text in 60
    // would start near -20. This also proves that the word really is too wide in the font in use.
    QVERIFY(f.layout().CaptionRect.left() < 0);
}

void TestButtonCaption::captionLayers_data()
{
    // Each look draws the caption's glyphs as layers: a colour and an offset
    // from the up position, the lowest first.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("look");
    QTest::addColumn<QList<Layer>>("layers");
    const ColorSet k = schemeTwo(kFace, kText, kTextOver, 1);
    // Same text colours as the set above but built on the hot face, so the light, shadow and
    // highlight colours derived from the face differ between "down" and "hot down".
    const ColorSet hot = schemeTwo(kFaceOver, kText, kTextOver, 1);
    const QPoint up(0, 0), down(1, 1);
    auto row = [](int type, const char *look, const QList<Layer> &layers) {
        QTest::addRow("style %d %s", type, look) << type << QString(look) << layers;
    };
    // Every style listed here also needs a "down" and a "disabled" row below, either in a loop or
    // on its own. Only 4, 5 and 14 have a "hot down" row as well.
    for (int type : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14}) {
        row(type, "up", {{kText, up}});
        row(type, "hot", {{kTextOver, up}});
    }
    for (int type : {1, 2, 3, 6, 7, 8, 9, 11, 12, 13})
        row(type, "down", {{kTextOver, down}});
    row(4, "down", {{k.LightColor, down}});
    row(5, "down", {{kTextOver, up}}); // not moved
    row(5, "hot down", {{kTextOver, up}});
    // Two layers: the darkened shadow lies at the pressed position and the highlight at the up
    // position covers it where they overlap, so the order in the list matters.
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

void TestButtonCaption::captionLayers()
{
    QFETCH(int, type);
    QFETCH(QString, look);
    QFETCH(QList<Layer>, layers);
    const QRegion shape = captionShape(QStringLiteral("Convert"));
    // Guards against a shape of a few stray pixels, which would make the layer comparison prove
    // little.
    QVERIFY(shape.boundingRect().width() > 30);
    Fixture f(type, QStringLiteral("Convert"));
    const QImage &image = f.draw(look);
    // Covers both the up and the pressed position whatever the look, so a caption drawn at the
    // wrong one of the two is noticed too.
    const QRect zone = f.layout().CaptionRect.united(f.layout().CaptionRectDown).adjusted(-2, -2, 2, 2);
    const QString differ = layersDiffer(image, shape, layers, zone);
    QVERIFY2(differ.isEmpty(), qPrintable(differ));
}

void TestButtonCaption::captionEffects_data()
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
    // The effect's layers come from the face colour, 40 darker below right and 40 lighter above
    // left, with the caption last so that it stays on top. Sunken swaps the two shades.
    row("raised", 1, 2, "up", 1, {{S(kFace, -40), down}, {S(kFace, 40), upLeft}, {kText, up}});
    row("sunken", 1, 2, "up", 2, {{S(kFace, 40), down}, {S(kFace, -40), upLeft}, {kText, up}});
    row("shadow", 1, 2, "up", 3, {{S(kFace, -40), down}, {kText, up}});
    row("shadow, larger values too", 7, 2, "up", 9, {{S(kFace, -40), down}, {kText, up}});
    row("negative is none", 7, 2, "up", -1, {{kText, up}});
    row("raised, hot", 1, 2, "hot", 1, {{S(kFaceOver, -40), down}, {S(kFaceOver, 40), upLeft}, {kTextOver, up}});
    // Pressing moves the whole stack by (1, 1): the dark layer goes from (1, 1) to (2, 2), the
    // light one from (-1, -1) to (0, 0) and the caption to (1, 1).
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
    // Effect 1 is set, yet the layers expected are those of the plain pressed look in
    // captionLayers_data.
    row("style 5 pressed has none", 5, 2, "down", 1, {{kTextOver, up}});
}

void TestButtonCaption::captionEffects()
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
    // The colours have to be computed again for the new scheme before drawing, as the Fixture was
    // built before the scheme was set.
    f.renderer.ComputeColors();
    const QImage &image = f.draw(look);
    // One pixel more margin than in captionLayers, because an effect layer can lie at (2, 2), one
    // pixel beyond the pressed rectangle.
    const QRect zone = f.layout().CaptionRect.united(f.layout().CaptionRectDown).adjusted(-3, -3, 3, 3);
    const QString differ = layersDiffer(image, shape, layers, zone);
    QVERIFY2(differ.isEmpty(), qPrintable(differ));
}

void TestButtonCaption::mnemonics()
{
    // A doubled ampersand shows one, and nothing is underlined.
    QCOMPARE(captionShape(QStringLiteral("Save && Exit")),
             glyphsIn(QStringLiteral("Save & Exit"), placed("Save & Exit", 100, 30), 100, 30));
    // A single one is not shown and underlines the letter after it.
    const QRegion plain = glyphsIn(QStringLiteral("Save"), placed("Save", 100, 30), 100, 30);
    const QRegion marked = captionShape(QStringLiteral("&Save"));
    // All pixels of the unmarked text must still be there; only then does the subtraction below
    // leave nothing but the underline.
    QVERIFY((plain - marked).isEmpty());
    const QRect underline = (marked - plain).boundingRect();
    QCOMPARE(underline.height(), 1);
    // The underline may start at most two rows above the lowest glyph row: with ink down to row
    // 20, row 18 is the earliest allowed.
    QVERIFY(underline.top() > plain.boundingRect().bottom() - 3);
    QCOMPARE(underline.left(), placed("Save", 100, 30).left());
    QVERIFY(qAbs(underline.width() - lineWidth("S")) <= 1);
}

void TestButtonCaption::styleFourteenBoldDefault_data()
{
    QTest::addColumn<QString>("look");
    QTest::addColumn<uint>("colour");
    // The colour tells inkOf which pixels to collect, so only the caption's own layer is compared.
    QTest::newRow("up") << "up" << uint(kText);
    QTest::newRow("hot") << "hot" << uint(kTextOver);
}

// The ink of one colour in a button's whole picture, drawn first.
static QRegion ink(Fixture &f, const QString &look, uint colour)
{
    const QImage &picture = f.draw(look);
    return inkOf(picture, colour, picture.rect());
}

void TestButtonCaption::styleFourteenBoldDefault()
{
    // The default style 14 button lays out and draws its caption in bold; its
    // font stays as it was.
    QFETCH(QString, look);
    QFETCH(uint, colour);
    const QString caption = QStringLiteral("Convert");
    Fixture bold(14, caption);
    bold.props.Font = captionFont(true);
    bold.renderer.LayoutCaption();
    const QRegion boldGlyphs = ink(bold, look, colour);
    QCOMPARE(bold.layout().CaptionWidth, lineWidth(caption, true));

    Fixture f(14, caption);
    const QRect normalRect = f.layout().CaptionRect;
    const QRegion normalGlyphs = ink(f, look, colour);
    f.renderer.setDefault(true);
    const QRegion defaultGlyphs = ink(f, look, colour);
    QVERIFY(!same(normalGlyphs, boldGlyphs));
    QVERIFY2(same(defaultGlyphs, boldGlyphs), qPrintable(describe(defaultGlyphs) + " vs " + describe(boldGlyphs)));
    QVERIFY(!f.props.Font.bold());
    QCOMPARE(f.layout().CaptionRect, normalRect);
}

QTEST_MAIN(TestButtonCaption)
#include "tst_buttoncaption.moc"
