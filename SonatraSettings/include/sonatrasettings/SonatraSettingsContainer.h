#pragma once

#include <sonatrasettings/SonatraSettingsNavigation.h>

#include <QPointer>
#include <QWidget>

#include <memory>
#include <set>
#include <string>

class QVBoxLayout;

namespace sonatrasettings {

class SonatraSettingsContainerModel;
class SonatraSettingsContainerState;

// The one view the settings window shows every voice AI page through. It makes the section's
// page over the model and its own state, which lives as long as the container: the window
// keeps one container and changes its section, so drafts and messages survive moving between
// the voice AI pages. The stored speech-provider credentials are copied into the drafts once,
// when the recognition models page is first shown, or for a provider whose credentials the
// keychain had not answered for then, once it has. Main thread.
class SonatraSettingsContainer final : public QWidget {
    Q_OBJECT

public:
    using Section = SonatraSettingsNavigation::Section;

    SonatraSettingsContainer(SonatraSettingsContainerModel& model, Section section, QWidget* parent = nullptr);
    ~SonatraSettingsContainer() override;

    Section section() const { return section_; }
    // Shows that section's page in place of the current one; the state stays.
    void setSection(Section section);

    const std::shared_ptr<SonatraSettingsContainerState>& state() const { return state_; }
    QWidget* page() const { return page_; }

private:
    void showPage();
    void loadDrafts(const std::set<std::string>* only);

    SonatraSettingsContainerModel& model_;
    Section section_;
    std::shared_ptr<SonatraSettingsContainerState> state_;
    QVBoxLayout* layout_;
    QPointer<QWidget> page_;
    std::set<std::string> draftsNotLoaded_;
};

}  // namespace sonatrasettings
