/*
 * Shows a transcript as a scrolling column of cards, or a placeholder when there are no items, and
 * keeps the end in view while the user stays there. Setters change the model first and refresh
 * then brings the widgets in line with it. Scrolls to the end are queued until the new cards are
 * laid out, and pendingScrolls_ silences position reports meanwhile. Settled positions go back to
 * the model, which decides whether the new content button shows.
 */
#include <mireluneoverlays/console/AutomationExecutionTranscriptView.h>

#include <mireluneoverlays/console/AutomationExecutionTranscriptItemView.h>

#include "AutomationNewContentButton.h"
#include "AutomationTextView.h"

#include <platform/ui/Paint.h>

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace mireluneoverlays {

namespace {

constexpr int listSpacing = 8;
constexpr int listPadding = 8;
constexpr int placeholderPadding = 12;
constexpr double backgroundRadius = 8;

}  // namespace

AutomationExecutionTranscriptView::AutomationExecutionTranscriptView(std::optional<std::string> transcript, std::string placeholder,
                                                                     double panelFontSize, QWidget* parent)
    : QWidget(parent),
      model_(std::move(transcript), std::move(placeholder), panelFontSize),
      scrollArea_(new QScrollArea(this)),
      content_(new QWidget),
      list_(new QVBoxLayout(content_)),
      newContentButton_(new AutomationNewContentButton(this)),
      scrollPosition_(0.0, [this](const double& position) { scrollArea_->verticalScrollBar()->setValue(int(std::lround(position))); }),
      newContentOpacity_(0.0, [this](const double& opacity) { newContentFade_->setOpacity(opacity); }) {
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setWidgetResizable(true);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list lies on the view's own rounded fill.
    QPalette clear = scrollArea_->viewport()->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    // setWidget below turns filling on for the content widget, which inherits this palette, so
    // Window has to be transparent too or it would cover the rounded fill.
    clear.setColor(QPalette::Window, Qt::transparent);
    scrollArea_->viewport()->setPalette(clear);
    scrollArea_->viewport()->setAutoFillBackground(false);
    content_->setAutoFillBackground(false);
    list_->setContentsMargins(listPadding, listPadding, listPadding, listPadding);
    list_->setSpacing(listSpacing);
    // The stretch stays last and takes the spare height, which keeps a few cards at the top;
    // widgets are inserted before it.
    list_->addStretch(1);
    scrollArea_->setWidget(content_);
    QScrollBar* bar = scrollArea_->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this] { scrollPositionChanged(); });
    // The distance to the end also changes when the content or the viewport changes height without
    // the value moving.
    connect(bar, &QScrollBar::rangeChanged, this, [this] { scrollPositionChanged(); });
    connect(newContentButton_, &QAbstractButton::clicked, this, [this] {
        model_.newContentPressed();
        refreshFollowState();
        scrollToBottom(true);
    });
    // The callback of newContentOpacity_ dereferences this effect, so it has to exist before the
    // opacity first changes.
    newContentFade_ = new QGraphicsOpacityEffect(newContentButton_);
    newContentFade_->setOpacity(0);
    newContentButton_->setGraphicsEffect(newContentFade_);
    newContentButton_->hide();
    refresh();
}

AutomationExecutionTranscriptView::~AutomationExecutionTranscriptView() = default;

QWidget& AutomationExecutionTranscriptView::newContentButton() const { return *newContentButton_; }

// The cards are refreshed before the scroll is requested, since the scroll goes to the end of the
// new list. When the user has scrolled away, follows is false and only the button's state changes.
void AutomationExecutionTranscriptView::setTranscript(std::optional<std::string> transcript) {
    const bool follows = model_.setTranscript(std::move(transcript));
    refresh();
    if (follows) scrollToBottom(false);
    refreshFollowState();
}

void AutomationExecutionTranscriptView::setPlaceholder(std::string placeholder) {
    if (placeholder == model_.placeholder()) return;
    model_.setPlaceholder(std::move(placeholder));
    refresh();
}

void AutomationExecutionTranscriptView::setPanelFontSize(double panelFontSize) {
    if (panelFontSize == model_.panelFontSize()) return;
    model_.setPanelFontSize(panelFontSize);
    refresh();
}

void AutomationExecutionTranscriptView::toggle(const std::string& itemID) {
    model_.toggle(itemID);
    refresh();
}

