#include <platform/ui/testing/TextFit.h>

#include <platform/ui/ElidedLabel.h>
#include <platform/ui/OptionButtons.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QLabel>
#include <QWidget>

namespace platform::ui::testing {

namespace {

bool isCut(const QLabel& label) {
    if (label.wordWrap()) return label.heightForWidth(label.width()) > label.height();
    const QSize needed = label.sizeHint();
    return needed.width() > label.width() || needed.height() > label.height();
}

// The rows' size hints are what their delegate needs to draw them whole.
void addCutRows(const QAbstractItemView& view, std::vector<std::string>& cut) {
    const QAbstractItemModel* model = view.model();
    if (!model) return;
    for (int row = 0; row < model->rowCount(view.rootIndex()); ++row) {
        const QModelIndex index = model->index(row, 0, view.rootIndex());
        if (view.sizeHintForIndex(index).width() > view.viewport()->width()) cut.push_back(index.data().toString().toStdString());
    }
}

}  // namespace

std::vector<std::string> cutTexts(QWidget& window) {
    std::vector<std::string> cut;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || label->text().isEmpty() || dynamic_cast<ElidedLabel*>(label)) continue;
        if (isCut(*label)) cut.push_back(label->text().toStdString());
    }
    for (Chip* chip : window.findChildren<Chip*>()) {
        if (!chip->isVisibleTo(&window)) continue;
        if (chip->sizeHint().width() > chip->width() || chip->sizeHint().height() > chip->height()) cut.push_back(chip->accessibleName().toStdString());
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window) || button->text().isEmpty()) continue;
        if (button->sizeHint().width() > button->width()) cut.push_back(button->text().toStdString());
    }
    for (QAbstractItemView* view : window.findChildren<QAbstractItemView*>())
        if (view->isVisibleTo(&window)) addCutRows(*view, cut);
    return cut;
}

}  // namespace platform::ui::testing
