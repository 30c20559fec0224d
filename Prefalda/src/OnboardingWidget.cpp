/*
 * Builds the onboarding window, a scrolling page above a fixed footer, and keeps it in step with
 * the OnboardingView passed in. The constructor creates the widgets once and leaves slots that are
 * filled with the remote section, the pairing step and the finished step. From then on refresh()
 * runs on each change notification and copies the view's current step, permission rows, error and
 * button states into those widgets. Input goes the other way: footer clicks, Return, permission
 * actions and showing or hiding the window become calls on the view. The view thus holds the
 * onboarding state, and this widget remembers only which colour scheme it last applied.
 */
#include <prefalda/OnboardingWidget.h>

#include <prefalda/OnboardingProgressBar.h>
#include <prefalda/PairSiriRemoteStepView.h>
#include <prefalda/PermissionsOverviewWidget.h>

#include "PermissionColors.h"
#include "PrefaldaStrings.h"

#include <platform/ui/DividerLine.h>
#include <platform/ui/FormwellStyle.h>
#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/TextMeasurer.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QHideEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>

namespace prefalda {

namespace {

using platform::ui::FontSpec;
using platform::ui::qFont;

constexpr int pagePadding = 32;
constexpr int pageSpacing = 20;

// Secondary text takes its colour through a palette role, not as a fixed colour, so it follows a
// later change of palette without being touched again.
QLabel* label(const std::string& text, const FontSpec& font, bool secondary = false) {
    auto* shown = new QLabel(QString::fromStdString(text));
    shown->setFont(qFont(font));
    shown->setWordWrap(true);
    if (secondary) shown->setForegroundRole(QPalette::PlaceholderText);
    return shown;
}

QPushButton* footerButton(const char* key, bool prominent) {
    auto* button = new QPushButton(QString::fromStdString(localized(key)));
    button->setFont(qFont(FontSpec::system(13)));
    button->setMinimumHeight(30);
    // The sheet needs its own disabled rule, because the first rule matches the button in every
    // state and a disabled Continue would otherwise look the same as an enabled one.
    if (prominent)
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 6px; padding: 4px 16px; }"
                                             "QPushButton:disabled { background: %2; color: %3; }")
                                  .arg(permissioncolors::accent().name(), QColor(108, 108, 112).name(), QColor(255, 255, 255).name()));
    return button;
}

// The triangle before the banner's text.
class WarningSymbol final : public QWidget {
public:
    WarningSymbol() { setFixedSize(16, 16); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The red is looked up at paint time from the current palette, so after a change of scheme
        // a repaint is enough.
        platform::ui::Icons::draw(painter, "exclamationmark.triangle.fill", rect(), permissioncolors::red(permissioncolors::schemeOf(palette())));
    }
};

class ErrorBanner final : public QFrame {
public:
    ErrorBanner() { setAttribute(Qt::WA_StyledBackground); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor red = permissioncolors::red(permissioncolors::schemeOf(palette()));
        painter.fillPath(platform::ui::Paint::roundedRect(rect(), 8), permissioncolors::withOpacity(red, 0.1));
    }
};

}  // namespace

