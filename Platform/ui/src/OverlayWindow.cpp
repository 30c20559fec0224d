#include <platform/ui/OverlayWindow.h>

#include <platform/ui/Compositing.h>

#include "PaintedOutline.h"
#include "XcbNative.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace platform::ui {

namespace {

std::vector<OverlayWindow*>& overlays() {
    static std::vector<OverlayWindow*> all;
    return all;
}

// Overlay coordinates (bottom-left origin of the primary display, y up) to Qt's global ones.
QRectF toGlobal(const Rect& frame) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect geometry = primary ? primary->geometry() : QRect(0, 0, 0, 0);
    const double top = geometry.height() - (frame.origin.y + frame.size.height);
    return {geometry.x() + frame.origin.x, geometry.y() + top, frame.size.width, frame.size.height};
}

Point toOverlay(QPointF global) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect geometry = primary ? primary->geometry() : QRect(0, 0, 0, 0);
    return {global.x() - geometry.x(), geometry.height() - (global.y() - geometry.y())};
}

// Where the X server has the window now, in Qt's global coordinates; none without X. The server
// answers after every request sent before, so this is never one of our own moves still on its way.
std::optional<QRect> serverGeometry(const QWidget& window) {
    xcb_connection_t* connection = x11Connection();
    if (!connection || !window.testAttribute(Qt::WA_WState_Created)) return std::nullopt;
    const auto id = xcb_window_t(window.winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    auto* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
    auto* origin = xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, id, root, 0, 0), nullptr);
    std::optional<QRect> rect;
    if (geometry && origin) rect = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    std::free(geometry);
    std::free(origin);
    return rect;
}

}  // namespace

// Raises the overlays again whenever the root's _NET_ACTIVE_WINDOW changes: a window the user
// activates would otherwise cover them.
class OverlayWindow::ActiveWindowWatch final : public QAbstractNativeEventFilter {
public:
    static void ensure() {
        static ActiveWindowWatch* watch = nullptr;
        xcb_connection_t* connection = x11Connection();
        if (watch || !connection) return;
        watch = new ActiveWindowWatch(connection);
        qGuiApp->installNativeEventFilter(watch);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
        const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (property->window == root_ && property->atom == activeWindow_)
            QMetaObject::invokeMethod(qGuiApp, [] { OverlayWindow::restack(); }, Qt::QueuedConnection);
        return false;
    }

private:
    explicit ActiveWindowWatch(xcb_connection_t* connection)
        : root_(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root), activeWindow_(internAtom(connection, "_NET_ACTIVE_WINDOW")) {
        auto* attributes = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, root_), nullptr);
        const std::uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
        std::free(attributes);
        xcb_change_window_attributes(connection, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
    }

    xcb_window_t root_;
    xcb_atom_t activeWindow_;
};

OverlayWindow::OverlayWindow(int level)
    : QWidget(nullptr),
      level_(level),
      animatedFrame_(QRectF(0, 0, 1, 1), [this](const QRectF& frame) { applyGeometry({{frame.x(), frame.y()}, {frame.width(), frame.height()}}); }),
      animatedAlpha_(1.0, [this](const double& alpha) {
          alpha_ = alpha;
          setWindowOpacity(alpha);
      }) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_NoSystemBackground);
    applyFlags();
    overlays().push_back(this);
    ActiveWindowWatch::ensure();
    connect(&Compositing::changes(), &Notifier::changed, this, [this] { update(); });
}

OverlayWindow::~OverlayWindow() { std::erase(overlays(), this); }

