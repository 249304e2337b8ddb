// SPDX-License-Identifier: GPL-3.0-or-later
// Renders every button style in its disabled, up, hot and down looks, for each
// colour scheme, with and without a picture, into one labelled PNG; below
// them every style once more at 200 % (a screen of device pixel ratio 2).
// Usage: button_gallery OUTPUT.png

#include "controls/button/ButtonRenderer.h"

#include <QGuiApplication>
#include <QPainter>
#include <cstdio>

using namespace ColorMath;

namespace {

// In device-independent pixels. A button sits centred in its cell with (120 - 104) / 2 = 8 to the
// left and right and (44 - 32) / 2 = 6 above and below.
constexpr int kCellW = 120, kCellH = 44, kButtonW = 104, kButtonH = 32, kLabelW = 150, kHeaderH = 40;
// The index is the look number that renderCell takes, so the order here must match its tests for
// 0, 2 and 3.
constexpr const char *kLooks[] = {"disabled", "up", "hot", "down"};

// A small picture of our own: a play sign in a disc, on the mask colour.
ButtonPicture samplePicture()
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(qRgb(192, 192, 192));
    QPainter p(&img);
    // Smoothed edges would blend the disc with the grey ground into shades that no longer equal
    // the mask colour.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 90, 170));
    p.drawEllipse(1, 1, 14, 14);
    p.setBrush(Qt::white);
    const QPoint play[] = {{6, 4}, {12, 8}, {6, 12}};
    p.drawPolygon(play, 3);
    return ButtonPicture::fromImage(img);
}

// Builds a new renderer for each cell, so no state carries over from one to the next. The returned
// image is in device pixels: 104 x 32 at scale 1, 208 x 64 at scale 2.
QImage renderCell(int type, int scheme, int look, bool withPicture, int scale = 1)
{
    ButtonProperties props;
    props.ButtonType = type;
    props.ColorScheme = scheme;
    props.Caption = QStringLiteral("&Convert");
    props.Font = QFont(QStringLiteral("Arial"));
    props.Font.setPointSizeF(8.25);
    props.BackColor = props.BackOver = rgb(212, 208, 200);
    props.ForeColor = 0;
    props.ForeOver = rgb(0, 0, 255);
    if (withPicture)
        props.PictureNormal = samplePicture();
    // Look 0 is made here, 2 by the mouse flag and 3 by the state passed to PaintButton; look 1 is
    // what remains when none of them applies.
    props.Enabled = look != 0;
    ButtonRenderer r(props);
    ColorSources sources;
    sources.containerBack = rgb(240, 244, 250);
    r.setColorSources(sources);
    r.setMouseIsOver(look == 2);
    r.setScale(scale);
    r.MeasurePicture();
    r.setClientSize(kButtonW, kButtonH);
    r.ComputeColors();
    QImage bg(kButtonW * scale, kButtonH * scale, QImage::Format_RGB32);
    bg.setDevicePixelRatio(scale);
    // The same colour as containerBack above; change both together.
    bg.fill(qRgb(240, 244, 250));
    r.setBackground(bg);
    r.PaintButton(look == 3 ? ButtonRenderer::Down : ButtonRenderer::Up, true);
    // Show the window shape: pixels outside it take the page colour.
    QImage out = r.image().copy();
    // With a ratio of 2 left on it, QPainter would draw the image at half its pixel size, 104 x 32
    // instead of 208 x 64.
    out.setDevicePixelRatio(1); // placed pixel for pixel on the page
    // The region is looked up in unscaled coordinates: at scale 2, pixel (207, 63) is tested as
    // (103, 31).
    const QRegion shape = r.BuildRegion();
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if (!shape.contains(QPoint(x / scale, y / scale)))
                out.setPixel(x, y, qRgb(255, 255, 255));
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: button_gallery OUTPUT.png\n", stderr);
        return 2;
    }
    const int columns = 8, rows = 14 * 4;
    // Division rounded up: (14 + 3) / 4 gives 4 rows, the last holding only styles 13 and 14.
    const int bigColumns = 4, bigRows = (14 + bigColumns - 1) / bigColumns;
    const int bigTop = kHeaderH + rows * kCellH;
    // 150 + 8 * 120 = 1110 wide. The 56 rows end at 40 + 56 * 44 = 2504, and a heading and four
    // double-height rows bring the height to 2896.
    QImage page(kLabelW + columns * kCellW, bigTop + kHeaderH + bigRows * 2 * kCellH, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    QFont label(QStringLiteral("DejaVu Sans"));
    label.setPixelSize(11);
    p.setFont(label);
    p.setPen(Qt::black);
    for (int c = 0; c < columns; ++c)
        p.drawText(QRect(kLabelW + c * kCellW, 4, kCellW, kHeaderH - 8), Qt::AlignCenter,
                   QStringLiteral("%1\n%2").arg(QLatin1String(kLooks[c % 4]),
                                                c < 4 ? QStringLiteral("caption") : QStringLiteral("with picture")));
    for (int type = 1; type <= 14; ++type) {
        for (int scheme = 1; scheme <= 4; ++scheme) {
            // Four schemes to a style: style 2, scheme 3 is row 6, at y = 40 + 6 * 44 = 304.
            const int row = (type - 1) * 4 + (scheme - 1);
            const int y = kHeaderH + row * kCellH;
            p.drawText(QRect(6, y, kLabelW - 12, kCellH), Qt::AlignVCenter | Qt::AlignLeft,
                       QStringLiteral("style %1, scheme %2").arg(type).arg(scheme));
            for (int c = 0; c < columns; ++c)
                p.drawImage(kLabelW + c * kCellW + (kCellW - kButtonW) / 2, y + (kCellH - kButtonH) / 2,
                            renderCell(type, scheme, c % 4, c >= 4));
        }
    }
    p.drawText(QRect(6, bigTop, page.width() - 12, kHeaderH), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("at 200 %: scheme 1; odd styles up with a picture, even styles down"));
    for (int type = 1; type <= 14; ++type) {
        // Cells here are twice as wide and high. Style 6 falls in column 1 of row 1: x = 150 + 240
        // = 390, y = 2544 + 88 = 2632.
        const int x = kLabelW + ((type - 1) % bigColumns) * 2 * kCellW;
        const int y = bigTop + kHeaderH + ((type - 1) / bigColumns) * 2 * kCellH;
        // Only the first style of a row writes the margin label; qMin ends the last one at 14
        // instead of 16.
        p.drawText(QRect(6, y, kLabelW - 12, 2 * kCellH), Qt::AlignVCenter | Qt::AlignLeft,
                   (type - 1) % bigColumns == 0 ? QStringLiteral("styles %1 to %2").arg(type).arg(qMin(14, type + 3))
                                                : QString());
        p.drawText(QRect(x, y, 2 * kCellW, 14), Qt::AlignCenter, QStringLiteral("style %1").arg(type));
        // The caption takes the top 14 pixels; the 64 of the button end at 78, inside the cell's
        // 88.
        p.drawImage(x + (2 * kCellW - 2 * kButtonW) / 2, y + 14,
                    renderCell(type, 1, (type % 2) ? 1 : 3, type % 2 == 1, 2));
    }
    // Painting must be finished before the page is saved.
    p.end();
    if (!page.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
