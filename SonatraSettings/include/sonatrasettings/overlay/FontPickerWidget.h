#pragma once

#include <sonatrasettings/overlay/FontPickerView.h>

#include <platform/ui/Popover.h>

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QLineEdit;
class QListView;

namespace sonatrasettings {

class FontPickerButton;

// The font family row: its title and help text, and the button that opens a 280 × 400 popover
// below it with a search field (focused on opening) and the virtualised list of families, each
// previewing itself; the chosen family is highlighted and centred on opening. Main thread.
class FontPickerWidget final : public QWidget {
    Q_OBJECT

public:
    FontPickerWidget(std::string label, platform::ui::Binding<std::string> selection, QWidget* parent = nullptr);
    ~FontPickerWidget() override;

    FontPickerView& view() { return view_; }
    QAbstractButton* button() const;
    // While the popover is open.
    platform::ui::Popover* popover() const { return popover_; }
    QLineEdit* searchField() const { return searchField_; }
    QAbstractButton* clearButton() const { return clearButton_; }
    QListView* list() const { return list_; }
    // The selection changed elsewhere.
    void refresh();

private:
    void open();
    void searchChanged();

    FontPickerView view_;
    FontPickerButton* button_;
    QPointer<platform::ui::Popover> popover_;
    QLineEdit* searchField_ = nullptr;
    QAbstractButton* clearButton_ = nullptr;
    QListView* list_ = nullptr;
};

}  // namespace sonatrasettings
