#include "Button.h"

#include "AccessKey.h"
#include "PropertyBag.h"

#include <QApplication>
#include <QBitmap>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <stdexcept>

using namespace ColorMath;

// The controls' resources live in a static library: register them once.
static void initControlResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(controls);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

// Qt keys and the key codes the button's events carry.
struct KeyCode {
    int qtKey;
    qint16 code;
};
constexpr KeyCode kKeyCodes[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},    {Qt::Key_Return, 13}, {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},    {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},  {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},    {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},
    {Qt::Key_Home, 36},     {Qt::Key_Left, 37},   {Qt::Key_Up, 38},     {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},     {Qt::Key_Insert, 45}, {Qt::Key_Delete, 46},
};
constexpr qint16 kSpace = 32, kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

qint16 keyCodeOf(const QKeyEvent *e)
{
    const int key = e->key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return qint16(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return qint16(112 + key - Qt::Key_F1);
    for (const auto &k : kKeyCodes)
        if (k.qtKey == key)
            return k.code;
    return 0;
}

qint16 shiftOf(Qt::KeyboardModifiers m)
{
    return qint16((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0));
}

qint16 buttonOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

qint16 buttonsOf(Qt::MouseButtons b)
{
    return qint16((b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0));
}

// The pointer shapes the MousePointer values name.
Qt::CursorShape cursorShapeOf(int pointer)
{
    struct Shape {
        int value;
        Qt::CursorShape shape;
    };
    static constexpr Shape kShapes[] = {
        {1, Qt::ArrowCursor},     {2, Qt::CrossCursor},     {3, Qt::IBeamCursor},    {5, Qt::SizeAllCursor},
        {6, Qt::SizeBDiagCursor}, {7, Qt::SizeVerCursor},   {8, Qt::SizeFDiagCursor}, {9, Qt::SizeHorCursor},
        {10, Qt::UpArrowCursor},  {11, Qt::WaitCursor},     {12, Qt::ForbiddenCursor}, {13, Qt::BusyCursor},
        {14, Qt::WhatsThisCursor}, {15, Qt::SizeAllCursor},
    };
    for (const auto &s : kShapes)
        if (s.value == pointer)
            return s.shape;
    return Qt::ArrowCursor;
}

QCursor handCursor()
{
    static const QCursor cursor = [] {
        initControlResources();
        const QPixmap pixmap(QStringLiteral(":/reelwise/hand_cursor.xpm"));
        return pixmap.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(pixmap, 5, 0);
    }();
    return cursor;
}

} // namespace

Button::Button(QWidget *parent, bool designMode) : QWidget(parent), designMode_(designMode)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    p_.Font = font();
    overTimer_.setInterval(3);
    connect(&overTimer_, &QTimer::timeout, this, &Button::hoverTick);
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
    renderer_.palette = palette();
    readContainerColors();
    renderer_.ComputeColors();
}

void Button::readContainerColors()
{
    const QWidget *container = parentWidget();
    const QPalette pal = container ? container->palette() : palette();
    renderer_.containerBackColor = fromQRgb(pal.color(QPalette::Window).rgb());
    renderer_.containerTextColor = fromQRgb(pal.color(QPalette::WindowText).rgb());
}

// --- properties -------------------------------------------------------------

void Button::setButtonType(int v)
{
    p_.ButtonType = v;
    if (designMode_ && v == 5)
        p_.Font.setBold(true);
    else if (v == 11 && renderer_.RedrawEnabled)
        captureBackground();
    changed("BTYPE");
    resizeRoutine();
}

void Button::setCaption(const QString &v)
{
    p_.Caption = v;
    UpdateAccessKey();
    renderer_.LayoutCaption();
    PaintButton(ButtonRenderer::Up, true);
    changed("TX");
}

void Button::setEnabled(bool v)
{
    p_.Enabled = v;
    PaintButton(ButtonRenderer::Up, true);
    QWidget::setEnabled(v);
    changed("ENAB");
}

void Button::setButtonFont(const QFont &f)
{
    p_.Font = f;
    QWidget::setFont(f);
    renderer_.LayoutCaption();
    PaintButton(ButtonRenderer::Up, true);
    changed("FONT");
}

