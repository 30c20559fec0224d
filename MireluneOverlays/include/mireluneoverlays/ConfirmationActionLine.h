/*
 * Pairs a plain model, which measures the line and gives the outline's opacity, with a Qt button
 * that holds the colours, the hover flag and the callback.
 */
#pragma once

#include <mireluneoverlays/ConfirmationActionLineModel.h>

#include <QAbstractButton>
#include <QColor>

#include <functional>

namespace mireluneoverlays {

// A pressable hint line of the confirmation card; its outline lights up under the pointer.
// Main thread.
class ConfirmationActionLine final : public QAbstractButton {
    Q_OBJECT

public:
    ConfirmationActionLine(std::string systemImageName, std::string text, QColor foregroundColor, QColor borderColor, double fontSize,
                           std::function<void()> action, QWidget* parent = nullptr);

    void setLook(std::string systemImageName, std::string text, QColor foregroundColor, QColor borderColor, double fontSize);
    // Swaps only the stored callback; the look and the hover flag stay as they are.
    void setAction(std::function<void()> action) { action_ = std::move(action); }
    const ConfirmationActionLineModel& model() const { return model_; }
    bool isHovered() const { return isHovered_; }
    QColor outlineColor() const;

    QSize sizeHint() const override;

protected:
    // QAbstractButton leaves this pure virtual, so the class could not be instantiated without it.
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Holds the symbol name, text and font size; the colours stay outside it because they don't
    // affect the measured size.
    ConfirmationActionLineModel model_;
    QColor foregroundColor_;
    QColor borderColor_;
    std::function<void()> action_;
    bool isHovered_ = false;
};

}  // namespace mireluneoverlays
