#include <prefalda/GeneralSettingsPageWidget.h>

#include "PageControls.h"
#include "PrefaldaStrings.h"

#include <platform/ui/ConfirmationAlert.h>
#include <platform/ui/InsetDivider.h>
#include <platform/ui/OptionButtons.h>
#include <platform/ui/SettingsLayout.h>
#include <platform/ui/TextMeasurer.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

namespace prefalda {

namespace {

using platform::ui::FontSpec;

QLabel* pageText(const std::string& text, int size, bool secondary) {
    auto* label = new QLabel(QString::fromStdString(text));
    label->setFont(platform::ui::qFont(FontSpec::system(size)));
    label->setWordWrap(true);
    if (secondary) label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QWidget* rowDivider() { return new platform::ui::InsetDivider(16, 0.12); }

QPushButton* prominentButton(const char* key) {
    auto* button = new QPushButton(QString::fromStdString(localized(key)));
    button->setStyleSheet(QStringLiteral("QPushButton { background: #0066d6; color: white; border-radius: 6px; padding: 4px 12px; }"));
    return button;
}

}  // namespace

GeneralSettingsPageWidget::GeneralSettingsPageWidget(GeneralSettingsPage& page, QWidget* parent) : QWidget(parent), page_(page) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* content = new platform::ui::SettingsScrollContent;
    layout->addWidget(content);

    auto* application = new platform::ui::SettingsSectionGroup(localized("General.ApplicationSettingsTitle"));
    auto* themes = new QWidget;
    auto* themeRow = new QHBoxLayout(themes);
    themeRow->setContentsMargins(0, 0, 0, 0);
    themeRow->setSpacing(20);
    for (const auto& option : platform::ui::themeOptions) {
        auto* button = new platform::ui::ThemeOptionButton(
            option.tag, option.symbol, localized(option.labelKey),
            {[this] { return page_.appThemeMode(); }, [](const std::string&) {}}, [this](const std::string& tag) { page_.chooseTheme(tag); });
        themeButtons_.push_back(button);
        themeRow->addWidget(button);
    }
    application->addRow(plainRow("General.ApplicationThemeTitle", "General.ApplicationThemeDescription", themes));
    application->addRow(rowDivider());
    application->addRow(plainRow("General.LaunchAtLoginTitle", "General.LaunchAtLoginDescription",
                                 makeToggle("launchAtLogin", [this](bool on) { page_.setLaunchAtLoginEnabled(on); })));
    application->addRow(rowDivider());
    application->addRow(plainRow("General.HideDockIconTitle", "General.HideDockIconDescription",
                                 makeToggle("hideDockIcon", [this](bool on) { page_.setHideDockIconEnabled(on); })));
    application->addRow(rowDivider());
    application->addRow(plainRow("General.PushToTalkTitle", "General.PushToTalkDescription",
                                 makeToggle("pushToTalk", [this](bool on) { page_.setPushToTalkEnabled(on); })));
    application->addRow(rowDivider());
    auto* update = prominentButton("General.CheckForUpdatesButton");
    connect(update, &QPushButton::clicked, this, [this] { page_.checkForUpdates(); });
    application->addRow(plainRow("General.SoftwareUpdatesTitle", "General.SoftwareUpdatesDescription", update));
    content->addGroup(application);

    auto* privacy = new platform::ui::SettingsSectionGroup(localized("General.PrivacyTitle"));
    privacy->addRow(privacyRow("General.FullPrivacyModeTitle", "General.FullPrivacyModeDescription", "General.PrivacyPolicyButton",
                               [this] { page_.openPrivacyPolicy(); },
                               makeToggle("fullPrivacyMode", [this](bool on) { page_.setFullPrivacyModeEnabled(on); })));
    analyticsDivider_ = rowDivider();
    privacy->addRow(analyticsDivider_);
    analyticsRow_ = privacyRow("General.AnalyticsEventsTitle", "General.AnalyticsEventsDescription", "General.ReviewEventsButton",
                               [this] { page_.openReviewEvents(); },
                               makeToggle("analyticsEvents", [this](bool on) { page_.setAnalyticsEventsEnabled(on); }));
    privacy->addRow(analyticsRow_);
    content->addGroup(privacy);

    auto* history = new platform::ui::SettingsSectionGroup(localized("General.HistoryPrivacyTitle"));
    history->addRow(privacyRow("General.HistoryPrivacyToggleTitle", "General.HistoryPrivacyDescription", nullptr, nullptr,
                               makeToggle("history", [this](bool on) { page_.setHistoryEnabled(on); })));
    content->addGroup(history);

