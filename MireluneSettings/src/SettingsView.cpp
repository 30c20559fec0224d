/*
 * Lays out the settings window, with a toolbar above a sidebar and a column that shows one page at
 * a time, and keeps it in step with the view model. Choices in the sidebar go to the view model,
 * and its change notice comes back to refresh(), which updates the rows, page, title and toolbar
 * buttons. The voice AI sections share one container that is made on first need and then kept. The
 * other pages are built when shown and deleted by clearPage() before the next one. Showing and
 * hiding the window start and stop the view model's observers.
 */
#include <mirelunesettings/SettingsView.h>

#include "MireluneSettingsStrings.h"

#include <padquillsettings/AddAppProfileDialog.h>
#include <padquillsettings/InstalledApplicationsHelper.h>
#include <padquillsettings/PadquillSettingsPage.h>
#include <padquillsettings/PadquillSettingsPageWidget.h>
#include <padquillsettings/SiriRemoteKeyBindingManager.h>
#include <prefalda/AboutSettingsPage.h>
#include <prefalda/GeneralSettingsPage.h>
#include <prefalda/GeneralSettingsPageWidget.h>
#include <prefalda/ReviewPermissionsToolbarButton.h>
#include <prefalda/SetupAssistantToolbarButton.h>
#include <sonatrasettings/SonatraSettingsContainer.h>
#include <tappelinsettings/TappelinSettingsPage.h>
#include <tappelinsettings/TappelinSettingsPageWidget.h>

