#pragma once

#include <sonatrasettings/providers/TranscriptionProviderRow.h>
#include <sonatrasettings/speechmodels/TranscriptionLanguageFilterPicker.h>
#include <sonatrasettings/speechmodels/TranscriptionModelsSettingsPageModel.h>
#include <sonatrasettings/speechmodels/TranscriptionModelsTabSwitcher.h>

#include <platform/ui/AnimatedValue.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class QHBoxLayout;

namespace sonatrasettings {

class CloudModelRow;
class LocalModelMemoryWarningAlert;
class TranscriptionModelsCapsuleButton;

// The transcription models catalogue, painting a TranscriptionModelsSettingsPageModel: the
// privacy banner, the filter bar, and the local or cloud section in a scroll view. Its toolbar
// (the tab switcher or the local title, and the gear with the download source popover) is a
// widget of its own that the navigation header hosts. Rows keep their widgets while they stay
// listed, so an open editor or popover survives the redraws. Main thread.
class TranscriptionModelsSettingsPage final : public QWidget {
    Q_OBJECT

public:
    explicit TranscriptionModelsSettingsPage(std::unique_ptr<TranscriptionModelsSettingsPageModel> model, QWidget* parent = nullptr);
    ~TranscriptionModelsSettingsPage() override;

    TranscriptionModelsSettingsPageModel& model() { return *model_; }
    QWidget* toolbar() const { return toolbar_; }
    QLineEdit& searchField() const { return *search_; }
    QWidget* banner() const { return banner_; }
    TranscriptionModelsTabSwitcher* tabSwitcher() const { return switcher_; }
    QLabel* localTitle() const { return localTitle_; }
    QAbstractButton* gearButton() const { return gear_; }
    QWidget* downloadSettingsPopover() const { return downloadPopover_; }
    std::vector<TranscriptionModelsCapsuleButton*> chips() const;
    TranscriptionLanguageFilterPicker* languagePicker() const { return picker_; }
    QLabel* noMatchLine() const { return noMatch_; }
    std::vector<std::string> sectionTitles() const;
    // The listed rows in order: local rows by provider id, cloud rows by identity.
    std::vector<TranscriptionProviderRow*> localRows() const;
    std::vector<CloudModelRow*> cloudRows() const;
    CloudModelRow* cloudRow(const std::string& providerID) const;
    QScrollArea& scrollArea() const { return *scroll_; }
    LocalModelMemoryWarningAlert* memoryWarningAlert() const { return alert_; }

    // Draws the state again now (otherwise on the next turn of the event loop).
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildToolbar();
    void buildFilterBar(QVBoxLayout& column);
    void scheduleRefresh();
    void refreshToolbar();
    void refreshFilterBar();
    void refreshSections();
    void toggleDownloadSettings();
    void followScrollTarget();
    void scrollToRow(const std::string& providerID);

    std::unique_ptr<TranscriptionModelsSettingsPageModel> model_;
    bool refreshScheduled_ = false;
    QPointer<QWidget> toolbar_;
    QHBoxLayout* toolbarCenter_ = nullptr;
    QPointer<TranscriptionModelsTabSwitcher> switcher_;
    QPointer<QLabel> localTitle_;
    QPointer<QAbstractButton> gear_;
    QPointer<QWidget> downloadPopover_;
    QWidget* banner_ = nullptr;
    QLineEdit* search_ = nullptr;
    QHBoxLayout* chipRow_ = nullptr;
    QHBoxLayout* pickerSlot_ = nullptr;
    QPointer<TranscriptionLanguageFilterPicker> picker_;
    std::string chipsBuiltFor_;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* sections_ = nullptr;
    QPointer<QLabel> noMatch_;
    std::vector<QPointer<QWidget>> headers_;
    std::map<std::string, QPointer<TranscriptionProviderRow>> localRows_;
    std::map<std::string, std::string> localRowSignatures_;
    std::map<std::string, QPointer<CloudModelRow>> cloudRows_;
    std::vector<QWidget*> orderedRows_;
    LocalModelMemoryWarningAlert* alert_ = nullptr;
    bool scrollScheduled_ = false;
    platform::ui::AnimatedValue<double> scrollPosition_;
};

// One cloud row: the header with the logo, name, console and endpoint buttons, the verified or
// configured mark, the line saying the key could not be read with Try Again, Select and the
// chevron; and, expanded, the provider's editor. A tap on the header outside its buttons toggles
// the expansion.
class CloudModelRow final : public QWidget {
    Q_OBJECT

public:
    CloudModelRow(SonatraSettingsModelProtocol& model, std::shared_ptr<SonatraSettingsContainerState> state, std::string locale,
                  QWidget* parent = nullptr);
    void apply(CloudModelRowSpec next);
    const CloudModelRowSpec& rowSpec() const { return rowSpec_; }
    QWidget& header() const { return *header_; }
    QAbstractButton* selectButton() const { return select_; }
    QAbstractButton& chevron() const { return *chevron_; }
    QAbstractButton* consoleButton() const;
    QWidget* verifiedMark() const { return verified_; }
    QWidget* configuredMark() const { return configured_; }
    QLabel* unreadableLine() const { return unreadable_; }
    QAbstractButton* readAgainButton() const { return readAgain_; }
    QWidget* editor() const { return editor_; }
    QWidget* endpointButton() const { return endpointButton_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader();
    std::string editorSignature(const CloudModelRowSpec& row) const;

    SonatraSettingsModelProtocol& model_;
    std::shared_ptr<SonatraSettingsContainerState> state_;
    std::string locale_;
    CloudModelRowSpec rowSpec_;
    bool built_ = false;
    QVBoxLayout* column_;
    QWidget* header_ = nullptr;
    QWidget* console_ = nullptr;
    QWidget* endpointButton_ = nullptr;
    QWidget* verified_ = nullptr;
    QWidget* configured_ = nullptr;
    QLabel* unreadable_ = nullptr;
    QAbstractButton* readAgain_ = nullptr;
    QAbstractButton* select_ = nullptr;
    QAbstractButton* chevron_ = nullptr;
    QPointer<QWidget> editor_;
    std::string editorBuiltFor_;
};

// Builds the configuration content that `details` describe, over the container's drafts.
QWidget* makeConfigurationContent(const ConfigurationContentSpec& details, SonatraSettingsModelProtocol& model,
                                  const std::shared_ptr<SonatraSettingsContainerState>& state, const std::string& locale);

}  // namespace sonatrasettings
