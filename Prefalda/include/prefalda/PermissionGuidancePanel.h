#pragma once

#include <prefalda/PermissionGuidancePresenter.h>

#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace prefalda {

// The guidance as a small panel that never takes the focus, beside the anchor: how this desktop
// grants the permission, and a Close button. Main thread.
class PermissionGuidancePanel final : public PermissionGuidancePresenter {
public:
    struct Configuration {
        std::vector<std::string> applications;  // the programs it may suggest
    };

    explicit PermissionGuidancePanel(Configuration configuration);
    ~PermissionGuidancePanel() override;

    void guide(PrivacyPane pane, const std::vector<std::string>& suggestedApplications, const QRectF& anchor) override;

    const Configuration& configuration() const { return configuration_; }
    // The shown panel, if any.
    QWidget* panel() const;

private:
    Configuration configuration_;
    std::unique_ptr<QWidget> panel_;
};

}  // namespace prefalda
