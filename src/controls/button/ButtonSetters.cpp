// SPDX-License-Identifier: GPL-3.0-or-later
// The button's property sets: store the value, then the effects the value
// has, then tell the host.

#include "controls/button/Button.h"

#include "controls/button/ButtonPropertyTable.h"

#include <cmath>
#include <stdexcept>

// The order is fixed: measuring comes before layout, and recolouring and layout come before
// painting, so the paint uses fresh values. The signal goes last, when listeners can already see
// the finished state. A null key sends no signal.
void Button::afterSet(const char *key, unsigned effects)
{
    if (effects & AccessKeyEffect)
        UpdateAccessKey();
    if (effects & MeasureEffect)
        renderer_.MeasurePicture();
    if (effects & RecolourEffect)
        computeColors();
    if (effects & LayoutEffect)
        renderer_.LayoutCaption();
    if (effects & PointerEffect)
        applyPointer();
    // Up wins when both paint effects are given. Painting is forced because the renderer's own
    // check notices only a new caption or state.
    if (effects & PaintUpEffect)
        PaintButton(ButtonRenderer::Up, true);
    else if (effects & PaintLastEffect)
        PaintButton(renderer_.drawnState(), true);
    if (key)
        emit PropertyChanged(QLatin1String(key));
}

void Button::setButtonType(int v)
{
    p_.ButtonType = v;
    // In design mode type 5 turns the font bold, and choosing another type later leaves it bold.
    // For type 11 the background is captured before resizeRoutine, so that it is there for
    // whatever is drawn next.
    if (designMode_ && v == 5)
        p_.Font.setBold(true);
    else if (v == 11 && renderer_.redrawEnabled())
        captureBackground();
    resizeRoutine();
    afterSet("BTYPE", 0);
}

void Button::setCaption(const QString &v)
{
    p_.Caption = v;
    afterSet("TX", AccessKeyEffect | LayoutEffect | PaintUpEffect);
}

void Button::setButtonFont(const QFont &f)
{
    p_.Font = f;
    // The widget's own font is kept equal to the stored one.
    QWidget::setFont(f);
    afterSet("FONT", LayoutEffect | PaintUpEffect);
}

void Button::setColorScheme(int v)
{
    p_.ColorScheme = v;
    afterSet("COLTYPE", RecolourEffect | PaintUpEffect);
}

void Button::setShowFocusRect(bool v)
{
    p_.ShowFocusRect = v;
    afterSet("FOCUSR", PaintLastEffect);
}

void Button::setBackColor(ColorValue v)
{
    p_.BackColor = v;
    // While designing, the hover colour follows the face colour; at run time BackOver keeps its
    // own value. Only BCOL is announced in either case.
    if (designMode_)
        p_.BackOver = v;
    afterSet("BCOL", RecolourEffect | PaintLastEffect);
}

void Button::setBackOver(ColorValue v)
{
    p_.BackOver = v;
    afterSet("BCOLO", RecolourEffect | PaintLastEffect);
}

void Button::setForeColor(ColorValue v)
{
    p_.ForeColor = v;
    // The hover text colour follows under the same rule as in setBackColor.
    if (designMode_)
        p_.ForeOver = v;
    afterSet("FCOL", RecolourEffect | PaintLastEffect);
}

void Button::setForeOver(ColorValue v)
{
    p_.ForeOver = v;
    afterSet("FCOLO", RecolourEffect | PaintLastEffect);
}

void Button::setMaskColor(ColorValue v)
{
    p_.MaskColor = v;
    afterSet("MCOL", RecolourEffect | PaintLastEffect);
}

void Button::setMousePointer(int v)
{
    // Checked before storing, so a value such as 40000 throws with the old pointer kept and no
    // signal sent.
    if (v < -32768 || v > 32767)
        throw std::overflow_error("MousePointer: overflow");
    p_.MousePointer = qint16(v);
    afterSet("MPTR", PointerEffect);
}

