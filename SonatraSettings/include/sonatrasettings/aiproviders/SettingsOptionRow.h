#pragma once

#include <QWidget>

#include <optional>
#include <string>

class QLabel;

namespace sonatrasettings {

// A labelled settings row: the title (13 points, one line, cut at the end) over an optional
// description (11 points, secondary), and the trailing control on the right, vertically
// centred. Padded 20 points left and right and 10 above and below. Main thread.
class SettingsOptionRow final : public QWidget {
    Q_OBJECT

public:
    static constexpr int horizontalPadding = 20;
    static constexpr int verticalPadding = 10;
    static constexpr int spacing = 16;

    // The row takes ownership of `content`; none gives a row without a control.
    SettingsOptionRow(std::string title, std::optional<std::string> description, QWidget* content, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    // Null when the row has no description.
    QLabel* descriptionLabel() const { return description_; }
    QWidget* content() const { return content_; }

private:
    QLabel* title_;
    QLabel* description_ = nullptr;
    QWidget* content_;
};

}  // namespace sonatrasettings
