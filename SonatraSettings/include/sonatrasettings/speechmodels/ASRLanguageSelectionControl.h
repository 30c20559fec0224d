#pragma once

#include <sonatrasettings/speechmodels/ASRLanguageSelectionControlModel.h>

#include <QPointer>
#include <QWidget>

class QComboBox;
class QPushButton;
class QVBoxLayout;

namespace sonatrasettings {

// One chosen language in the chooser's popover: its name, and buttons to make it primary,
// move it and remove it.
class ASRSelectedLanguageRow final : public QWidget {
    Q_OBJECT

public:
    ASRSelectedLanguageRow(const ASRLanguageSelectionControlModel::SelectedRow& row, std::function<void()> makePrimary,
                           std::function<void()> moveUp, std::function<void()> moveDown, std::function<void()> remove,
                           QWidget* parent = nullptr);
};

// The chooser's popover: search, the automatic row, the chosen languages and the offered ones.
class ASRLanguageSelectionPopover final : public QWidget {
    Q_OBJECT

public:
    ASRLanguageSelectionPopover(ASRLanguageSelectionControlModel& model, std::function<void()> changed, QWidget* parent = nullptr);
    void refresh();

private:
    ASRLanguageSelectionControlModel& model_;
    std::function<void()> changed_;
    QVBoxLayout* list_;
};

// Paints an ASRLanguageSelectionControlModel: the pop-up list, the chooser with its popover, or
// nothing. Main thread.
class ASRLanguageSelectionControl final : public QWidget {
    Q_OBJECT

public:
    explicit ASRLanguageSelectionControl(ASRLanguageSelectionControlModel model, QWidget* parent = nullptr);
    ASRLanguageSelectionControlModel& model() { return model_; }
    QComboBox* popUpList() const { return popUpList_; }
    QPushButton* chooserButton() const { return chooser_; }
    ASRLanguageSelectionPopover* popoverContent() const { return content_; }
    // Reads the selection again.
    void refresh();

private:
    void togglePopover();
    ASRLanguageSelectionControlModel model_;
    QComboBox* popUpList_ = nullptr;
    QPushButton* chooser_ = nullptr;
    QPointer<QWidget> popover_;
    QPointer<ASRLanguageSelectionPopover> content_;
};

}  // namespace sonatrasettings
