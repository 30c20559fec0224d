#pragma once

#include <scoutlane/ModelListWidget.h>
#include <scoutlane/ModelSearchPanel.h>

#include <platform/ui/AnimatedValue.h>
#include <platform/ui/Popover.h>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace platform {
class Scheduler;
}

namespace scoutlane {

class PillButton;

// Builds the icon widget of a provider's tab; the panel owns what it returns.
using ProviderIconFunction = std::function<QWidget*(const std::string& providerID)>;

// The model search panel: provider tabs, search row, chip row and the lazy model list with its
// scroll-to-top button. Fills the size its host gives it. Tabs and chips are built again only
// when what they show changes.
class ModelSearchPanelWidget final : public QWidget {
public:
    static constexpr int scrollToSelectionDelayMs = 150;
    static constexpr double scrollToTopSeconds = 0.25;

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
    // How far the clear and scroll-to-top buttons have come in (0 gone … 1 shown).
    double clearButtonPresence() const;
    double scrollToTopPresence() const;
    QToolButton& moreFiltersButton() const;
    // The open More-filters popover and its content, if any.
    platform::ui::Popover* moreFiltersPopover() const { return moreFiltersPopover_; }
    QWidget* moreFilters() const { return moreFilters_; }
    // Tells the panel its inputs may have changed.
    void update(ModelSearchPanelInputs inputs);
    // Redraws every part from the model.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct BuiltHeader {
        std::vector<ModelSearchProviderScope> scopes;
        std::optional<std::string> activeProviderID;
        friend bool operator==(const BuiltHeader&, const BuiltHeader&) = default;
    };

    void buildSearchRow();
    void buildChipRow();
    void buildScrollToTop();
    void applyScroll(const std::optional<ModelSearchPanelScroll>& scroll);
    void rebuildHeader(const ModelSearchPanelRendering& rendering);
    void rebuildChips(const ModelSearchPanelRendering& rendering);
    void restyle();
    void placeScrollToTop();
    void showMoreFilters();

    ModelSearchPanel panel_;
    ProviderIconFunction providerIcon_;
    platform::Scheduler& scheduler_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* header_ = nullptr;
    QHBoxLayout* searchLayout_ = nullptr;
    QLineEdit* search_ = nullptr;
    PillButton* clear_ = nullptr;
    QWidget* chips_ = nullptr;
    QWidget* chipArea_ = nullptr;
    PillButton* reset_ = nullptr;
    PillButton* more_ = nullptr;
    ModelListWidget* list_ = nullptr;
    PillButton* scrollToTop_ = nullptr;
    QPointer<platform::ui::Popover> moreFiltersPopover_;
    QPointer<QWidget> moreFilters_;
    std::optional<BuiltHeader> builtHeader_;
    std::optional<std::vector<ModelFilterChip>> builtChips_;
    bool shown_ = false;
    platform::ui::AnimatedValue<double> scrollValue_;
};

}  // namespace scoutlane
