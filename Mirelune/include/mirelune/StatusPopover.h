#pragma once

#include <QWidget>

#include <memory>

namespace mirelune {

// The status popover: a frameless, translucent popup of 200 x 490 holding the root view; a press
// outside closes it. Main thread.
class StatusPopover final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize contentSize{200, 490};

    explicit StatusPopover(std::unique_ptr<QWidget> content);

    QWidget* content() const { return content_; }
    // Clear background, no shadow: only the root view's own glass shows.
    void configurePopoverWindow();
    void showAt(QPoint topLeft);

Q_SIGNALS:
    void shown();
    // `byOutsidePress`: Qt closed it for a press elsewhere rather than the program.
    void closed(bool byOutsidePress);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* content_ = nullptr;
    bool closingOnPurpose_ = false;

    friend class StatusBarController;
    void closeOnPurpose();
};

}  // namespace mirelune
