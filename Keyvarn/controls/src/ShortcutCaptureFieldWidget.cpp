/*
 * Shows a shortcut row as Qt widgets and makes them again when its look changes. A new field is
 * stored first, then the title, container, keycaps and buttons are built from it. While the row is
 * visible and pending, Escape cancels it through a local monitor; an event filter on the top-level
 * window passes a loss of activation to the focus loss monitor, which holds the same cancel
 * action.
 */
#include <keyvarn/controls/ShortcutCaptureFieldWidget.h>

#include <keyvarn/controls/CircularIconButtonWidget.h>
#include <keyvarn/controls/GlassButton.h>
#include <keyvarn/controls/KeycapViewWidget.h>
#include <keyvarn/controls/KeyvarnEnvironment.h>

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace keyvarn {

namespace {

namespace Paint = platform::ui::Paint;
using platform::ui::ColorScheme;

QColor labelInk(ColorScheme scheme) { return scheme == ColorScheme::dark ? Paint::white(0.92) : Paint::black(0.85); }
QColor secondaryInk(ColorScheme scheme) { return scheme == ColorScheme::dark ? Paint::white(0.6) : Paint::black(0.55); }

// The relative luminance of an sRGB colour (WCAG).
double luminance(const QColor& color) {
    // Undoes the sRGB curve, which is a straight line near black and a power above it: a channel
    // of 0.5 becomes about 0.214.
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

// The accent as text: darkened or lightened until it reads at 4.5:1 on the row's background,
// since a light cyan on a light page would not.
QColor readableAccent(QColor accent, const QColor& background) {
    const double back = luminance(background);
    // The cap ends the loop for an accent that cannot reach the ratio: black stays black however
    // often it is multiplied.
    for (int step = 0; step < 20; ++step) {
        const double text = luminance(accent);
        // The lighter of the two goes on top, so the ratio is at least 1. On the light background
        // 246 the luminance is about 0.92, so text must fall to about 0.97 / 4.5 - 0.05 = 0.166;
        // on the dark one it must rise to about 0.27.
        const double ratio = (std::max(text, back) + 0.05) / (std::min(text, back) + 0.05);
        if (ratio >= 4.5) break;
        // Each step divides or multiplies the HSV value by 1.15, so the colour moves away from the
        // background in small steps and stops soon after it is readable.
        accent = back > 0.5 ? accent.darker(115) : accent.lighter(115);
    }
    return accent;
}

// The shortcut container: its fill and edge behind the keycaps and buttons; the edge breathes
// while the control is active.
class CaptureContainer final : public QWidget {
public:
    // The active flag is fixed for the container's life; rebuild() makes a new container instead
    // of changing it. The border's callback holds a guarded pointer, so a call that comes after
    // the widget is gone does nothing.
    CaptureContainer(bool active, QWidget* parent)
        : QWidget(parent), active_(active), border_([self = QPointer<QWidget>(this)] {
              if (self) self->update();
          }) {
        setAttribute(Qt::WA_Hover);
    }

protected:
    void showEvent(QShowEvent*) override {
        if (active_) border_.appear();
    }
    // Runs for an inactive container too, so disappear() is also called without an appear() before
    // it.
    void hideEvent(QHideEvent*) override { border_.disappear(); }
    void enterEvent(QEnterEvent*) override {
        hovered_ = true;
        update();
    }
    void leaveEvent(QEvent*) override {
        hovered_ = false;
        update();
    }
    void paintEvent(QPaintEvent*) override {
        const auto scheme = colorScheme(*this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto shape = Paint::roundedRect(QRectF(rect()), ShortcutCaptureField::containerCornerRadius);
        painter.fillPath(shape, ShortcutCaptureField::containerFill(scheme));
        // The highlight is looked up at each paint, so a style set later on an ancestor shows
        // without a rebuild.
        if (active_)
            Paint::strokeInside(painter, shape, border_.color(keyvarnStyle(*this).highlightColor), BreathingContainerBorder::lineWidth);
        else
            Paint::strokeInside(painter, shape, ShortcutCaptureField::staticContainerBorderColor(scheme, hovered_), 1);
    }

private:
    bool active_;
    bool hovered_ = false;
    BreathingContainerBorder border_;
};

// The keycap area takes clicks over its whole rectangle.
class KeycapArea final : public QWidget {
public:
    KeycapArea(std::function<void()> tap, QWidget* parent) : QWidget(parent), tap_(std::move(tap)) {}

protected:
    // The tap fires on release inside the rectangle, so dragging off before letting go abandons
    // the click.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && tap_) {
            // Called through a local copy, so the function stays whole even if the tap brings this
            // widget to its end.
            auto tap = tap_;
            tap();
        }
    }

private:
    std::function<void()> tap_;
};

// The listening text in the accent.
class ListeningLabel final : public QWidget {
public:
    explicit ListeningLabel(QWidget* parent) : QWidget(parent) {
        // Measured with the same font that paintEvent uses, and rounded up, since a truncated
        // width could clip the text. The size is set once, at construction.
        const QFontMetricsF metrics(platform::ui::qFont(font()));
        setFixedSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(text()) + 2 * ShortcutCaptureField::listeningPadding)),
                     static_cast<int>(std::ceil(metrics.height())) + 2);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(platform::ui::qFont(font()));
        const auto scheme = colorScheme(*this);
        // The contrast needs an opaque colour to measure against, while the container's fill is
        // translucent, so each scheme has a fixed one here.
        const QColor background = scheme == ColorScheme::dark ? QColor(40, 40, 42) : QColor(246, 246, 246);
        painter.setPen(readableAccent(qColor(keyvarnStyle(*this).highlightColor), background));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    static platform::ui::FontSpec font() { return platform::ui::FontSpec::system(11, platform::ui::mediumWeight); }
    static QString text() { return QString::fromStdString(ShortcutCaptureField::listeningText()); }
};

