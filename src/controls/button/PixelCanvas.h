#pragma once

#include "ColorMath.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>

// Drawing with the classic raster rules the button's looks are defined in:
// rectangles exclude their right and bottom edges, a frame lies inside its
// rectangle, a line leaves out its end point, and the focus rectangle is a
// dotted exclusive-or. Coordinates are the button's own pixels; on an image
// with a device pixel ratio of n each of them covers n by n image pixels, and
// text is drawn at the image's full resolution.
class PixelCanvas
{
public:
    explicit PixelCanvas(QImage &image)
        : image_(image), scale_(qMax(1, qRound(image.devicePixelRatio()))), width_(image.width() / scale_),
          height_(image.height() / scale_)
    {
    }

    QImage &image() { return image_; }
    int width() const { return width_; }
    int height() const { return height_; }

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
    int scale_;
    int width_, height_; // in button pixels
};
