#pragma once

#include <QDialog>
#include <QPointer>
#include <QToolButton>

#include <memory>

namespace prefalda {

class PermissionsSheet;
class PermissionsOverviewWidget;

// A toolbar button that opens the review sheet: a window-modal 460 × 420 dialog on the button's
// window with the microphone and speech recognition cards, kept current while it is open.
// Escape or the close button dismisses it; each opening starts with fresh state. Main thread.
class ReviewPermissionsToolbarButton final : public QToolButton {
    Q_OBJECT

public:
    static constexpr QSize sheetSize{460, 420};

    explicit ReviewPermissionsToolbarButton(QWidget* parent = nullptr);
    ~ReviewPermissionsToolbarButton() override;

    bool isPresented() const { return sheet_ != nullptr; }
    QDialog* sheetWindow() const { return sheet_.data(); }
    PermissionsSheet* sheet() const { return state_.get(); }
    PermissionsOverviewWidget* sheetCards() const { return cards_; }

    void present();
    void dismiss();

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateIcon();
    void showRows();

    // The window deletes its children in any order, so the sheet may go first.
    QPointer<QDialog> sheet_;
    std::unique_ptr<PermissionsSheet> state_;
    PermissionsOverviewWidget* cards_ = nullptr;
};

}  // namespace prefalda