void OverlayWindow::applyFlags() {
    Qt::WindowFlags flags = Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    if (managed_)
        flags = Qt::Window;
    else if (level_ >= statusWindowLevel)
        flags |= Qt::Tool | Qt::X11BypassWindowManagerHint;
    else
        // Not Qt::Tool: Qt makes tool windows transients of the program's leader window, and a
        // window manager keeps a transient on its leader's desktop instead of making it sticky.
        flags |= Qt::Window;
    if (ignoresMouseEvents_) flags |= Qt::WindowTransparentForInput;
    // WM_HINTS input false: neither the window manager nor Qt gives it the focus on a click.
    if (!takesKeyboardOnClick_ && !managed_) flags |= Qt::WindowDoesNotAcceptFocus;
    const bool wasVisible = QWidget::isVisible();
    setWindowFlags(flags);
    setAttribute(Qt::WA_X11DoNotAcceptFocus, !takesKeyboardOnClick_ && !managed_);
    if (managed_) {
        setWindowTitle(QString::fromStdString(managed_->title));
        setMinimumSize(QSize(int(managed_->minimumContentSize.width), int(managed_->minimumContentSize.height)));
        setMaximumSize(QSize(int(managed_->maximumContentSize.width), int(managed_->maximumContentSize.height)));
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    if (wasVisible) orderFrontRegardless();
}

Rect OverlayWindow::frame() const {
    const QRectF value = animatedFrame_.value();
    return {{value.x(), value.y()}, {value.width(), value.height()}};
}

void OverlayWindow::setFrame(const Rect& frame) {
    animatedFrame_.set(QRectF(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height));
}

void OverlayWindow::applyGeometry(const Rect& frame) {
    const QRectF global = toGlobal(frame);
    setGeometry(global.toAlignedRect());
    applyInputShape();
}

double OverlayWindow::alpha() const { return alpha_; }
void OverlayWindow::setAlpha(double alpha) { animatedAlpha_.set(alpha); }
bool OverlayWindow::isVisible() const { return QWidget::isVisible(); }

void OverlayWindow::orderFrontRegardless() {
    if (!QWidget::isVisible()) {
        winId();
        windowHandle()->installEventFilter(this);
        applyFloatingState();
        // Shaped before the server maps it: without a compositing manager an unshaped window shows
        // black wherever it is transparent until the shape of its first paint arrives.
        if (layout()) layout()->activate();
        applyBoundingShape();
        show();
        applyInputShape();
    }
    restack();
}

void OverlayWindow::makeKeyAndOrderFront() {
    orderFrontRegardless();
    takeKeyboard();
}

void OverlayWindow::orderOut() { hide(); }

void OverlayWindow::animateFrame(const Rect& frame, const Animation& animation, std::function<void()> completion) {
    animatedFrame_.animate(QRectF(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height), animation, std::move(completion));
}

void OverlayWindow::animateAlpha(double alpha, const Animation& animation, std::function<void()> completion) {
    animatedAlpha_.animate(alpha, animation, std::move(completion));
}

void OverlayWindow::setLevel(int level) {
    if (level == level_) return;
    const bool crossesKinds = (level >= statusWindowLevel) != (level_ >= statusWindowLevel);
    level_ = level;
    if (crossesKinds) applyFlags();
    restack();
}

void OverlayWindow::setIgnoresMouseEvents(bool ignores) {
    if (ignores == ignoresMouseEvents_) return;
    ignoresMouseEvents_ = ignores;
    if (QWindow* window = windowHandle()) {
        window->setFlag(Qt::WindowTransparentForInput, ignores);
        applyInputShape();
    } else {
        applyFlags();
    }
}

void OverlayWindow::setInputRegion(std::optional<std::vector<Rect>> region) {
    inputRegion_ = std::move(region);
    applyInputShape();
}

void OverlayWindow::applyInputShape() {
    xcb_connection_t* connection = x11Connection();
    if (!connection || !testAttribute(Qt::WA_WState_Created) || ignoresMouseEvents_) return;
    const auto window = xcb_window_t(winId());
    if (!inputRegion_) {
        xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, window, 0, 0, XCB_NONE);
    } else {
        const double scale = devicePixelRatioF();
        std::vector<xcb_rectangle_t> rectangles;
        for (const Rect& part : *inputRegion_)
            rectangles.push_back({std::int16_t(part.origin.x * scale), std::int16_t(part.origin.y * scale),
                                  std::uint16_t(part.size.width * scale), std::uint16_t(part.size.height * scale)});
        xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, window, 0, 0,
                             std::uint32_t(rectangles.size()), rectangles.data());
    }
    xcb_flush(connection);
}