void Button::setColorScheme(int v)
{
    p_.ColorScheme = v;
    computeColors();
    PaintButton(ButtonRenderer::Up, true);
    changed("COLTYPE");
}

void Button::setShowFocusRect(bool v)
{
    p_.ShowFocusRect = v;
    PaintButton(renderer_.DrawnState, true);
    changed("FOCUSR");
}

void Button::setBackColor(ColorValue v)
{
    p_.BackColor = v;
    if (designMode_)
        p_.BackOver = v;
    computeColors();
    PaintButton(renderer_.DrawnState, true);
    changed("BCOL");
}

void Button::setBackOver(ColorValue v)
{
    p_.BackOver = v;
    computeColors();
    PaintButton(renderer_.DrawnState, true);
    changed("BCOLO");
}

void Button::setForeColor(ColorValue v)
{
    p_.ForeColor = v;
    if (designMode_)
        p_.ForeOver = v;
    computeColors();
    PaintButton(renderer_.DrawnState, true);
    changed("FCOL");
}

void Button::setForeOver(ColorValue v)
{
    p_.ForeOver = v;
    computeColors();
    PaintButton(renderer_.DrawnState, true);
    changed("FCOLO");
}

void Button::setMaskColor(ColorValue v)
{
    p_.MaskColor = v;
    computeColors();
    PaintButton(renderer_.DrawnState, true);
    changed("MCOL");
}

void Button::setMousePointer(int v)
{
    if (v < -32768 || v > 32767)
        throw std::overflow_error("MousePointer: overflow");
    p_.MousePointer = qint16(v);
    applyPointer();
    changed("MPTR");
}

void Button::setMouseIcon(const ButtonPicture &v)
{
    p_.MouseIcon = v;
    applyPointer();
    changed("MICON");
}

void Button::setPictureNormal(const ButtonPicture &v)
{
    p_.PictureNormal = v;
    renderer_.MeasurePicture();
    renderer_.LayoutCaption();
    PaintButton(renderer_.DrawnState, true);
    changed("PICN");
}

void Button::setPictureOver(const ButtonPicture &v)
{
    p_.PictureOver = v;
    if (renderer_.MouseIsOver)
        PaintButton(renderer_.DrawnState, true);
    changed("PICH");
}

void Button::setUseMaskColor(bool v)
{
    p_.UseMaskColor = v;
    if (!p_.PictureNormal.isNull())
        PaintButton(renderer_.DrawnState, true);
    changed("UMCOL");
}

void Button::setSoftBevel(bool v)
{
    p_.SoftBevel = v;
    computeColors();
    PaintButton(renderer_.DrawnState, true);
    changed("SOFT");
}

void Button::setPicturePosition(int v)
{
    p_.PicturePosition = v;
    renderer_.LayoutCaption();
    PaintButton(renderer_.DrawnState, true);
    changed("PICPOS");
}

void Button::setUseGreyscale(bool v)
{
    p_.UseGreyscale = v;
    if (!p_.PictureNormal.isNull())
        PaintButton(renderer_.DrawnState, true);
    changed("NGREY");
}

void Button::setSpecialEffect(int v)
{
    p_.SpecialEffect = v;
    PaintButton(renderer_.DrawnState, true);
    changed("FX");
}

void Button::setHandPointer(bool v)
{
    p_.HandPointer = v;
    if (v) {
        p_.MouseIcon = ButtonPicture::fromImage(handCursor().pixmap().toImage(), true);
        p_.MousePointer = 99;
    } else {
        p_.MouseIcon = ButtonPicture();
        p_.MousePointer = 1;
    }
    applyPointer();
    changed("HAND");
}

void Button::setCheckBoxBehaviour(bool v)
{
    p_.CheckBoxBehaviour = v;
    PaintButton(renderer_.DrawnState, true);
    changed("CHECK");
}

void Button::setValue(bool v)
{
    p_.Value = v;
    if (p_.CheckBoxBehaviour)
        PaintButton(ButtonRenderer::Up, true);
    changed("VALUE");
}