#include <platform/UserDefaults.h>
#include <platform/ui/FormwellStyle.h>
#include <platform/ui/Icons.h>
#include <platform/ui/SemanticColors.h>
#include <platform/ui/SettingsLayout.h>
#include <platform/ui/TextMeasurer.h>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace mirelunesettings {
namespace {

// Header rows carry no data under this role. The delegate, the selection handler and
// refreshSidebar() all tell a header from a section by that.
constexpr int sectionRole = Qt::UserRole;
constexpr int iconRole = Qt::UserRole + 1;

// The sidebar's rows: a group header in the secondary colour, or a section's symbol and title,
// on the accent while selected. Drawn from the palette of the moment, so both appearances read.
// A row is as wide as its text needs in the font of the moment, and as tall.
class SidebarDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A title 100 pixels wide gives a row of 16 + 32 + 4 + 100 = 152 pixels. A font 16 pixels high
    // would need 28, so the floor of 30 holds; one 20 pixels high gives 32. fitSidebarToRows()
    // relies on these widths, so they must use the same fonts and indents as paint().
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!index.data(sectionRole).isValid()) {
            const QFontMetrics metrics(headerFont(option.font));
            return {rowInset * 2 + headerIndent + metrics.horizontalAdvance(text), std::max(26, metrics.height() + 12)};
        }
        const QFontMetrics metrics(option.font);
        return {rowInset * 2 + titleIndent + titleEnd + metrics.horizontalAdvance(text), std::max(30, metrics.height() + 12)};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // One pixel off the top and bottom keeps the highlights of neighbouring rows two pixels
        // apart.
        const QRectF row = QRectF(option.rect).adjusted(rowInset, 1, -rowInset, -1);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!index.data(sectionRole).isValid()) {
            painter->setFont(headerFont(option.font));
            painter->setPen(platform::ui::SemanticColors::secondary(option.palette));
            painter->drawText(row.adjusted(headerIndent, 6, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
            // The view hands the same painter to the next row, so this early way out must undo the
            // font and pen as well.
            painter->restore();
            return;
        }
        const bool selected = option.state & QStyle::State_Selected;
        if (selected) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(option.palette.color(QPalette::Highlight));
            painter->drawRoundedRect(row, 6, 6);
        }
        const QColor ink = option.palette.color(selected ? QPalette::HighlightedText : QPalette::WindowText);
        // The symbol covers 8 to 24 pixels from the row's left edge. The title starts at 32, which
        // leaves a gap of 8.
        const QRectF symbol(row.left() + 8, row.center().y() - 8, 16, 16);
        platform::ui::Icons::draw(*painter, index.data(iconRole).toString().toStdString(), symbol, ink);
        painter->setPen(ink);
        painter->setFont(option.font);
        painter->drawText(row.adjusted(titleIndent, 0, -titleEnd, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        painter->restore();
    }

private:
    static constexpr int rowInset = 8;      // each side of the row's rounded highlight
    static constexpr int headerIndent = 6;
    static constexpr int titleIndent = 32;  // past the section's symbol
    static constexpr int titleEnd = 4;

    // Works on its own copy, so the option's font stays as it was. A 20 point font gives a 17
    // point header.
    static QFont headerFont(QFont font) {
        font.setPointSizeF(font.pointSizeF() * 0.85);
        font.setWeight(QFont::DemiBold);
        return font;
    }
};

QString qText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// The defaults are chosen through environment_, since the parameter has already been moved from.
// This needs environment_ to be declared before defaults_, and defaults_ before viewModel_,
// because members are initialised in the order of declaration.
SettingsView::SettingsView(SettingsModels models, std::optional<keelbase::SettingsDeepLink> deepLink,
                           SettingsViewModel::ScreenReport onScreenViewed, SettingsEnvironment environment, QWidget* parent)
    : QWidget(parent),
      models_(models),
      environment_(std::move(environment)),
      defaults_(environment_.defaults ? *environment_.defaults : platform::UserDefaults::standard()),
      viewModel_(std::make_unique<SettingsViewModel>(models.prefalda, deepLink, std::move(onScreenViewed), defaults_)) {
    setMinimumSize(static_cast<int>(SettingsViewModel::minimumWidth), static_cast<int>(SettingsViewModel::minimumHeight));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar());

    splitter_ = new QSplitter(Qt::Horizontal);
    // Without this, dragging the handle far enough would fold the sidebar away completely.
    splitter_->setChildrenCollapsible(false);
    sidebar_ = new QListWidget;
    // A view does not take ownership of its delegate, so the sidebar is made its parent and
    // deletes it.
    sidebar_->setItemDelegate(new SidebarDelegate(sidebar_));
    sidebar_->setSelectionMode(QAbstractItemView::SingleSelection);
    sidebar_->setFrameShape(QFrame::NoFrame);
    sidebar_->setBackgroundRole(QPalette::Window);
    sidebar_->viewport()->setBackgroundRole(QPalette::Window);
    sidebar_->setMinimumWidth(static_cast<int>(SettingsViewModel::sidebarMinimumWidth));
    sidebar_->setMaximumWidth(static_cast<int>(SettingsViewModel::sidebarMaximumWidth));
    sidebar_->setAccessibleName(QStringLiteral("Sections"));
    // The item is null when the list loses its current row, and a header has no section; neither
    // changes the selection.
    connect(sidebar_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item && item->data(sectionRole).isValid()) viewModel_->select(static_cast<SettingsSection>(item->data(sectionRole).toInt()));
    });
    // The selection is never empty: a click below the rows gives the selected one back.
    connect(sidebar_, &QListWidget::itemSelectionChanged, this, [this] {
        if (sidebar_->selectedItems().isEmpty()) refreshSidebar();
    });
    splitter_->addWidget(sidebar_);
    splitter_->addWidget(detailColumn());
    // The sidebar keeps its width when the window grows, and the page column takes the extra
    // space.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({static_cast<int>(SettingsViewModel::sidebarIdealWidth), 10000});
    layout->addWidget(splitter_, 1);

    // Connected after all the widgets that refresh() touches exist. The call below fills them for
    // the first time, before any change has been announced.
    connect(&viewModel_->changes(), &platform::ui::Notifier::changed, this, [this] { refresh(); });
    refresh();
}

// With no deep link, the view model starts on the general section.
SettingsView::SettingsView(SettingsModels models, SettingsViewModel::ScreenReport onScreenViewed, QWidget* parent)
    : SettingsView(models, std::nullopt, std::move(onScreenViewed), {}, parent) {}

// The page has to go here. Left to QWidget's destructor, which deletes child widgets after this
// class's members are gone, it would outlive the page state it refers to.
SettingsView::~SettingsView() {
    viewModel_->disappear();
    clearPage();
}

