/*
 * Shows the configured providers as a list in up to three titled sections and keeps its highlight
 * in step with the page model. refresh() builds a key from what the rows would show, rebuilds the
 * items only when that key differs from the last one, then sets the current item and colours the
 * rows. A click goes the other way, from the list's currentItemChanged signal to the page's
 * select(). The refreshing_ flag keeps the two directions apart, so that changes refresh() makes
 * to the list are not taken for the user's.
 */
#include <sonatrasettings/aiproviders/AIProviderSidebar.h>

#include <sonatrasettings/aiproviders/AIProviderLogoView.h>
#include <sonatrasettings/providers/AIProviderValidationStateDisplay.h>

#include "../providers/ProviderViewKit.h"

#include <platform/ui/ElidedLabel.h>
#include <platform/ui/Paint.h>

#include <base/Localizer.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

namespace sonatrasettings {

namespace kit = providerviews;
using keelbase::AIProviderConfiguration;
using platform::ui::FontSpec;

namespace {

// A provider row carries only idRole and a section title only titleRole. The loops below tell the
// two kinds of item apart by which of them is empty.
constexpr int idRole = Qt::UserRole + 1;
constexpr int titleRole = Qt::UserRole + 2;

QColor dotColor(ValidationStatusColor color, const QWidget& widget) {
    switch (color) {
    case ValidationStatusColor::green: return kit::systemGreen(widget);
    case ValidationStatusColor::red: return kit::systemRed(widget);
    case ValidationStatusColor::orange: return platform::ui::Paint::orange();
    case ValidationStatusColor::tertiary: break;
    }
    return kit::styleColor(widget, kit::TextStyle::tertiary);
}

// Looks its colour up while painting, so a new palette shows at the next paint without the row
// being rebuilt.
class SidebarStatusDot final : public QWidget {
public:
    explicit SidebarStatusDot(ValidationStatusColor color) : color_(color) { setFixedSize(7, 7); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(dotColor(color_, *this));
        painter.drawEllipse(QRectF(0, 0, 7, 7));
    }

private:
    ValidationStatusColor color_;
};

QWidget* sidebarRow(const AIProviderConfiguration& configuration) {
    auto* row = new QWidget;
    // Mouse events go through the row to the list beneath, which does the selecting.
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(6, 3, 8, 3);
    line->setSpacing(8);
    line->addWidget(new SidebarStatusDot(statusColor(configuration.lastValidation)));
    line->addWidget(new AIProviderLogoView({configuration.providerID, 18, 1}));
    // One line: a name longer than the row ends in an ellipsis rather than being clipped.
    auto* name = new platform::ui::ElidedLabel(kit::qText(AIProvidersSettingsPageModel::sidebarDisplayName(configuration)));
    name->setFont(platform::ui::qFont(FontSpec::system(11)));
    name->setObjectName("sidebarRowName");
    // Ignored lets the label become narrower than its text, which is what makes it elide. The
    // stretch of 1 gives it all the width left over and keeps the count at the right edge.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(name, 1);
    if (!configuration.discoveredModels.empty()) {
        auto* count = new QLabel(kit::qText(std::to_string(configuration.discoveredModels.size())));
        // Semibold rather than medium: at 9 points a medium stem does not cover whole pixels, and the
        // number would fall below 4.5:1.
        count->setFont(platform::ui::qFont(FontSpec::system(9, platform::ui::semiboldWeight)));
        count->setObjectName("sidebarRowCount");
        line->addWidget(count);
    }
    return row;
}

// On the selection highlight both texts take the highlighted text colour, elsewhere the
// primary and secondary styles of the list's palette.
void colourRow(QWidget& row, bool selected, const QWidget& list) {
    const QColor name = selected ? list.palette().color(QPalette::HighlightedText) : kit::styleColor(list, kit::TextStyle::primary);
    const QColor count = selected ? name : kit::styleColor(list, kit::TextStyle::secondary);
    // The count is told from the other labels by the object name set in sidebarRow(), so the two
    // strings must stay the same.
    for (auto* label : row.findChildren<QLabel*>()) {
        QPalette own = label->palette();
        own.setColor(QPalette::WindowText, label->objectName() == "sidebarRowCount" ? count : name);
        label->setPalette(own);
    }
}

// The separator keeps text and number from running together: without it "A1" with 2 and "A" with
// 12 would give the same key.
std::string sidebarSectionKey(const char* key, long long count) { return kit::localizedText(key) + "\x1f" + std::to_string(count); }

}  // namespace

AIProviderSidebar::AIProviderSidebar(AIProvidersSettingsPageModel& page, QWidget* parent)
    : QWidget(parent), page_(page), list_(new QListWidget(this)) {
    setFixedWidth(fixedWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(list_);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setBackgroundRole(QPalette::Window);
    list_->viewport()->setBackgroundRole(QPalette::Window);
    list_->setAutoFillBackground(true);
    list_->viewport()->setAutoFillBackground(true);
    connect(list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        // The item is null when the list loses its current item.
        if (refreshing_ || !item) return;
        const std::string id = item->data(idRole).toString().toStdString();
        if (!id.empty() && id != page_.selectedAIProviderID()) page_.select(id);
    });
    refresh();
}

// Can be called after any change of the model. With an unchanged key the items stay, and only the
// selection and the colours are brought up to date.
void AIProviderSidebar::refresh() {
    // Held in a local because the sections below keep references to its vectors.
    const auto groups = page_.groups();
    const struct {
        const char* key;
        const std::vector<AIProviderConfiguration>& rows;
        long long count;
    } sections[] = {
        {"AIProviders.LocalModelsSectionFormat", groups.local, groups.localModelsCount},
        {"AIProviders.ModelServicesSectionFormat", groups.services, groups.serviceModelsCount},
        {"AIProviders.CustomProvidersSectionFormat", groups.custom, groups.customModelsCount},
    };
    // What the rows show, so that an unchanged list is not built again.
    std::vector<std::string> key;
    // Whatever a row draws from its configuration has to be part of this key, or a change to it
    // would not appear. The selection is left out on purpose, as it is applied afterwards to the
    // existing items.
    for (const auto& section : sections) {
        if (section.rows.empty()) continue;
        key.push_back(sidebarSectionKey(section.key, section.count));
        for (const auto& row : section.rows)
            key.push_back(row.id + "\x1f" + row.providerID + "\x1f" + AIProvidersSettingsPageModel::sidebarDisplayName(row) + "\x1f" +
                          std::to_string(int(statusColor(row.lastValidation))) + "\x1f" + std::to_string(row.discoveredModels.size()));
    }
    // Set before clear() and setCurrentItem(), both of which can emit currentItemChanged.
    refreshing_ = true;
    if (key != shownKey_) {
        shownKey_ = key;
        // Deletes the items together with their row widgets, so no item pointer may be kept across
        // a refresh.
        list_->clear();
        for (const auto& section : sections) {
            if (section.rows.empty()) continue;
            const QString text = kit::qText(base::formatLocalized(kit::localizedText(section.key), {std::to_string(section.count)}));
            auto* title = new QListWidgetItem;
            // Without flags a title can be neither selected nor made current by a click or the
            // keyboard.
            title->setFlags(Qt::NoItemFlags);
            title->setData(titleRole, text);
            title->setData(Qt::AccessibleTextRole, text);
            auto* label = kit::textLabel(text.toStdString(), FontSpec::system(11, platform::ui::semiboldWeight), kit::TextStyle::secondary);
            label->setObjectName("sidebarSectionTitle");
            label->setContentsMargins(8, 6, 8, 2);
            // The list sizes an item by its hint and not by the widget set on it, so the label's
            // height is passed on here.
            title->setSizeHint(QSize(fixedWidth - 8, label->sizeHint().height()));
            list_->addItem(title);
            list_->setItemWidget(title, label);
            for (const auto& configuration : section.rows) {
                auto* item = new QListWidgetItem;
                item->setData(idRole, kit::qText(configuration.id));
                item->setData(Qt::AccessibleTextRole, kit::qText(AIProvidersSettingsPageModel::sidebarDisplayName(configuration)));
                item->setSizeHint(QSize(fixedWidth - 8, 26));
                list_->addItem(item);
                list_->setItemWidget(item, sidebarRow(configuration));
            }
        }
    }
    const std::string selected = page_.selectedAIProviderID();
    QListWidgetItem* current = nullptr;
    // Titles have an empty id, so an empty selection must be ruled out first or it would match one
    // of them.
    for (int i = 0; i < list_->count(); ++i)
        if (!selected.empty() && list_->item(i)->data(idRole).toString().toStdString() == selected) current = list_->item(i);
    // An item can be current without being selected, so both are checked before the list is left
    // alone.
    if (current != list_->currentItem() || (current && !current->isSelected())) {
        list_->setCurrentItem(current);
        if (!current) list_->clearSelection();
    }
    // Runs on every refresh, since selection and palette can change while the key stays the same.
    // Titles are skipped by their empty id and keep the style of their own label.
    for (int i = 0; i < list_->count(); ++i)
        if (QWidget* row = list_->itemWidget(list_->item(i)); row && !list_->item(i)->data(idRole).toString().isEmpty())
            colourRow(*row, list_->item(i) == current, *list_);
    refreshing_ = false;
}

void AIProviderSidebar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // colourRow() copies colours out of the palette into each label, so they have to be worked out
    // again when the palette changes.
    if (event->type() != QEvent::PaletteChange) return;
    refresh();
}

std::vector<std::string> AIProviderSidebar::sectionTitles() const {
    std::vector<std::string> titles;
    for (int i = 0; i < list_->count(); ++i)
        if (const auto title = list_->item(i)->data(titleRole).toString(); !title.isEmpty()) titles.push_back(title.toStdString());
    return titles;
}

std::vector<std::string> AIProviderSidebar::rowIDs() const {
    std::vector<std::string> ids;
    for (int i = 0; i < list_->count(); ++i)
        if (const auto id = list_->item(i)->data(idRole).toString(); !id.isEmpty()) ids.push_back(id.toStdString());
    return ids;
}

// Reads the list's own selection rather than the page's, and is empty when no row is highlighted.
std::string AIProviderSidebar::highlightedID() const {
    const auto selected = list_->selectedItems();
    return selected.empty() ? std::string() : selected.front()->data(idRole).toString().toStdString();
}

}  // namespace sonatrasettings
