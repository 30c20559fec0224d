#include <sonatrasettings/polish/AutocorrectConfigPopoverView.h>

#include <sonatrasettings/polish/PolishOptions.h>

#include "SonatraSettingsStrings.h"

#include <platform/ui/TextMeasurer.h>

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace sonatrasettings {

AutocorrectConfigPopoverView::AutocorrectConfigPopoverView(platform::ui::Binding<keelbase::SonatraSettings> settings, QWidget* parent)
    : QWidget(parent), settings_(std::move(settings)) {
    setFixedWidth(popoverWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    auto* title = new QLabel(QString::fromStdString(localized("Transcription.AutoCorrectRulesTitle")));
    title->setFont(platform::ui::qFont(platform::ui::FontSpec::system(12, platform::ui::boldWeight)));
    title->setContentsMargins(0, 0, 0, 4);
    column->addWidget(title);
    for (const auto& rule : autocorrectRuleRows) {
        auto* box = new QCheckBox(QString::fromStdString(localized(rule.labelKey)));
        box->setFont(platform::ui::qFont(platform::ui::FontSpec::system(11)));
        connect(box, &QCheckBox::clicked, this, [this, id = rule.id](bool on) {
            ruleToggle(settings_, id).set(on);
            refresh();
        });
        column->addWidget(box);
        boxes_.push_back(box);
    }
    refresh();
}

void AutocorrectConfigPopoverView::refresh() {
    const auto rules = settings_.get().autocorrectRules;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        const QSignalBlocker blocker(boxes_[i]);
        boxes_[i]->setChecked(keelbase::isAutocorrectRuleOn(rules, autocorrectRuleRows[i].id));
    }
}

}  // namespace sonatrasettings
