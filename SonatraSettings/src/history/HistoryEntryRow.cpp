/*
 * Builds and paints one history entry: a time column, a column of text lines and a row of buttons
 * at the right. The constructor derives the content from the entry, creates the buttons and fixes
 * the height; placeButtons positions the child widgets and paintEvent draws the rest. Both walk
 * the list from contentLines, and they repeat the same paddings and gaps, so a change to one has
 * to be made in the other. The width of the time column is set from outside, while reportedWidth_
 * holds what this row needs for itself.
 */
#include <sonatrasettings/history/HistoryEntryRow.h>

#include <sonatrasettings/history/HistoryCopyButton.h>
#include <sonatrasettings/history/HistoryRelativeTime.h>

#include "../SonatraSettingsStrings.h"
#include "HistoryLook.h"

#include <platform/ui/Icons.h>
#include <platform/ui/TextMeasurer.h>

#include <QFontMetricsF>
#include <QPainter>

namespace sonatrasettings {
namespace {

using platform::ui::FontSpec;

constexpr double rowPaddingX = 12;
constexpr double rowPaddingY = 10;
constexpr double columnSpacing = 14;
constexpr double buttonSpacing = 12;
// Also the least content height of a row, through heightFor, even for an entry without buttons.
constexpr double buttonSide = 28;
constexpr double contentSpacing = 6;
constexpr double tagHeight = 18;

// These specs serve both measuring and painting. Drawing with another font than the one measured
// would cut text or misplace what follows it.
const FontSpec ageFont = FontSpec::system(11, platform::ui::semiboldWeight);
const FontSpec badgeFont = FontSpec::system(9);
const FontSpec titleFont = FontSpec::system(13, platform::ui::mediumWeight);
const FontSpec captionFont = FontSpec::system(10);
const FontSpec tagFont = FontSpec::system(9, platform::ui::mediumWeight);

double lineOf(const FontSpec& font) { return platform::ui::TextMeasurer::shared().lineHeight(font); }

// The switch has no default case, so compilers can warn when a new tone is not handled; the return
// after it covers values outside the enumeration.
QColor toneColor(HistoryEntryRowContent::Tone tone, const QPalette& palette) {
    switch (tone) {
    case HistoryEntryRowContent::Tone::primary: return DebuggerColors::primary(palette);
    case HistoryEntryRowContent::Tone::secondary: return DebuggerColors::secondary(palette);
    case HistoryEntryRowContent::Tone::red: return DebuggerColors::red(palette);
    case HistoryEntryRowContent::Tone::orange: return HistoryLook::orange(palette);
    }
    return DebuggerColors::primary(palette);
}

// The content column's lines, top to bottom, each with its height.
struct ContentLine {
    enum class Kind { title, noSpeech, secondary, error, tags } kind;
    // Position in secondaryLines for the secondary kind; it stays 0 for the other kinds, which
    // occur at most once.
    std::size_t index = 0;
    double height = 0;
};

// The single source for the order and heights of the lines. contentHeight, placeButtons and
// paintEvent all use it, so a new kind of line added here also needs a case in paintEvent.
std::vector<ContentLine> contentLines(const HistoryEntryRowContent& content) {
    std::vector<ContentLine> lines;
    if (content.title) lines.push_back({ContentLine::Kind::title, 0, lineOf(titleFont)});
    if (content.noSpeechText) lines.push_back({ContentLine::Kind::noSpeech, 0, lineOf(titleFont)});
    // A line with a copy button is at least 20 high, the side of the small HistoryCopyButton, so
    // the button does not reach into the next line.
    for (std::size_t i = 0; i < content.secondaryLines.size(); ++i)
        lines.push_back({ContentLine::Kind::secondary, i, std::max(lineOf(captionFont), content.secondaryLines[i].hasCopyCommandButton ? 20.0 : 0.0)});
    if (content.errorLine) lines.push_back({ContentLine::Kind::error, 0, lineOf(FontSpec::system(13))});
    if (content.tags) lines.push_back({ContentLine::Kind::tags, 0, tagHeight});
    return lines;
}

// Spacing is counted between lines only. A title 16 high with tags gives 16 + 6 + 18 = 40, and
// content without lines gives 0.
double contentHeight(const HistoryEntryRowContent& content) {
    double height = 0;
    const auto lines = contentLines(content);
    for (std::size_t i = 0; i < lines.size(); ++i) height += lines[i].height + (i == 0 ? 0 : contentSpacing);
    return height;
}

// The badge adds a gap of 5 and a capsule 4 higher than its text. paintEvent uses the same numbers
// to place it.
double timeColumnHeight(const HistoryEntryRowContent& content) { return lineOf(ageFont) + (content.badge ? 5 + lineOf(badgeFont) + 4 : 0); }

// A round icon button with the row's hover colours.
class RowIconButton final : public QAbstractButton {
public:
    // The colours come as functions of the palette and are worked out at each paint, so the button
    // follows a palette change without being rebuilt.
    RowIconButton(std::string symbol, double symbolSize, std::function<QColor(const QPalette&, bool hovered)> tint,
                  std::function<QColor(const QPalette&)> hoverFill)
        : symbol_(std::move(symbol)), symbolSize_(symbolSize), tint_(std::move(tint)), hoverFill_(std::move(hoverFill)) {
        setFixedSize(static_cast<int>(buttonSide), static_cast<int>(buttonSide));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A disabled button keeps tracking the pointer but shows no hover fill, and its symbol
        // fades to 45 percent opacity.
        if (hovered_ && isEnabled()) painter.fillPath(platform::ui::Paint::capsule(rect()), hoverFill_(palette()));
        const QRectF box(width() / 2.0 - symbolSize_ / 2, height() / 2.0 - symbolSize_ / 2, symbolSize_, symbolSize_);
        QColor tint = tint_(palette(), hovered_);
        if (!isEnabled()) tint.setAlphaF(0.45f);
        platform::ui::Icons::draw(painter, symbol_, box, tint);
    }
    void enterEvent(QEnterEvent*) override {
        hovered_ = true;
        update();
    }
    void leaveEvent(QEvent*) override {
        hovered_ = false;
        update();
    }

private:
    std::string symbol_;
    double symbolSize_;
    std::function<QColor(const QPalette&, bool)> tint_;
    std::function<QColor(const QPalette&)> hoverFill_;
    bool hovered_ = false;
};

// One line cut at its tail; line breaks inside the text (generated code) show as spaces.
void drawLine(QPainter& painter, const QRectF& rect, QString text, const QFont& font, const QColor& color) {
    // The text is a copy, so the entry keeps its line breaks. They have to go before the text is
    // measured, because elision works on a single line.
    for (QChar& c : text)
        if (c == '\n' || c == '\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) c = ' ';
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width()));
}

}  // namespace

