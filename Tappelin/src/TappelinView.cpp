#include <tappelin/TappelinView.h>

#include "KeyCapPainter.h"

#include <tappelin/KeyPressOverlays.h>
#include <tappelin/TappelinModelProtocol.h>

#include <platform/ui/FormwellStyle.h>
#include <platform/ui/Paint.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace tappelin {

struct TappelinView::Hit {
    KeyCapView cap;
    QRectF frame;
};

TappelinView::TappelinView(TappelinModelProtocol& model, bool isMini, double scale, QWidget* parent, TappelinViewModel::Random random)
    : QWidget(parent),
      viewModel_(model, isMini, scale, std::move(random)),
      drag_(!isMini),
      battery_([this] { update(); }),
      glowOpacity_(viewModel_.glow() ? 1.0 : 0.0, [this](const double&) { update(); }) {
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&model.changes(), &platform::ui::Notifier::changed, this, [this] { update(); });
    connect(&viewModel_.changes(), &platform::ui::Notifier::changed, this, [this] {
        applyColorScheme();
        update();
    });
    applyColorScheme();
}

TappelinView::~TappelinView() = default;

QRectF TappelinView::keyboardFrame() const {
    const double s = viewModel_.scale();
    const QSizeF size(TappelinViewModel::designWidth * s, TappelinViewModel::designHeight * s);
    return {QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size};
}

bool TappelinView::isDarkModeActive() const {
    // Without a colour-scheme query, the system scheme is what the inherited palette shows.
    const QPalette inherited = parentWidget() ? parentWidget()->palette() : QApplication::palette();
    const bool systemIsDark = inherited.color(QPalette::Window).lightness() < 128;
    return viewModel_.isDarkModeActive(systemIsDark ? platform::ui::ColorScheme::dark : platform::ui::ColorScheme::light);
}

void TappelinView::applyColorScheme() {
    const auto scheme = viewModel_.requestedColorScheme();
    if (!scheme) {
        setPalette(QPalette());  // sets no role: the window's own palette applies
        return;
    }
    setPalette(platform::ui::FormwellStyle::palette(*scheme));
}

std::optional<QRectF> TappelinView::capFrame(const KeyItem& key) {
    const QPointF origin = keyboardFrame().topLeft();
    for (auto& placed : viewModel_.layout(isDarkModeActive()))
        for (const auto& cap : placed.container.caps())
            if (cap.cap.key == key) return cap.frame.translated(placed.frame.topLeft() + origin);
    return std::nullopt;
}

double TappelinView::burstPhase(const base::UUID& id) {
    const platform::Duration now = platform::ui::FrameClock::shared().uptime();
    auto [start, inserted] = burstStarts_.try_emplace(id, now);
    const double fraction = std::clamp((now - start->second).count() / burstAnimation().duration, 0.0, 1.0);
    if (fraction < 1 && !burstFrames_) burstFrames_ = platform::ui::FrameClock::shared().subscribe([this](platform::Duration) { update(); });
    return platform::ui::curveProgress(burstAnimation().curve, fraction);
}

std::pair<double, double> TappelinView::growth(const KeyCapView& cap) {
    auto& progress = highlightProgress_[cap.key.id];
    const double target = cap.isHighlighted ? 1 : 0;
    if (!progress) {
        progress = std::make_unique<platform::ui::AnimatedValue<double>>(target, [this](const double&) { update(); });
    } else if (progress->target() != target) {
        progress->animate(target, cap.highlightAnimation());
    }
    KeyCapView grown = cap;
    grown.isHighlighted = true;
    const auto [width, height] = grown.growth();
    const double p = progress->value();
    return {1 + (width - 1) * p, 1 + (height - 1) * p};
}