// isHidden() tells whether the label itself was hidden, so the answer is also right before the
// window is first shown, when isVisible() would still be false.
QLabel* SettingsView::titleLine() const { return title_->isHidden() ? nullptr : title_; }

QWidget* SettingsView::page() const { return page_; }

// Entries that have become null, because the item was deleted elsewhere, are left out.
std::vector<QWidget*> SettingsView::pageToolbarItems() const {
    std::vector<QWidget*> items;
    for (const auto& item : pageItems_)
        if (item) items.push_back(item);
    return items;
}

// Builds the bar without a parent; the layout it is added to gives it one. The buttons whose
// visibility depends on the section are kept in members for refresh() to show or hide.
QWidget* SettingsView::toolbar() {
    auto* bar = new QWidget;
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(14, 8, 14, 8);
    layout->setSpacing(8);
    product_ = new QLabel(qText(SettingsViewModel::productName()));
    QFont font = platform::ui::qFont(platform::ui::FontSpec::system(15, platform::ui::boldWeight));
    font.setStyleHint(QFont::SansSerif);
    product_->setFont(font);
    layout->addWidget(product_, 0, Qt::AlignVCenter);
    statusMenu_ = new QToolButton;
    statusMenu_->setText(qText(localized("Toolbar.StatusMenuTitle")));
    statusMenu_->setAccessibleName(statusMenu_->text());
    statusMenu_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    statusMenu_->setPopupMode(QToolButton::InstantPopup);
    statusMenu_->setAutoRaise(true);
    // Stays hidden until setStatusMenu() brings a menu, since the button has no action of its own.
    statusMenu_->hide();
    layout->addWidget(statusMenu_, 0, Qt::AlignVCenter);
    layout->addStretch(1);

    auto* review = new prefalda::ReviewPermissionsToolbarButton;
    reviewPermissions_ = review;
    layout->addWidget(review);
    auto* setup = new prefalda::SetupAssistantToolbarButton(models_.prefalda);
    setupAssistant_ = setup;
    layout->addWidget(setup);

    debugger_ = new QToolButton;
    debugger_->setText(qText(sonatrasettings::SonatraSettingsNavigation::debuggerTitle()));
    debugger_->setToolTip(qText(sonatrasettings::SonatraSettingsNavigation::debuggerHelp()));
    debugger_->setAccessibleName(debugger_->text());
    debugger_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    debugger_->setAutoRaise(true);
    connect(debugger_, &QToolButton::clicked, this, [this] { viewModel_->showDebugger(); });
    // The providers page opens the model debugger on a modified click too; the menu is the way
    // where the window manager takes that click.
    auto* debuggers = new QMenu(debugger_);
    debuggers->addAction(debugger_->text(), this, [this] { viewModel_->showDebugger(); });
    debuggers->addAction(qText(localized("Toolbar.ModelDebuggerTitle")), this, [this] { viewModel_->showModelDebugger(); });
    debugger_->setMenu(debuggers);
    // Splits the button: the main part keeps the plain click that shows the debugger, and the
    // arrow opens the menu with both entries.
    debugger_->setPopupMode(QToolButton::MenuButtonPopup);
    layout->addWidget(debugger_);

    // An empty place at the end of the bar for the items that a page brings. makePage() fills it
    // and clearPage() empties it.
    pageItemsSlot_ = new QWidget;
    auto* items = new QHBoxLayout(pageItemsSlot_);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(8);
    layout->addWidget(pageItemsSlot_);
    return bar;
}

// Takes ownership of the menu. The previous one is deleted unless the same menu is passed again,
// and null removes the menu and hides the button.
void SettingsView::setStatusMenu(QMenu* menu) {
    if (QMenu* previous = statusMenu_->menu(); previous != menu) delete previous;
    // A tool button does not own its menu, so the view becomes the parent. The flags are passed
    // along because setParent() without them would turn the popup into an ordinary child widget.
    if (menu) menu->setParent(this, menu->windowFlags());
    statusMenu_->setMenu(menu);
    statusMenu_->setVisible(menu != nullptr);
}

