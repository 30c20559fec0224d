#include <mireluneoverlays/StatusOverlayCardViews.h>

#include "console/AutomationTextView.h"

#include <mireluneoverlays/ConfirmationActionLine.h>
#include <mireluneoverlays/ScriptProposalSummary.h>
#include <mireluneoverlays/SonatraStatusOverlayContent.h>
#include <mireluneoverlays/StatusOverlayBackground.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>
#include <mireluneoverlays/console/AutomationCompletionCountdownControl.h>
#include <mireluneoverlays/console/AutomationConsoleCapsuleButton.h>
#include <mireluneoverlays/console/AutomationConsoleGlassPanel.h>
#include <mireluneoverlays/console/AutomationConsoleProgressSummary.h>
#include <mireluneoverlays/console/AutomationConsoleShimmerText.h>
#include <mireluneoverlays/console/AutomationConsoleStepFeed.h>
#include <mireluneoverlays/console/AutomationExecutionTranscriptView.h>
#include <mireluneoverlays/console/AutomationScriptPopover.h>
#include <mireluneoverlays/console/AutomationScriptPopoverButton.h>

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace mireluneoverlays {

namespace {

namespace Paint = platform::ui::Paint;
using platform::ui::FontSpec;
using platform::ui::mediumWeight;
using platform::ui::semiboldWeight;

// Room around the standard cards for their shadow.
constexpr double cardShadowMargin = 24;

AutomationTextView* addText(QBoxLayout& layout, QWidget* parent, const std::string& text, FontSpec font, AutomationConsoleTone tone,
                            int maxLines, Qt::Alignment alignment = {}) {
    auto* view = new AutomationTextView(std::move(font), tone, maxLines, parent);
    view->setText(text);
    layout.addWidget(view, 0, alignment);
    return view;
}

// A symbol painted in a fixed square, with a glow in its colour when asked.
class CardSymbol final : public QWidget {
public:
    CardSymbol(std::string name, double side, QColor color, double glowOpacity, double glowRadius, QWidget* parent)
        : QWidget(parent), name_(std::move(name)), color_(color), glowOpacity_(glowOpacity), glowRadius_(glowRadius) {
        setFixedSize(int(side + 2 * glowRadius), int(side + 2 * glowRadius));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF square = QRectF(rect()).adjusted(glowRadius_, glowRadius_, -glowRadius_, -glowRadius_);
        if (glowOpacity_ > 0) {
            QPainterPath halo;
            halo.addEllipse(square);
            QColor glow = color_;
            glow.setAlphaF(float(glowOpacity_ * 0.5));
            Paint::drawShadow(painter, halo, {glow, glowRadius_, QPointF()});
        }
        platform::ui::Icons::draw(painter, name_, square, color_, semiboldWeight);
    }

private:
    std::string name_;
    QColor color_;
    double glowOpacity_;
    double glowRadius_;
};

void paintCardShadow(QWidget& widget, QPainter& painter, const QRectF& card) {
    QPainterPath path;
    path.addRoundedRect(card, 20, 20);
    Paint::drawShadow(painter, path, {Paint::black(0.22), 14, QPointF(0, 6)});
    (void)widget;
}

StatusOverlayBackground* standardBackdrop(QWidget* parent, const SonatraStatusOverlayContent& content) {
    auto* backdrop = new StatusOverlayBackground(parent);
    backdrop->setLook(content.backdrop(), content.islandBackdropShape());
    backdrop->lower();
    return backdrop;
}

}  // namespace

// Status card -------------------------------------------------------------------------------

StatusCardView::StatusCardView(const SonatraStatusOverlayContent& content, std::string icon, std::string title, std::optional<std::string> body,
                               QColor iconColor, QWidget* parent)
    : QWidget(parent),
      layout_(StatusOverlayCards::statusCard(content.isDynamicIslandStyle(), body.has_value(), content.currentNotchHeight())),
      isDynamicIsland_(content.isDynamicIslandStyle()),
      icon_(std::move(icon)),
      iconColor_(iconColor),
      column_(new QWidget(this)) {
    if (!isDynamicIsland_) backdrop_ = standardBackdrop(this, content);
    auto* rows = new QVBoxLayout(column_);
    if (isDynamicIsland_) {
        rows->setContentsMargins(16, int(layout_.topPadding), 16 + 18 + 12, 12);
        rows->setSpacing(4);
        rows->addStretch();
        addText(*rows, column_, title, FontSpec::system(13, semiboldWeight), AutomationConsoleTone::white(), 1);
        if (body) addText(*rows, column_, *body, FontSpec::system(11), AutomationConsoleTone::white(0.85), layout_.bodyLineLimit);
        symbol_ = new CardSymbol(icon_, 18, iconColor_, 0.8, 3, this);
    } else {
        rows->setContentsMargins(14, 14 + 20 + 8, 14, 14);
        rows->setSpacing(8);
        addText(*rows, column_, title, FontSpec::system(13, semiboldWeight), AutomationConsoleTone::primary(), 0, Qt::AlignHCenter);
        if (body) addText(*rows, column_, *body, FontSpec::system(11), AutomationConsoleTone::secondary(), layout_.bodyLineLimit, Qt::AlignHCenter);
        symbol_ = new CardSymbol(icon_, 20, iconColor_, 0, 0, this);
    }
}

QSize StatusCardView::sizeHint() const {
    if (isDynamicIsland_) return {int(layout_.frame.width), int(layout_.frame.height)};
    const int width = int(layout_.frame.width);
    return {width + int(2 * cardShadowMargin), column_->layout()->heightForWidth(width) + int(2 * cardShadowMargin)};
}

void StatusCardView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isDynamicIsland_) {
        column_->setGeometry(rect());
        symbol_->move(width() - 16 - symbol_->width() + 3, height() - 12 - symbol_->height() + 3);
        return;
    }
    const QRect card = rect().adjusted(int(cardShadowMargin), int(cardShadowMargin), -int(cardShadowMargin), -int(cardShadowMargin));
    column_->setGeometry(card);
    if (backdrop_) backdrop_->setGeometry(card);
    symbol_->move(card.center().x() - symbol_->width() / 2, card.top() + 14);
    symbol_->raise();
}

