#pragma once

#include "SegmentButton.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace sonatrasettings {

// A row of checkable buttons of which one is chosen, as the debugger's tabs: choosing one calls
// `onChoose` with its index.
class SegmentedPicker final : public QWidget {
public:
    SegmentedPicker(const std::vector<std::string>& titles, int chosen, std::function<void(int)> onChoose, QWidget* parent = nullptr)
        : QWidget(parent), group_(new QButtonGroup(this)) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        for (std::size_t i = 0; i < titles.size(); ++i) {
            auto* button = new SegmentButton(QString::fromStdString(titles[i]));
            button->setChecked(static_cast<int>(i) == chosen);
            group_->addButton(button, static_cast<int>(i));
            row->addWidget(button);
        }
        connect(group_, &QButtonGroup::idClicked, this, [onChoose = std::move(onChoose)](int index) { onChoose(index); });
    }
    QAbstractButton* button(int index) const { return group_->button(index); }
    void setChosen(int index) {
        if (auto* chosen = group_->button(index)) chosen->setChecked(true);
    }

private:
    QButtonGroup* group_;
};

}  // namespace sonatrasettings
