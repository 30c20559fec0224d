#pragma once

#include <QWidget>

#include <string>

class QPushButton;

namespace mirelunefeaturecore {

// The prompt shown while the program is not trusted for Accessibility: an orange warning and the
// title in bold 11 points, the body in 9 points centred, and the grant button, padded 10 on glass
// of corner radius 12, the glass 10 in from either side. Its texts are the keys
// "Root.AccessibilityPermissionTitle", "Root.AccessibilityPermissionBody" and
// "Root.GrantAccessButton" of `table`. Main thread.
class AccessibilityPermissionPrompt final : public QWidget {
    Q_OBJECT

public:
    explicit AccessibilityPermissionPrompt(const std::string& table, QWidget* parent = nullptr);

    QPushButton* grantButton() const { return grant_; }

private:
    QPushButton* grant_ = nullptr;
};

}  // namespace mirelunefeaturecore
