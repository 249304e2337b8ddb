// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/button/ButtonColors.h"

using namespace ColorMath;

// Turns a scheme number into the full set of drawing colours. The switch fills the face, text,
// edge and selection colours from the palette, fixed values, the container or the button's own
// properties. Mask and tint follow for every scheme, and the tint is shifted from the face, so the
// face has to be set by then.
ColorSet ComputeColors(const ButtonProperties &props, ColorValue backColor, const ColorSources &sources)
{
    ColorSet c;
    const auto tr = [&sources](ColorValue v) { return TranslateColor(v, sources.palette); };
    const auto shifted = [&props](ColorValue v, int amount) { return ShiftColor(v, amount, false, props.SoftBevel); };
    // Schemes 2 and 4 derive their edges from the face alone.
    const auto edgesFromFace = [&] {
        // Reads the face already stored in c, so a scheme must assign FaceColor before calling
        // this.
        c.ShadowColor = shifted(c.FaceColor, -64);
        c.LightColor = shifted(c.FaceColor, 31);
        c.HighlightColor = shifted(c.FaceColor, 47);
        c.DarkShadowColor = shifted(c.FaceColor, -192);
    };
    switch (props.ColorScheme) {
    case 2:
        c.FaceColor = tr(backColor);
        c.TextColor = tr(props.ForeColor);
        c.TextOverColor = tr(props.ForeOver);
        edgesFromFace();
        c.SelectionColor = shifted(c.FaceColor, -128);
        c.SelectionFill = c.FaceColor;
        break;
    case 3:
        c.FaceColor = rgb(192, 192, 192);
        c.TextColor = c.TextOverColor = rgb(0, 0, 0);
        c.ShadowColor = rgb(128, 128, 128);
        c.LightColor = rgb(223, 223, 223);
        c.HighlightColor = rgb(255, 255, 255);
        c.DarkShadowColor = rgb(0, 0, 0);
        c.SelectionColor = rgb(0, 0, 128);
        c.SelectionFill = rgb(173, 173, 209);
        break;
    case 4:
        // The container's colours are used as they come, without the palette translation the other
        // schemes' variable colours go through.
        c.FaceColor = sources.containerBack;
        c.TextColor = c.TextOverColor = sources.containerText;
        edgesFromFace();
        c.SelectionColor = tr(Highlight);
        // Has to follow the line above, since the fill is lightened from the selection colour just
        // stored.
        c.SelectionFill = LightenColor(c.SelectionColor, 176);
        break;
    // Scheme 1, the value of a new instance, lands here, and so does any number other than 2, 3
    // and 4.
    default:
        c.FaceColor = tr(ButtonFace);
        c.TextColor = c.TextOverColor = tr(ButtonText);
        c.ShadowColor = tr(ButtonShadow);
        c.LightColor = tr(Light3D);
        c.HighlightColor = tr(ButtonHighlight);
        c.DarkShadowColor = tr(DarkShadow3D);
        c.SelectionColor = tr(Highlight);
        c.SelectionFill = LightenColor(c.SelectionColor, 176);
        break;
    }
    c.MaskRGB = tr(props.MaskColor);
    c.TintColor = ShiftColor(c.FaceColor, 48, props.ButtonType == 3, props.SoftBevel);
    return c;
}
