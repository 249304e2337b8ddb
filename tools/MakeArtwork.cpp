// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's artwork: the window's 1920 x 1200 background picture and
// the application icon. Run once; its output is kept under resources/.
// Usage: make_artwork RESOURCES_DIR

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>

namespace {

// Soft daylight blue fading to white, with a few slow waves of lighter tone.
QImage background()
{
    QImage img(1920, 1200, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 1920, 1200);
    sky.setColorAt(0.0, QColor(250, 252, 255));
    sky.setColorAt(0.55, QColor(228, 238, 250));
    sky.setColorAt(1.0, QColor(200, 218, 240));
    p.fillRect(img.rect(), sky);
    // Each wave starts 110 lower and is a little more opaque, alpha 28 up to 52. Each is filled
    // down to the bottom edge, so they overlap and the tone lightens downwards.
    for (int i = 0; i < 5; ++i) {
        QPainterPath wave;
        const double base = 620 + i * 110;
        wave.moveTo(0, base);
        // 1920 is a multiple of the step 20, so the last point lands on the right edge. The two
        // sines swing at most 85 either way, which keeps even the lowest wave, based at 1060,
        // above the bottom at 1200.
        for (int x = 0; x <= 1920; x += 20)
            wave.lineTo(x, base + 60 * std::sin(x / 380.0 + i * 0.9) + 25 * std::sin(x / 150.0 + i));
        wave.lineTo(1920, 1200);
        wave.lineTo(0, 1200);
        wave.closeSubpath();
        p.fillPath(wave, QColor(255, 255, 255, 28 + i * 6));
    }
    QRadialGradient glow(1500, 250, 700);
    glow.setColorAt(0, QColor(255, 255, 255, 120));
    // The outer stop is fully transparent and carries on past the radius, so filling the whole
    // picture leaves no visible rim.
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(img.rect(), glow);
    return img;
}

// A film frame with a turning arrow: converting a reel.
QImage icon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the ground has to be cleared first.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // All coordinates below are on a 64 x 64 grid; size 256 draws them four times as large.
    p.scale(size / 64.0, size / 64.0);
    QLinearGradient body(0, 0, 0, 64);
    body.setColorAt(0, QColor(52, 120, 210));
    body.setColorAt(1, QColor(24, 70, 150));
    p.setBrush(body);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(4, 10, 56, 44), 8, 8);
    p.setBrush(QColor(255, 255, 255, 200));
    // The sixth hole ends at 9 + 5 * 8.5 + 5 = 56.5, inside the frame's right edge at 60.
    for (int i = 0; i < 6; ++i) {
        p.drawRect(QRectF(9 + i * 8.5, 13, 5, 4));
        p.drawRect(QRectF(9 + i * 8.5, 47, 5, 4));
    }
    QPen arrow(QColor(255, 255, 255), 4.5, Qt::SolidLine, Qt::RoundCap);
    p.setPen(arrow);
    p.setBrush(Qt::NoBrush);
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock. The arc runs
    // from 30 to 310 degrees, and the head below sits at its 30 degree end.
    p.drawArc(QRectF(20, 21, 24, 22), 30 * 16, 280 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const QPointF head[] = {{44, 19}, {46.5, 30}, {36, 26}};
    p.drawPolygon(head, 3);
    return img;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: make_artwork RESOURCES_DIR\n", stderr);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // The first failed save skips the rest, and files already written stay.
    const bool ok = background().save(dir + "/background.jpg", "JPG", 88) && icon(64).save(dir + "/reelwise.png") &&
                    icon(256).save(dir + "/reelwise-256.png");
    return ok ? 0 : 1;
}