// Reuses cards by position: card i is given item i whatever it showed before, and widgets are
// created or deleted only for the difference in count.
void AutomationExecutionTranscriptView::refresh() {
    const auto items = model_.items();
    if (items.empty()) {
        if (!placeholder_) {
            placeholder_ = new AutomationTextView({}, AutomationConsoleTone::secondary(), 0);
            placeholder_->setContentsMargins(placeholderPadding, placeholderPadding, placeholderPadding, placeholderPadding);
            list_->insertWidget(0, placeholder_);
        }
        placeholder_->setFont(platform::ui::FontSpec::system(model_.placeholderFontSize(), platform::ui::mediumWeight));
        placeholder_->setText(model_.placeholder());
    } else if (placeholder_) {
        delete placeholder_;
        // Cleared because the next empty transcript tests this pointer to decide whether to build
        // a new placeholder.
        placeholder_ = nullptr;
    }
    // With five cards and three items, the last two go; deleting a widget also takes it out of the
    // layout.
    while (cards_.size() > items.size()) {
        delete cards_.back();
        cards_.pop_back();
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i == cards_.size()) {
            cards_.push_back(new AutomationExecutionTranscriptItemView);
            list_->insertWidget(int(i), cards_.back());
        }
        // The callback keeps its own copy of the ID, as items is gone when the user clicks.
        const std::string id = items[i].id();
        cards_[i]->setItem(items[i], model_.panelFontSize(), model_.isExpanded(id), [this, id] { toggle(id); });
    }
}

void AutomationExecutionTranscriptView::refreshFollowState() {
    const double target = model_.hasUnreadContent() ? 1 : 0;
    // Comparing with the target, not the current opacity, keeps repeated calls from restarting a
    // fade that is already under way.
    if (newContentOpacity_.target() == target) return;
    const auto fade = platform::ui::Animation::easeOut(0.14);
    if (model_.hasUnreadContent()) {
        placeNewContentButton();
        newContentButton_->raise();
        newContentButton_->show();
        newContentOpacity_.animate(1.0, fade);
    } else {
        newContentOpacity_.animate(0.0, fade, [this] {
            // New content may have arrived while the button faded out, so the state is asked again
            // before hiding.
            if (!model_.hasUnreadContent()) newContentButton_->hide();
        });
    }
}

void AutomationExecutionTranscriptView::placeNewContentButton() {
    const QSize size = newContentButton_->sizeHint();
    // The button is larger than its capsule by the shadow margin on each side. With an inset of 14
    // the button would sit 4 from the edge and the capsule 10 further in, at 14.
    const double inset = AutomationExecutionTranscriptViewModel::newContentButtonInset - AutomationNewContentButton::shadowMargin;
    newContentButton_->setGeometry(int(width() - inset - size.width()), int(height() - inset - size.height()), size.width(), size.height());
}

void AutomationExecutionTranscriptView::scrollToBottom(bool animated) {
    // Counted at the request, not at the run: cards added in between lengthen the range, and the
    // old position would look as if the user had left the end.
    ++pendingScrolls_;
    QMetaObject::invokeMethod(
        this,
        [this, animated] {
            // Lowered before the move, or the closing scrollPositionChanged would stop at its
            // guard. With two requests queued, the first run leaves the count at 1 and the second
            // lets the position through.
            --pendingScrolls_;
            // The new cards' layout requests were posted before this call; they settle first.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QScrollBar* bar = scrollArea_->verticalScrollBar();
            if (animated) {
                // The animation starts from where the bar is now, since the user may have moved it
                // after the last animated scroll.
                scrollPosition_.set(bar->value());
                scrollPosition_.animate(bar->maximum(), platform::ui::Animation::easeOut(0.16), [this] { scrollPositionChanged(); });
            } else {
                bar->setValue(bar->maximum());
                // Called directly because setValue emits no signal when the bar is already at its
                // maximum.
                scrollPositionChanged();
            }
        },
        Qt::QueuedConnection);
}

void AutomationExecutionTranscriptView::scrollPositionChanged() {
    // Our own scrolls end at the end; only the user's moves and settled layouts count.
    if (pendingScrolls_ > 0 || scrollPosition_.isAnimating()) return;
    const QScrollBar* bar = scrollArea_->verticalScrollBar();
    model_.updatePinnedState(AutomationExecutionTranscriptViewModel::isEndNear(bar->maximum() - bar->value()));
    refreshFollowState();
}

void AutomationExecutionTranscriptView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(platform::ui::Paint::roundedRect(QRectF(rect()), backgroundRadius), AutomationConsoleTone::primary(0.035).resolved(palette()));
}

void AutomationExecutionTranscriptView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout manages the scroll area or the button, so both are placed by hand on each resize.
    scrollArea_->setGeometry(rect());
    placeNewContentButton();
}

void AutomationExecutionTranscriptView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each time the view is shown it starts at the end, without animation.
    scrollToBottom(false);
}

void AutomationExecutionTranscriptView::hideEvent(QHideEvent* event) {
    // Animations jump to their targets on hiding, and the button gets at once the visibility that
    // the end of its fade would have given it.
    if (scrollPosition_.isAnimating()) scrollPosition_.set(scrollPosition_.target());
    if (newContentOpacity_.isAnimating()) {
        newContentOpacity_.set(newContentOpacity_.target());
        newContentButton_->setVisible(model_.hasUnreadContent());
    }
    QWidget::hideEvent(event);
}

}  // namespace mireluneoverlays
