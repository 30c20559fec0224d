#pragma once

#include <sonatrasettings/providers/TranscriptionModelSettingsSheetModel.h>

#include <QScrollArea>

class QAbstractButton;
class QMessageBox;
class QPushButton;

namespace sonatrasettings {

class TranscriptionModelConfigurationContent;

// The settings panel of one provider: the header with the download location and its reveal and
// delete buttons, the configuration content in a card, and Done (also on Return). Deleting
// asks first and leaves the panel open. Main thread.
class TranscriptionModelSettingsSheet final : public QScrollArea {
    Q_OBJECT

public:
    TranscriptionModelSettingsSheet(TranscriptionModelSettingsSheetModel model, TranscriptionModelConfigurationContent* configurationContent,
                                    QWidget* parent = nullptr);
    TranscriptionModelSettingsSheetModel& model() { return model_; }
    QPushButton& doneButton() const { return *done_; }
    QAbstractButton* revealButton() const { return reveal_; }
    QAbstractButton* deleteButton() const { return delete_; }
    // The confirmation while it is shown.
    QMessageBox* deleteConfirmation() const { return confirmation_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void askToDelete();
    TranscriptionModelSettingsSheetModel model_;
    QPushButton* done_;
    QAbstractButton* reveal_ = nullptr;
    QAbstractButton* delete_ = nullptr;
    QMessageBox* confirmation_ = nullptr;
};

}  // namespace sonatrasettings