// The borderless clear button: a filled circled cross in the secondary label colour.
class ClearButton final : public QWidget {
public:
    ClearButton(std::function<void()> action, QWidget* parent) : QWidget(parent), action_(std::move(action)) {
        setFixedSize(18, 18);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A filled circle with the cross cut out of it, painted here: the symbol's drawing cuts with
        // an SVG mask, which the SVG renderer does not apply.
        const qreal ratio = devicePixelRatioF();
        // The layer is made in device pixels: at a ratio of 2 the 18 by 18 button gets a 36 by 36
        // image. Setting the ratio on the image keeps the drawing coordinates at 18 by 18.
        QImage symbol(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        symbol.setDevicePixelRatio(ratio);
        // A new QImage holds uninitialised pixels, so it has to be cleared before drawing.
        symbol.fill(Qt::transparent);
        {
            // The block ends this painter before the finished image is drawn below.
            QPainter layer(&symbol);
            layer.setRenderHint(QPainter::Antialiasing);
            QPainterPath circle;
            circle.addEllipse(QRectF(2.5, 2.5, 13, 13));
            layer.fillPath(circle, secondaryInk(colorScheme(*this)));
            // From here drawing erases, so only the cross's coverage matters and not its black.
            // Done directly on the widget, it would also erase the container's fill behind the
            // button, hence the separate layer.
            layer.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            platform::ui::Icons::draw(layer, "xmark", QRectF(5.5, 5.5, 7, 7), Paint::black(), platform::ui::boldWeight);
        }
        painter.drawImage(QPointF(0, 0), symbol);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && action_) {
            auto action = action_;
            action();
        }
    }

private:
    std::function<void()> action_;
};

}  // namespace

ShortcutCaptureFieldWidget::ShortcutCaptureFieldWidget(ShortcutCaptureField field, QWidget* parent)
    : QWidget(parent), field_(std::move(field)) {
    // The layout must exist before rebuild(), which fetches it through layout() and fills it.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, static_cast<int>(ShortcutCaptureField::rowVerticalPadding), 0,
                            static_cast<int>(ShortcutCaptureField::rowVerticalPadding));
    row->setSpacing(static_cast<int>(ShortcutCaptureField::rowSpacing));
    rebuild();
}

ShortcutCaptureFieldWidget::~ShortcutCaptureFieldWidget() {
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
}

// The pages hand the field on at every change of their model; its parts call the actions through
// field_, so they are made again only when the field draws differently.
void ShortcutCaptureFieldWidget::setField(ShortcutCaptureField field) {
    // Both comparisons need the old field, so they come before the move.
    const bool pendingChanged = field.isPendingConfirmation != field_.isPendingConfirmation;
    const bool redraws = !field.drawsLike(field_);
    field_ = std::move(field);
    // Renewed even when nothing is redrawn, because drawsLike() ignores callbacks and the cancel
    // action may be a new one.
    focusLossMonitor_ = {field_.isActive(), field_.onCancelPending};
    if (redraws) rebuild();
    // A hidden row installs nothing here; showEvent() sets the monitor up from field_ when the row
    // appears.
    if (pendingChanged && isVisible()) escapeMonitor_.setupEscapeMonitor(field_.isPendingConfirmation, field_.onCancelPending);
}

