/*
 * Shows the last two steps of a run as rows that slide up one slot when a new step arrives. A
 * summary goes through model_ in apply, which rebuilds rows_ with a start, an end and a fade for
 * each row; motion_ then carries the progress from 0 to 1, and both paintEvent and placeSpinner
 * interpolate with it. Finished rows get a painted check mark, whereas the live row's icon is a
 * child widget laid over the gap that paintRow leaves. Nothing is applied until the first show has
 * seeded the model.
 */
#include <mireluneoverlays/console/AutomationConsoleStepFeed.h>

#include <mireluneoverlays/console/AutomationConsoleStatusIcon.h>
#include <mireluneoverlays/console/AutomationConsoleTone.h>

#include "AutomationConsoleText.h"

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace mireluneoverlays {

namespace {

using Feed = AutomationConsoleStepFeedModel;

}  // namespace

AutomationConsoleStepFeed::AutomationConsoleStepFeed(AutomationConsoleProgressSummary summary, std::string initializingText, double panelFontSize,
                                                     bool isDynamicIsland, QWidget* parent)
    : QWidget(parent),
      model_(std::move(initializingText)),
      summary_(std::move(summary)),
      panelFontSize_(panelFontSize),
      isDynamicIsland_(isDynamicIsland),
      motion_(1.0, [this](const double& progress) { placeRows(progress); }) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The height covers two rows even while one is visible, so the widget does not grow when the
    // second step arrives.
    setFixedHeight(int(std::ceil(Feed::feedHeight(panelFontSize_))));
}

AutomationConsoleStepFeed::~AutomationConsoleStepFeed() = default;

QSize AutomationConsoleStepFeed::sizeHint() const { return {240, int(std::ceil(Feed::feedHeight(panelFontSize_)))}; }

void AutomationConsoleStepFeed::setSummary(AutomationConsoleProgressSummary summary) {
    if (summary == summary_) return;
    summary_ = std::move(summary);
    // Before its first appearance the feed only remembers the summary; appearing applies it.
    if (model_.didSeed()) apply(true);
}

void AutomationConsoleStepFeed::setPanelFontSize(double panelFontSize) {
    if (panelFontSize == panelFontSize_) return;
    panelFontSize_ = panelFontSize;
    setFixedHeight(int(std::ceil(Feed::feedHeight(panelFontSize_))));
    placeRows(motion_.value());
}

// The spinner takes its colour scheme in its constructor, so a change means deleting it and
// letting placeSpinner build another. Row colours are chosen on each paint and need just the
// update.
void AutomationConsoleStepFeed::setDynamicIsland(bool isDynamicIsland) {
    if (isDynamicIsland == isDynamicIsland_) return;
    isDynamicIsland_ = isDynamicIsland;
    delete spinner_;
    spinner_ = nullptr;
    spinnerStep_.reset();
    placeSpinner();
    update();
}

// The first show seeds the model and applies the remembered summary without motion. Later shows
// have nothing to catch up on, because setSummary applies changes itself once the model is seeded.
void AutomationConsoleStepFeed::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (model_.didSeed()) return;
    model_.seedIfNeeded();
    apply(false);
}

void AutomationConsoleStepFeed::hideEvent(QHideEvent* event) {
    // A hidden feed needs no frames: its rows settle where they were going.
    if (motion_.isAnimating()) motion_.set(1.0);
    QWidget::hideEvent(event);
}

// Top of a slot, counted from 0. The index may lie past the visible rows, as a slot is just a
// multiple of row height plus spacing.
double AutomationConsoleStepFeed::rowY(std::size_t index) const { return double(index) * (Feed::rowHeight(panelFontSize_) + Feed::rowSpacing); }

// Compares the rows shown before and after the model takes the summary, matching them by step id.
// With A and B shown and C arriving, B moves from slot 1 to slot 0, C fades in from slot 2 to slot
// 1, and A fades out from slot 0 to one step above the top.
void AutomationConsoleStepFeed::apply(bool animated) {
    std::vector<FeedStep> before;
    // Rows already fading out are left out, so an index in before is also the slot that row was
    // heading for. This must be gathered before rows_ is cleared below.
    for (const Row& row : rows_)
        if (row.fade != Row::Fade::out) before.push_back(row.step);
    const auto change = model_.applySummary(summary_);
    const std::vector<FeedStep> after = model_.visibleSteps();
    const double step = Feed::rowHeight(panelFontSize_) + Feed::rowSpacing;
    rows_.clear();
    for (std::size_t i = 0; i < after.size(); ++i) {
        Row row{after[i], rowY(i), rowY(i)};
        const auto previous = std::find_if(before.begin(), before.end(), [&](const FeedStep& s) { return s.id == after[i].id; });
        if (previous == before.end()) {
            row.fromY = rowY(i) + step;
            row.fade = Row::Fade::in;
        } else {
            // A surviving row starts from its former slot, not from wherever an unfinished slide
            // had brought it.
            row.fromY = rowY(std::size_t(previous - before.begin()));
        }
        rows_.push_back(row);
    }
    // Departing rows go in after the visible ones. They stay in rows_ just long enough to be
    // painted fading, until placeRows drops them.
    for (std::size_t i = 0; i < before.size(); ++i) {
        const bool stays = std::any_of(after.begin(), after.end(), [&](const FeedStep& s) { return s.id == before[i].id; });
        if (!stays) rows_.push_back({before[i], rowY(i), rowY(i) - step, Row::Fade::out});
    }
    QStringList texts;
    for (const FeedStep& step : after) texts.append(consoleText(step.text));
    setAccessibleName(texts.join(QLatin1Char('\n')));
    // Only a new step slides. A change of text or live state within the same step goes straight to
    // progress 1, which also ends a slide still under way.
    if (animated && change == Feed::Change::advanced) {
        motion_.set(0.0);
        motion_.animate(1.0, platform::ui::Animation::spring(0.32, 0.85, 0));
    } else {
        motion_.set(1.0);
    }
}

