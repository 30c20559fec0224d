#pragma once

#include <padquillsettings/CommandBindingRow.h>

#include <keyvarn/controls/KeyCaptureEngine.h>

#include <QWidget>

class QCheckBox;
class QGraphicsOpacityEffect;
class QLabel;

namespace padquillsettings {

class ActionDropdownFieldWidget;

// Paints a CommandBindingRow: the checkbox, the symbol and the title cut at the end, and the
// action field, on a rounded card that brightens while hovered; the pointer entering and leaving
// is reported through the row's onHover. setRow() takes the row of the next redraw; the field
// keeps its recording state while the row's profile stays. Main thread.
class CommandBindingRowWidget final : public QWidget {
    Q_OBJECT

public:
    CommandBindingRowWidget(CommandBindingRow row, keyvarn::KeyCaptureEngine::Sources sources, QWidget* parent = nullptr);

    void setRow(CommandBindingRow row);
    const CommandBindingRow& row() const { return row_; }

    QCheckBox* checkBox() const { return checkBox_; }
    QWidget* label() const { return label_; }
    QLabel* title() const { return title_; }
    double labelOpacity() const;
    ActionDropdownFieldWidget* field() const { return field_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void makeField();
    void refresh();

    CommandBindingRow row_;
    keyvarn::KeyCaptureEngine::Sources sources_;
    QCheckBox* checkBox_;
    QWidget* label_;
    QLabel* title_;
    QGraphicsOpacityEffect* opacity_;
    ActionDropdownFieldWidget* field_ = nullptr;
};

}  // namespace padquillsettings