// The title takes the height it needs and the page host gets the rest, so hiding the title gives
// its space to the page.
QWidget* SettingsView::detailColumn() {
    auto* column = new QWidget;
    column->setAutoFillBackground(true);
    column->setBackgroundRole(QPalette::Window);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    title_ = new QLabel;
    title_->setFont(platform::ui::qFont(platform::ui::FontSpec::system(17, platform::ui::boldWeight)));
    title_->setContentsMargins(18, 12, 18, 6);
    layout->addWidget(title_);
    pageHost_ = new QVBoxLayout;
    pageHost_->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(pageHost_, 1);
    return column;
}

void SettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Waits for the first show because window() is the real top-level widget only once the view
    // has been placed in it. styled_ must be set before appear(), whose change notice leads to a
    // refresh() that applies the colour scheme only when it is set.
    if (!styled_) {
        platform::ui::FormwellStyle::configureMainWindow(*window());
        styled_ = true;
    }
    viewModel_->appear();
}

// A window may be hidden and shown many times; the observers stopped here are registered again by
// appear().
void SettingsView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    viewModel_->disappear();
}

// Reads the whole state anew instead of being told what changed, so it can run after any notice.
void SettingsView::refresh() {
    if (styled_) platform::ui::FormwellStyle::applyColorScheme(*window(), viewModel_->resolvedColorScheme());
    refreshSidebar();
    // The page is rebuilt only for another section. A change of theme or history leaves the
    // current page, with its scroll position and input, in place.
    if (shownSection_ != viewModel_->selectedSection()) showPage();
    const auto title = viewModel_->navigationTitle();
    title_->setVisible(title.has_value());
    title_->setText(qText(title.value_or(std::string())));
    title_->setAccessibleName(title_->text());
    reviewPermissions_->setVisible(viewModel_->showsSetupButtons());
    setupAssistant_->setVisible(viewModel_->showsSetupButtons());
    debugger_->setVisible(viewModel_->showsDebuggerButton());
    // isVisible() also needs the window to be shown, so no icon is made before that. The icon's
    // colour comes from the button's palette, and making it anew on each refresh lets it follow a
    // change of appearance.
    if (debugger_->isVisible())
        debugger_->setIcon(platform::ui::Icons::icon(sonatrasettings::SonatraSettingsNavigation::debuggerIcon,
                                                     platform::ui::SemanticColors::primary(*debugger_), 16, 2));
}

// Rebuilds the rows only when the groups differ, which happens on the first fill and when history
// is switched on or off. The selected row is set every time, since the section may have changed
// through a deep link.
void SettingsView::refreshSidebar() {
    const auto groups = viewModel_->sidebarGroups();
    if (groups != shownGroups_) {
        // Silences the list while it is emptied and refilled, so that its handlers do not take
        // these steps for the user's choice.
        const QSignalBlocker quiet(sidebar_);
        sidebar_->clear();
        for (const auto& group : groups) {
            if (group.header) {
                auto* header = new QListWidgetItem(qText(*group.header), sidebar_);
                // A header without flags cannot be clicked, selected or reached with the arrow
                // keys.
                header->setFlags(Qt::NoItemFlags);
            }
            for (const auto section : group.sections) {
                auto* item = new QListWidgetItem(qText(SettingsSections::title(section)), sidebar_);
                item->setData(sectionRole, static_cast<int>(section));
                item->setData(iconRole, QString::fromLatin1(SettingsSections::icon(section)));
            }
        }
        shownGroups_ = groups;
        // Has to follow the refill, because it measures the rows that are now in the list.
        fitSidebarToRows();
    }
    for (int row = 0; row < sidebar_->count(); ++row) {
        QListWidgetItem* item = sidebar_->item(row);
        if (item->data(sectionRole).isValid() && item->data(sectionRole).toInt() == static_cast<int>(viewModel_->selectedSection())) {
            // The view model already holds this section, so the handler must not pass it back.
            const QSignalBlocker quiet(sidebar_);
            sidebar_->setCurrentItem(item);
            item->setSelected(true);
        }
    }
}

