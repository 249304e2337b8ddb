#pragma once

#include "ButtonProperties.h"
#include "PixelCanvas.h"

#include <QImage>
#include <QPalette>
#include <QRect>
#include <QRegion>

// Draws the button into its persistent image: colours, caption layout, the
// fourteen styles in their looks, pictures and effects, and the window shape.
// It knows nothing of widgets; the Button feeds it the state it draws.
class ButtonRenderer
{
public:
    enum State { Up = 0, Down = 2 };
    enum PictureMode { PictureUp = 0, PictureDown = 1, PictureDisabled = 2 };

    explicit ButtonRenderer(ButtonProperties &props) : props_(props) {}

    // What the container provides at drawing time.
    QPalette palette;
    ColorValue containerBackColor = ColorMath::rgb(255, 255, 255);
    ColorValue containerTextColor = 0;
    bool isDefault = false;
    QImage background; // the container's pixels behind the control (style 11)

    // State shared with the input handling.
    bool RedrawEnabled = true;
    bool MouseIsOver = false;
    bool HasFocus = false;
    int DrawnState = Up;
    QString DrawnCaption;
    int paintCount = 0; // how many times the image was actually redrawn

    // Geometry and colours.
    int ClientWidth = 0, ClientHeight = 0;
    QRect InnerRect, CaptionRect, CaptionRectDown;
    int CaptionWidth = 0, CaptionHeight = 0;
    int PictureX = 0, PictureY = 0, PictureWidth = 0, PictureHeight = 0;
    int LastCaptionMode = 0;
    ColorSet colors;

    const QImage &image() const { return image_; }

    // The resize geometry: client size, inner rectangle, caption layout.
    void setClientSize(int w, int h);
    bool PaintButton(int state, bool force);
    void ComputeColors();
    void LayoutCaption();
    QRegion BuildRegion() const;
    void MeasurePicture();
    void PlacePicture();

    // Colour arithmetic with this button's soft-bevel setting.
    ColorValue S(ColorValue c, int amount) const { return ColorMath::ShiftColor(c, amount, false, props_.SoftBevel); }
    ColorValue P(ColorValue c, int amount) const { return ColorMath::ShiftColor(c, amount, true, props_.SoftBevel); }

    // Draws a picture through the pixel pipeline: mask colour, solid colour
    // (negative: none), dark pixels only, grey or blended into what is there.
    static void TransferPicture(QImage &dest, int x, int y, int width, int height, const ButtonPicture &picture,
                                qint64 transparent, qint64 solid, bool darkOnly, bool grey, bool blend,
                                ColorValue maskRGB, bool useMaskColor);

private:
    friend class ButtonStyles;

    void drawBevel(PixelCanvas &c, ColorValue c1, ColorValue c2, ColorValue c3, ColorValue c4, int inset,
                   bool outerOnly);
    void drawFocus(PixelCanvas &c);
    void drawCaption(PixelCanvas &c, int mode);
    void drawCaptionEffect(PixelCanvas &c, const QRect &r);
    void drawCaptionText(PixelCanvas &c, const QRect &r, ColorValue colour);
    void drawPicture(PixelCanvas &c, int mode);
    void drawPictureEffect(PixelCanvas &c, int offset, const ButtonPicture &picture);
    void copyPicture(PixelCanvas &c, const ButtonPicture &picture, int dx, int dy, qint64 solid = -1,
                     bool darkOnly = false, bool grey = false, bool blend = false);
    void drawGradient(PixelCanvas &c, ColorValue from, int depth, bool blueProportional, bool bottomUp);
    void drawStyle(PixelCanvas &c, int state);
    bool hot() const { return MouseIsOver; }

    ButtonProperties &props_;
    QImage image_;
};
