#pragma once

#include <sonatrasettings/aiproviders/AdvancedSettingsPopoverModel.h>

#include <keelbase/providers/AIProviderConfiguration.h>
#include <keelbase/providers/AIProviderDescriptor.h>

#include <platform/ui/Binding.h>

#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace sonatrasettings {

class AIProviderCustomHeaderRow;

// The advanced settings of one provider configuration, 380 by 360: the base address override,
// the model list path, the output token limit of Anthropic-style providers and the request
// headers. It stores nothing itself: each keystroke goes to the page through the callbacks,
// which are bound to the configuration's id, and show() brings the stored value back. Main thread.
class AdvancedSettingsPopoverView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int width = 380;
    static constexpr int height = 360;

    struct Callbacks {
        std::function<void(const std::function<void(keelbase::AIProviderConfiguration&)>&)> updateAIProviderConfiguration;
        std::function<void()> addCustomHeader;
        std::function<void(const std::string&, const std::function<void(keelbase::AIProviderCustomHeader&)>&)> updateCustomHeader;
        std::function<void(const std::string&)> removeCustomHeader;
        std::function<void(const std::string&)> saveAIProviderCustomHeaderSecret;
        std::function<void(const std::string&)> deleteAIProviderCustomHeaderSecret;
    };

    AdvancedSettingsPopoverView(keelbase::AIProviderDescriptor selected, keelbase::AIProviderConfiguration configuration,
                                platform::ui::Binding<std::map<std::string, std::string>> aiProviderCustomHeaderValues,
                                Callbacks callbacks, QWidget* parent = nullptr);

    // Shows the configuration as stored now; a field being typed in keeps its cursor.
    void show(const keelbase::AIProviderConfiguration& configuration);

    QLineEdit* baseURLField() const { return baseURLField_; }
    QLineEdit* modelsPathField() const { return modelsPathField_; }
    QLabel* modelsPathText() const { return modelsPathText_; }
    QLineEdit* maxTokensField() const { return maxTokensField_; }
    QAbstractButton* addHeaderButton() const { return addHeaderButton_; }
    QLabel* noHeadersText() const { return noHeadersText_; }
    const std::vector<AIProviderCustomHeaderRow*>& headerRows() const { return headerRows_; }

private:
    QWidget* section(const std::string& title, QWidget* content, bool dividerAbove);
    QLineEdit* field(const std::string& placeholder, std::function<void(const std::string&)> changed);
    void buildHeaderRows();

    keelbase::AIProviderDescriptor selected_;
    keelbase::AIProviderConfiguration configuration_;
    platform::ui::Binding<std::map<std::string, std::string>> headerValues_;
    Callbacks callbacks_;
    QLineEdit* baseURLField_ = nullptr;
    QLineEdit* modelsPathField_ = nullptr;
    QLabel* modelsPathText_ = nullptr;
    QLineEdit* maxTokensField_ = nullptr;
    QAbstractButton* addHeaderButton_ = nullptr;
    QLabel* noHeadersText_ = nullptr;
    QVBoxLayout* headerList_ = nullptr;
    std::vector<AIProviderCustomHeaderRow*> headerRows_;
    std::vector<std::string> shownHeaderIDs_;
};

}  // namespace sonatrasettings
