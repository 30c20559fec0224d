#pragma once

#include <QAbstractButton>
#include <QPoint>

#include <functional>
#include <optional>
#include <string>

namespace sonatrasettings {

// A selectable row of the microphone list: a microphone symbol, a title and an optional
// subtitle, a fill and an outline while selected, a dashed outline while it is the drop target.
// A draggable row carries its uid as plain text and takes plain-text drops.
class TranscriptionInputRow final : public QAbstractButton {
    Q_OBJECT

public:
    struct Content {
        std::string uid;  // empty for the automatic row
        std::string title;
        std::optional<std::string> subtitle;
        bool isSelected = false;
        bool isDropTarget = false;
        bool isDraggable = false;
        int rowHeight = 38;
        friend bool operator==(const Content&, const Content&) = default;
    };
    struct DropHandlers {
        std::function<void(const std::string& uid, bool targeted)> targeted;
        std::function<bool(const std::vector<std::string>& items, const std::string& uid)> dropped;
    };

    TranscriptionInputRow(DropHandlers handlers, QWidget* parent = nullptr);

    // Draws the row again only for another content.
    void setContent(Content content);
    const Content& content() const { return content_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    DropHandlers handlers_;
    Content content_;
    bool hasContent_ = false;
    std::optional<QPoint> pressedAt_;
};

}  // namespace sonatrasettings
