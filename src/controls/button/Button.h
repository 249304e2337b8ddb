// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/button/ButtonProperties.h"
#include "controls/button/ButtonRenderer.h"

#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QWidget>

class PropertyBag;

// A push button that draws itself in fourteen styles and four colour schemes,
// with pictures, effects and shaped windows. Its events pass their arguments
// by reference: a handler connected directly may change them, and the button
// then acts on the changed values.
class Button : public QWidget
{
    Q_OBJECT
public:
    explicit Button(QWidget *parent = nullptr, bool designMode = false);

    static QString Version() { return QStringLiteral("2.0.6 B"); }

    int ButtonType() const { return p_.ButtonType; }
    void setButtonType(int v);
    QString Caption() const { return p_.Caption; }
    void setCaption(const QString &v);
    // The button's own enabled state, set with QWidget::setEnabled. A disabled
    // container shows the disabled look too but leaves this as it is.
    bool Enabled() const { return p_.Enabled; }
    QFont ButtonFont() const { return p_.Font; }
    void setButtonFont(const QFont &f);
    int ColorScheme() const { return p_.ColorScheme; }
    void setColorScheme(int v);
    bool ShowFocusRect() const { return p_.ShowFocusRect; }
    void setShowFocusRect(bool v);
    ColorValue BackColor() const { return p_.BackColor; }
    void setBackColor(ColorValue v);
    ColorValue BackOver() const { return p_.BackOver; }
    void setBackOver(ColorValue v);
    ColorValue ForeColor() const { return p_.ForeColor; }
    void setForeColor(ColorValue v);
    ColorValue ForeOver() const { return p_.ForeOver; }
    void setForeOver(ColorValue v);
    ColorValue MaskColor() const { return p_.MaskColor; }
    void setMaskColor(ColorValue v);
    qint16 MousePointer() const { return p_.MousePointer; }
    void setMousePointer(int v); // throws std::overflow_error outside 16 bits
    ButtonPicture MouseIcon() const { return p_.MouseIcon; }
    void setMouseIcon(const ButtonPicture &v);
    ButtonPicture PictureNormal() const { return p_.PictureNormal; }
    void setPictureNormal(const ButtonPicture &v);
    ButtonPicture PictureOver() const { return p_.PictureOver; }
    void setPictureOver(const ButtonPicture &v);
    bool UseMaskColor() const { return p_.UseMaskColor; }
    void setUseMaskColor(bool v);
    bool SoftBevel() const { return p_.SoftBevel; }
    void setSoftBevel(bool v);
    int PicturePosition() const { return p_.PicturePosition; }
    void setPicturePosition(int v);
    bool UseGreyscale() const { return p_.UseGreyscale; }
    void setUseGreyscale(bool v);
    int SpecialEffect() const { return p_.SpecialEffect; }
    void setSpecialEffect(int v);
    bool HandPointer() const { return p_.HandPointer; }
    void setHandPointer(bool v);
    bool CheckBoxBehaviour() const { return p_.CheckBoxBehaviour; }
    void setCheckBoxBehaviour(bool v);
    bool Value() const { return p_.Value; }
    void setValue(bool v);

    // Parts of the font, passed straight to it.
    QString FontName() const { return p_.Font.family(); }
    void setFontName(const QString &v);
    qint16 FontSize() const;
    void setFontSize(double points);
    bool FontBold() const { return p_.Font.bold(); }
    void setFontBold(bool v);
    bool FontItalic() const { return p_.Font.italic(); }
    void setFontItalic(bool v);
    bool FontUnderline() const { return p_.Font.underline(); }
    void setFontUnderline(bool v);

    // The button that Enter activates in its window.
    bool isDefault() const { return renderer_.isDefault(); }
    void setDefault(bool on);

    void DisableRefresh();
    void Refresh();

    void applyNewInstanceDefaults(const QString &displayName);
    void loadProperties(const PropertyBag &bag);
    void saveProperties(PropertyBag &bag) const;

    // Carries out a painting request as the input handling would; true when
    // the image changed. Every request of the button passes through here.
    virtual bool PaintButton(int state, bool force);

signals:
    void Click();
    void MouseDown(qint16 &Button, qint16 &Shift, float &X, float &Y);
    void MouseMove(qint16 &Button, qint16 &Shift, float &X, float &Y);
    void MouseUp(qint16 &Button, qint16 &Shift, float &X, float &Y);
    void KeyPress(qint16 &KeyAscii);
    void KeyDown(qint16 &KeyCode, qint16 &Shift);
    void KeyUp(qint16 &KeyCode, qint16 &Shift);
    void MouseOver();
    void MouseOut();
    // Stored properties changed (for the host that persists them).
    void PropertyChanged(const QString &key);

protected:
    // The drawn image and state, and the last button pressed, for subclasses.
    const ButtonRenderer &renderer() const { return renderer_; }
    int lastMouseButton() const { return lastMouseButton_; }

    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *) override;
    void focusOutEvent(QFocusEvent *) override;
    void changeEvent(QEvent *e) override;

private:
    // What a property set does after storing the value, in this order.
    enum Effect : unsigned {
        AccessKeyEffect = 1,
        MeasureEffect = 2,
        RecolourEffect = 4,
        LayoutEffect = 8,
        PointerEffect = 16,
        PaintUpEffect = 32,   // PaintButton(up, forced)
        PaintLastEffect = 64, // PaintButton(last state, forced)
    };
    // Carries out the effects, then tells the host that `key` changed (none
    // for the font's parts, which are not stored on their own).
    void afterSet(const char *key, unsigned effects);
    template <typename Change> void changeFont(Change change);
    qreal deviceScale() const;
    void resizeRoutine();
    void computeColors();
    void UpdateAccessKey();
    void pressHandling(qint16 button, qint16 shift, float x, float y);
    void clickHandling();
    void hoverTick();
    bool isMouseOver(const QPoint &local) const;
    bool isMouseOver() const;
    void applyPointer();

    void captureBackground();
    void enabledChanged();

    ButtonProperties p_;
    ButtonRenderer renderer_{p_};
    bool designMode_ = false;
    int lastMouseButton_ = 0;
    int lastKeyCode_ = 0;
    bool doubleClickRelease_ = false;
    QChar accessKey_;
    QPointer<QShortcut> accessShortcut_;
    QPointer<QShortcut> defaultShortcut_;
    QTimer overTimer_;
};
