// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the button's state tests share: a button with colours of its own, all
// distinct, and ways to read what was drawn: the pixels of one colour, and
// the caption's glyphs where the layout rules put them. Captions are drawn
// without anti-aliasing, so that every pixel of a glyph has the exact colour
// it was drawn in.

#include "controls/button/ButtonColors.h"
#include "controls/button/ButtonRenderer.h"

#include <QFontMetrics>
#include <QPainter>
#include <QtTest>
#include <cmath>

namespace ButtonSamples {

using namespace ColorMath;

// Colours of our own, all distinct, so that a look drawn in the wrong one shows.
constexpr ColorValue kFace = rgb(200, 184, 168), kFaceOver = rgb(120, 200, 140);
constexpr ColorValue kText = rgb(20, 40, 220), kTextOver = rgb(230, 30, 10);

inline QString hex(ColorValue c)
{
    return QStringLiteral("(%1,%2,%3)").arg(red(c)).arg(green(c)).arg(blue(c));
}

inline QFont captionFont(bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(13);
    f.setBold(bold);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// The scheme 2 colour set of a face colour, from the rules: every edge is the
// face shifted by a fixed amount.
inline ColorSet schemeTwo(ColorValue face, ColorValue text, ColorValue textOver, int type)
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
inline QRegion inkOf(const QImage &image, ColorValue colour, const QRect &zone)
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

// The same pixels, however the regions were built up.
inline bool same(const QRegion &a, const QRegion &b)
{
    return a.xored(b).isEmpty();
}

inline QString describe(const QRegion &r)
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
inline QString layersDiffer(const QImage &image, const QRegion &shape, const QList<Layer> &layers, const QRect &zone)
{
    QRegion above;
    for (qsizetype i = layers.size() - 1; i >= 0; --i) {
        const QRegion placed = shape.translated(layers[i].offset);
        const QRegion expected = (placed - above) & zone;
        const QRegion seen = inkOf(image, layers[i].colour, zone);
        if (!same(seen, expected))
            return QStringLiteral("layer %1 %2: expected %3, seen %4")
                .arg(i)
                .arg(hex(layers[i].colour), describe(expected), describe(seen));
        above += placed;
    }
    return {};
}

// The caption's glyphs as the up look of style 7 draws them (a plain face).
inline QRegion captionShape(const QString &caption, int w = 100, int h = 30, bool bold = false)
{
    Fixture f(7, caption, w, h);
    f.props.Font = captionFont(bold);
    f.renderer.LayoutCaption();
    return inkOf(f.draw(QStringLiteral("up")), kText, QRect(0, 0, w, h));
}

// A line of caption text is as wide as its advance and as tall as the
// font's line, each rounded up to whole pixels.
inline int lineWidth(const QString &line, bool bold = false)
{
    return int(std::ceil(QFontMetricsF(captionFont(bold)).horizontalAdvance(line)));
}
inline int lineHeight()
{
    return int(std::ceil(QFontMetricsF(captionFont()).height()));
}

// The caption's words broken into lines no wider than `room`.
inline QStringList wrapped(const QString &caption, int room)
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
inline QRect placed(const QString &caption, int W, int H)
{
    int widest = 0;
    const QStringList lines = wrapped(caption, W - 3);
    for (const QString &line : lines)
        widest = qMax(widest, lineWidth(line));
    const int height = int(lines.size()) * lineHeight();
    return QRect(1 + (W - 1 - widest) / 2, 1 + (H - 1 - height) / 2, widest, height);
}

// The glyphs of a caption drawn line by line, each line centred in `rect`.
inline QRegion glyphsIn(const QString &caption, const QRect &rect, int W, int H)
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

} // namespace ButtonSamples

Q_DECLARE_METATYPE(ButtonSamples::Layer)
