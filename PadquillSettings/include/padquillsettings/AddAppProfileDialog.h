#pragma once

#include <padquillsettings/AddAppProfileView.h>

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace padquillsettings {

// Paints an AddAppProfileView as a dialog 450 points wide: the title, the search field, the
// loading text or the list (250 high, 20 × 20 icons), and the cancel button. The load runs on
// the thread pool and its result is handed to the main thread; a result that arrives after the
// dialog is gone is dropped. Escape and the window's close button answer like the cancel
// button; the dialog never closes itself. Main thread.
class AddAppProfileDialog final : public QDialog {
    Q_OBJECT

public:
    AddAppProfileDialog(std::function<void(const InstalledApp&)> onAdd, std::function<void()> onCancel,
                        AddAppProfileView::ApplicationSource source, QWidget* parent = nullptr);

    const AddAppProfileView& view() const { return view_; }
    QLineEdit* searchField() const { return search_; }
    QWidget* loadingIndicator() const { return loading_; }
    QListWidget* list() const { return list_; }
    QPushButton* cancelButton() const { return cancel_; }
    // The add button of the shown row at `index`.
    QPushButton* addButton(int index) const;

    void reject() override;

private:
    void showApps();

    AddAppProfileView view_;
    QLineEdit* search_;
    QWidget* loading_;
    QListWidget* list_;
    QPushButton* cancel_;
};

}  // namespace padquillsettings