void Button::setMouseIcon(const ButtonPicture &v)
{
    p_.MouseIcon = v;
    afterSet("MICON", PointerEffect);
}

void Button::setPictureNormal(const ButtonPicture &v)
{
    p_.PictureNormal = v;
    // The picture's size takes part in placing the caption, so it is measured and laid out again
    // before the repaint.
    afterSet("PICN", MeasureEffect | LayoutEffect | PaintLastEffect);
}

void Button::setPictureOver(const ButtonPicture &v)
{
    p_.PictureOver = v;
    // The signal goes out whether or not a repaint is needed. Nothing is measured, because both
    // pictures are drawn into the same layout rectangle.
    afterSet("PICH", renderer_.mouseIsOver() ? unsigned(PaintLastEffect) : 0u);
}

void Button::setUseMaskColor(bool v)
{
    p_.UseMaskColor = v;
    // Without a normal picture the mask has nothing to act on, so the repaint is skipped.
    afterSet("UMCOL", p_.PictureNormal.isNull() ? 0u : unsigned(PaintLastEffect));
}

void Button::setSoftBevel(bool v)
{
    p_.SoftBevel = v;
    afterSet("SOFT", RecolourEffect | PaintLastEffect);
}

void Button::setPicturePosition(int v)
{
    p_.PicturePosition = v;
    afterSet("PICPOS", LayoutEffect | PaintLastEffect);
}

void Button::setUseGreyscale(bool v)
{
    p_.UseGreyscale = v;
    afterSet("NGREY", p_.PictureNormal.isNull() ? 0u : unsigned(PaintLastEffect));
}

void Button::setSpecialEffect(int v)
{
    p_.SpecialEffect = v;
    afterSet("FX", PaintLastEffect);
}

void Button::setHandPointer(bool v)
{
    p_.HandPointer = v;
    // Turning the hand off does not bring back an earlier pointer: MousePointer becomes 1 and the
    // icon is cleared. Only HAND is announced.
    ButtonPropertyTable::applyHandPointer(p_);
    afterSet("HAND", PointerEffect);
}

void Button::setCheckBoxBehaviour(bool v)
{
    p_.CheckBoxBehaviour = v;
    afterSet("CHECK", PaintLastEffect);
}

void Button::setValue(bool v)
{
    p_.Value = v;
    // Up is requested for both values; the renderer itself turns it into Down when the value is
    // true. Without CheckBoxBehaviour the value is stored and announced but changes nothing on
    // screen.
    afterSet("VALUE", p_.CheckBoxBehaviour ? unsigned(PaintUpEffect) : 0u);
}

// --- the font's parts -----------------------------------------------------------

qint16 Button::FontSize() const
{
    // 8.25 gives 8, 10.5 gives 10 and 11.5 gives 12. A font sized in pixels has no point size, and
    // Qt reports -1 for it.
    return qint16(std::nearbyint(p_.Font.pointSizeF())); // halves to even
}

// Shared by the setters for single font attributes: the change is made in place on the stored
// font, then the caption is laid out and painted again. The null key means that no PropertyChanged
// is sent.
template <typename Change> void Button::changeFont(Change change)
{
    change(p_.Font);
    afterSet(nullptr, LayoutEffect | PaintUpEffect);
}

void Button::setFontName(const QString &v)
{
    changeFont([&v](QFont &f) { f.setFamily(v); });
}

void Button::setFontSize(double points)
{
    changeFont([points](QFont &f) { f.setPointSizeF(points); });
}

void Button::setFontBold(bool v)
{
    changeFont([v](QFont &f) { f.setBold(v); });
}

void Button::setFontItalic(bool v)
{
    changeFont([v](QFont &f) { f.setItalic(v); });
}

void Button::setFontUnderline(bool v)
{
    changeFont([v](QFont &f) { f.setUnderline(v); });
}