// Gives the settled slots of the visible steps, regardless of a slide in progress, and leaves out
// rows that are fading away.
std::vector<QRectF> AutomationConsoleStepFeed::rowRects() const {
    std::vector<QRectF> rects;
    const double height = Feed::rowHeight(panelFontSize_);
    for (std::size_t i = 0; i < model_.visibleSteps().size(); ++i)
        rects.emplace_back(Feed::horizontalPadding, rowY(i), width() - 2 * Feed::horizontalPadding, height);
    return rects;
}

// Reads the progress from motion_ instead of its argument. At 1 the departing rows have reached
// zero opacity and can be erased without a visible jump.
void AutomationConsoleStepFeed::placeRows(double) {
    if (motion_.value() >= 1.0) std::erase_if(rows_, [](const Row& row) { return row.fade == Row::Fade::out; });
    placeSpinner();
    update();
}

// Keeps one spinner over the live row, or none. The model clears the live flag of a step when it
// becomes the older one, so at most one row matches here.
void AutomationConsoleStepFeed::placeSpinner() {
    const auto live = std::find_if(rows_.begin(), rows_.end(), [](const Row& row) { return row.step.isLive && row.fade != Row::Fade::out; });
    if (live == rows_.end()) {
        delete spinner_;
        spinner_ = nullptr;
        spinnerStep_.reset();
        return;
    }
    const double size = Feed::iconSize(panelFontSize_);
    // A new live step starts its own spinner from the top.
    if (!spinner_ || spinnerStep_ != live->step.id) {
        delete spinner_;
        spinner_ = new AutomationConsoleStatusIcon(AutomationConsoleProgressState::running, isDynamicIsland_, size, this);
        spinnerStep_ = live->step.id;
        // Qt does not show a child created after its parent became visible, so it needs an
        // explicit show. If the feed is still hidden, showing the feed brings the child along.
        if (isVisible()) spinner_->show();
    }
    const double t = motion_.value();
    // The same interpolation as in paintEvent; if the two differed, the spinner would drift away
    // from its row's text during a slide.
    const double y = live->fromY + (live->toY - live->fromY) * t;
    const double rowHeight = Feed::rowHeight(panelFontSize_);
    spinner_->setGeometry(int(std::lround(Feed::horizontalPadding)), int(std::lround(y + (rowHeight - size) / 2)), int(std::ceil(size)),
                          int(std::ceil(size)));
}

void AutomationConsoleStepFeed::paintRow(QPainter& painter, const Row& row, double y, double opacity) const {
    const double rowHeight = Feed::rowHeight(panelFontSize_);
    const double iconSize = Feed::iconSize(panelFontSize_);
    const double x = Feed::horizontalPadding;
    painter.save();
    painter.setOpacity(opacity);
    if (!row.step.isLive) {
        const double checkSize = iconSize - 1;
        platform::ui::Icons::draw(painter, "checkmark.circle.fill",
                                  QRectF(x + (iconSize - checkSize) / 2, y + (rowHeight - checkSize) / 2, checkSize, checkSize),
                                  platform::ui::Paint::green(), platform::ui::semiboldWeight);
    }
    const AutomationConsoleTone tone = row.step.isLive ? (isDynamicIsland_ ? AutomationConsoleTone::white(0.94) : AutomationConsoleTone::primary(0.9))
                                                       : (isDynamicIsland_ ? AutomationConsoleTone::white(0.62) : AutomationConsoleTone::secondary(0.88));
    const QFont font = platform::ui::qFont(platform::ui::FontSpec::system(Feed::rowFontSize(panelFontSize_), platform::ui::mediumWeight));
    const QFontMetricsF metrics(font);
    // The text starts after the full icon width for live and finished rows alike, so it does not
    // shift sideways when the spinner gives way to the check mark.
    const double textLeft = x + iconSize + Feed::rowSpacing;
    const double textWidth = width() - Feed::horizontalPadding - textLeft;
    painter.setFont(font);
    painter.setPen(tone.resolved(palette()));
    // drawText takes a baseline, so this centres the ascent and descent together. With a row
    // height of 18, ascent 12 and descent 4, the baseline falls 13 below the row's top, leaving 1
    // above and 1 below.
    painter.drawText(QPointF(textLeft, y + (rowHeight + metrics.ascent() - metrics.descent()) / 2),
                     metrics.elidedText(consoleText(row.step.text), Qt::ElideRight, textWidth));
    painter.restore();
}

void AutomationConsoleStepFeed::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Entering rows start below the last slot and leaving rows end above the first, so parts of
    // them lie outside the widget during a slide.
    painter.setClipRect(rect());
    const double t = motion_.value();
    for (const Row& row : rows_) {
        const double y = row.fromY + (row.toY - row.fromY) * t;
        const double opacity = row.fade == Row::Fade::in ? t : row.fade == Row::Fade::out ? 1 - t : 1;
        // The clamp keeps the opacity valid should the spring carry the progress outside 0 to 1.
        paintRow(painter, row, y, std::clamp(opacity, 0.0, 1.0));
    }
}

}  // namespace mireluneoverlays
