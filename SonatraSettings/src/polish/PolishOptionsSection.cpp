#include <sonatrasettings/polish/PolishOptionsSection.h>

#include <sonatrasettings/polish/AutocorrectConfigPopoverView.h>
#include <sonatrasettings/polish/PolishOptions.h>

#include "../SonatraSettingsStrings.h"
#include "PageControls.h"

#include <keelbase/settings/SonatraSettings.h>

#include <platform/ui/Appearance.h>
#include <platform/ui/Popover.h>
#include <platform/ui/SettingsLayout.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace sonatrasettings {

PolishOptionsSection::PolishOptionsSection(SonatraSettingsModelProtocol& model, platform::ui::Binding<bool> isAutocorrectPopoverPresented,
                                           QWidget* parent)
    : QWidget(parent), model_(model), isPresented_(std::move(isAutocorrectPopoverPresented)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* group = new platform::ui::SettingsSectionGroup(localized("Transcription.OptimizationsTitle"));
    outer->addWidget(group);
    const auto rows = polishOptionRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& option = rows[i];
        if (i > 0) group->addRow(polish::insetDivider(16));
        if (option.control == PolishOptionRow::Control::conversionMenu) {
            conversion_ = new QComboBox;
            for (const auto& entry : conversionMenuEntries())
                conversion_->addItem(QString::fromStdString(entry.displayName), QString::fromStdString(entry.rawValue));
            conversion_->setFixedWidth(220);
            conversion_->setFont(platform::ui::qFont(platform::ui::FontSpec::system(12)));
            const auto mode = settingsField(model_, &keelbase::SonatraSettings::openccMode);
            connect(conversion_, &QComboBox::activated, this,
                    [this, mode](int index) { mode.set(conversion_->itemData(index).toString().toStdString()); });
            group->addRow(polish::optionRow(option.icon, option.title, option.description, {conversion_}));
            continue;
        }
        auto* toggle = polish::bindingSwitch(settingsField(model_, option.toggleField));
        if (option.toggleField == &keelbase::SonatraSettings::autocorrectEnabled) {
            autocorrect_ = toggle;
            auto* gear = polish::symbolButton("gearshape", 12, localized("Transcription.AutoCorrectRulesTitle"));
            connect(gear, &QAbstractButton::clicked, this, [this] {
                isPresented_.set(true);
                syncPopover();
            });
            gear_ = gear;
            group->addRow(polish::optionRow(option.icon, option.title, option.description, {gear_, toggle}));
            continue;
        }
        (option.toggleField == &keelbase::SonatraSettings::itnEnabled ? itn_ : mute_) = toggle;
        group->addRow(polish::optionRow(option.icon, option.title, option.description, {toggle}));
    }
    refresh();
}

platform::ui::Popover* PolishOptionsSection::popover() const { return popover_; }
AutocorrectConfigPopoverView* PolishOptionsSection::rulesPopover() const { return rules_; }

void PolishOptionsSection::refresh() {
    const auto settings = model_.sonatraSettings();
    polish::refreshSwitch(autocorrect_, settings.autocorrectEnabled);
    polish::refreshSwitch(itn_, settings.itnEnabled);
    polish::refreshSwitch(mute_, settings.muteSystemAudioDuringDictation);
    {
        const QSignalBlocker blocker(conversion_);
        const auto index = conversionMenuIndex(settings.openccMode);
        conversion_->setCurrentIndex(index ? static_cast<int>(*index) : -1);
    }
    gear_->setVisible(settings.autocorrectEnabled);
    if (rules_) rules_->refresh();
    syncPopover();
}

// Once the window is up: a popup opened while its window is still being shown closes at once.
void PolishOptionsSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QTimer::singleShot(0, this, &PolishOptionsSection::syncPopover);
}

// The popover is open exactly while the flag is set and the gear shows.
void PolishOptionsSection::syncPopover() {
    const bool wanted = isPresented_.get() && !gear_->isHidden() && gear_->isVisible();
    if (!wanted && popover_) {
        popover_->close();
        return;
    }
    if (!wanted || popover_) return;
    popover_ = new platform::ui::Popover(*gear_, platform::ui::Popover::Edge::trailing, isPresented_);
    rules_ = new AutocorrectConfigPopoverView(wholeSettings(model_));
    popover_->setContent(rules_);
    popover_->present();
}

ConfirmReplacementOption::ConfirmReplacementOption(SonatraSettingsModelProtocol& model, QWidget* parent)
    : QWidget(parent), model_(model), switch_(polish::bindingSwitch(settingsField(model, &keelbase::SonatraSettings::confirmRewriteReplacement))) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(polish::insetDivider(16, 16));
    stack->addWidget(polish::optionRow({}, platform::ui::localized("Confirm before replacing"),
                                       platform::ui::localized("Show a confirmation overlay with Apply/Cancel buttons after rewriting."),
                                       {switch_}));
}

void ConfirmReplacementOption::refresh() { polish::refreshSwitch(switch_, model_.sonatraSettings().confirmRewriteReplacement); }

}  // namespace sonatrasettings
