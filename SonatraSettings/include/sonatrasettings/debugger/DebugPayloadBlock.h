#pragma once

#include <QColor>
#include <QWidget>

#include <optional>
#include <string>

class QLabel;
class QScrollArea;

namespace sonatrasettings {

// A titled, scrolling block of one payload in monospaced type (the placeholder where there is
// none) with an optional footer. Between `minHeight` and `maxHeight` high; only a block
// without a maximum (infinity) grows into the height it is offered.
class DebugPayloadBlock final : public QWidget {
    Q_OBJECT

public:
    DebugPayloadBlock(std::string title, std::optional<std::string> payload, std::string placeholder, double minHeight, double maxHeight,
                      std::optional<std::string> footer, QWidget* parent = nullptr);

    void setContent(const std::optional<std::string>& payload, const std::optional<std::string>& footer);

    // What the block shows, for tests.
    QString shownText() const;
    std::optional<QString> shownFooter() const;
    QColor shownTextColor() const;

private:
    std::string placeholder_;
    QLabel* text_;
    QScrollArea* scroll_;
    QLabel* footer_;
};

}  // namespace sonatrasettings
