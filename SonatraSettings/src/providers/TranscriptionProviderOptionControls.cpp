#include <sonatrasettings/providers/TranscriptionProviderOptionControls.h>

#include "ProviderViewKit.h"

#include <platform/ui/Popover.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace sonatrasettings {

using namespace providerviews;
using platform::ui::FontSpec;
using keelbase::TranscriptionProviderOptionType;

OptionHelpButton::OptionHelpButton(std::string help, QWidget* parent) : QWidget(parent), help_(std::move(help)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* button = new SymbolButton("questionmark.circle", 11, platform::ui::regularWeight, TextStyle::secondary, help_);
    button->setAccessibleName("More information");
    button_ = button;
    row->addWidget(button);
    connect(button, &QAbstractButton::clicked, this, [this] { toggle(); });
}

void OptionHelpButton::toggle() {
    isPopoverPresented = !isPopoverPresented;
    if (isPopoverPresented && !popover_) {
        auto* popover = new platform::ui::Popover(*button_, platform::ui::Popover::Edge::top, platform::ui::Binding<bool>::over(isPopoverPresented));
        auto* text = textLabel(help_, FontSpec::system(11), TextStyle::primary, true);
        text->setContentsMargins(12, 12, 12, 12);
        text->setFixedWidth(260);
        popover->setContent(text);
        popover->present();
        popover_ = popover;
    } else if (!isPopoverPresented && popover_) {
        popover_->close();
    }
}

TranscriptionProviderOptionControls::TranscriptionProviderOptionControls(TranscriptionProviderOptionControlsModel model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    for (const auto& option : model_.configurableOptions())
        if (QWidget* view = optionView(option)) column->addWidget(view);
    if (model_.showsTranslateToEnglishToggle()) {
        const auto read = [this] { return model_.translateValue(); };
        const auto write = [this](bool value) { model_.setTranslate(value); };
        column->addWidget(model_.compactBooleanStyle()
                              ? compactBooleanRow(model_.translationToggleTitle(), model_.translationToggleDescription(), read, write, "translate")
                              : switchRow(model_.translationToggleTitle(), model_.translationToggleDescription(), std::nullopt, true, read,
                                          write, "translate"));
    }
    refresh();
}

void TranscriptionProviderOptionControls::refresh() {
    for (const auto& refresher : refreshers_) refresher();
}

QWidget* TranscriptionProviderOptionControls::optionView(const keelbase::TranscriptionProviderOption& option) {
    const std::string id = option.id;
    const auto defaultValue = option.defaultValue;
    if (const auto* range = std::get_if<TranscriptionProviderOptionType::Number>(&option.valueType.value)) {
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        auto* header = new QHBoxLayout;
        header->addWidget(textLabel(option.label, FontSpec::system(13)));
        header->addStretch();
        auto* display = textLabel("", FontSpec::system(12, platform::ui::mediumWeight), TextStyle::secondary);
        display->setObjectName(QString::fromStdString("value:" + id));
        header->addWidget(display);
        column->addLayout(header);
        QSlider* slider = nullptr;
        if (const auto steps = TranscriptionProviderOptionControlsModel::sliderSteps(*range)) {
            slider = new QSlider(Qt::Horizontal);
            slider->setObjectName(QString::fromStdString("slider:" + id));
            slider->setRange(0, steps->count);
            connect(slider, &QSlider::valueChanged, this, [this, id, steps = *steps](int index) {
                model_.setNumber(id, steps.value(index));
                refresh();
            });
            column->addWidget(slider);
            refreshers_.push_back([this, slider, id, defaultValue, steps = *steps] {
                const QSignalBlocker blocker(slider);
                slider->setValue(steps.index(model_.numberValue(id, defaultValue)));
            });
        }
        refreshers_.push_back([this, display, id, defaultValue] { display->setText(qText(model_.numberDisplay(id, defaultValue))); });
        if (!option.description.empty()) column->addWidget(textLabel(option.description, FontSpec::system(10), TextStyle::secondary, true));
        return holder;
    }
    if (std::holds_alternative<TranscriptionProviderOptionType::Text>(option.valueType.value)) {
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        column->addWidget(textLabel(option.label, FontSpec::system(12, platform::ui::mediumWeight), TextStyle::secondary));
        auto* field = new QLineEdit;
        field->setObjectName(QString::fromStdString("text:" + id));
        field->setPlaceholderText(qText(option.label));
        field->setAccessibleName(qText(option.label));
        connect(field, &QLineEdit::textEdited, this, [this, id](const QString& text) { model_.setText(id, text.toStdString()); });
        refreshers_.push_back([this, field, id, defaultValue] {
            const QString text = qText(model_.textValue(id, defaultValue));
            if (!field->hasFocus() && field->text() != text) field->setText(text);
        });
        column->addWidget(field);
        return holder;
    }
    if (std::holds_alternative<TranscriptionProviderOptionType::Boolean>(option.valueType.value)) {
        const auto read = [this, id, defaultValue] { return model_.booleanValue(id, defaultValue); };
        const auto write = [this, id](bool value) { model_.setBoolean(id, value); };
        if (model_.compactBooleanStyle())
            return compactBooleanRow(option.label, TranscriptionProviderOptionControlsModel::optionHelpText(option), read, write, id);
        return switchRow(option.label, option.description, TranscriptionProviderOptionControlsModel::switchRowExample(option), false, read,
                         write, id);
    }
    return nullptr;  // language options are edited by the language picker
}

QWidget* TranscriptionProviderOptionControls::switchRow(const std::string& title, const std::string& description,
                                                        std::optional<std::string> example, bool alwaysShowsDescription,
                                                        std::function<bool()> read, std::function<void(bool)> write,
                                                        const std::string& name) {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(textLabel(title, FontSpec::system(13)));
    if (alwaysShowsDescription || !description.empty()) texts->addWidget(textLabel(description, FontSpec::system(10), TextStyle::secondary, true));
    if (example) texts->addWidget(textLabel(*example, FontSpec::system(10), TextStyle::secondary, true));
    row->addLayout(texts, 1);
    row->addWidget(boundCheckBox("switch:" + name, title, std::move(read), std::move(write)));
    return holder;
}

QCheckBox* TranscriptionProviderOptionControls::boundCheckBox(const std::string& name, const std::string& title,
                                                               std::function<bool()> read, std::function<void(bool)> write) {
    auto* box = new QCheckBox;
    box->setObjectName(QString::fromStdString(name));
    box->setAccessibleName(qText(title));
    connect(box, &QCheckBox::toggled, this, [this, write = std::move(write)](bool on) {
        write(on);
        refresh();
    });
    refreshers_.push_back([box, read = std::move(read)] {
        const QSignalBlocker blocker(box);
        box->setChecked(read());
    });
    return box;
}

QWidget* TranscriptionProviderOptionControls::compactBooleanRow(const std::string& title, const std::string& help,
                                                                std::function<bool()> read, std::function<void(bool)> write,
                                                                const std::string& name) {
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(boundCheckBox("checkbox:" + name, title, std::move(read), std::move(write)));
    auto* label = new QHBoxLayout;
    label->setSpacing(6);
    label->addWidget(textLabel(title, FontSpec::system(13)));
    if (!help.empty()) {
        auto* button = new OptionHelpButton(help);
        button->setObjectName(QString::fromStdString("help:" + name));
        label->addWidget(button);
    }
    row->addLayout(label);
    row->addStretch();
    return holder;
}

}  // namespace sonatrasettings
