// SPDX-License-Identifier: GPL-3.0-or-later
// The button's life with its host: construction, methods, host
// notifications, persistence and the see-through background.

#include "controls/button/Button.h"

#include "controls/PropertyBag.h"
#include "controls/button/AccessKey.h"
#include "controls/button/BackgroundSnapshot.h"
#include "controls/button/ButtonPointer.h"
#include "controls/button/ButtonPropertyTable.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>

// Ties the drawing done by the renderer to the life of a widget. The properties sit in p_, the
// renderer keeps the finished image, and paintEvent() copies that image to the screen. A change
// shows once PaintButton() has had the image redrawn and asked for an update, and colours must be
// computed before that paint. Hiding the button or calling DisableRefresh() switches redrawing off
// in the renderer; showing it or calling Refresh() switches it on again.
Button::Button(QWidget *parent, bool designMode) : QWidget(parent), designMode_(designMode)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Promises Qt that paintEvent() covers the whole widget, so Qt does not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    p_.Font = font();
    overTimer_.setInterval(3);
    connect(&overTimer_, &QTimer::timeout, this, &Button::hoverTick);
    renderer_.setEnabled(isEnabled());
    computeColors();
}

bool Button::PaintButton(int state, bool force)
{
    const bool drawn = renderer_.PaintButton(state, force);
    if (drawn)
        update();
    return drawn;
}

void Button::computeColors()
{
    // Scheme 4 takes the container's colours.
    const QWidget *container = parentWidget();
    const QPalette containerPalette = container ? container->palette() : palette();
    ColorSources sources;
    sources.palette = palette();
    sources.containerBack = ColorMath::fromQRgb(containerPalette.color(QPalette::Window).rgb());
    sources.containerText = ColorMath::fromQRgb(containerPalette.color(QPalette::WindowText).rgb());
    renderer_.setColorSources(sources);
    renderer_.ComputeColors();
}

// 0 drops the button's own cursor, so the container's applies. 99 uses the custom icon with its
// hot spot at (5, 0); without an icon, 99 goes through shapeOf() like the other numbers.
void Button::applyPointer()
{
    if (p_.MousePointer == 0)
        unsetCursor();
    else if (p_.MousePointer == 99 && !p_.MouseIcon.isNull())
        setCursor(QCursor(QPixmap::fromImage(p_.MouseIcon.image), 5, 0));
    else
        setCursor(ButtonPointer::shapeOf(p_.MousePointer));
}

void Button::UpdateAccessKey()
{
    // The QPointer becomes null with this delete, so a caption without an access key leaves no old
    // shortcut behind.
    delete accessShortcut_;
    accessKey_ = accessKeyOf(p_.Caption);
    if (accessKey_.isNull())
        return;
    accessShortcut_ = new QShortcut(QKeySequence(QStringLiteral("Alt+") + accessKey_), this);
    accessShortcut_->setContext(Qt::WindowShortcut);
    connect(accessShortcut_, &QShortcut::activated, this, [this] {
        lastMouseButton_ = 1;
        clickHandling();
    });
}

void Button::setDefault(bool on)
{
    renderer_.setDefault(on);
    if (on && !defaultShortcut_ && window()) {
        // Enter anywhere in the window clicks the default button.
        defaultShortcut_ = new QShortcut(QKeySequence(Qt::Key_Return), window());
        // The shortcut belongs to the window, not to the button. Passing the button as context
        // ends the connection when the button is destroyed.
        connect(defaultShortcut_, &QShortcut::activated, this, [this] {
            // A shortcut owned by the window can fire while the button is disabled or hidden, so
            // both are checked here.
            if (isEnabled() && isVisible()) {
                lastMouseButton_ = 1;
                clickHandling();
            }
        });
    } else if (!on && defaultShortcut_) {
        delete defaultShortcut_;
    }
    PaintButton(renderer_.drawnState(), true);
}

// --- methods ----------------------------------------------------------------

void Button::DisableRefresh()
{
    renderer_.setRedrawEnabled(false);
}

void Button::Refresh()
{
    // Background, colours and caption layout are all brought up to date before redrawing is
    // switched on, so the single forced paint at the end shows them together.
    if (p_.ButtonType == 11)
        captureBackground();
    computeColors();
    renderer_.LayoutCaption();
    renderer_.setRedrawEnabled(true);
    PaintButton(renderer_.drawnState(), true);
}