// Members initialise in the order of their declaration, so entry_ has to be declared before
// content_ and age_, which read it rather than the moved-from parameter. The age text is worked
// out from now at this point and not at painting. Playing and retrying states are likewise taken
// as they are at construction.
HistoryEntryRow::HistoryEntryRow(keelbase::VoiceOperationHistoryEntry entry, Actions actions, bool isPlayingAudio, bool isRetrying,
                                 double timeColumnWidth, base::Date now, const base::Calendar& calendar,
                                 const std::optional<std::string>& retryUnavailableReason, QWidget* parent)
    : QWidget(parent),
      entry_(std::move(entry)),
      content_(entry_, retryUnavailableReason),
      age_(HistoryRelativeTime::string(entry_.createdAt, now, calendar)),
      timeColumnWidth_(timeColumnWidth) {
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    const auto& measurer = platform::ui::TextMeasurer::shared();
    reportedWidth_ = measurer.width(age_, ageFont);
    // The 12 is the badge's side padding, 6 at each end, as in paintEvent. An age 40 wide over a
    // badge text 36 wide reports 48.
    if (content_.badge) reportedWidth_ = std::max(reportedWidth_, measurer.width(content_.badge->text, badgeFont) + 12);

    // Creates one widget for each kind listed in content_.buttons. placeButtons and paintEvent
    // look these up with at(), which throws for a missing kind, so each case has to produce a
    // button.
    for (const auto which : content_.buttons) {
        QAbstractButton* button = nullptr;
        switch (which) {
        case HistoryEntryRowContent::Button::play: {
            // Captured by value in the tint function, so symbol, tint and tooltip all keep the
            // state the row was built with.
            const bool playing = isPlayingAudio;
            button = new RowIconButton(
                playing ? "stop.circle.fill" : "play.circle", 15,
                [playing](const QPalette& palette, bool hovered) {
                    return playing ? DebuggerColors::red(palette) : hovered ? DebuggerColors::primary(palette) : DebuggerColors::secondary(palette);
                },
                [](const QPalette& palette) { return DebuggerColors::faint(palette, 0.08); });
            button->setToolTip(QString::fromStdString(localized(playing ? "Stop audio" : "Play original audio")));
            button->setAccessibleName(QString::fromStdString(localized(playing ? "Stop original audio" : "Play original audio")));
            // The callback is copied into the connection because actions ends with the
            // constructor. It is called unchecked, so it has to be set if the entry offers this
            // button.
            connect(button, &QAbstractButton::clicked, this, [action = actions.onTogglePlayback] { action(); });
            break;
        }
        case HistoryEntryRowContent::Button::retry:
            button = new RowIconButton(
                "arrow.clockwise", 13, [](const QPalette& palette, bool) { return DebuggerColors::accent(palette); },
                [](const QPalette& palette) { return DebuggerColors::faint(palette, 0.08); });
            // Disabled while a retry is running, so a further click cannot call onRetry.
            button->setEnabled(!isRetrying);
            button->setToolTip(QString::fromStdString(localized("Retry")));
            button->setAccessibleName(QString::fromStdString(localized("Retry failed operation")));
            connect(button, &QAbstractButton::clicked, this, [action = actions.onRetry] { action(); });
            break;
        case HistoryEntryRowContent::Button::copyFinalText:
            // HistoryCopyButton runs the action itself and then shows its feedback, so no
            // connection is made here.
            button = new HistoryCopyButton("doc.on.doc", HistoryCopyButton::Size::regular, "Copy final text", "Copy final text", actions.onCopy);
            break;
        case HistoryEntryRowContent::Button::remove:
            button = new RowIconButton(
                "trash", 13,
                [](const QPalette& palette, bool hovered) { return hovered ? DebuggerColors::red(palette) : DebuggerColors::secondary(palette); },
                [](const QPalette& palette) {
                    QColor fill = DebuggerColors::red(palette);
                    fill.setAlphaF(0.1f);
                    return fill;
                });
            button->setToolTip(QString::fromStdString(localized("Delete entry")));
            button->setAccessibleName(QString::fromStdString(localized("Delete entry")));
            connect(button, &QAbstractButton::clicked, this, [action = actions.onDelete] { action(); });
            break;
        }
        // The row becomes the owner and deletes the button with itself; the pointers in buttons_
        // are for lookup only.
        button->setParent(this);
        buttons_[which] = button;
    }
    // Rows without a flagged line get no command button, which is why placeButtons and paintEvent
    // test copyCommand_ before using it.
    for (const auto& line : content_.secondaryLines) {
        if (!line.hasCopyCommandButton) continue;
        copyCommand_ = new HistoryCopyButton("doc.on.doc", HistoryCopyButton::Size::small, "Copy command", "Copy command", actions.onCopyCommand);
        copyCommand_->setParent(this);
    }
    // Rounded up so that a fractional line height does not cut the last line.
    setFixedHeight(static_cast<int>(std::ceil(heightFor(content_))));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The tallest of the three columns decides. Content of 40, a time column of 33 and buttons of 28
// give 2 * 10 + 40 = 60.
double HistoryEntryRow::heightFor(const HistoryEntryRowContent& content) {
    return 2 * rowPaddingY + std::max({contentHeight(content), timeColumnHeight(content), buttonSide});
}

QSize HistoryEntryRow::sizeHint() const { return {600, static_cast<int>(std::ceil(heightFor(content_)))}; }

// Returns nullptr when this entry does not offer the button, so callers have to check.
QAbstractButton* HistoryEntryRow::button(HistoryEntryRowContent::Button which) const {
    const auto found = buttons_.find(which);
    return found == buttons_.end() ? nullptr : found->second;
}

// The content column starts after the time column, so the command button has to move and the text
// has to be painted again. The unchanged width returns early and costs no repaint.
void HistoryEntryRow::setTimeColumnWidth(double width) {
    if (width == timeColumnWidth_) return;
    timeColumnWidth_ = width;
    placeButtons();
    update();
}

void HistoryEntryRow::resizeEvent(QResizeEvent*) { placeButtons(); }

// Places the buttons from the right edge inwards, going through the list backwards so that they
// read in list order from left to right. In a row 600 wide, four buttons land at 560, 520, 480 and
// 440, and x ends at 428, one spacing left of the first button.
void HistoryEntryRow::placeButtons() {
    double x = width() - rowPaddingX;
    for (auto it = content_.buttons.rbegin(); it != content_.buttons.rend(); ++it) {
        auto* button = buttons_.at(*it);
        x -= button->width();
        button->move(static_cast<int>(x), static_cast<int>((height() - button->height()) / 2.0));
        x -= buttonSpacing;
    }
    if (copyCommand_) {
        // Beside the command line, after its text.
        const double left = rowPaddingX + timeColumnWidth_ + columnSpacing;
        // The same start and steps as in paintEvent, so y stops at the top of the line that holds
        // the command.
        double y = (height() - contentHeight(content_)) / 2;
        for (const auto& line : contentLines(content_)) {
            if (line.kind == ContentLine::Kind::secondary && content_.secondaryLines[line.index].hasCopyCommandButton) break;
            y += line.height + contentSpacing;
        }
        // The search finds a line, because copyCommand_ is created for a flagged line and the
        // lines come from the same content_.
        const auto& command = *std::find_if(content_.secondaryLines.begin(), content_.secondaryLines.end(), [](const auto& l) { return l.hasCopyCommandButton; });
        const auto& measurer = platform::ui::TextMeasurer::shared();
        // Label, gap of 6 and text, matching how paintEvent draws the line.
        const double textWidth = measurer.width(command.label, captionFont) + 6 + measurer.width(command.text, captionFont);
        // Space for the text once the button and its gap of 8 are taken off. With x at 428, left
        // at 86 and a button 20 wide, 314 remain. Longer text puts the button at 86 + 314 + 8 =
        // 408, ending at 428; shorter text pulls it in. A row too narrow for this counts as 0, not
        // as a negative width.
        const double available = x - left - copyCommand_->width() - 8;
        copyCommand_->move(static_cast<int>(left + std::min(textWidth, std::max(available, 0.0)) + 8), static_cast<int>(y));
    }
}

void HistoryEntryRow::enterEvent(QEnterEvent*) {
    isHovered_ = true;
    update();
}

void HistoryEntryRow::leaveEvent(QEvent*) {
    isHovered_ = false;
    update();
}

void HistoryEntryRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isHovered_) painter.fillRect(rect(), DebuggerColors::faint(palette(), 0.04));
    const QColor secondary = DebuggerColors::secondary(palette());

    // Time column.
    const double timeTop = (height() - timeColumnHeight(content_)) / 2;
    drawLine(painter, QRectF(rowPaddingX, timeTop, timeColumnWidth_, lineOf(ageFont)), QString::fromStdString(age_), platform::ui::qFont(ageFont),
             secondary);
    if (content_.badge) {
        const auto& measurer = platform::ui::TextMeasurer::shared();
        // The width repeats the sum used for reportedWidth_, so a time column at least that wide
        // holds the whole badge.
        const QRectF badge(rowPaddingX, timeTop + lineOf(ageFont) + 5, measurer.width(content_.badge->text, badgeFont) + 12, lineOf(badgeFont) + 4);
        painter.fillPath(platform::ui::Paint::capsule(badge), DebuggerColors::faint(palette(), 0.06));
        painter.setFont(platform::ui::qFont(badgeFont));
        painter.setPen(toneColor(content_.badge->tone, palette()));
        painter.drawText(badge, Qt::AlignCenter, QString::fromStdString(content_.badge->text));
    }

    // Content column.
    const double left = rowPaddingX + timeColumnWidth_ + columnSpacing;
    double right = width() - rowPaddingX;
    for (const auto which : content_.buttons) right -= buttons_.at(which)->width() + buttonSpacing;
    // The loop took off one spacing too many for this purpose, so it is added back and the column
    // gap is used instead. With a row of 600, four buttons and left at 86, right is 428 and the
    // width is 428 - 86 - 14 + 12 = 340. The text then ends at 426, 14 before the first button at
    // 440.
    const double contentWidth = std::max(0.0, right - left - columnSpacing + buttonSpacing);
    double y = (height() - contentHeight(content_)) / 2;
    for (const auto& line : contentLines(content_)) {
        const QRectF box(left, y, contentWidth, line.height);
        switch (line.kind) {
        case ContentLine::Kind::title: {
            double x = left;
            const QColor color = toneColor(content_.title->tone, palette());
            if (content_.title->systemImageName) {
                platform::ui::Icons::draw(painter, *content_.title->systemImageName, QRectF(x, y + (line.height - 12) / 2, 12, 12), secondary,
                                          platform::ui::semiboldWeight);
                // The symbol is 12 wide with a gap of 6; the text width below shrinks by the same
                // amount.
                x += 18;
            }
            drawLine(painter, QRectF(x, y, contentWidth - (x - left), line.height), QString::fromStdString(content_.title->text),
                     platform::ui::qFont(titleFont), color);
            break;
        }
        case ContentLine::Kind::noSpeech: {
            platform::ui::Icons::draw(painter, "waveform.slash", QRectF(left, y + (line.height - 12) / 2, 12, 12), secondary, platform::ui::semiboldWeight);
            // The italic font is passed on to drawLine, which measures with it as well, so the
            // ellipsis fits the slanted text.
            QFont italic = platform::ui::qFont(titleFont);
            italic.setItalic(true);
            drawLine(painter, QRectF(left + 18, y, contentWidth - 18, line.height), QString::fromStdString(*content_.noSpeechText), italic, secondary);
            break;
        }
        case ContentLine::Kind::secondary: {
            const auto& secondaryLine = content_.secondaryLines[line.index];
            const double labelWidth = platform::ui::TextMeasurer::shared().width(secondaryLine.label, captionFont);
            // The text ends 8 before the command button, so placeButtons has to have run for the
            // current width before this paints.
            const double textRight = secondaryLine.hasCopyCommandButton && copyCommand_ ? copyCommand_->x() - 8 : left + contentWidth;
            // The extra pixel leaves room for rounding between the two ways of measuring, which
            // could otherwise cut the label with an ellipsis.
            drawLine(painter, QRectF(left, y, labelWidth + 1, line.height), QString::fromStdString(secondaryLine.label), platform::ui::qFont(captionFont), secondary);
            drawLine(painter, QRectF(left + labelWidth + 6, y, std::max(0.0, textRight - left - labelWidth - 6), line.height),
                     QString::fromStdString(secondaryLine.text), platform::ui::qFont(captionFont), secondary);
            break;
        }
        case ContentLine::Kind::error:
            drawLine(painter, box, QString::fromStdString(content_.errorLine->text), platform::ui::qFont(FontSpec::system(13)),
                     toneColor(content_.errorLine->tone, palette()));
            break;
        case ContentLine::Kind::tags: {
            double x = left;
            for (const auto& tag : *content_.tags) {
                const double textWidth = platform::ui::TextMeasurer::shared().width(tag.text, tagFont);
                // Padding of 7 at each end, plus 9 for a symbol and 4 for its gap. A text 30 wide
                // with a symbol gives 57, and the next tag starts 63 further on.
                const double tagWidth = 7 + (tag.systemImage ? 9 + 4 : 0) + textWidth + 7;
                const QRectF capsule(x, y, tagWidth, tagHeight);
                painter.fillPath(platform::ui::Paint::capsule(capsule), DebuggerColors::faint(palette(), 0.06));
                double textLeft = x + 7;
                if (tag.systemImage) {
                    platform::ui::Icons::draw(painter, *tag.systemImage, QRectF(textLeft, y + (tagHeight - 9) / 2, 9, 9), secondary, platform::ui::semiboldWeight);
                    textLeft += 13;
                }
                drawLine(painter, QRectF(textLeft, y, textWidth + 1, tagHeight), QString::fromStdString(tag.text), platform::ui::qFont(tagFont), secondary);
                x += tagWidth + 6;
            }
            break;
        }
        }
        // Has to advance as contentHeight sums, or the lines would drift from the centred block
        // and from the command button.
        y += line.height + contentSpacing;
    }
}

}  // namespace sonatrasettings
