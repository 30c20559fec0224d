#pragma once

#include <sonatrasettings/debugger/AIProviderModelDebuggerViewModel.h>

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace sonatrasettings {

class DebugPayloadBlock;

// The model-list debugger window's content: the provider, the request button, the error and
// the request headers, response headers and body of the last exchange. Hiding or closing its
// window cancels a request still running. The application shell hosts it in a window.
class AIProviderModelDebuggerView final : public QWidget {
    Q_OBJECT

public:
    explicit AIProviderModelDebuggerView(SonatraSettingsModelProtocol& model, QWidget* parent = nullptr);

    AIProviderModelDebuggerViewModel& viewModel() { return viewModel_; }
    QPushButton* requestButton() const { return button_; }
    QString shownProviderName() const;
    // The error line; none while it is hidden.
    std::optional<QString> shownError() const;
    // The waiting or empty text; none while the blocks show.
    std::optional<QString> shownMessage() const;
    std::vector<DebugPayloadBlock*> blocks() const;

protected:
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class Spinner;
    void refresh();

    AIProviderModelDebuggerViewModel viewModel_;
    std::optional<bool> shownRunning_;  // what the button's icon shows; none before it is drawn in this palette
    QLabel* providerName_;
    QPushButton* button_;
    Spinner* spinner_;
    QLabel* error_;
    QLabel* message_;
    QWidget* blocks_;
    DebugPayloadBlock* requestHeaders_;
    DebugPayloadBlock* responseHeaders_;
    DebugPayloadBlock* responseBody_;
};

}  // namespace sonatrasettings
