// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/button/ButtonLayout.h"
#include "controls/button/ButtonProperties.h"
#include "controls/button/PictureTransfer.h"
#include "controls/button/PixelCanvas.h"

#include <QImage>

// One repaint of the button: the drawing helpers every style is made of
// (bevels, focus mark, caption modes, gradients, pictures and effects), over
// the canvas, the colours and the layout of this repaint.
class ButtonPainter
{
public:
    enum State { Up = 0, Down = 2 };
    enum PictureMode { PictureUp = 0, PictureDown = 1, PictureDisabled = 2 };

    // What the button's state adds to its properties for this repaint.
    struct Situation {
        int state = Up;
        bool hot = false;
        bool hasFocus = false;
        bool isDefault = false;
        int lastCaptionMode = 0;            // of the previous repaint
        const QImage *background = nullptr; // what lies behind the button (style 11)
    };

    ButtonPainter(PixelCanvas &canvas, const ButtonProperties &props, const ButtonLayout &layout,
                  const ColorSet &colors, const Situation &situation);

    PixelCanvas &canvas() { return canvas_; }
    const ButtonProperties &props() const { return props_; }
    const ButtonLayout &layout() const { return layout_; }
    const ColorSet &colors() const { return colors_; }
    int width() const { return layout_.ClientWidth; }
    int height() const { return layout_.ClientHeight; }
    bool hot() const { return situation_.hot; }
    bool hasFocus() const { return situation_.hasFocus; }
    bool isDefault() const { return situation_.isDefault; }
    int lastCaptionMode() const { return situation_.lastCaptionMode; }
    const QImage &background() const;
    // The tint some captions' effects are drawn on (style 4 darkens it).
    void setTint(ColorValue tint) { colors_.TintColor = tint; }

    // Colour arithmetic with this button's soft-bevel setting.
    ColorValue S(ColorValue c, int amount) const;
    ColorValue P(ColorValue c, int amount) const;

    void bevel(ColorValue c1, ColorValue c2, ColorValue c3, ColorValue c4, int inset);
    void edge(ColorValue c1, ColorValue c2, int inset = 0); // the outer pair of edges only
    void corners(ColorValue c);                             // the four pixels one in from the corners
    void focus();
    void caption(int mode);
    void caption(int mode, const QFont &font, const ButtonLayout &layout);
    void captionText(const QRect &r, ColorValue colour);
    void gradient(ColorValue from, int depth, bool blueProportional, bool bottomUp);
    // An elliptic face on the window shape's own ellipse: a 2-pixel outline
    // along its edge, the fill inside.
    void ellipse(ColorValue outline, ColorValue fill);
    void picture(int mode);

private:
    void captionText(const QRect &r, ColorValue colour, const QFont &font);
    void captionEffect(const QRect &r, const QFont &font);
    void pictureEffect(int offset, const ButtonPicture &picture);
    // The picture at its place moved by (offset, offset); the mask settings
    // are the button's.
    void copyPicture(const ButtonPicture &picture, int offset, PictureTransfer how = {});

    PixelCanvas &canvas_;
    const ButtonProperties &props_;
    const ButtonLayout &layout_;
    ColorSet colors_;
    Situation situation_;
};