qint16 Button::FontSize() const
{
    return qint16(std::nearbyint(p_.Font.pointSizeF()));
}

void Button::setFontName(const QString &v)
{
    p_.Font.setFamily(v);
    renderer_.LayoutCaption();
    PaintButton(ButtonRenderer::Up, true);
}

void Button::setFontSize(double points)
{
    p_.Font.setPointSizeF(points);
    renderer_.LayoutCaption();
    PaintButton(ButtonRenderer::Up, true);
}

void Button::setFontBold(bool v)
{
    p_.Font.setBold(v);
    renderer_.LayoutCaption();
    PaintButton(ButtonRenderer::Up, true);
}

void Button::setFontItalic(bool v)
{
    p_.Font.setItalic(v);
    renderer_.LayoutCaption();
    PaintButton(ButtonRenderer::Up, true);
}

void Button::setFontUnderline(bool v)
{
    p_.Font.setUnderline(v);
    renderer_.LayoutCaption();
    PaintButton(ButtonRenderer::Up, true);
}

void Button::setDefault(bool on)
{
    renderer_.isDefault = on;
    if (on && !defaultShortcut_ && window()) {
        // Enter anywhere in the window clicks the default button.
        defaultShortcut_ = new QShortcut(QKeySequence(Qt::Key_Return), window());
        connect(defaultShortcut_, &QShortcut::activated, this, [this] {
            if (p_.Enabled && isVisible()) {
                lastMouseButton_ = 1;
                clickHandling();
            }
        });
    } else if (!on && defaultShortcut_) {
        delete defaultShortcut_;
    }
    PaintButton(renderer_.DrawnState, true);
}

void Button::applyPointer()
{
    if (p_.MousePointer == 0)
        unsetCursor();
    else if (p_.MousePointer == 99 && !p_.MouseIcon.isNull())
        setCursor(QCursor(QPixmap::fromImage(p_.MouseIcon.image), 5, 0));
    else
        setCursor(cursorShapeOf(p_.MousePointer));
}