void StatusCardView::paintEvent(QPaintEvent*) {
    if (isDynamicIsland_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCardShadow(*this, painter, QRectF(rect()).adjusted(cardShadowMargin, cardShadowMargin, -cardShadowMargin, -cardShadowMargin));
}

// Confirmation card -------------------------------------------------------------------------

AutomationConfirmationCardView::AutomationConfirmationCardView(const SonatraStatusOverlayContent& content, QWidget* parent)
    : QWidget(parent), layout_(StatusOverlayCards::confirmationCard(content)), isDynamicIsland_(content.isDynamicIslandStyle()), card_(new QWidget(this)) {
    const VoiceCaptureOverlayModel& model = content.model();
    const auto& strings = model.strings();
    const auto& summary = model.pendingAutomationSummary();
    const double p = model.panelFontSize();
    if (!isDynamicIsland_) backdrop_ = standardBackdrop(this, content);
    const auto confirm = [&model] { model.confirmAutomation()(); };
    const auto cancel = [&model] { model.cancelAutomation()(); };

    auto* outer = isDynamicIsland_ ? static_cast<QBoxLayout*>(new QHBoxLayout(card_)) : new QVBoxLayout(card_);
    QVBoxLayout* left = isDynamicIsland_ ? new QVBoxLayout : static_cast<QVBoxLayout*>(outer);
    if (isDynamicIsland_) {
        outer->setContentsMargins(16, int(content.currentNotchHeight() + 10), 16, 12);
        outer->setSpacing(12);
        left->setSpacing(6);
        outer->addLayout(left);
    } else {
        outer->setContentsMargins(14, 14, 14, 14);
        outer->setSpacing(10);
    }
    auto* title = new QHBoxLayout;
    title->setSpacing(isDynamicIsland_ ? 6 : 8);
    title->addWidget(new CardSymbol("checkmark.shield.fill", layout_.shieldSize, Paint::orange(), isDynamicIsland_ ? 0.8 : 0, isDynamicIsland_ ? 3 : 0, card_));
    addText(*title, card_, strings.confirmAutomationTitle, FontSpec::system(layout_.titleSize, semiboldWeight),
            isDynamicIsland_ ? AutomationConsoleTone::white() : AutomationConsoleTone::primary(), 1);
    title->addStretch();
    left->addLayout(title);
    left->addWidget(new ScriptProposalSummary(summary ? summary->decodedScriptProposal : std::nullopt, content.automationConfirmationText(),
                                              isDynamicIsland_, p, card_));
    const auto detailTone = isDynamicIsland_ ? AutomationConsoleTone::white(0.75) : AutomationConsoleTone::secondary();
    if (layout_.showsBody) addText(*left, card_, strings.confirmAutomationBody, FontSpec::system(layout_.detailSize), AutomationConsoleTone::secondary(), 2);
    if (layout_.showsMethod) addText(*left, card_, *summary->methodDisplaySummary, FontSpec::system(layout_.detailSize, mediumWeight), detailTone, 2);
    if (layout_.showsModelProvider)
        addText(*left, card_, *summary->selectedModelProviderSummary, FontSpec::system(layout_.detailSize, mediumWeight), detailTone, 2);
    if (layout_.showsWarning) {
        auto* warning = new QHBoxLayout;
        warning->setSpacing(6);
        if (!isDynamicIsland_) warning->addWidget(new CardSymbol("exclamationmark.triangle.fill", layout_.detailSize, Paint::orange(), 0, 0, card_), 0, Qt::AlignTop);
        addText(*warning, card_, *summary->lowConfidenceWarning, FontSpec::system(layout_.detailSize, isDynamicIsland_ ? semiboldWeight : mediumWeight),
                AutomationConsoleTone::of(Paint::orange()), isDynamicIsland_ ? 2 : 0);
        left->addLayout(warning);
    }
    auto* actions = new QVBoxLayout;
    actions->setSpacing(isDynamicIsland_ ? 4 : 3);
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    actions->addWidget(new ConfirmationActionLine("hand.tap.fill", layout_.confirmText, isDynamicIsland_ ? Paint::white() : secondary,
                                                  Paint::orange(), layout_.actionSize, confirm, card_),
                       0, isDynamicIsland_ ? Qt::AlignRight : Qt::AlignLeft);
    actions->addWidget(new ConfirmationActionLine("arrow.backward.circle.fill", layout_.cancelText, isDynamicIsland_ ? Paint::white(0.86) : secondary,
                                                  isDynamicIsland_ ? Paint::white(0.62) : secondary, layout_.actionSize, cancel, card_),
                       0, isDynamicIsland_ ? Qt::AlignRight : Qt::AlignLeft);
    if (isDynamicIsland_) {
        outer->addStretch();
        outer->addLayout(actions);
        actions->insertStretch(0);
    } else {
        outer->addSpacing(4);
        outer->addLayout(actions);
    }
}

QSize AutomationConfirmationCardView::sizeHint() const {
    if (isDynamicIsland_) return {int(layout_.frame.width), int(layout_.frame.height)};
    const int width = int(layout_.frame.width);
    return {width + int(2 * cardShadowMargin), card_->layout()->heightForWidth(width) + int(2 * cardShadowMargin)};
}

void AutomationConfirmationCardView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isDynamicIsland_) {
        card_->setGeometry(rect());
        return;
    }
    const QRect card = rect().adjusted(int(cardShadowMargin), int(cardShadowMargin), -int(cardShadowMargin), -int(cardShadowMargin));
    card_->setGeometry(card);
    if (backdrop_) backdrop_->setGeometry(card);
}

