#pragma once

#include <platform/ui/Binding.h>

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QLabel;
class QPushButton;

namespace sonatrasettings {

// One payload in a scrolling frame, the error above it, and a copy button in the top trailing
// corner while there is a payload (an empty one too). The button shows the copied state while
// the caller's flag is set; refresh() reads it again.
class PayloadInspector final : public QWidget {
    Q_OBJECT

public:
    PayloadInspector(std::optional<std::string> payload, std::optional<std::string> error, platform::ui::Binding<bool> copied,
                     std::function<void()> onCopy, QWidget* parent = nullptr);

    void setContent(const std::optional<std::string>& payload, const std::optional<std::string>& error);
    void refresh();

    QPushButton* copyButton() const { return copyButton_; }
    QString shownText() const;
    std::optional<QString> shownError() const;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCopyButton();

    std::optional<std::string> payload_;
    std::optional<std::string> shownError_;
    platform::ui::Binding<bool> copied_;
    std::optional<bool> shownCopied_;  // none until the button is drawn, and after a palette change
    QLabel* error_;
    QLabel* text_;
    QPushButton* copyButton_;
};

}  // namespace sonatrasettings
