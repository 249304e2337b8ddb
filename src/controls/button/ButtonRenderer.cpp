// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/button/ButtonRenderer.h"

#include "controls/button/ButtonPainter.h"
#include "controls/button/ButtonStyles.h"

void ButtonRenderer::setScale(qreal scale)
{
    scale_ = qMax(qreal(1), scale);
    allocateImage();
}

// A button that is never shown never needs its picture: the first paint
// makes it, and a size or scale change after that makes it again.
void ButtonRenderer::allocateImage()
{
    if (!image_.isNull())
        makeImage();
}

void ButtonRenderer::makeImage()
{
    const QSize size(qRound(qMax(layout_.ClientWidth, 1) * scale_), qRound(qMax(layout_.ClientHeight, 1) * scale_));
    if (image_.size() != size || image_.devicePixelRatio() != scale_) {
        image_ = QImage(size, QImage::Format_RGB32);
        image_.setDevicePixelRatio(scale_);
    }
}

QRegion ButtonRenderer::setClientSize(int w, int h)
{
    layout_.setClientSize(props_.ButtonType, w, h);
    allocateImage();
    captionStale_ = true;
    return BuildRegion();
}

void ButtonRenderer::ComputeColors()
{
    colors_ = ::ComputeColors(props_, props_.BackColor, sources_);
}

void ButtonRenderer::LayoutCaption()
{
    captionStale_ = true;
    layOutStaleCaption();
}

void ButtonRenderer::layOutStaleCaption() const
{
    if (!captionStale_)
        return;
    captionStale_ = false;
    layout_.LayoutCaption(props_, props_.Font);
}

const ButtonLayout &ButtonRenderer::layout() const
{
    layOutStaleCaption();
    return layout_;
}

void ButtonRenderer::MeasurePicture()
{
    layout_.MeasurePicture(props_);
}

bool ButtonRenderer::PaintButton(int state, bool force)
{
    if (props_.CheckBoxBehaviour && props_.Value)
        state = Down;
    const bool unchanged = !force && props_.Caption == drawnCaption_ && state == drawnState_;
    if (unchanged || layout_.ClientHeight == 0 || !redrawEnabled_)
        return false;
    drawnState_ = state;
    drawnCaption_ = props_.Caption;
    layOutStaleCaption();

    // Under the pointer, scheme 2 draws everything from BackOver.
    const bool swapped = mouseIsOver_ && props_.ColorScheme == 2;
    const ColorSet colors = swapped ? ::ComputeColors(props_, props_.BackOver, sources_) : colors_;
    if (image_.isNull())
        makeImage();
    PixelCanvas canvas(image_);
    canvas.fill(0, 0, layout_.ClientWidth, layout_.ClientHeight, colors.FaceColor);
    ButtonPainter::Situation situation;
    situation.state = state;
    situation.hot = mouseIsOver_;
    situation.hasFocus = hasFocus_;
    situation.isDefault = isDefault_;
    situation.lastCaptionMode = lastCaptionMode_;
    situation.background = &background_;
    ButtonPainter painter(canvas, props_, layout_, colors, situation);
    const auto look = !props_.Enabled || !enabled_ ? ButtonStyles::Disabled
                      : state == Down              ? ButtonStyles::Down
                                                   : ButtonStyles::Up;
    ButtonStyles::draw(painter, look);
    lastCaptionMode_ = painter.lastCaptionMode();
    return true;
}