    auto* feedback = new platform::ui::SettingsSectionGroup(localized("General.FeedbackTitle"));
    auto* feedbackRow = new QWidget;
    auto* feedbackLayout = new QHBoxLayout(feedbackRow);
    feedbackLayout->setContentsMargins(16, 10, 16, 10);
    feedbackLayout->addWidget(pageText(localized("General.FeedbackDescription"), 11, true), 1);
    auto* support = prominentButton("General.FeedbackButton");
    connect(support, &QPushButton::clicked, this, [this] { page_.openSupportPage(); });
    feedbackLayout->addWidget(support);
    feedback->addRow(feedbackRow);
    content->addGroup(feedback);

    connect(&page_.changes(), &platform::ui::Notifier::changed, this, &GeneralSettingsPageWidget::refresh);
    refresh();
}

QWidget* GeneralSettingsPageWidget::plainRow(const char* titleKey, const char* descriptionKey, QWidget* control) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 10, 16, 10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(pageText(localized(titleKey), 13, false));
    texts->addWidget(pageText(localized(descriptionKey), 11, true));
    layout->addLayout(texts, 1);
    layout->addWidget(control, 0, Qt::AlignVCenter);
    return row;
}

QWidget* GeneralSettingsPageWidget::privacyRow(const char* titleKey, const char* descriptionKey, const char* linkKey,
                                               std::function<void()> link, QWidget* control) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(16);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(linkKey ? 6 : 4);
    texts->addWidget(pageText(localized(titleKey), 13, false));
    texts->addWidget(pageText(localized(descriptionKey), 11, true));
    if (linkKey) {
        auto* button = new LinkButton(QString::fromStdString(localized(linkKey)), 11);
        connect(button, &QAbstractButton::clicked, this, [link] { link(); });
        texts->addWidget(button, 0, Qt::AlignLeft);
    }
    layout->addLayout(texts, 1);
    layout->addWidget(control, 0, Qt::AlignTop);
    return row;
}

QAbstractButton* GeneralSettingsPageWidget::makeToggle(const std::string& row, std::function<void(bool)> changed) {
    auto* toggle = new SwitchToggle;
    toggle->setObjectName(QString::fromStdString(row));
    toggle->setAccessibleName(QString::fromStdString(row));
    connect(toggle, &QAbstractButton::clicked, this, [changed](bool on) { changed(on); });
    toggles_[row] = toggle;
    return toggle;
}

void GeneralSettingsPageWidget::refresh() {
    const auto show = [this](const char* row, bool on) {
        const QSignalBlocker blocker(toggles_.at(row));
        toggles_.at(row)->setChecked(on);
    };
    show("launchAtLogin", page_.isLaunchAtLoginEnabled());
    show("hideDockIcon", page_.isHideDockIconEnabled());
    show("pushToTalk", page_.isPushToTalkEnabled());
    show("fullPrivacyMode", page_.isFullPrivacyModeEnabled());
    show("analyticsEvents", page_.isAnalyticsEventsEnabled());
    show("history", page_.isHistoryEnabled());
    analyticsRow_->setVisible(page_.showsAnalyticsRow());
    analyticsDivider_->setVisible(page_.showsAnalyticsRow());
    for (QAbstractButton* button : themeButtons_) button->update();

    if (page_.showFullPrivacyModeConfirmation() && !question_)
        ask("General.FullPrivacyModeConfirmTitle", "General.FullPrivacyModeConfirmMessage", "General.FullPrivacyModeConfirmAction",
            "General.FullPrivacyModeCancelAction", [this] { page_.confirmFullPrivacyMode(); }, [this] { page_.cancelFullPrivacyMode(); });
    if (page_.showHistoryClearConfirmation() && !question_)
        ask("General.HistoryPrivacyClearTitle", "General.HistoryPrivacyClearMessage", "General.HistoryPrivacyClearAction",
            "General.HistoryPrivacyKeepAction", [this] { page_.clearHistory(); }, [this] { page_.keepHistory(); });
}

void GeneralSettingsPageWidget::ask(const char* title, const char* message, const char* destructive, const char* cancel,
                                    std::function<void()> onDestructive, std::function<void()> onCancel) {
    const auto alert = platform::ui::confirmationAlert({.windowTitle = QString::fromStdString(localized(title)),
                                                        .text = QString::fromStdString(localized(message)),
                                                        .confirm = QString::fromStdString(localized(destructive)),
                                                        .cancel = QString::fromStdString(localized(cancel))},
                                                       window());
    question_ = alert.box;
    QPushButton* yes = alert.confirm;
    question_->setDefaultButton(alert.cancel);
    connect(question_, &QMessageBox::finished, this, [this, yes, onDestructive, onCancel] {
        const bool destroy = question_->clickedButton() == yes;
        question_ = nullptr;
        if (destroy)
            onDestructive();
        else
            onCancel();
    });
    question_->show();
}

void GeneralSettingsPageWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) page_.appear();
}

void GeneralSettingsPageWidget::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous()) page_.disappear();
}

}  // namespace prefalda