// The window is translucent, so a repaint of any child paints the window below it too; the
// shape is taken once the repaint is done, and once for repaints that come together.
bool OverlayWindow::event(QEvent* event) {
    if (event->type() == QEvent::Paint && !isTakingShape_ && !isShapeDue_) {
        isShapeDue_ = true;
        QMetaObject::invokeMethod(this, [this] {
            isShapeDue_ = false;
            applyBoundingShape();
        }, Qt::QueuedConnection);
    }
    return QWidget::event(event);
}

// Without a compositing manager the server shows each pixel as painted, premultiplied: that is its
// colour over black, so inside the shape a translucent background shows in its opaque form, and
// outside it the desktop instead of black.
void OverlayWindow::applyBoundingShape() {
    xcb_connection_t* connection = x11Connection();
    if (!connection || !testAttribute(Qt::WA_WState_Created)) return;
    std::optional<std::vector<QRect>> shape;
    if (!Compositing::isActive()) {
        const double scale = devicePixelRatioF();
        QImage painted(size() * scale, QImage::Format_ARGB32_Premultiplied);
        painted.setDevicePixelRatio(scale);
        painted.fill(Qt::transparent);
        isTakingShape_ = true;
        render(&painted, QPoint(), QRegion(), QWidget::DrawChildren);
        isTakingShape_ = false;
        shape = paintedOutline(painted, minimumShapeAlpha);
    }
    if (shape == boundingShape_) return;
    boundingShape_ = std::move(shape);
    const auto window = xcb_window_t(winId());
    if (!boundingShape_) {
        xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, window, 0, 0, XCB_NONE);
    } else {
        std::vector<xcb_rectangle_t> rectangles;
        for (const QRect& part : *boundingShape_)
            rectangles.push_back({std::int16_t(part.x()), std::int16_t(part.y()), std::uint16_t(part.width()), std::uint16_t(part.height())});
        xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED, window, 0, 0,
                             std::uint32_t(rectangles.size()), rectangles.data());
    }
    xcb_flush(connection);
}

// The managed floating window asks the window manager, before it is mapped, to keep it above,
// on every desktop and out of the task bar and pager (Qt merges its own states into these).
void OverlayWindow::applyFloatingState() {
    xcb_connection_t* connection = x11Connection();
    if (!connection || level_ >= statusWindowLevel || managed_) return;
    const xcb_atom_t states[] = {internAtom(connection, "_NET_WM_STATE_ABOVE"), internAtom(connection, "_NET_WM_STATE_STICKY"),
                                 internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"), internAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(winId()), internAtom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                        4, states);
    // Qt may rewrite the property as it maps the window; asking the window manager again once
    // mapped is what EWMH prescribes for mapped windows anyway.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    QMetaObject::invokeMethod(this, [this, connection, root, states] {
        for (std::size_t i = 0; i < std::size(states); i += 2) {
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = xcb_window_t(winId());
            message.type = internAtom(connection, "_NET_WM_STATE");
            message.data.data32[0] = 1;  // add
            message.data.data32[1] = states[i];
            message.data.data32[2] = states[i + 1];
            message.data.data32[3] = 1;  // from an application
            xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&message));
        }
        // Window managers without the sticky state (openbox) put a window on every desktop this way.
        xcb_client_message_event_t everyDesktop{};
        everyDesktop.response_type = XCB_CLIENT_MESSAGE;
        everyDesktop.format = 32;
        everyDesktop.window = xcb_window_t(winId());
        everyDesktop.type = internAtom(connection, "_NET_WM_DESKTOP");
        everyDesktop.data.data32[0] = 0xFFFFFFFF;
        everyDesktop.data.data32[1] = 1;
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&everyDesktop));
        xcb_flush(connection);
    }, Qt::QueuedConnection);
    const std::uint32_t never = 0;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(winId()), internAtom(connection, "_NET_WM_USER_TIME"),
                        XCB_ATOM_CARDINAL, 32, 1, &never);
    xcb_flush(connection);
}

