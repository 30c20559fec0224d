#pragma once

#include <QRectF>

#include <string>
#include <vector>

namespace prefalda {

// The privacy places the guidance leads to.
enum class PrivacyPane { accessibility, microphone };

// Shows the user how to grant a permission to the suggested applications (program paths),
// beside `anchor` (Qt's global coordinates). Returns at once and reports nothing. Main thread.
class PermissionGuidancePresenter {
public:
    virtual ~PermissionGuidancePresenter() = default;
    virtual void guide(PrivacyPane pane, const std::vector<std::string>& suggestedApplications, const QRectF& anchor) = 0;
};

}  // namespace prefalda
