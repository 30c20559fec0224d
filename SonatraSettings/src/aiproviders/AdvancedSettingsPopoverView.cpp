#include <sonatrasettings/aiproviders/AdvancedSettingsPopoverView.h>

#include <sonatrasettings/aiproviders/AIProviderCustomHeaderRow.h>
#include <sonatrasettings/aiproviders/AIProvidersSettingsPageModel.h>

#include "../providers/ProviderViewKit.h"

#include <platform/ui/DividerLine.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace sonatrasettings {

namespace kit = providerviews;
namespace Rules = AdvancedSettingsPopoverModel;
using keelbase::AIProviderConfiguration;
using keelbase::AIProviderCustomHeader;
using platform::ui::FontSpec;

namespace {

std::string popoverText(std::string_view key) { return kit::localizedText(key); }

// A field whose text already stores the value keeps it, so typing "h" on the way to an address
// that does not parse yet is not wiped out.
template <class Value, class Read>
void showValue(QLineEdit& field, const Value& stored, Read read, const std::string& text) {
    if (read(field.text().toStdString()) != stored) field.setText(kit::qText(text));
}

}  // namespace

AdvancedSettingsPopoverView::AdvancedSettingsPopoverView(keelbase::AIProviderDescriptor selected, AIProviderConfiguration configuration,
                                                         platform::ui::Binding<std::map<std::string, std::string>> values,
                                                         Callbacks callbacks, QWidget* parent)
    : QWidget(parent), selected_(std::move(selected)), configuration_(std::move(configuration)), headerValues_(std::move(values)),
      callbacks_(std::move(callbacks)) {
    setObjectName("advancedSettingsPopover");
    setFixedSize(width, height);
    const auto sections = Rules::sections(selected_, configuration_);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    outer->setSpacing(12);
    auto* title = kit::textLabel(popoverText("Advanced Settings"), FontSpec::system(14, platform::ui::boldWeight));
    title->setContentsMargins(16, 0, 16, 4);
    outer->addWidget(title);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(12);
    if (sections.showsBaseURLOverride) {
        baseURLField_ = field(sections.baseURLPlaceholder, [this](const std::string& text) {
            callbacks_.updateAIProviderConfiguration(
                [url = AIProvidersSettingsPageModel::baseURLFromText(text)](AIProviderConfiguration& stored) { stored.baseURL = url; });
        });
        column->addWidget(section(popoverText("Override Base URL"), baseURLField_, false));
        column->addWidget(platform::ui::dividerLine());
    }
    if (sections.isModelsPathEditable) {
        modelsPathField_ = field(sections.modelsPathPlaceholder, [this](const std::string& text) {
            callbacks_.updateAIProviderConfiguration(
                [path = Rules::modelsPathFromText(text, selected_)](AIProviderConfiguration& stored) { stored.modelsPath = path; });
        });
        column->addWidget(section(popoverText("AIProviders.ModelListPathTitle"), modelsPathField_, false));
    } else {
        modelsPathText_ = kit::textLabel(sections.modelsPathReadOnlyText, FontSpec::system(11), kit::TextStyle::secondary);
        column->addWidget(section(popoverText("AIProviders.ModelListPathTitle"), modelsPathText_, false));
    }
    if (sections.showsMaxTokens) {
        maxTokensField_ = field(popoverText("4096"), [this](const std::string& text) {
            callbacks_.updateAIProviderConfiguration(
                [limit = Rules::maxTokensFromText(text)](AIProviderConfiguration& stored) { stored.maxTokens = limit; });
        });
        auto* box = new QWidget;
        auto* lines = new QVBoxLayout(box);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(4);
        lines->addWidget(maxTokensField_);
        lines->addWidget(kit::textLabel(popoverText("Maximum output tokens for the Anthropic Messages API. Defaults to 4096 when empty."),
                                        FontSpec::system(10), kit::TextStyle::secondary, true));
        column->addWidget(section(popoverText("Max Tokens"), box, true));
    }

    auto* headers = new QWidget;
    auto* headerColumn = new QVBoxLayout(headers);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(8);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(kit::textLabel(popoverText("AIProviders.CustomHeadersTitle"), FontSpec::system(12, platform::ui::semiboldWeight)));
    titleRow->addStretch(1);
    addHeaderButton_ = new kit::SymbolButton("plus", 12, platform::ui::regularWeight, kit::TextStyle::secondary,
                                             popoverText("AIProviders.AddCustomHeaderHelp"));
    connect(addHeaderButton_, &QAbstractButton::clicked, this, [this] { callbacks_.addCustomHeader(); });
    titleRow->addWidget(addHeaderButton_);
    headerColumn->addLayout(titleRow);
    noHeadersText_ = kit::textLabel(popoverText("AIProviders.NoCustomHeadersValue"), FontSpec::system(11), kit::TextStyle::secondary);
    headerColumn->addWidget(noHeadersText_);
    auto* rows = new QWidget;
    headerList_ = new QVBoxLayout(rows);
    headerList_->setContentsMargins(0, 0, 0, 0);
    headerList_->setSpacing(4);
    headerColumn->addWidget(rows);
    column->addWidget(platform::ui::dividerLine());
    column->addWidget(headers);
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);
    show(configuration_);
}

