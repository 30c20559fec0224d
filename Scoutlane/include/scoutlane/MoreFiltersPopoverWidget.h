#pragma once

#include <scoutlane/MoreFiltersPopoverView.h>

#include <QWidget>

#include <functional>

class QScrollArea;

namespace scoutlane {

// The More-filters popover's content: a title and every tag as a toggle chip in a wrapping flow,
// scrolling beyond 400 points. `changed` runs after a chip changed the selection.
class MoreFiltersPopoverWidget final : public QWidget {
public:
    static constexpr int idealWidth = 450;

    MoreFiltersPopoverWidget(MoreFiltersPopoverView view, std::function<void()> changed, QWidget* parent = nullptr);

    MoreFiltersPopoverView& view() { return view_; }
    QScrollArea& scrollArea() { return *scroll_; }
    QSize sizeHint() const override;

private:
    void rebuild();

    MoreFiltersPopoverView view_;
    std::function<void()> changed_;
    QScrollArea* scroll_ = nullptr;
    QWidget* chips_ = nullptr;
};

}  // namespace scoutlane