void Button::UpdateAccessKey()
{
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

// --- methods and host notifications ----------------------------------------

void Button::DisableRefresh()
{
    renderer_.RedrawEnabled = false;
}

void Button::Refresh()
{
    if (p_.ButtonType == 11)
        captureBackground();
    computeColors();
    renderer_.LayoutCaption();
    renderer_.RedrawEnabled = true;
    PaintButton(renderer_.DrawnState, true);
}

void Button::applyNewInstanceDefaults(const QString &displayName)
{
    p_.Enabled = p_.ShowFocusRect = p_.UseMaskColor = true;
    p_.Caption = displayName;
    p_.Font = parentWidget() ? parentWidget()->font() : QApplication::font();
    p_.ButtonType = 2;
    p_.ColorScheme = 1;
    computeColors();
    p_.BackColor = p_.BackOver = renderer_.colors.FaceColor;
    p_.MaskColor = 12632256;
    p_.ForeColor = p_.ForeOver = renderer_.colors.TextColor;
    renderer_.LayoutCaption();
    UpdateAccessKey();
}

void Button::loadProperties(const PropertyBag &bag)
{
    auto num = [&bag](const char *key, int def) { return bag.read(QLatin1String(key), def).toInt(); };
    auto flag = [&bag](const char *key, bool def) { return bag.read(QLatin1String(key), def).toBool(); };
    auto colour = [&bag](const char *key, ColorValue def) {
        return ColorValue(bag.read(QLatin1String(key), qint64(def)).toLongLong());
    };
    auto picture = [&bag](const char *key) { return bag.read(QLatin1String(key)).value<ButtonPicture>(); };

    p_.ButtonType = num("BTYPE", 2);
    p_.Caption = bag.read(QStringLiteral("TX"), QString()).toString();
    p_.Enabled = flag("ENAB", true);
    p_.Font = bag.read(QStringLiteral("FONT"), font()).value<QFont>();
    p_.ColorScheme = num("COLTYPE", 1);
    p_.ShowFocusRect = flag("FOCUSR", true);
    p_.BackColor = colour("BCOL", ButtonFace);
    p_.BackOver = colour("BCOLO", p_.BackColor);
    p_.ForeColor = colour("FCOL", ButtonText);
    p_.ForeOver = colour("FCOLO", p_.ForeColor);
    p_.MaskColor = colour("MCOL", 12632256);
    p_.MousePointer = qint16(num("MPTR", 0));
    p_.MouseIcon = picture("MICON");
    p_.PictureNormal = picture("PICN");
    p_.PictureOver = picture("PICH");
    p_.UseMaskColor = flag("UMCOL", true);
    p_.SoftBevel = flag("SOFT", false);
    p_.PicturePosition = num("PICPOS", 0);
    p_.UseGreyscale = flag("NGREY", false);
    p_.SpecialEffect = num("FX", 0);
    setHandPointer(flag("HAND", false)); // replaces the pointer and icon read above
    p_.CheckBoxBehaviour = flag("CHECK", false);
    p_.Value = flag("VALUE", false);
    QWidget::setEnabled(p_.Enabled);
    renderer_.MeasurePicture();
    computeColors();
    renderer_.LayoutCaption();
    UpdateAccessKey();
}

void Button::saveProperties(PropertyBag &bag) const
{
    auto picture = [&bag](const char *key, const ButtonPicture &pic) {
        if (pic.isNull())
            bag.remove(QLatin1String(key)); // the host keeps no entry for no picture
        else
            bag.write(QLatin1String(key), QVariant::fromValue(pic));
    };
    bag.write(QStringLiteral("BTYPE"), p_.ButtonType);
    bag.write(QStringLiteral("TX"), p_.Caption);
    bag.write(QStringLiteral("ENAB"), p_.Enabled);
    bag.write(QStringLiteral("FONT"), p_.Font);
    bag.write(QStringLiteral("COLTYPE"), p_.ColorScheme);
    bag.write(QStringLiteral("FOCUSR"), p_.ShowFocusRect);
    bag.write(QStringLiteral("BCOL"), qint64(p_.BackColor));
    bag.write(QStringLiteral("BCOLO"), qint64(p_.BackOver));
    bag.write(QStringLiteral("FCOL"), qint64(p_.ForeColor));
    bag.write(QStringLiteral("FCOLO"), qint64(p_.ForeOver));
    bag.write(QStringLiteral("MCOL"), qint64(p_.MaskColor));
    bag.write(QStringLiteral("MPTR"), p_.MousePointer);
    picture("MICON", p_.MouseIcon);
    picture("PICN", p_.PictureNormal);
    picture("PICH", p_.PictureOver);
    bag.write(QStringLiteral("UMCOL"), p_.UseMaskColor);
    bag.write(QStringLiteral("SOFT"), p_.SoftBevel);
    bag.write(QStringLiteral("PICPOS"), p_.PicturePosition);
    bag.write(QStringLiteral("NGREY"), p_.UseGreyscale);
    bag.write(QStringLiteral("FX"), p_.SpecialEffect);
    bag.write(QStringLiteral("HAND"), p_.HandPointer);
    bag.write(QStringLiteral("CHECK"), p_.CheckBoxBehaviour);
    bag.write(QStringLiteral("VALUE"), p_.Value);
}

void Button::resizeRoutine()
{
    renderer_.setClientSize(width(), height());
    setMask(renderer_.BuildRegion());
    if (renderer_.ClientHeight != 0)
        PaintButton(ButtonRenderer::Up, true);
}

void Button::captureBackground()
{
    QWidget *container = parentWidget();
    if (!container || width() <= 0 || height() <= 0)
        return;
    // The container's own pixels behind the control, without its children.
    QImage snapshot(size(), QImage::Format_RGB32);
    snapshot.fill(container->palette().color(QPalette::Window));
    container->render(&snapshot, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    renderer_.background = snapshot;
}

void Button::paintEvent(QPaintEvent *)
{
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
    renderer_.RedrawEnabled = true;
    computeColors();
    PaintButton(ButtonRenderer::Up, true);
}

void Button::hideEvent(QHideEvent *)
{
    renderer_.RedrawEnabled = false;
}

void Button::changeEvent(QEvent *e)
{
    // The container's look changed: the colours derive from it.
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::ParentChange) {
        computeColors();
        PaintButton(renderer_.DrawnState, true);
    }
    QWidget::changeEvent(e);
}

// --- input ------------------------------------------------------------------

bool Button::isMouseOver(const QPoint &local) const
{
    return rect().contains(local) && (mask().isEmpty() || mask().contains(local));
}

bool Button::isMouseOver() const
{
    return isVisible() && isMouseOver(mapFromGlobal(QCursor::pos()));
}

void Button::pressHandling(qint16 button, qint16 shift, float x, float y)
{
    emit MouseDown(button, shift, x, y);
    lastMouseButton_ = button;
    if (button != 2)
        PaintButton(ButtonRenderer::Down, false);
}

void Button::mousePressEvent(QMouseEvent *e)
{
    doubleClickRelease_ = false;
    pressHandling(buttonOf(e->button()), shiftOf(e->modifiers()), float(e->position().x()),
                  float(e->position().y()));
}

void Button::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (lastMouseButton_ != 1 || e->button() != Qt::LeftButton)
        return;
    pressHandling(1, 0, 0, 0);
    grabMouse();
    doubleClickRelease_ = true;
}

