// SPDX-License-Identifier: GPL-3.0-or-later
// The button's input: mouse, keyboard, focus and the hover watch move it
// between its up, down and hover looks and raise its events.

#include "controls/button/Button.h"

#include "controls/button/KeyCodes.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Turns Qt's input events into the button's own events and repaints. Mouse handlers pass on
// numeric button codes, and a left release over the shape or a Space release ends in Click.
// lastMouseButton_, lastKeyCode_ and doubleClickRelease_ carry what one handler saw to a later
// one. The renderer's mouse-over flag is set on entry and cleared by hoverTick once the pointer is
// outside.
qint16 buttonOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// Adds up the codes of the held buttons, so left and right together give 1 + 2 = 3.
qint16 buttonsOf(Qt::MouseButtons b)
{
    return qint16((b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0));
}

} // namespace

bool Button::isMouseOver(const QPoint &local) const
{
    // Qt returns an empty mask when none is set; the whole rectangle counts then.
    return rect().contains(local) && (mask().isEmpty() || mask().contains(local));
}

bool Button::isMouseOver() const
{
    return isVisible() && isMouseOver(mapFromGlobal(QCursor::pos()));
}

void Button::pressHandling(qint16 button, qint16 shift, float x, float y)
{
    emit MouseDown(button, shift, x, y);
    // Kept for clickHandling and mouseDoubleClickEvent, which both go on only when the last press
    // was the left button.
    lastMouseButton_ = button;
    if (button != 2)
        PaintButton(ButtonRenderer::Down, false);
}

void Button::mousePressEvent(QMouseEvent *e)
{
    // A fresh press starts a new click, so its release must not be swallowed as the end of a
    // double click.
    doubleClickRelease_ = false;
    pressHandling(buttonOf(e->button()), KeyCodes::shiftOf(e->modifiers()), float(e->position().x()),
                  float(e->position().y()));
}

void Button::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (lastMouseButton_ != 1 || e->button() != Qt::LeftButton)
        return;
    // Qt sends the double-click event in place of the second press, so the press work has to be
    // done here.
    pressHandling(1, 0, 0, 0);
    // The grab brings the release here even if the pointer has left the button; mouseReleaseEvent
    // gives it back.
    grabMouse();
    doubleClickRelease_ = true;
}

void Button::mouseReleaseEvent(QMouseEvent *e)
{
    qint16 button = buttonOf(e->button()), shift = KeyCodes::shiftOf(e->modifiers());
    float x = float(e->position().x()), y = float(e->position().y());
    emit MouseUp(button, shift, x, y);
    if (button != 2)
        PaintButton(ButtonRenderer::Up, false);
    if (doubleClickRelease_) {
        // The second press of a double click makes no click of its own.
        releaseMouse();
        doubleClickRelease_ = false;
        return;
    }
    if (e->button() == Qt::LeftButton && isMouseOver(e->position().toPoint()))
        clickHandling();
}

void Button::mouseMoveEvent(QMouseEvent *e)
{
    qint16 button = buttonsOf(e->buttons()), shift = KeyCodes::shiftOf(e->modifiers());
    float x = float(e->position().x()), y = float(e->position().y());
    emit MouseMove(button, shift, x, y);
    // True for right, middle and any mix with them, such as left plus right = 3; only no button or
    // left alone changes the look.
    if (button >= 2)
        return;
    if (!isMouseOver(e->position().toPoint())) {
        PaintButton(ButtonRenderer::Up, false);
        return;
    }
    // The flag makes this run once per entry: further moves inside find it set and raise no second
    // MouseOver.
    if (button == 0 && !renderer_.mouseIsOver()) {
        overTimer_.start();
        renderer_.setMouseIsOver(true);
        PaintButton(ButtonRenderer::Up, true);
        emit MouseOver();
    } else if (button == 1) {
        // Dragged back in with the button held: down, without the hover look.
        renderer_.setMouseIsOver(true);
        PaintButton(ButtonRenderer::Down, false);
        // Cleared again so that the next move without a button counts as a new entry and brings
        // back the hover look and MouseOver.
        renderer_.setMouseIsOver(false);
    }
}

void Button::clickHandling()
{
    if (lastMouseButton_ != 1 || !isEnabled())
        return;
    // The value flips before Click is raised, so a handler reads the new one.
    if (p_.CheckBoxBehaviour)
        p_.Value = !p_.Value;
    PaintButton(ButtonRenderer::Up, true);
    // repaint() draws at once instead of waiting for the event loop, so the raised look shows even
    // while a slow Click handler runs.
    repaint();
    emit Click();
}

void Button::hoverTick()
{
    if (isMouseOver())
        return;
    overTimer_.stop();
    renderer_.setMouseIsOver(false);
    PaintButton(ButtonRenderer::Up, true);
    emit MouseOut();
}

void Button::keyPressEvent(QKeyEvent *e)
{
    qint16 code = KeyCodes::of(e->key(), e->modifiers()), shift = KeyCodes::shiftOf(e->modifiers());
    emit KeyDown(code, shift);
    // Keys without text, such as the arrows, raise KeyDown but no KeyPress; of longer text only
    // the first UTF-16 unit is passed on.
    if (!e->text().isEmpty()) {
        qint16 ascii = qint16(e->text()[0].unicode());
        emit KeyPress(ascii);
    }
    // Another key pressed while Space is held replaces it here, and the release of Space then
    // makes no click.
    lastKeyCode_ = code;
    switch (code) {
    case KeyCodes::kSpace:
        PaintButton(ButtonRenderer::Down, false);
        break;
    case KeyCodes::kLeft:
    case KeyCodes::kUp:
        focusNextPrevChild(false);
        break;
    case KeyCodes::kRight:
    case KeyCodes::kDown:
        focusNextPrevChild(true);
        break;
    default:
        // Enter in particular does not click: the keys the button does not
        // use go on to its container (a dialog's Enter and Escape).
        e->ignore();
        break;
    }
}

void Button::keyReleaseEvent(QKeyEvent *e)
{
    // A held key sends repeated release events; dropping them keeps a held Space from clicking
    // again and again.
    if (e->isAutoRepeat()) {
        if (e->key() != Qt::Key_Space)
            e->ignore();
        return;
    }
    qint16 code = KeyCodes::of(e->key(), e->modifiers()), shift = KeyCodes::shiftOf(e->modifiers());
    emit KeyUp(code, shift);
    if (lastKeyCode_ == KeyCodes::kSpace && code == KeyCodes::kSpace) {
        if (p_.CheckBoxBehaviour)
            p_.Value = !p_.Value;
        PaintButton(ButtonRenderer::Up, false);
        repaint();
        emit Click();
    } else if (code != KeyCodes::kSpace) {
        e->ignore();
    }
}

void Button::focusInEvent(QFocusEvent *)
{
    renderer_.setHasFocus(true);
    // Redraws in the state already shown, so gaining focus does not raise a button that is drawn
    // down.
    PaintButton(renderer_.drawnState(), true);
}

void Button::focusOutEvent(QFocusEvent *)
{
    renderer_.setHasFocus(false);
    PaintButton(renderer_.drawnState(), true);
}
