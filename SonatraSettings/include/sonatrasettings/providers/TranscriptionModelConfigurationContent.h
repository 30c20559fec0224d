#pragma once

#include <sonatrasettings/providers/TranscriptionLanguageDisplay.h>
#include <sonatrasettings/providers/TranscriptionModelConfigurationContentModel.h>

#include <QWidget>

#include <memory>

class QLabel;
class QVBoxLayout;

namespace sonatrasettings {

class VerificationErrorBanner;

// Paints a TranscriptionModelConfigurationContentModel: for a local model the language picker,
// its options and the live-streaming switch; for a cloud service the failure banner, the
// credentials card and the recognition card. It follows the settings model's changes; the
// owner builds it again for a new check state and calls refreshStatus when the status texts
// change. Main thread.
class TranscriptionModelConfigurationContent final : public QWidget {
    Q_OBJECT

public:
    explicit TranscriptionModelConfigurationContent(std::unique_ptr<TranscriptionModelConfigurationContentModel> model,
                                                    std::string locale = TranscriptionLanguageDisplay::processLocale(),
                                                    QWidget* parent = nullptr);
    TranscriptionModelConfigurationContentModel& model() const { return *model_; }
    VerificationErrorBanner* banner() const { return banner_; }
    // Builds the sections again from the model.
    void rebuild();
    // Shows the status line anew, in place: the entries keep their text and focus.
    void refreshStatus();

private:
    void scheduleRebuild();
    std::string structure() const;
    void buildLocal();
    void buildCloud(const keelbase::CloudTranscriptionProviderDescriptor& cloud);
    QWidget* credentialField(const TranscriptionModelConfigurationContentModel::CredentialField& field);
    QWidget* verifyButton();

    std::unique_ptr<TranscriptionModelConfigurationContentModel> model_;
    std::string locale_;
    QVBoxLayout* column_;
    VerificationErrorBanner* banner_ = nullptr;
    QLabel* status_ = nullptr;
    std::string builtStructure_;
    bool rebuildScheduled_ = false;
};

}  // namespace sonatrasettings