QWidget* AdvancedSettingsPopoverView::section(const std::string& title, QWidget* content, bool dividerAbove) {
    auto* box = new QWidget;
    auto* lines = new QVBoxLayout(box);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    if (dividerAbove) lines->addWidget(platform::ui::dividerLine());
    lines->addWidget(kit::textLabel(title, FontSpec::system(12, platform::ui::semiboldWeight)));
    lines->addWidget(content);
    return box;
}

QLineEdit* AdvancedSettingsPopoverView::field(const std::string& placeholder, std::function<void(const std::string&)> changed) {
    auto* edit = new QLineEdit;
    edit->setPlaceholderText(kit::qText(placeholder));
    connect(edit, &QLineEdit::textEdited, this, [changed = std::move(changed)](const QString& text) { changed(text.toStdString()); });
    return edit;
}

void AdvancedSettingsPopoverView::show(const AIProviderConfiguration& configuration) {
    configuration_ = configuration;
    if (baseURLField_)
        showValue(*baseURLField_, configuration_.baseURL, AIProvidersSettingsPageModel::baseURLFromText, Rules::baseURLText(configuration_));
    if (modelsPathField_)
        showValue(
            *modelsPathField_, configuration_.modelsPath, [this](const std::string& text) { return Rules::modelsPathFromText(text, selected_); },
            configuration_.modelsPath.value_or(""));
    if (maxTokensField_) showValue(*maxTokensField_, configuration_.maxTokens, Rules::maxTokensFromText, Rules::maxTokensText(configuration_));
    if (modelsPathText_)
        modelsPathText_->setText(kit::qText(Rules::sections(selected_, configuration_).modelsPathReadOnlyText));
    noHeadersText_->setVisible(configuration_.customHeaders.empty());
    buildHeaderRows();
}

void AdvancedSettingsPopoverView::buildHeaderRows() {
    std::vector<std::string> ids;
    for (const auto& header : configuration_.customHeaders) ids.push_back(header.id);
    if (ids == shownHeaderIDs_) {
        for (auto* row : headerRows_) row->refresh();
        return;
    }
    shownHeaderIDs_ = ids;
    kit::clearLayout(*headerList_);
    headerRows_.clear();
    for (const auto& header : configuration_.customHeaders) {
        const std::string headerID = header.id;
        const auto current = [this, headerID]() -> AIProviderCustomHeader {
            for (const auto& candidate : configuration_.customHeaders)
                if (candidate.id == headerID) return candidate;
            return {};
        };
        using Text = platform::ui::Binding<std::string>;
        const Text draft{[this, headerID] {
                             const auto values = headerValues_.get();
                             const auto found = values.find(headerID);
                             return found == values.end() ? std::string() : found->second;
                         },
                         [this, headerID](const std::string& value) {
                             auto values = headerValues_.get();
                             values[headerID] = value;
                             headerValues_.set(values);
                         }};
        const Text name{[current] { return current().name; },
                        [this, headerID](const std::string& value) {
                            callbacks_.updateCustomHeader(headerID, [&](AIProviderCustomHeader& edited) { edited.name = value; });
                        }};
        const Text value{[current] { return current().nonSecretValue.value_or(""); },
                         [this, headerID](const std::string& text) {
                             callbacks_.updateCustomHeader(headerID, [&](AIProviderCustomHeader& edited) { edited.nonSecretValue = text; });
                         }};
        const platform::ui::Binding<bool> secret{
            [current] { return current().isSecret; },
            [this, headerID, hadSecret = header.valueKeychainReference.has_value()](const bool& on) {
                callbacks_.updateCustomHeader(headerID, [&](AIProviderCustomHeader& edited) {
                    edited.isSecret = on;
                    if (on) edited.nonSecretValue.reset();
                });
                if (!on && hadSecret) callbacks_.deleteAIProviderCustomHeaderSecret(headerID);
            }};
        auto* row = new AIProviderCustomHeaderRow(
            header, draft, name, value, secret, [this, headerID] { callbacks_.saveAIProviderCustomHeaderSecret(headerID); },
            [this, headerID] { callbacks_.removeCustomHeader(headerID); });
        headerList_->addWidget(row);
        headerRows_.push_back(row);
    }
}

}  // namespace sonatrasettings
