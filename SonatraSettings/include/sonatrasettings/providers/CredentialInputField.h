#pragma once

#include <sonatrasettings/providers/CredentialInputFieldModel.h>

#include <QWidget>

class QAbstractButton;
class QLineEdit;

namespace sonatrasettings {

// A caption over a one-line entry (masked when secret), with a clear button in the strip to
// its right while it holds text. The clear button never takes the focus. A secret entry is typed
// over, not into, at its first edit after it takes the focus, as a password field is. Main thread.
class CredentialInputField final : public QWidget {
    Q_OBJECT

public:
    explicit CredentialInputField(CredentialInputFieldModel model, QWidget* parent = nullptr);
    const CredentialInputFieldModel& model() const { return model_; }
    QLineEdit& entry() const { return *entry_; }
    QAbstractButton& clearButton() const { return *clear_; }
    // Shows the bound text again (after the owner changed it).
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CredentialInputFieldModel model_;
    QLineEdit* entry_;
    QAbstractButton* clear_;
    QWidget* strip_;
    bool editedSinceFocus_ = false;
};

}  // namespace sonatrasettings
