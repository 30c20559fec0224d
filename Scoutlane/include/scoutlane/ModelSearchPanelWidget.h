#pragma once

#include <scoutlane/ModelListWidget.h>
#include <scoutlane/ModelSearchPanel.h>

#include <platform/ui/AnimatedValue.h>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace platform {
class Scheduler;
}

namespace scoutlane {

// Builds the icon widget of a provider's tab; the panel owns what it returns.
using ProviderIconFunction = std::function<QWidget*(const std::string& providerID)>;

// The model search panel: provider tabs, search row, chip row and the lazy model list with its
// scroll-to-top button. Fills the size its host gives it.
class ModelSearchPanelWidget final : public QWidget {
public:
    static constexpr int scrollToTopDelayMs = 150;

    ModelSearchPanelWidget(ModelSearchPanelInputs inputs, ProviderIconFunction providerIcon,
                           platform::UserDefaults& defaults, platform::Scheduler& scheduler,
                           QWidget* parent = nullptr);
    // The icon-less panel: tabs keep an empty 24 × 24 space.
    ModelSearchPanelWidget(ModelSearchPanelInputs inputs, platform::UserDefaults& defaults,
                           platform::Scheduler& scheduler, QWidget* parent = nullptr);
    ~ModelSearchPanelWidget() override;

    ModelSearchPanel& model() { return panel_; }
    ModelListWidget& list() { return *list_; }
    QLineEdit& searchField() { return *search_; }
    // Present while the model says the scroll-to-top button shows.
    QToolButton* scrollToTopButton() const;
    // The open More-filters popover's content, if any.
    QWidget* moreFilters() const { return moreFilters_; }
    // Tells the panel its inputs may have changed.
    void update(ModelSearchPanelInputs inputs);
    // Redraws every part from the model.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyScroll(const std::optional<ModelSearchPanelScroll>& scroll);
    void rebuildHeader(const ModelSearchPanelRendering& rendering);
    void rebuildChips(const ModelSearchPanelRendering& rendering);
    void placeScrollToTop();
    void showMoreFilters(QWidget& anchor);

    ModelSearchPanel panel_;
    ProviderIconFunction providerIcon_;
    platform::Scheduler& scheduler_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* header_ = nullptr;
    QWidget* chips_ = nullptr;
    QLineEdit* search_ = nullptr;
    QToolButton* clear_ = nullptr;
    ModelListWidget* list_ = nullptr;
    QToolButton* scrollToTop_ = nullptr;
    QPointer<QWidget> moreFilters_;
    bool shown_ = false;
    platform::ui::AnimatedValue<double> scrollValue_;
};

}  // namespace scoutlane