void ShortcutCaptureFieldWidget::rebuild() {
    auto* row = static_cast<QHBoxLayout*>(layout());
    while (auto* item = row->takeAt(0)) {
        // A part may be the one whose click led here, so it goes once the click is over.
        if (auto* widget = item->widget()) {
            // Hidden at once, since the deferred deletion would leave the old part visible among
            // the new ones until then.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands the item over to the caller; deleting it does not delete its widget.
        delete item;
    }
    // The old parts still exist until their deferred deletion, so the pointers are cleared now.
    // Whatever the branches below do not make stays null.
    title_ = container_ = keycapArea_ = confirm_ = cancel_ = clear_ = nullptr;
    assign_ = nullptr;
    focusLossMonitor_ = {field_.isActive(), field_.onCancelPending};

    const auto scheme = colorScheme(*this);
    if (field_.showsTitle()) {
        auto* title = new QLabel(QString::fromStdString(field_.title), this);
        title->setFont(platform::ui::qFont(platform::ui::FontSpec::system(13)));
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, labelInk(scheme));
        title->setPalette(palette);
        row->addWidget(title);
        title_ = title;
    }
    // Takes the spare width, so the control sits at the far end with or without a title.
    row->addStretch(1);
    // Without a container the row is only the assign button, and the early return leaves the
    // container, keycap area and trailing button pointers null.
    if (!field_.showsContainer()) {
        assign_ = new GlassButton("keyboard", field_.assignShortcutTitle, [this] { field_.clickAssign(); }, this);
        row->addWidget(assign_);
        return;
    }
    container_ = new CaptureContainer(field_.hasBreathingBorder(), this);
    auto* inside = new QHBoxLayout(container_);
    const int padding = static_cast<int>(ShortcutCaptureField::containerPadding);
    inside->setContentsMargins(padding, padding, padding, padding);
    inside->setSpacing(static_cast<int>(ShortcutCaptureField::containerSpacing));

    keycapArea_ = new KeycapArea([this] { field_.tapKeycapArea(); }, container_);
    auto* keycaps = new QHBoxLayout(keycapArea_);
    keycaps->setContentsMargins(0, 0, 0, 0);
    keycaps->setSpacing(static_cast<int>(ShortcutCaptureField::keycapSpacing));
    // The label and the keycaps exclude each other: keycapLabels() is empty while listening, so
    // the loop below then adds nothing.
    if (field_.keycapArea() == ShortcutCaptureField::KeycapArea::listening) keycaps->addWidget(new ListeningLabel(keycapArea_));
    const auto labels = field_.keycapLabels();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // Pending keycaps are given their position, so three labels get 0, 1 and 2; settled ones
        // get no index.
        const bool pending = field_.isPendingConfirmation;
        keycaps->addWidget(new KeycapViewWidget(KeycapView{labels[i], pending}, pending ? std::optional<int>(static_cast<int>(i)) : std::nullopt,
                                                keycapArea_));
    }
    inside->addWidget(keycapArea_);

    switch (field_.trailing()) {
    case ShortcutCaptureField::Trailing::confirmAndCancel:
        confirm_ = new CircularIconButtonWidget("checkmark", true, [this] { field_.clickConfirm(); }, container_);
        cancel_ = new CircularIconButtonWidget("xmark", false, [this] { field_.clickCancel(); }, container_);
        inside->addWidget(confirm_);
        // The layout already puts containerSpacing between the two buttons, and this adds the
        // difference to 6. If containerSpacing were 4, it would add 2.
        inside->addSpacing(6 - static_cast<int>(ShortcutCaptureField::containerSpacing));
        inside->addWidget(cancel_);
        break;
    case ShortcutCaptureField::Trailing::cancel:
        cancel_ = new CircularIconButtonWidget("xmark", false, [this] { field_.clickCancel(); }, container_);
        inside->addWidget(cancel_);
        break;
    case ShortcutCaptureField::Trailing::clear:
        clear_ = new ClearButton([this] { field_.clickClear(); }, container_);
        inside->addWidget(clear_);
        break;
    case ShortcutCaptureField::Trailing::none:
        break;
    }
    row->addWidget(container_);
}

void ShortcutCaptureFieldWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    escapeMonitor_.setupEscapeMonitor(field_.isPendingConfirmation, field_.onCancelPending);
    watchWindow();
}

void ShortcutCaptureFieldWidget::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Otherwise Escape pressed elsewhere in the application would still cancel a row that is out
    // of sight.
    escapeMonitor_.remove();
}

void ShortcutCaptureFieldWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange) watchWindow();
}

// Moves the event filter to the present top-level window. It runs at each show as well as on
// ParentChange, because Qt sends that event to the reparented widget itself and not to its
// descendants, so a row moved along with an ancestor hears nothing.
void ShortcutCaptureFieldWidget::watchWindow() {
    QWidget* current = window();
    if (current == watchedWindow_) return;
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = current;
    if (watchedWindow_) watchedWindow_->installEventFilter(this);
}

// The timer carries a copy of the focus loss monitor as it stood at deactivation, so a setField()
// in between does not change which callback it holds.
bool ShortcutCaptureFieldWidget::eventFilter(QObject* watched, QEvent* event) {
    // The window also loses activation while it is being closed or destroyed, so the cancel comes
    // on the next turn, when only a row that still exists receives it.
    if (watched == watchedWindow_ && event->type() == QEvent::WindowDeactivate)
        QTimer::singleShot(0, this, [monitor = focusLossMonitor_] { monitor.windowResignedKey(); });
    // The filter only watches; the window still handles its event.
    return false;
}

}  // namespace keyvarn
