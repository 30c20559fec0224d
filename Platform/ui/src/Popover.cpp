/*
 * Places a popup beside an anchor widget, draws body and arrow as one outline, and reports its
 * closing through a binding. placement() is pure geometry; reposition() feeds it the anchor's
 * global rectangle, the content's size and the screen's available area, and keeps the result for
 * paintEvent(). The position is worked out again when the popover is presented, when content is
 * set while it is visible, and when the content asks for a new layout.
 */
#include <platform/ui/Popover.h>

#include <platform/ui/Paint.h>
#include <platform/ui/SemanticColors.h>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace platform::ui {

namespace {

enum class Side { above, below, left, right };

Side sideOf(Popover::Edge edge, bool rightToLeft) {
    switch (edge) {
        case Popover::Edge::top: return Side::above;
        case Popover::Edge::bottom: return Side::below;
        case Popover::Edge::leading: return rightToLeft ? Side::right : Side::left;
        case Popover::Edge::trailing: return rightToLeft ? Side::left : Side::right;
    }
    return Side::below;
}

Popover::Edge opposite(Popover::Edge edge) {
    switch (edge) {
        case Popover::Edge::top: return Popover::Edge::bottom;
        case Popover::Edge::bottom: return Popover::Edge::top;
        case Popover::Edge::leading: return Popover::Edge::trailing;
        case Popover::Edge::trailing: return Popover::Edge::leading;
    }
    return edge;
}

// The room between the anchor and the screen's edge on that side.
int roomOn(Side side, const QRect& anchor, const QRect& screen) {
    switch (side) {
        case Side::above: return anchor.top() - screen.top();
        case Side::below: return screen.bottom() - anchor.bottom();
        case Side::left: return anchor.left() - screen.left();
        case Side::right: return screen.right() - anchor.right();
    }
    return 0;
}

// `start` moved so that [start, start + length) lies in [low, high), the low end winning.
int slid(int start, int length, int low, int high) { return std::max(low, std::min(start, high - length)); }

}  // namespace

Popover::Placement Popover::placement(const QRect& anchor, const QSize& size, Edge preferred, const QRect& screen,
                                      bool rightToLeft) {
    Edge edge = preferred;
    Side side = sideOf(edge, rightToLeft);
    const bool vertical = side == Side::above || side == Side::below;
    const int needed = arrowLength + (vertical ? size.height() : size.width());
    const Side other = sideOf(opposite(edge), rightToLeft);
    // Flips only if the preferred side is too small and the opposite one is large enough. If
    // neither fits, the preferred side stays and the frame may run off the screen there, since
    // only the other axis is slid.
    if (roomOn(side, anchor, screen) < needed && roomOn(other, anchor, screen) >= needed) {
        edge = opposite(edge);
        side = other;
    }

    Placement placed;
    placed.edge = edge;
    const QPoint middle(anchor.x() + anchor.width() / 2, anchor.y() + anchor.height() / 2);
    // The arrow keeps clear of the rounded corners.
    const int inset = cornerRadius + arrowWidth / 2;
    if (vertical) {
        // QRect::right() is the last column inside, so one is added for the exclusive end. On a
        // screen from 0 to 1920, a body 300 wide centred on 1900 would start at 1750 and is slid
        // to 1620.
        const int x = slid(middle.x() - size.width() / 2, size.width(), screen.left(), screen.right() + 1);
        const int height = size.height() + arrowLength;
        // The frame includes the arrow and touches the anchor: it starts on the row after the
        // anchor's last one, or ends on the row before its first.
        const int y = side == Side::below ? anchor.bottom() + 1 : anchor.top() - height;
        placed.frame = QRect(x, y, size.width(), height);
        placed.content = QRect(0, side == Side::below ? arrowLength : 0, size.width(), size.height());
        // The tip is relative to the frame, so it keeps pointing at the anchor's middle after a
        // slide: 1900 - 1620 gives 280, then held inside the corners. The inner max keeps the
        // upper bound from falling below the lower one on a narrow body, which std::clamp does not
        // allow.
        const int tipX = std::clamp(middle.x() - x, inset, std::max(inset, size.width() - inset));
        placed.arrowTip = QPoint(tipX, side == Side::below ? 0 : height);
    } else {
        const int y = slid(middle.y() - size.height() / 2, size.height(), screen.top(), screen.bottom() + 1);
        const int width = size.width() + arrowLength;
        const int x = side == Side::right ? anchor.right() + 1 : anchor.left() - width;
        placed.frame = QRect(x, y, width, size.height());
        placed.content = QRect(side == Side::right ? arrowLength : 0, 0, size.width(), size.height());
        const int tipY = std::clamp(middle.y() - y, inset, std::max(inset, size.height() - inset));
        placed.arrowTip = QPoint(side == Side::right ? 0 : width, tipY);
    }
    return placed;
}