// The order of construction matters. The pages and the footer must exist before the slots are
// filled, and everything must exist before the first refresh(), which uses the labels, stack,
// banner, progress bar and buttons without checking them for null.
OnboardingWidget::OnboardingWidget(OnboardingView& view, QWidget* parent) : QWidget(parent), view_(view) {
    setMinimumSize(minimumContentSize);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(pagePadding, pagePadding, pagePadding, pagePadding);
    column->setSpacing(pageSpacing);

    header_ = new QWidget;
    auto* header = new QVBoxLayout(header_);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(6);
    title_ = label("", FontSpec::system(28, platform::ui::boldWeight));
    subtitle_ = label("", FontSpec::system(13), true);
    header->addWidget(title_);
    header->addWidget(subtitle_);
    column->addWidget(header_);

    steps_ = new QStackedWidget;
    // refresh() uses int(step) as the page index, so pages must be added in the order of the
    // OnboardingStep values: welcome first, then pairing, then finished.
    steps_->addWidget(makeWelcomeStep());
    // Both pages start as bare containers. The loop goes through the members' addresses, so each
    // slot ends up pointing at the layout of its own page.
    for (QVBoxLayout** slot : {&pairingSlot_, &finishedSlot_}) {
        auto* step = new QWidget;
        *slot = new QVBoxLayout(step);
        (*slot)->setContentsMargins(0, 0, 0, 0);
        steps_->addWidget(step);
    }
    column->addWidget(steps_);

    banner_ = new ErrorBanner;
    auto* banner = new QHBoxLayout(banner_);
    banner->setContentsMargins(12, 12, 12, 12);
    banner->addWidget(new WarningSymbol, 0, Qt::AlignVCenter);
    bannerText_ = label("", FontSpec::system(12));
    banner->addWidget(bannerText_, 1);
    column->addWidget(banner_);
    // The stretch takes up spare height, so a short step stays at the top of the page instead of
    // being spread over it.
    column->addStretch();

    auto* scroll = new QScrollArea;
    scroll->setWidget(page);
    // Lets the page take the viewport's width, so wrapped labels break at the window's edge and
    // only extra height leads to scrolling.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* divider = platform::ui::dividerLine();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scroll, 1);
    layout->addWidget(divider);
    layout->addWidget(makeFooter());

    // These go through the same setters that can later swap the content, and they need the slots
    // created above.
    setWelcomeRemoteSection(new SiriRemoteWelcomeSection(view_));
    setPairingContent(new PairSiriRemoteStepView(view_));
    setFinishedContent(new FinishedStepView(view_));

    connect(&view_.changes(), &platform::ui::Notifier::changed, this, &OnboardingWidget::refresh);
    // The labels were created empty and the change signal has not fired yet, so the first state
    // has to be pulled in by hand.
    refresh();
}

OnboardingWidget::~OnboardingWidget() = default;

QWidget* OnboardingWidget::makeWelcomeStep() {
    auto* step = new QWidget;
    auto* column = new QVBoxLayout(step);
    column->setContentsMargins(0, 10, 0, 0);
    column->setSpacing(18);
    column->addWidget(label(localized("Onboarding.WelcomeBody"), FontSpec::system(14)));

    // Adds a captioned block to the column and returns its box, so the caller can append the
    // block's content below the caption.
    const auto section = [&](const char* caption) {
        auto* box = new QVBoxLayout;
        box->setSpacing(10);
        box->addWidget(label(localized(caption), FontSpec::system(13, platform::ui::boldWeight), true));
        column->addLayout(box);
        return box;
    };
    permissions_ = new PermissionsOverviewWidget;
    section("Onboarding.StepPermissionsTitle")->addWidget(permissions_);
    // The remote section gets a layout of its own inside the captioned block. place() empties the
    // whole layout it is given, and would delete the caption too if it were handed the block
    // itself.
    remoteSlot_ = new QVBoxLayout;
    remoteSlot_->setContentsMargins(0, 0, 0, 0);
    section("Onboarding.StepPairSiriRemoteTitle")->addLayout(remoteSlot_);
    return step;
}

// Creates both Continue and Finish. They sit next to each other after the stretch, and refresh()
// shows just one of them, so whichever is visible ends up at the right edge.
QWidget* OnboardingWidget::makeFooter() {
    auto* footer = new QWidget;
    footer->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(pagePadding, 16, pagePadding, 16);
    column->setSpacing(14);
    progress_ = new OnboardingProgressBar;
    column->addWidget(progress_);
    auto* buttons = new QHBoxLayout;
    back_ = footerButton("Onboarding.BackButton", false);
    continue_ = footerButton("Onboarding.ContinueButton", true);
    finish_ = footerButton("Onboarding.FinishAndCloseButton", true);
    buttons->addWidget(back_);
    buttons->addStretch();
    buttons->addWidget(continue_);
    buttons->addWidget(finish_);
    column->addLayout(buttons);
    connect(back_, &QPushButton::clicked, this, [this] { view_.back(); });
    connect(continue_, &QPushButton::clicked, this, [this] { view_.continueToNextStep(); });
    connect(finish_, &QPushButton::clicked, this, [this] { view_.finish(); });
    return footer;
}

// Replaces whatever the slot holds and hands the new content to the slot's page. The old widget is
// deleted at once, so no pointer to it may be used afterwards and content must not be the widget
// already in the slot. A null content leaves the slot empty.
void OnboardingWidget::place(QVBoxLayout* slot, QWidget* content) {
    while (QLayoutItem* item = slot->takeAt(0)) {
        // Deleting a layout item does not delete the widget it manages, so both need their own
        // delete.
        delete item->widget();
        delete item;
    }
    if (content) slot->addWidget(content);
}

