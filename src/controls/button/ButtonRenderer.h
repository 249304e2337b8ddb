// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/button/ButtonColors.h"
#include "controls/button/ButtonLayout.h"
#include "controls/button/ButtonProperties.h"

#include <QImage>
#include <QRegion>

// Draws the button into its persistent image from the button's properties,
// which it only reads, and the state the input handling gives it. What the
// button must apply itself (the window shape) is returned.
class ButtonRenderer
{
public:
    enum State { Up = 0, Down = 2 };

    explicit ButtonRenderer(const ButtonProperties &props) : props_(props) {}

    // What the container provides at drawing time.
    void setColorSources(const ColorSources &sources) { sources_ = sources; }
    void setBackground(const QImage &background) { background_ = background; }
    void setDefault(bool on) { isDefault_ = on; }
    // Whether the widget takes input: false also while a container is
    // disabled. Either this or the Enabled property off shows the disabled look.
    void setEnabled(bool on) { enabled_ = on; }
    bool isDefault() const { return isDefault_; }
    // Image pixels per button pixel (the screen's device pixel ratio, 1 or more).
    void setScale(qreal scale);
    qreal scale() const { return scale_; }

    // State the input handling sets.
    void setRedrawEnabled(bool on) { redrawEnabled_ = on; }
    bool redrawEnabled() const { return redrawEnabled_; }
    void setMouseIsOver(bool on) { mouseIsOver_ = on; }
    bool mouseIsOver() const { return mouseIsOver_; }
    void setHasFocus(bool on) { hasFocus_ = on; }
    bool hasFocus() const { return hasFocus_; }
    int drawnState() const { return drawnState_; }

    // The resize geometry: client size, inner rectangle, caption layout.
    // Returns the window shape for the new size. The caption is measured
    // when first drawn or asked for: a button that is never shown loads no
    // font for it.
    QRegion setClientSize(int w, int h);
    // Draws the look of `state` unless it is already drawn (or forced);
    // true when the image changed.
    bool PaintButton(int state, bool force);
    void ComputeColors();
    void LayoutCaption();
    void MeasurePicture();
    QRegion BuildRegion() const { return layout_.BuildRegion(props_.ButtonType); }

    const ColorSet &colors() const { return colors_; }
    const ButtonLayout &layout() const;
    const QImage &image() const { return image_; }

private:
    void allocateImage();
    void makeImage();
    void layOutStaleCaption() const;

    const ButtonProperties &props_;
    ColorSources sources_;
    QImage background_;
    bool isDefault_ = false;
    bool enabled_ = true;
    qreal scale_ = 1;

    bool redrawEnabled_ = true;
    bool mouseIsOver_ = false;
    bool hasFocus_ = false;
    int drawnState_ = Up;
    QString drawnCaption_;
    int lastCaptionMode_ = 0;

    mutable ButtonLayout layout_;
    mutable bool captionStale_ = false;
    ColorSet colors_;
    QImage image_;
};