void AutomationConfirmationCardView::paintEvent(QPaintEvent*) {
    if (isDynamicIsland_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCardShadow(*this, painter, QRectF(rect()).adjusted(cardShadowMargin, cardShadowMargin, -cardShadowMargin, -cardShadowMargin));
}

// Console card ------------------------------------------------------------------------------

AutomationConsoleCardView::AutomationConsoleCardView(SonatraStatusOverlayContent& content, platform::Pasteboard& pasteboard, QWidget* parent)
    : QWidget(parent), content_(content), pasteboard_(pasteboard) {
    const auto layout = StatusOverlayCards::consoleCard(content);
    glass_ = new AutomationConsoleGlassPanel(*this, content.model().overlayLiquidGradientEnabled(), !layout.isCompleted, 18);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(18, 16, 18, 16);
    outer->setSpacing(10);
    rebuild();
}

AutomationConsoleCardView::~AutomationConsoleCardView() = default;

void AutomationConsoleCardView::refresh() {
    const auto layout = StatusOverlayCards::consoleCard(content_);
    glass_->apply(content_.model().overlayLiquidGradientEnabled(), !layout.isCompleted, 18);
    rebuild();
}

void AutomationConsoleCardView::rebuild() {
    delete body_;
    body_ = new QWidget(this);
    layout()->addWidget(body_);
    const auto layout = StatusOverlayCards::consoleCard(content_);
    const VoiceCaptureOverlayModel& model = content_.model();
    auto* rows = new QVBoxLayout(body_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    if (layout.showsSuccessOnly) {
        auto* success = new QHBoxLayout;
        success->setSpacing(8);
        success->addStretch();
        success->addWidget(new CardSymbol("checkmark.circle.fill", 18, Paint::green(), 0, 0, body_));
        addText(*success, body_, *model.automationSuccessMessage(), FontSpec::system(16, semiboldWeight), AutomationConsoleTone::primary(), 1);
        success->addStretch();
        rows->addStretch();
        rows->addLayout(success);
        rows->addStretch();
        return;
    }
    const FontSpec titleFont = FontSpec::system(layout.titleFontSize, semiboldWeight);
    auto* title = new QHBoxLayout;
    title->setSpacing(6);
    title->addStretch();
    if (const auto script = content_.automationScriptText()) title->addWidget(new AutomationScriptPopoverButton(*script, body_));
    if (layout.isCompleted) {
        addText(*title, body_, content_.automationCommandText(), titleFont, AutomationConsoleTone::primary(), 1);
    } else {
        title->addWidget(new AutomationConsoleShimmerText(content_.automationCommandText(), titleFont, palette().color(QPalette::WindowText), body_));
    }
    title->addStretch();
    rows->addLayout(title);
    const auto summary = AutomationConsoleProgressSummary::make(content_.automationRunningDetail(), content_.automationRunningSummary(),
                                                                model.strings().automationInitializingStatus, layout.isCompleted);
    rows->addWidget(new AutomationConsoleStepFeed(summary, model.strings().automationInitializingStatus, model.panelFontSize(), false, body_));
    if (layout.showsDetailsPane) {
        QWidget* pane = nullptr;
        if (layout.showsTerminal) {
            if (!terminal_) terminal_ = model.terminalViewProvider()->makeTerminalView(layout.terminalFontSize);
            pane = terminal_;
            pane->setParent(body_);
        } else {
            pane = new AutomationExecutionTranscriptView(content_.automationRunningDetail(), content_.automationRunningSummary(), model.panelFontSize(),
                                                         body_);
        }
        rows->addWidget(pane, 1);
    } else {
        rows->addStretch(1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    for (const auto& row : layout.buttons) {
        std::function<void()> action;
        switch (row.button) {
        case StatusOverlayCards::ConsoleButton::details:
            action = [this] {
                auto& writable = const_cast<VoiceCaptureOverlayModel&>(content_.model());
                writable.set_isAutomationConsoleDetailsExpanded(!writable.isAutomationConsoleDetailsExpanded());
            };
            break;
        case StatusOverlayCards::ConsoleButton::copyResult: action = [this] { copyResult(); }; break;
        case StatusOverlayCards::ConsoleButton::done: action = [this] { content_.model().dismissAutomationCompletion()(); }; break;
        case StatusOverlayCards::ConsoleButton::cancel: action = [this] { content_.model().cancelAutomation()(); }; break;
        }
        auto* button = new AutomationConsoleCapsuleButton(row.look, std::move(action), body_);
        button->setProperty("consoleButton", int(row.button));
        buttons->addWidget(button);
    }
    if (layout.showsCountdown)
        buttons->addWidget(new AutomationCompletionCountdownControl(false, 10, [this] { content_.model().dismissAutomationCompletion()(); }, body_));
    buttons->addStretch();
    rows->addLayout(buttons);
}

AutomationConsoleCapsuleButton* AutomationConsoleCardView::button(StatusOverlayCards::ConsoleButton which) const {
    for (auto* button : findChildren<AutomationConsoleCapsuleButton*>())
        if (button->property("consoleButton").toInt() == int(which)) return button;
    return nullptr;
}

void AutomationConsoleCardView::copyResult() {
    if (!StatusOverlayCards::copyTerminalResult(content_, pasteboard_)) return;
    content_.setDidCopyTerminalResult(true);
    QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
}

void AutomationConsoleCardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    glass_->paint(painter);
}

}  // namespace mireluneoverlays