void OnboardingWidget::setWelcomeRemoteSection(QWidget* content) { place(remoteSlot_, content); }
void OnboardingWidget::setPairingContent(QWidget* content) { place(pairingSlot_, content); }
void OnboardingWidget::setFinishedContent(QWidget* content) { place(finishedSlot_, content); }

QWidget* OnboardingWidget::currentStepContent() const { return steps_->currentWidget(); }

// Copies the view's whole state into the widgets. It works out every value afresh and depends on
// no earlier step, so it can run any number of times and after any kind of change.
void OnboardingWidget::refresh() {
    const OnboardingStep step = view_.currentStep();
    // The flag covers the first run, when appliedScheme_ does not yet stand for anything applied.
    // Later runs restyle the window only if the preferred scheme has changed. This comes first so
    // that the banner's red below is chosen after the scheme is in place.
    if (!schemeApplied_ || appliedScheme_ != view_.preferredColorScheme()) {
        appliedScheme_ = view_.preferredColorScheme();
        schemeApplied_ = true;
        platform::ui::FormwellStyle::applyColorScheme(*this, appliedScheme_);
    }
    header_->setVisible(step != OnboardingStep::finished);
    title_->setText(QString::fromStdString(localized(titleKey(step))));
    subtitle_->setVisible(step == OnboardingStep::welcome);
    subtitle_->setText(QString::fromStdString(localized(subtitleKey(step))));
    steps_->setCurrentIndex(int(step));
    // The finished step hides the header, so it also drops the 10 pixels that set the other steps
    // off from it.
    steps_->setContentsMargins(0, step == OnboardingStep::finished ? 0 : 10, 0, 0);

    PermissionsOverviewView overview;
    overview.mode = PermissionsOverviewView::Mode::guided;
    overview.rows = view_.permissionRowStates();
    overview.sectionTitle = localized("Onboarding.PermissionsSectionTitle");
    // Both buttons of a permission row reach the same method, and the flag tells them apart: false
    // for the primary action, true for the secondary one.
    overview.onPrimaryAction = [this](PermissionKind kind) { view_.handlePermissionAction(kind, false); };
    overview.onSecondaryAction = [this](PermissionKind kind) { view_.handlePermissionAction(kind, true); };
    permissions_->setView(std::move(overview));

    banner_->setVisible(view_.errorMessage().has_value());
    // Without an error the text is cleared as well as hidden, so an old message does not linger in
    // the label.
    bannerText_->setText(QString::fromStdString(view_.errorMessage().value_or("")));
    // The label's colour is stored in its own palette, which does not follow the scheme by itself.
    // It is therefore set again on every refresh.
    QPalette bannerPalette = bannerText_->palette();
    bannerPalette.setColor(QPalette::WindowText, permissioncolors::red(permissioncolors::schemeOf(palette())));
    bannerText_->setPalette(bannerPalette);

    progress_->setFilled(view_.filledProgressSegments());
    back_->setVisible(view_.showsBackButton());
    // Continue and Finish are shown by opposite conditions, so one of them is always the main
    // button.
    continue_->setVisible(!view_.showsFinishButton());
    continue_->setEnabled(!view_.isContinueDisabled());
    finish_->setVisible(view_.showsFinishButton());
}

// Return reaches the window from any control that leaves it alone, as a dialog's default button.
void OnboardingWidget::keyPressEvent(QKeyEvent* event) {
    // Qt reports the main Return key and the keypad's Enter as different keys, and both should
    // work.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Only the button that is showing can match, so the order here does not matter. While
        // Continue is disabled nothing is clicked and the key goes on to the base class. click()
        // takes the same path as the mouse, through the connections made in makeFooter().
        for (QPushButton* main : {continue_, finish_}) {
            if (main->isVisible() && main->isEnabled()) {
                main->click();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

void OnboardingWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. Only a show made by the program counts as the onboarding appearing, and
    // hideEvent() applies the same test so that the two calls stay paired.
    if (!event->spontaneous()) view_.appear();
}

void OnboardingWidget::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous()) view_.disappear();
}

}  // namespace prefalda