void Button::mouseReleaseEvent(QMouseEvent *e)
{
    qint16 button = buttonOf(e->button()), shift = shiftOf(e->modifiers());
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
    qint16 button = buttonsOf(e->buttons()), shift = shiftOf(e->modifiers());
    float x = float(e->position().x()), y = float(e->position().y());
    emit MouseMove(button, shift, x, y);
    if (button >= 2)
        return;
    if (!isMouseOver(e->position().toPoint())) {
        PaintButton(ButtonRenderer::Up, false);
        return;
    }
    if (button == 0 && !renderer_.MouseIsOver) {
        overTimer_.start();
        renderer_.MouseIsOver = true;
        PaintButton(ButtonRenderer::Up, true);
        emit MouseOver();
    } else if (button == 1) {
        renderer_.MouseIsOver = true;
        PaintButton(ButtonRenderer::Down, false);
        renderer_.MouseIsOver = false;
    }
}

void Button::clickHandling()
{
    if (lastMouseButton_ != 1 || !p_.Enabled)
        return;
    if (p_.CheckBoxBehaviour)
        p_.Value = !p_.Value;
    PaintButton(ButtonRenderer::Up, true);
    repaint();
    emit Click();
}

void Button::hoverTick()
{
    if (isMouseOver())
        return;
    overTimer_.stop();
    renderer_.MouseIsOver = false;
    PaintButton(ButtonRenderer::Up, true);
    emit MouseOut();
}

void Button::keyPressEvent(QKeyEvent *e)
{
    qint16 code = keyCodeOf(e), shift = shiftOf(e->modifiers());
    emit KeyDown(code, shift);
    if (!e->text().isEmpty()) {
        qint16 ascii = qint16(e->text()[0].unicode());
        emit KeyPress(ascii);
    }
    lastKeyCode_ = code;
    switch (code) {
    case kSpace:
        PaintButton(ButtonRenderer::Down, false);
        break;
    case kLeft:
    case kUp:
        focusNextPrevChild(false);
        break;
    case kRight:
    case kDown:
        focusNextPrevChild(true);
        break;
    default:
        break; // Enter in particular does not click
    }
}

void Button::keyReleaseEvent(QKeyEvent *e)
{
    if (e->isAutoRepeat())
        return;
    qint16 code = keyCodeOf(e), shift = shiftOf(e->modifiers());
    emit KeyUp(code, shift);
    if (lastKeyCode_ == kSpace && code == kSpace) {
        if (p_.CheckBoxBehaviour)
            p_.Value = !p_.Value;
        PaintButton(ButtonRenderer::Up, false);
        repaint();
        emit Click();
    }
}

void Button::focusInEvent(QFocusEvent *)
{
    renderer_.HasFocus = true;
    PaintButton(renderer_.DrawnState, true);
}

void Button::focusOutEvent(QFocusEvent *)
{
    renderer_.HasFocus = false;
    PaintButton(renderer_.DrawnState, true);
}