// --- persistence --------------------------------------------------------------

void Button::applyNewInstanceDefaults(const QString &displayName)
{
    p_.Enabled = p_.ShowFocusRect = p_.UseMaskColor = true;
    p_.Caption = displayName;
    p_.Font = parentWidget() ? parentWidget()->font() : QApplication::font();
    p_.ButtonType = 2;
    p_.ColorScheme = 1;
    // Has to follow the choice of scheme and come before the next lines, which read the computed
    // colours back as the starting values.
    computeColors();
    p_.BackColor = p_.BackOver = renderer_.colors().FaceColor;
    p_.MaskColor = 12632256;
    p_.ForeColor = p_.ForeOver = renderer_.colors().TextColor;
    renderer_.LayoutCaption();
    UpdateAccessKey();
}

void Button::loadProperties(const PropertyBag &bag)
{
    // Fills p_ first, because the steps below read from it. A hidden button only gets its size and
    // shape here; showEvent() paints it later.
    ButtonPropertyTable::load(p_, bag, font());
    applyPointer();
    // This may lead to enabledChanged(), but p_.Enabled already holds the loaded value, so loading
    // does not report the property as changed.
    QWidget::setEnabled(p_.Enabled);
    renderer_.MeasurePicture();
    computeColors();
    UpdateAccessKey();
    // A shape loaded into a button already on screen applies at once.
    if (isVisible())
        resizeRoutine();
    else
        setMask(renderer_.setClientSize(width(), height()));
}

void Button::saveProperties(PropertyBag &bag) const
{
    ButtonPropertyTable::save(p_, bag);
}

// --- geometry and host notifications -----------------------------------------

qreal Button::deviceScale() const
{
    return qMax(qreal(1), devicePixelRatioF());
}

void Button::resizeRoutine()
{
    if (renderer_.scale() != deviceScale())
        renderer_.setScale(deviceScale());
    setMask(renderer_.setClientSize(width(), height()));
    // With no height there is nothing to paint, though the shape above is still updated.
    if (height() != 0)
        PaintButton(ButtonRenderer::Up, true);
}

void Button::captureBackground()
{
    renderer_.setBackground(snapshotBehind(*this, deviceScale()));
}

void Button::paintEvent(QPaintEvent *)
{
    if (renderer_.scale() != deviceScale()) {
        // Moved to a screen of another pixel ratio: draw again at its own.
        renderer_.setScale(deviceScale());
        if (p_.ButtonType == 11)
            captureBackground();
        // Calls the renderer directly, because the button's own PaintButton() would ask for
        // another update from inside this paint event.
        renderer_.PaintButton(renderer_.drawnState(), true);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, renderer_.image());
}

void Button::resizeEvent(QResizeEvent *)
{
    resizeRoutine();
}

void Button::showEvent(QShowEvent *)
{
    if (p_.ButtonType == 11)
        captureBackground();
    // Undoes hideEvent() and must come before the paint below. It also ends an earlier
    // DisableRefresh().
    renderer_.setRedrawEnabled(true);
    computeColors();
    PaintButton(ButtonRenderer::Up, true);
}

void Button::hideEvent(QHideEvent *)
{
    renderer_.setRedrawEnabled(false);
}

void Button::enabledChanged()
{
    // Qt sets WA_ForceDisabled when the widget itself is disabled, not when only a container is.
    // Under a disabled container an enabled button keeps own true, so nothing is reported to the
    // host, while isEnabled() is false and gives the renderer the disabled look.
    const bool own = !testAttribute(Qt::WA_ForceDisabled);
    const bool changed = own != p_.Enabled;
    p_.Enabled = own;
    renderer_.setEnabled(isEnabled());
    if (isVisible())
        PaintButton(ButtonRenderer::Up, true);
    if (changed)
        emit PropertyChanged(QStringLiteral("ENAB"));
}

void Button::changeEvent(QEvent *e)
{
    // The enabled state follows the widget's own and its containers'.
    if (e->type() == QEvent::EnabledChange)
        enabledChanged();
    // The container's look changed: the colours derive from it.
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::ParentChange) {
        // The image still holds the old colours, so they are derived again before the forced
        // repaint, which keeps the state last drawn.
        computeColors();
        PaintButton(renderer_.drawnState(), true);
    }
    QWidget::changeEvent(e);
}
