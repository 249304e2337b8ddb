// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/button/ColorMath.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>

// Where the button's pixels lie on an image with a device pixel ratio. The
// lines of the looks lie near the edges: there each button pixel covers the
// same whole number of image pixels (the ratio rounded), so that every line
// comes out equally thick at a fractional ratio too; the middle takes up what
// is left. At a whole ratio n every button pixel is n by n image pixels.
class PixelGrid
{
public:
    explicit PixelGrid(const QImage &image);

    int width() const { return x_.length; } // in button pixels
    int height() const { return y_.length; }
    int edgeScale() const { return x_.edge; } // image pixels per button pixel near the edges
    // The image pixels of the button pixels in r.
    QRect map(const QRect &r) const;
    // The image position of a button coordinate (the top-left of its pixel).
    int x(int bx) const { return x_.at(bx); }
    int y(int by) const { return y_.at(by); }

private:
    struct Axis {
        int length = 0, device = 0, edge = 1, zone = 0;
        int at(int v) const;
    };
    static Axis axis(int length, int device, int edge);
    Axis x_, y_;
};

// Drawing with the classic raster rules the button's looks are defined in:
// rectangles exclude their right and bottom edges, a frame lies inside its
// rectangle, a line leaves out its end point, and the focus rectangle is a
// dotted exclusive-or. Coordinates are the button's own pixels, laid on the
// image by its PixelGrid; text is drawn at the image's full resolution.
class PixelCanvas
{
public:
    explicit PixelCanvas(QImage &image) : image_(image), grid_(image) {}

    QImage &image() { return image_; }
    int width() const { return grid_.width(); }
    int height() const { return grid_.height(); }

    void fill(int x, int y, int w, int h, ColorValue c);
    void frame(int x, int y, int w, int h, ColorValue c);
    void line(int x1, int y1, int x2, int y2, ColorValue c);
    void pixel(int x, int y, ColorValue c);
    // Every pixel of a region.
    void fill(const QRegion &region, ColorValue c);
    // Dotted outline inside r, combined with what is there by exclusive-or.
    void focusRect(const QRect &r, ColorValue textColor);
    // Caption text with mnemonics ("&x" underlines x, "&&" shows "&"),
    // wrapped at words, centred, from the top of r.
    void text(const QRect &r, const QString &caption, const QFont &font, ColorValue c);

    ColorValue at(int x, int y) const;

    // The extent of the wrapped caption when laid out in r: left and top stay,
    // right and bottom become the text's.
    static QRect measureText(const QRect &r, const QString &caption, const QFont &font);

private:
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width() && y < height(); }
    QImage &image_;
    PixelGrid grid_;
};
