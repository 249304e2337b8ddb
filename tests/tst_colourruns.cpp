// SPDX-License-Identifier: GPL-3.0-or-later
// A picture kept as its runs of one colour paints the very pixels the
// picture itself paints, whole or any part of it.

#include "window/ColourRuns.h"

#include <QPainter>
#include <QtTest>

// Compares painting through ColourRuns with QPainter drawing the same picture, pixel by pixel. The
// data slot pairs a picture, either an indexed 8-bit bitmap from the resources or the generated
// stripes(), with an area to paint. The test slot runs once per pair and paints the two ways onto
// equal white images, which must end up identical.
class TestColourRuns : public QObject
{
    Q_OBJECT
private slots:
    void paintsThePicturesPixels_data();
    void paintsThePicturesPixels();
};

namespace {

QImage stripes()
{
    QImage image(37, 5, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x / 3) * 20, y * 40, (x + y) % 2 ? 255 : 0));
    return image;
}

} // namespace

void TestColourRuns::paintsThePicturesPixels_data()
{
    Q_INIT_RESOURCE(ui);
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QRect>("area");
    const QImage background(":/reelwise/background-corner.bmp");
    QVERIFY(!background.isNull());
    QCOMPARE(background.format(), QImage::Format_Indexed8);
    QTest::newRow("the window's background, whole") << background << QRect(0, 0, 600, 400);
    QTest::newRow("the background, a band") << background << QRect(0, 64, 512, 64);
    QTest::newRow("the background, a small part") << background << QRect(101, 57, 33, 9);
    QTest::newRow("32 bits, runs of three and of one") << stripes() << QRect(0, 0, 37, 5);
    QTest::newRow("32 bits, a part across runs") << stripes() << QRect(2, 1, 7, 3);
    // The 37x5 picture ends at column 36 and row 4, so only 7x2 pixels of this area hold picture;
    // the rest must stay white.
    QTest::newRow("a part beyond the picture") << stripes() << QRect(30, 3, 20, 20);
}

void TestColourRuns::paintsThePicturesPixels()
{
    QFETCH(QImage, picture);
    QFETCH(QRect, area);
    const ColourRuns runs(picture);
    QCOMPARE(runs.size(), picture.size());
    // QRect::right() is the last column inside, so this leaves one spare column and row past the
    // area. For QRect(2, 1, 7, 3) the image is 10x5, and any paint in column 9 or row 4 shows as a
    // difference.
    QImage expected(area.right() + 2, area.bottom() + 2, QImage::Format_RGB32);
    expected.fill(Qt::white);
    QImage actual = expected;
    {
        QPainter p(&expected);
        p.setClipRect(area);
        p.drawImage(0, 0, picture);
    }
    {
        QPainter p(&actual);
        runs.paint(p, area);
    }
    QCOMPARE(actual, expected);
}

QTEST_MAIN(TestColourRuns)
#include "tst_colourruns.moc"
