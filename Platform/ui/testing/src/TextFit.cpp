#include <platform/ui/testing/TextFit.h>

#include <platform/ui/ElidedLabel.h>
#include <platform/ui/OptionButtons.h>

#include <QLabel>
#include <QWidget>

namespace platform::ui::testing {

namespace {

bool isCut(const QLabel& label) {
    if (label.wordWrap()) return label.heightForWidth(label.width()) > label.height();
    const QSize needed = label.sizeHint();
    return needed.width() > label.width() || needed.height() > label.height();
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
    return cut;
}

}  // namespace platform::ui::testing