Popover::Popover(QWidget& anchor, Edge arrowEdge, Binding<bool> isPresented)
    : QWidget(&anchor, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      anchor_(&anchor),
      arrowEdge_(arrowEdge),
      isPresented_(std::move(isPresented)) {
    // Qt deletes the popover after an accepted close, so a plain pointer to it must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    // A window does not take its parent's palette unless told to: the anchor's forced appearance.
    setAttribute(Qt::WA_WindowPropagation);
    setPalette(anchor.palette());
}

Popover::~Popover() = default;

void Popover::setContent(QWidget* content) {
    if (content_) content_->removeEventFilter(this);
    content_ = content;
    if (!content_) return;
    // Reparenting makes the popover the owner, so the content is deleted with it.
    content_->setParent(this);
    content_->installEventFilter(this);
    if (isVisible()) reposition();
}

void Popover::present() {
    // Comes before show(), so that the window appears in its place and the first paint has a
    // placement to draw.
    reposition();
    show();
}

void Popover::reposition() {
    if (!anchor_) return;
    QSize size = content_ ? content_->sizeHint().expandedTo(content_->minimumSize()).boundedTo(content_->maximumSize())
                          : QSize(0, 0);
    // The hint's height belongs to the hint's own width; wrapped content needs the height for the
    // width settled above.
    if (content_ && content_->hasHeightForWidth()) size.setHeight(content_->heightForWidth(size.width()));
    // The popover is a window of its own, so its geometry is in global coordinates, not the
    // anchor's.
    const QRect anchorRect(anchor_->mapToGlobal(QPoint(0, 0)), anchor_->size());
    const QScreen* screen = anchor_->screen() ? anchor_->screen() : QGuiApplication::primaryScreen();
    // Without a screen, a huge area starting at the anchor's top left corner is used: there is
    // room below and to the right, none above or to the left.
    const QRect available = screen ? screen->availableGeometry() : QRect(anchorRect.topLeft(), QSize(1 << 20, 1 << 20));
    placement_ = placement(anchorRect, size, arrowEdge_, available, anchor_->layoutDirection() == Qt::RightToLeft);
    setGeometry(placement_.frame);
    if (content_) content_->setGeometry(placement_.content);
    update();
}

void Popover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half point inset puts the one point wide outline on whole pixels instead of across two.
    const QRectF body = QRectF(placement_.content).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape = Paint::roundedRect(body, cornerRadius);
    const QPointF tip = QPointF(placement_.arrowTip) + QPointF(0.5, 0.5);
    // The branches below tell the arrow's side from where the tip lies beyond the body, not from
    // the placement's edge.
    QPainterPath arrow;
    const double half = arrowWidth / 2.0;
    // The arrow's base lies one point inside the body, so the two shapes join without a seam.
    if (tip.y() <= body.top()) {
        arrow.addPolygon(QPolygonF({QPointF(tip.x() - half, body.top() + 1), tip, QPointF(tip.x() + half, body.top() + 1)}));
    } else if (tip.y() >= body.bottom()) {
        arrow.addPolygon(QPolygonF({QPointF(tip.x() - half, body.bottom() - 1), tip, QPointF(tip.x() + half, body.bottom() - 1)}));
    } else if (tip.x() <= body.left()) {
        arrow.addPolygon(QPolygonF({QPointF(body.left() + 1, tip.y() - half), tip, QPointF(body.left() + 1, tip.y() + half)}));
    } else {
        arrow.addPolygon(QPolygonF({QPointF(body.right() - 1, tip.y() - half), tip, QPointF(body.right() - 1, tip.y() + half)}));
    }
    // Uniting the shapes gives a single outline, so no line is stroked across the arrow's base.
    shape = shape.united(arrow).simplified();
    painter.fillPath(shape, palette().color(QPalette::Window));
    Paint::strokeCentred(painter, shape, SemanticColors::primary(*this, 0.15), 1);
}

void Popover::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Popover::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    dismissed();
}

bool Popover::eventFilter(QObject* watched, QEvent* event) {
    // A hidden popover needs no update, because present() measures the content again. The event is
    // still passed on to the content.
    if (watched == content_ && event->type() == QEvent::LayoutRequest && isVisible()) reposition();
    return QWidget::eventFilter(watched, event);
}

// Writes false to the binding at most once. The flag is set before the setter runs, so a setter
// that leads back here does nothing more.
void Popover::dismissed() {
    if (dismissed_) return;
    dismissed_ = true;
    if (isPresented_.set) isPresented_.set(false);
}

}  // namespace platform::ui
