#pragma once

#include <mireluneoverlays/console/AutomationConsoleCapsuleButtonModel.h>

#include <QAbstractButton>

#include <functional>

namespace mireluneoverlays {

// A capsule of the console's button row: an optional symbol and a title, dimmed and inert while
// disabled. Main thread.
class AutomationConsoleCapsuleButton final : public QAbstractButton {
    Q_OBJECT

public:
    AutomationConsoleCapsuleButton(AutomationConsoleCapsuleButtonModel model, std::function<void()> action, QWidget* parent = nullptr);

    void setModel(AutomationConsoleCapsuleButtonModel model);
    void setAction(std::function<void()> action) { action_ = std::move(action); }
    const AutomationConsoleCapsuleButtonModel& model() const { return model_; }
    bool isHovered() const { return isHovered_; }
    // Where the visible title is drawn: centred in the title block.
    QRectF titleRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    AutomationConsoleCapsuleButtonModel model_;
    std::function<void()> action_;
    bool isHovered_ = false;
};

}  // namespace mireluneoverlays
