#pragma once

#include <keelbase/providers/AIProviderCustomHeader.h>

#include <platform/ui/Binding.h>

#include <QWidget>

#include <functional>
#include <string>

class QCheckBox;
class QLineEdit;

namespace sonatrasettings {

// Edits one request header of a provider configuration: its name, the secret switch and the
// remove button on the first line; on the second, a secure field for the secret value (Return
// stores it) while the switch is on, else a plain field for the value. Every edit goes through
// the bindings, and the row shows what they read when refresh() is called. Main thread.
class AIProviderCustomHeaderRow final : public QWidget {
    Q_OBJECT

public:
    AIProviderCustomHeaderRow(keelbase::AIProviderCustomHeader header, platform::ui::Binding<std::string> valueDraft,
                              platform::ui::Binding<std::string> nameBinding, platform::ui::Binding<std::string> nonSecretValueBinding,
                              platform::ui::Binding<bool> isSecretBinding, std::function<void()> saveSecret,
                              std::function<void()> deleteHeader, QWidget* parent = nullptr);

    const keelbase::AIProviderCustomHeader& header() const { return header_; }
    // Reads the bindings again; a field being typed in keeps its cursor when its text is the same.
    void refresh();

    QLineEdit* nameField() const { return nameField_; }
    QCheckBox* secretSwitch() const { return secretSwitch_; }
    QWidget* removeButton() const { return removeButton_; }
    QLineEdit* secretValueField() const { return secretValueField_; }
    QLineEdit* valueField() const { return valueField_; }

private:
    keelbase::AIProviderCustomHeader header_;
    platform::ui::Binding<std::string> valueDraft_, name_, nonSecretValue_;
    platform::ui::Binding<bool> isSecret_;
    QLineEdit* nameField_;
    QCheckBox* secretSwitch_;
    QWidget* removeButton_;
    QLineEdit* secretValueField_;
    QLineEdit* valueField_;
};

}  // namespace sonatrasettings