// Never narrower than its widest row, with room for a scroll bar: a larger font widens the
// sidebar rather than cutting titles.
void SettingsView::fitSidebarToRows() {
    // A widest row of 210 pixels, no frame and a scroll bar of 16 make 226. If that exceeds both
    // limits below, minimum and maximum meet at 226 and the sidebar has a fixed width.
    const int rows = sidebar_->sizeHintForColumn(0) + 2 * sidebar_->frameWidth() + sidebar_->verticalScrollBar()->sizeHint().width();
    sidebar_->setMinimumWidth(std::max(static_cast<int>(SettingsViewModel::sidebarMinimumWidth), rows));
    sidebar_->setMaximumWidth(std::max(static_cast<int>(SettingsViewModel::sidebarMaximumWidth), rows));
}

// Swaps the page for the selected section's. The old page is cleared first, because makePage()
// replaces the state objects that an old page widget may still refer to.
void SettingsView::showPage() {
    const SettingsSection section = viewModel_->selectedSection();
    shownSection_ = section;
    clearPage();
    if (const auto voice = SettingsSections::sonatraSettingsSection(section)) {
        if (!voicePages_) {
            // Made at the first voice section and given that section directly; later ones switch
            // it through setSection(), so moving among them does not rebuild the container.
            voicePages_ = new sonatrasettings::SonatraSettingsContainer(models_.sonatra, *voice);
            pageHost_->addWidget(voicePages_);
        } else {
            voicePages_->setSection(*voice);
        }
        voicePages_->show();
        page_ = voicePages_;
        return;
    }
    // Hidden rather than deleted, so the next voice section finds it ready.
    if (voicePages_) voicePages_->hide();
    page_ = makePage(section);
    pageHost_->addWidget(page_);
}

// The page of one of the four sections other than the voice AI ones, and the toolbar items it
// brings.
QWidget* SettingsView::makePage(SettingsSection section) {
    switch (section) {
    case SettingsSection::general:
        // The widget gets a reference to this object, not ownership, so the member must live until
        // clearPage() has deleted the widget.
        generalPage_ = std::make_unique<prefalda::GeneralSettingsPage>(models_.prefalda, defaults_);
        return new prefalda::GeneralSettingsPageWidget(*generalPage_);
    case SettingsSection::siriRemote: {
        auto& bindings = environment_.bindings ? *environment_.bindings : padquillsettings::SiriRemoteKeyBindingManager::shared();
        bindingsPage_ = std::make_unique<padquillsettings::PadquillSettingsPage>(models_.padquill, bindings);
        // Copied, not moved, out of the environment, because this page is built again at each
        // visit. The fallback is passed as a function, so the applications are looked up when it
        // is called and not here.
        auto applications = environment_.applications ? environment_.applications
                                                      : padquillsettings::AddAppProfileView::ApplicationSource(
                                                            [] { return padquillsettings::InstalledApplicationsHelper::getInstalledApplications(); });
        auto* widget = new padquillsettings::PadquillSettingsPageWidget(*bindingsPage_, std::move(applications), environment_.keys);
        for (QWidget* item : widget->toolbarItems()) {
            // Adding an item to this layout makes the slot its parent, so deleting the page would
            // not delete the item. It is noted in pageItems_ for clearPage() to remove.
            pageItemsSlot_->layout()->addWidget(item);
            pageItems_.emplace_back(item);
        }
        return widget;
    }
    case SettingsSection::tappelin: {
        auto* scroll = new platform::ui::SettingsScrollContent;
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // This widget receives its state as a unique_ptr, so there is no member to keep or reset
        // for it.
        scroll->addGroup(new tappelinsettings::TappelinSettingsPageWidget(
            std::make_unique<tappelinsettings::TappelinSettingsPage>(models_.tappelin, defaults_), environment_.keys));
        return scroll;
    }
    // showPage() handles the voice sections before it calls this, which leaves about.
    default: return new prefalda::AboutSettingsPage;
    }
}

// The page goes before the state it draws, and the toolbar items it placed go with it.
void SettingsView::clearPage() {
    for (auto& item : pageItems_) delete item.data();
    pageItems_.clear();
    // The voice container is spared for reuse; it is deleted with the column that holds it.
    if (page_ && page_ != voicePages_) delete page_.data();
    page_ = nullptr;
    generalPage_.reset();
    bindingsPage_.reset();
}

}  // namespace mirelunesettings