void TappelinView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const bool isDark = isDarkModeActive();
    const QRectF frame = keyboardFrame();
    const QPainterPath outline = platform::ui::Paint::roundedRect(frame, viewModel_.cornerRadius());

    painter.translate(frame.center());
    painter.scale(viewModel_.contentScale(), viewModel_.contentScale());
    painter.translate(-frame.center());
    painter.setOpacity(viewModel_.contentOpacity());

    const auto backgrounds = viewModel_.panelBackgrounds(isDark);
    if (backgrounds.isMaterial) {
        // A window manager may draw no shadow for an override-redirect window: the panel draws its own.
        platform::ui::Paint::drawShadow(painter, outline, {platform::ui::Paint::black(0.25), 10 * viewModel_.scale(), {0, 0}});
        platform::ui::Paint::fillUltraThinMaterial(painter, outline);
    } else {
        painter.fillPath(outline, backgrounds.base);
    }
    painter.fillPath(outline, backgrounds.tint);

    battery_.update({viewModel_.model().batterySequenceState(), viewModel_.model().siriRemoteBatteryLevel(), viewModel_.scale(),
                     viewModel_.model().batteryShakeTrigger()});
    std::vector<Hit> highlighted;
    std::vector<base::UUID> liveBursts;
    const auto phase = [this](const base::UUID& id) { return burstPhase(id); };
    for (auto& placed : viewModel_.layout(isDark))
        for (auto& cap : placed.container.caps()) {
            const QRectF capFrame = cap.frame.translated(placed.frame.topLeft() + frame.topLeft());
            for (const auto& id : cap.cap.burstLayerIDs) liveBursts.push_back(id);
            if (cap.cap.zIndex() > 0) {
                highlighted.push_back({cap.cap, capFrame});
                continue;
            }
            KeyCapPainter::paint(painter, cap.cap, capFrame, growth(cap.cap), phase, battery_);
        }
    for (const Hit& hit : highlighted) KeyCapPainter::paint(painter, hit.cap, hit.frame, growth(hit.cap), phase, battery_);
    std::erase_if(burstStarts_, [&](const auto& entry) { return std::find(liveBursts.begin(), liveBursts.end(), entry.first) == liveBursts.end(); });
    const platform::Duration now = platform::ui::FrameClock::shared().uptime();
    if (std::none_of(burstStarts_.begin(), burstStarts_.end(),
                     [&](const auto& entry) { return (now - entry.second).count() < burstAnimation().duration; }))
        burstFrames_.reset();

    platform::ui::Paint::strokeCentred(painter, outline, viewModel_.borderColor(isDark), TappelinViewModel::borderWidth);
    // The glow fades in and out where it was last drawn.
    const auto glow = viewModel_.glow();
    if (glow) lastGlow_ = glow;
    if (const double target = glow ? 1 : 0; glowOpacity_.target() != target) glowOpacity_.animate(target, TappelinViewModel::glowAnimation());
    if (lastGlow_ && glowOpacity_.value() > 0) {
        const auto& shown = lastGlow_;
        painter.save();
        painter.setClipPath(outline);
        painter.setOpacity(painter.opacity() * glowOpacity_.value());
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
        const QPointF centre(frame.left() + shown->centre.x() * frame.width(), frame.top() + shown->centre.y() * frame.height());
        QRadialGradient gradient(centre, shown->radius);
        for (const auto& stop : shown->stops) gradient.setColorAt(stop.location, stop.color);
        painter.fillRect(frame, gradient);
        painter.restore();
    }
}

std::optional<TappelinView::Hit> TappelinView::hitAt(QPointF location) {
    const QPointF origin = keyboardFrame().topLeft();
    for (auto& placed : viewModel_.layout(isDarkModeActive()))
        for (auto& cap : placed.container.caps()) {
            const QRectF capFrame = cap.frame.translated(placed.frame.topLeft() + origin);
            if (capFrame.contains(location)) return Hit{cap.cap, capFrame};
        }
    return std::nullopt;
}

void TappelinView::hoverAt(QPointF location) {
    if (keyboardFrame().contains(location)) viewModel_.hover(location - keyboardFrame().topLeft());
    auto hit = hitAt(location);
    const std::optional<std::string> id = hit ? std::optional(hit->cap.key.id) : std::nullopt;
    if (id == hoveredCapID_) return;
    if (hoveredCapID_) {
        // The cap that the pointer left, as this evaluation describes it.
        for (auto& placed : viewModel_.layout(isDarkModeActive()))
            for (auto& cap : placed.container.caps())
                if (cap.cap.key.id == *hoveredCapID_) cap.cap.hover(false);
    }
    hoveredCapID_ = id;
    if (hit) hit->cap.hover(true);
}

void TappelinView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (auto hit = hitAt(event->position())) {
        pressedCapID_ = hit->cap.key.id;
        return;
    }
    draggingBackground_ = true;
    drag_.dragChanged();
}

void TappelinView::mouseMoveEvent(QMouseEvent* event) {
    if (draggingBackground_) {
        drag_.dragChanged();
        return;
    }
    hoverAt(event->position());
}

void TappelinView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (draggingBackground_) {
        draggingBackground_ = false;
        drag_.dragEnded();
        return;
    }
    auto hit = hitAt(event->position());
    if (hit && pressedCapID_ == hit->cap.key.id) hit->cap.tap();
    pressedCapID_.reset();
}

void TappelinView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    hoverAt({-1, -1});
    viewModel_.hoverEnded();
}

void TappelinView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    viewModel_.appear();
}

void TappelinView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    viewModel_.disappear();
}

}  // namespace tappelin
