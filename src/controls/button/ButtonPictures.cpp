// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures on the button: the per-look drawing and the embossing effects.

#include "controls/button/ButtonPainter.h"

// Draws the picture for the up, down and disabled looks. picture() chooses the image, its offset
// and the way it is transferred from the mode, the style and the hover state. In the up look and
// for a pressed normal picture, pictureEffect first lays shifted one-colour copies underneath.
// Both go through copyPicture, which fills in the mask settings and the target rectangle, so
// callers set only the remaining transfer options.
void ButtonPainter::copyPicture(const ButtonPicture &picture, int offset, PictureTransfer how)
{
    how.maskRGB = colors_.MaskRGB;
    how.useMaskColor = props_.UseMaskColor;
    const QRect target(layout_.PictureX + offset, layout_.PictureY + offset, layout_.PictureWidth,
                       layout_.PictureHeight);
    TransferPicture(canvas_.image(), target, picture, how);
}

void ButtonPainter::picture(int mode)
{
    const ButtonPicture &normal = props_.PictureNormal, &over = props_.PictureOver;
    // PictureNormal is required: PictureOver alone draws nothing, and the layout takes its size
    // from PictureNormal too.
    if (normal.isNull())
        return;
    const int type = props_.ButtonType;
    const ColorSet &k = colors_;
    if (mode == PictureUp) {
        if (!hot()) {
            pictureEffect(0, normal);
            copyPicture(normal, 0, {.solid = {}, .grey = props_.UseGreyscale, .blend = type == 9});
        } else if (type == 9) {
            pictureEffect(-1, normal);
            // The shadow goes down first at +1, then the picture at -1, so the picture looks
            // lifted two pixels off its shadow.
            copyPicture(normal, 1, {.solid = k.ShadowColor});
            copyPicture(normal, -1);
        } else {
            const ButtonPicture &shown = over.isNull() ? normal : over;
            pictureEffect(0, shown);
            copyPicture(shown, 0);
        }
    } else if (mode == PictureDown) {
        if (over.isNull() || type == 9) {
            // Styles 5 and 9 keep the picture still when pressed; the others move it one pixel
            // right and down.
            const int offset = (type == 5 || type == 9) ? 0 : 1;
            pictureEffect(offset, normal);
            copyPicture(normal, offset);
        } else {
            copyPicture(over, type == 5 ? 0 : 1);
        }
    } else if (type == 3) {
        copyPicture(normal, 1, {.solid = {}, .grey = true});
    } else if (type == 5 || type == 6 || type == 9) {
        copyPicture(normal, 0, {.solid = type == 9 ? S(k.ShadowColor, 13) : k.ShadowColor, .darkOnly = true});
    } else {
        // Engraved like caption mode 3: the light copy goes first so that the shadow copy covers
        // all but its rim.
        copyPicture(normal, 1, {.solid = k.HighlightColor, .darkOnly = true});
        copyPicture(normal, 0, {.solid = k.ShadowColor, .darkOnly = true});
    }
    // A picture behind the caption is drawn over it: the caption comes again.
    if (props_.PicturePosition == 4)
        caption(lastCaptionMode());
}

void ButtonPainter::pictureEffect(int offset, const ButtonPicture &picture)
{
    const int fx = props_.SpecialEffect;
    if (fx <= 0)
        return;
    // Offset -1 comes only from the hovered style 9, whose selection fill serves as the base, as
    // it does in captionEffect.
    const ColorValue base = props_.ButtonType == 3                      ? colors_.TintColor
                            : (offset == -1 && props_.ColorScheme != 2) ? colors_.SelectionFill
                                                                        : colors_.FaceColor;
    copyPicture(picture, offset + 1, {.solid = S(base, fx == 2 ? 40 : -40)});
    if (fx >= 3)
        return;
    copyPicture(picture, offset - 1, {.solid = S(base, fx == 2 ? -40 : 40)});
}