// activateWindow() sets the X input focus of an override-redirect window too, but at the time of
// the last event Qt saw, which the server ignores when focus moved later; the press is now.
void OverlayWindow::takeKeyboard() {
    activateWindow();
    xcb_connection_t* connection = x11Connection();
    if (!connection || managed_ || level_ < statusWindowLevel) return;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(winId()), XCB_CURRENT_TIME);
    xcb_flush(connection);
}

void OverlayWindow::setTakesKeyboardOnClick(bool takes) {
    if (takes == takesKeyboardOnClick_) return;
    takesKeyboardOnClick_ = takes;
    applyFlags();
}

void OverlayWindow::setMovableByBackground(bool movable) { movableByBackground_ = movable; }

void OverlayWindow::setManagedResizing(std::optional<ManagedResizing> resizing) {
    if (resizing == managed_) return;
    managed_ = std::move(resizing);
    applyFlags();
}

void OverlayWindow::configureTransparentHosting(QWidget* content) {
    delete layout();
    auto* host = new QVBoxLayout(this);
    host->setContentsMargins(0, 0, 0, 0);
    host->setSpacing(0);
    host->setSizeConstraint(QLayout::SetNoConstraint);
    content->setParent(this);
    content->setAttribute(Qt::WA_TranslucentBackground);
    content->setAutoFillBackground(false);
    content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    host->addWidget(content);
    content->show();
}

void OverlayWindow::restack() {
    std::vector<OverlayWindow*> visible;
    for (OverlayWindow* window : overlays())
        if (window->QWidget::isVisible()) visible.push_back(window);
    std::stable_sort(visible.begin(), visible.end(), [](const OverlayWindow* a, const OverlayWindow* b) { return a->level_ < b->level_; });
    for (OverlayWindow* window : visible) window->raise();
    if (xcb_connection_t* connection = x11Connection()) xcb_flush(connection);
}

bool OverlayWindow::eventFilter(QObject* watched, QEvent* event) {
    // The native window's events, before they are dispatched to the widgets.
    if (watched != windowHandle()) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) break;
        if (takesKeyboardOnClick_) takeKeyboard();
        if (movableByBackground_ && !qobject_cast<QAbstractButton*>(childAt(mouse->position().toPoint()))) {
            if (managed_ || level_ < statusWindowLevel) {
                if (QWindow* window = windowHandle()) window->startSystemMove();
            } else {
                const Point pointer = toOverlay(mouse->globalPosition());
                dragOffset_ = QPointF(pointer.x - frame().origin.x, pointer.y - frame().origin.y);
            }
        }
        break;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!(mouse->buttons() & Qt::LeftButton)) break;
        const Point pointer = toOverlay(mouse->globalPosition());
        if (hook_) hook_({WindowEvent::Kind::leftDrag, pointer});
        if (dragOffset_) setFrame({{pointer.x - dragOffset_->x(), pointer.y - dragOffset_->y()}, frame().size});
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) break;
        dragOffset_.reset();
        if (hook_) hook_({WindowEvent::Kind::leftRelease, toOverlay(mouse->globalPosition())});
        break;
    }
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (hook_) hook_({WindowEvent::Kind::keyPress, {}, key->key(), key->text().toStdString()});
        break;
    }
    default: break;
    }
    return false;
}

void OverlayWindow::closeEvent(QCloseEvent* event) {
    if (closeHandler_ && !closeHandler_()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void OverlayWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Another client or the window manager may have moved the window: the frame follows it. Only a
    // move the server already shows counts: our own move of a managed window reaches the server
    // only once the window manager grants it, and following the old place would undo it.
    if (!animatedFrame_.isAnimating()) {
        const auto server = serverGeometry(*this);
        if (server && server->topLeft() == event->pos() && *server != toGlobal(frame()).toAlignedRect()) {
            const Point origin = toOverlay(QPointF(server->bottomLeft()) + QPointF(0, 1));
            animatedFrame_.set(QRectF(origin.x, origin.y, server->width(), server->height()));
        }
    }
    moves_.notify();
}

}  // namespace platform::ui
