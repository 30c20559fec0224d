/*
 * Draws the most used words as a card of drifting, hoverable tokens. setEntries ranks the words,
 * measures and blurs each one, and lays them out; states_ tracks which have appeared and which is
 * hovered, and calls tokensChanged to start the matching animations. Painting reads the animated
 * values afresh each time, so an animation step has only to request an update. words_ holds the
 * order and tokens_ the drawing state by word, and both must cover the same words, because lookups
 * use at and would throw.
 */
#include <sonatrasettings/history/StatsWordCloudSection.h>

#include "../SonatraSettingsStrings.h"
#include "HistoryLook.h"

#include <platform/Scheduler.h>
#include <platform/ui/Appearance.h>
#include <platform/ui/TextMeasurer.h>

#include <base/NumberFormatter.h>

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace sonatrasettings {
namespace {

constexpr double cloudPaddingX = 12;
constexpr double cloudPaddingY = 10;
constexpr double cloudTitleSpacing = 8;
constexpr double cloudTitleSize = 11;
constexpr double emptyHeight = 90;
constexpr double hoverScale = 1.1;

// Measuring, blurring and painting all take their font from here, so a word fits the box it was
// laid out in.
platform::ui::FontSpec tokenFont(int rank, int total) {
    return platform::ui::FontSpec::system(StatsWordCloud::fontSize(rank, total), StatsWordCloud::fontWeight(rank, total));
}

double cloudTitleHeight() { return platform::ui::TextMeasurer::shared().lineHeight(platform::ui::FontSpec::system(cloudTitleSize, platform::ui::semiboldWeight)); }

// A soft copy of the word for the moment before it appears: shrunk and enlarged again, which
// spreads each pixel over about three points.
QImage blurredWord(const QString& word, const QFont& font, const QColor& color, QSizeF size) {
    // Leaves room for the blur to spread past the word's box. paintToken shifts the image back by
    // the same 4, so the two must change together.
    const int margin = 4;
    QImage image(QSize(static_cast<int>(std::ceil(size.width())) + 2 * margin, static_cast<int>(std::ceil(size.height())) + 2 * margin),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRectF(margin, margin, size.width(), size.height()), Qt::AlignCenter, word);
    painter.end();
    // A very small image still keeps one pixel each way, as scaling to an empty size would yield
    // no image.
    const QSize small(std::max(1, image.width() / 3), std::max(1, image.height() / 3));
    return image.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

StatsWordCloudSection::StatsWordCloudSection(QWidget* parent)
    : QWidget(parent),
      states_(platform::Scheduler::shared(), [this] { tokensChanged(); }),
      hover_(0, [this](const double&) { update(); }) {
    // Without tracking, Qt reports moves only while a button is held, and hovering would not work.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAccessibleName(QString::fromStdString(localized("Frequently Used Words")));
}

StatsWordCloudSection::~StatsWordCloudSection() = default;

void StatsWordCloudSection::setEntries(const std::vector<keelbase::VoiceOperationHistoryEntry>& entries) {
    auto words = StatsWordCloud::topWords(entries);
    const bool sameWords = words == words_;
    words_ = std::move(words);
    // An unchanged list leaves sizes, positions and running animations alone, so a recompute with
    // the same result does not disturb the cloud.
    if (sameWords) return;
    const bool reduceMotion = platform::ui::reduceMotion();
    // Words that stay carry over their token with its position and appearance; words that dropped
    // out are destroyed when tokens_ is replaced below.
    std::map<std::string, Token> kept;
    const int total = static_cast<int>(words_.size());
    for (int rank = 0; rank < total; ++rank) {
        const auto& word = words_[static_cast<std::size_t>(rank)].word;
        auto found = tokens_.find(word);
        Token token;
        if (found != tokens_.end()) token = std::move(found->second);
        // The empty rectangle marks a token that has not been placed yet; layoutTokens sets such a
        // token directly instead of gliding it in from the corner.
        if (!token.rect) token.rect = std::make_unique<platform::ui::AnimatedValue<QRectF>>(QRectF(), [this](const QRectF&) { update(); });
        if (!token.appearance) token.appearance = std::make_unique<platform::ui::AnimatedValue<double>>(0.0, [this](const double&) { update(); });
        const auto font = tokenFont(rank, total);
        // Size and blurred copy depend on rank and total, so they are renewed for words that were
        // kept as well.
        token.size = {platform::ui::TextMeasurer::shared().width(word, font), platform::ui::TextMeasurer::shared().lineHeight(font)};
        token.blurred = blurredWord(QString::fromStdString(word), platform::ui::qFont(font),
                                    StatsWordCloud::paletteColor(StatsWordCloud::prominence(rank, total)), token.size);
        kept.emplace(word, std::move(token));
    }
    // Has to precede the calls below, which look up the new words in tokens_ or walk through it.
    tokens_ = std::move(kept);
    states_.show(words_, reduceMotion);
    tokensChanged();
    // A new word list takes its places at once; gliding is kept for changes of width.
    layoutTokens(false);
    QStringList labels;
    for (const auto& word : words_) labels << QString::fromStdString(StatsWordCloud::accessibilityLabel(word));
    setAccessibleDescription(labels.join('\n'));
    // Other words can wrap to another number of rows, so the parent layout must ask for the size
    // again.
    updateGeometry();
    update();
}

std::vector<QSizeF> StatsWordCloudSection::tokenSizes() const {
    std::vector<QSizeF> sizes;
    for (const auto& word : words_) sizes.push_back(tokens_.at(word.word).size);
    return sizes;
}

QRectF StatsWordCloudSection::cloudRect() const {
    const double top = cloudPaddingY + cloudTitleHeight() + cloudTitleSpacing;
    const double inner = std::max(0.0, width() - 2 * cloudPaddingX);
    const double height = words_.empty() ? emptyHeight : layout_.sizeThatFits(inner, tokenSizes()).height();
    return {cloudPaddingX, top, inner, height};
}

// Adds up the same parts as cloudRect plus the bottom padding, so a change to one belongs in the
// other. Rounding up keeps a fraction of the last row from being cut off.
int StatsWordCloudSection::heightForWidth(int width) const {
    const double inner = std::max(0.0, width - 2 * cloudPaddingX);
    const double cloud = words_.empty() ? emptyHeight : layout_.sizeThatFits(inner, tokenSizes()).height();
    return static_cast<int>(std::ceil(cloudPaddingY + cloudTitleHeight() + cloudTitleSpacing + cloud + cloudPaddingY));
}

QSize StatsWordCloudSection::sizeHint() const { return {600, heightForWidth(600)}; }

// These are the positions at this moment of a glide, so hovering follows a moving word. Drift and
// scale are left out, which keeps the hover area still while the word floats.
std::vector<QRectF> StatsWordCloudSection::tokenRects() const {
    std::vector<QRectF> rects;
    for (const auto& word : words_) rects.push_back(tokens_.at(word.word).rect->value());
    return rects;
}

void StatsWordCloudSection::layoutTokens(bool animated) {
    if (words_.empty()) return;
    const QRectF cloud = cloudRect();
    // Placements come back in the order of tokenSizes, which is the order of words_, and are
    // relative to the cloud, hence the shift by its top left corner.
    const auto placements = layout_.computePlacements(tokenSizes(), cloud.size());
    for (std::size_t i = 0; i < words_.size(); ++i) {
        auto& rect = *tokens_.at(words_[i].word).rect;
        const QRectF target = placements[i].translated(cloud.topLeft());
        if (animated && !rect.value().isNull()) {
            rect.animate(target, platform::ui::Animation::easeOut(0.28));
        } else {
            rect.set(target);
        }
    }
}

void StatsWordCloudSection::resizeEvent(QResizeEvent*) {
    const int width = static_cast<int>(std::lround(cloudRect().width()));
    // A stored width of 0 means no layout has happened yet, so the first one does not glide. Going
    // from a cloud 600 wide to 700 does, while a change of height alone sets the places directly.
    const bool animated = cloudWidth_ != 0 && width != cloudWidth_;
    cloudWidth_ = width;
    layoutTokens(animated);
}

void StatsWordCloudSection::tokensChanged() {
    const bool reduceMotion = platform::ui::reduceMotion();
    for (auto& [word, token] : tokens_) {
        const double target = states_.hasAppeared(word) ? 1 : 0;
        // Animates only where the target differs, so a token already on its way is not restarted
        // whenever another one appears.
        if (token.appearance->target() != target) token.appearance->animate(target, StatsWordCloud::appearanceAnimation(reduceMotion));
    }
    // Growth starts from 0 for a newly hovered word, and without a hovered word the value simply
    // stays at 0.
    hover_.set(0);
    if (states_.hovered()) hover_.animate(1, StatsWordCloud::hoverAnimation(true, reduceMotion));
    update();
}

void StatsWordCloudSection::showEvent(QShowEvent*) { updateDrift(); }

// Dropping the subscription stops the frame updates while the section is hidden.
void StatsWordCloudSection::hideEvent(QHideEvent*) { drift_.reset(); }

void StatsWordCloudSection::updateDrift() {
    if (platform::ui::reduceMotion() || words_.empty()) {
        drift_.reset();
        return;
    }
    // An existing subscription is kept, so repeated calls do not add a second one.
    if (!drift_) drift_ = platform::ui::FrameClock::shared().subscribe([this](platform::Duration) { update(); });
}

void StatsWordCloudSection::mouseMoveEvent(QMouseEvent* event) {
    // Stays empty when no token lies under the pointer, which clears the hover in the gaps between
    // words.
    std::optional<std::string> hovered;
    const auto rects = tokenRects();
    // The last painted token is on top; the hovered one is painted last of all.
    for (std::size_t i = rects.size(); i-- > 0;) {
        if (rects[i].contains(event->position())) {
            hovered = words_[i].word;
            break;
        }
    }
    states_.setHovered(hovered);
}

void StatsWordCloudSection::leaveEvent(QEvent*) { states_.setHovered(std::nullopt); }

std::optional<QRectF> StatsWordCloudSection::calloutRect() const {
    const auto& hovered = states_.hovered();
    if (!hovered) return std::nullopt;
    const auto found = std::find_if(words_.begin(), words_.end(), [&](const auto& word) { return word.word == *hovered; });
    // The hovered word may have left the list; returning here also keeps the lookup below from
    // throwing.
    if (found == words_.end()) return std::nullopt;
    const QRectF word = tokens_.at(*hovered).rect->value();
    const auto text = base::formatInteger(found->count);
    const double textWidth = platform::ui::TextMeasurer::shared().width(text, platform::ui::FontSpec::system(WordCloudCountCallout::bodyFontSize, platform::ui::boldWeight));
    const double width = std::max(textWidth + 2 * WordCloudCountCallout::horizontalPadding, WordCloudCountCallout::minWidth);
    const double height = WordCloudCountCallout::bodyHeight + WordCloudCountCallout::tailHeight;
    // Centred over the word, with the tip of the tail gapAboveWord above its top edge. The
    // rectangle is in the word's unscaled coordinates, since the callout is painted under the
    // word's own transform.
    return QRectF(word.center().x() - width / 2, word.top() - WordCloudCountCallout::gapAboveWord - height, width, height);
}

void StatsWordCloudSection::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    HistoryLook::paintCard(painter, rect(), palette());
    painter.setFont(HistoryLook::font(cloudTitleSize, platform::ui::semiboldWeight));
    painter.setPen(DebuggerColors::secondary(palette()));
    painter.drawText(QRectF(cloudPaddingX + 4, cloudPaddingY, width() - 2 * cloudPaddingX, cloudTitleHeight()), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(localized("Frequently Used Words")));
    // Leaves after the message, so no token is looked up for an empty list.
    if (words_.empty()) {
        painter.setFont(HistoryLook::captionFont());
        painter.drawText(cloudRect(), Qt::AlignCenter, QString::fromStdString(localized("No words in the current filter.")));
        return;
    }
    std::optional<int> hoveredRank;
    for (int rank = 0; rank < static_cast<int>(words_.size()); ++rank) {
        // An empty optional equals no word, so without a hover the loop paints them all.
        if (states_.hovered() == words_[static_cast<std::size_t>(rank)].word) {
            hoveredRank = rank;
            continue;
        }
        paintToken(painter, rank, tokens_.at(words_[static_cast<std::size_t>(rank)].word));
    }
    if (hoveredRank) paintToken(painter, *hoveredRank, tokens_.at(words_[static_cast<std::size_t>(*hoveredRank)].word));
}

void StatsWordCloudSection::paintToken(QPainter& painter, int rank, const Token& token) {
    const int total = static_cast<int>(words_.size());
    const auto& word = words_[static_cast<std::size_t>(rank)];
    const bool reduceMotion = platform::ui::reduceMotion();
    const bool hovered = states_.hovered() == word.word;
    // The spring may overshoot 1, and the limit of 1.2 lets the word swell slightly, to a scale of
    // 0.55 + 0.54 = 1.09 at most before hovering adds its part.
    const double appearance = reduceMotion ? 1 : std::clamp(token.appearance->value(), 0.0, 1.2);
    const double opacity = reduceMotion || states_.hasAppeared(word.word) ? StatsWordCloud::wordOpacity(rank, total, true, hovered, reduceMotion)
                                                                          : 0.0;
    // The opacity follows the appearance spring rather than jumping.
    const double shown = reduceMotion ? opacity : opacity * std::clamp(appearance, 0.0, 1.0);
    // Appearance takes the word from 0.55 to full size, and hovering multiplies that by up to
    // hoverScale once hover_ reaches 1.
    const double scale = (0.55 + 0.45 * appearance) * (hovered ? 1 + (hoverScale - 1) * hover_.value() : 1);
    const QPointF drift = StatsWordCloud::driftOffset(rank, reduceMotion, platform::Scheduler::shared().now().secondsSinceReferenceDate);
    const QRectF rect = token.rect->value();

    painter.save();
    // Moves the origin to the word's centre, scales there and moves back, so the word grows in
    // place. The drift is added outside the scaling and keeps its own size.
    painter.translate(rect.center() + drift);
    painter.scale(scale, scale);
    painter.translate(-rect.center());
    // The blurred copy stands in until the appearance value reaches 1. From then on real text is
    // drawn, with the opacity passed into the colour instead of set on the painter.
    if (appearance < 1 && !reduceMotion) {
        painter.setOpacity(shown);
        painter.drawImage(QPointF(rect.left() - 4, rect.top() - 4), token.blurred);
        painter.setOpacity(1);
    } else {
        painter.setFont(platform::ui::qFont(tokenFont(rank, total)));
        painter.setPen(HistoryLook::readable(StatsWordCloud::paletteColor(StatsWordCloud::prominence(rank, total)), shown, HistoryLook::cardBackground(palette())));
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(word.word));
    }
    // Painted before restore, so the bubble drifts and scales along with its word.
    if (hovered && states_.hasAppeared(word.word)) paintCallout(painter, rank, rect);
    painter.restore();
}

void StatsWordCloudSection::paintCallout(QPainter& painter, int rank, const QRectF&) {
    const auto bubble = calloutRect();
    if (!bubble) return;
    const int total = static_cast<int>(words_.size());
    // The word's colour, darkened where white digits would not read on it.
    const QColor color = HistoryLook::readable(StatsWordCloud::paletteColor(StatsWordCloud::prominence(rank, total)), 1, QColor(255, 255, 255));
    // Grows from the tip of its tail.
    const double scale = 0.4 + 0.6 * hover_.value();
    painter.save();
    // Opacity is clamped because the hover spring can pass 1; the scale above is not, so the
    // bubble may briefly bounce beyond its full size.
    painter.setOpacity(std::clamp(hover_.value(), 0.0, 1.0));
    const QPointF tip(bubble->center().x(), bubble->bottom());
    painter.translate(tip);
    painter.scale(scale, scale);
    painter.translate(-tip);
    const auto outline = CalloutShape{WordCloudCountCallout::tailWidth, WordCloudCountCallout::tailHeight, WordCloudCountCallout::cornerRadius}.path(*bubble);
    platform::ui::Paint::drawShadow(painter, outline, {platform::ui::Paint::black(0.22), 2.5, {0, 1.5}});
    painter.fillPath(outline, color);
    painter.setFont(HistoryLook::font(WordCloudCountCallout::bodyFontSize, platform::ui::boldWeight));
    painter.setPen(Qt::white);
    // Centres the count in the body alone; using the full bubble height would push it down towards
    // the tail.
    painter.drawText(QRectF(bubble->left(), bubble->top(), bubble->width(), WordCloudCountCallout::bodyHeight), Qt::AlignCenter,
                     QString::fromStdString(base::formatInteger(words_[static_cast<std::size_t>(rank)].count)));
    painter.restore();
}

}  // namespace sonatrasettings
