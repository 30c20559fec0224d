/*
 * Loads the installed applications in the background, lists them with a search field and reports
 * the one that is picked. The view object holds the search text, the applications and the loading
 * flag; the dialog writes to it and rebuilds its list from filteredApps(). The constructor starts
 * the load, whose end switches from the progress page to the list. Picking and cancelling just
 * call the callbacks given by the owner, who also has to close the dialog.
 */
#include <padquillsettings/AddAppProfileDialog.h>

#include "PadquillSettingsStrings.h"

#include <platform/ui/FileIcon.h>
#include <platform/ui/TextMeasurer.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QtConcurrent>

namespace padquillsettings {

namespace {

using platform::ui::FontSpec;

QLabel* sheetText(const std::string& text, double size, int weight, bool secondary) {
    auto* label = new QLabel(QString::fromStdString(text));
    label->setFont(platform::ui::qFont(FontSpec::system(size, weight)));
    if (secondary) label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// The caller creates the button and connects it; adding it to the layout here makes the row its
// parent.
QWidget* applicationRow(const InstalledApp& app, QPushButton* add) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    const int vertical = static_cast<int>(AddAppProfileView::rowVerticalInset);
    layout->setContentsMargins(6, vertical, 6, vertical);
    auto* icon = new QLabel;
    const int side = static_cast<int>(AddAppProfileView::iconSize);
    icon->setObjectName("icon");
    icon->setFixedSize(side, side);
    icon->setScaledContents(true);
    // The icon is requested at twice its side and scaled down by the label, which keeps it sharp
    // on high-density screens.
    icon->setPixmap(platform::ui::fileIcon(app.path).pixmap(side * 2, side * 2));
    layout->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(sheetText(app.name, 12, platform::ui::mediumWeight, false));
    texts->addWidget(sheetText(app.bundleIdentifier, 10, platform::ui::regularWeight, true));
    layout->addLayout(texts);
    layout->addStretch(1);
    add->setDefault(false);
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in the search
    // field could add an application by accident.
    add->setAutoDefault(false);
    layout->addWidget(add);
    return row;
}

}  // namespace

AddAppProfileDialog::AddAppProfileDialog(std::function<void(const InstalledApp&)> onAdd, std::function<void()> onCancel,
                                         AddAppProfileView::ApplicationSource source, QWidget* parent)
    : QDialog(parent), view_{std::move(onAdd), std::move(onCancel)}, search_(new QLineEdit), loading_(new QWidget), list_(new QListWidget),
      cancel_(new QPushButton(QString::fromStdString(localized("SiriRemote.CancelButton")))) {
    setFixedWidth(static_cast<int>(AddAppProfileView::width));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, static_cast<int>(AddAppProfileView::titleTopInset), 0, static_cast<int>(AddAppProfileView::bottomInset));
    layout->setSpacing(static_cast<int>(AddAppProfileView::spacing));
    const int inset = static_cast<int>(AddAppProfileView::horizontalInset);

    auto* title = sheetText(localized("SiriRemote.AddApplicationProfileTitle"), 13, platform::ui::semiboldWeight, false);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    setWindowTitle(title->text());

    search_->setPlaceholderText(QString::fromStdString(localized("SiriRemote.SearchApplicationsPlaceholder")));
    search_->setClearButtonEnabled(true);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(inset, 0, inset, 0);
    searchRow->addWidget(search_);
    layout->addLayout(searchRow);
    // The text is stored even while the applications are loading, when showApps() does nothing. A
    // search typed early therefore applies as soon as the list appears.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        view_.searchText = text.toStdString();
        showApps();
    });

    auto* content = new QStackedWidget;
    content->setFixedHeight(static_cast<int>(AddAppProfileView::contentHeight));
    auto* loadingLayout = new QVBoxLayout(loading_);
    auto* progress = new QProgressBar;
    // An empty range makes the bar a busy indicator, as the length of the load is unknown.
    progress->setRange(0, 0);
    progress->setFixedSize(80, 8);
    progress->setTextVisible(false);
    loadingLayout->addStretch(1);
    loadingLayout->addWidget(progress, 0, Qt::AlignHCenter);
    loadingLayout->addWidget(sheetText(localized("SiriRemote.LoadingApplicationsStatus"), 11, platform::ui::regularWeight, false), 0,
                             Qt::AlignHCenter);
    loadingLayout->addStretch(1);
    // The first page added is the current one, so the dialog opens on the progress page.
    content->addWidget(loading_);
    content->addWidget(list_);
    layout->addWidget(content);

    // Keeps Enter in the search field from pressing Cancel.
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, [this] { view_.onCancel(); });
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(inset, 0, inset, 0);
    bottom->addStretch(1);
    bottom->addWidget(cancel_);
    layout->addLayout(bottom);

    // The dialog may be gone when the load ends; the result is then dropped.
    QtConcurrent::run(std::move(source)).then(QCoreApplication::instance(), [self = QPointer<AddAppProfileDialog>(this), content](std::vector<InstalledApp> apps) {
        // The application object is the context of this continuation, so it runs on that object's
        // thread, where widgets may be touched. content is a bare pointer to a child of the dialog
        // and may be used only after this test.
        if (!self) return;
        // This has to come before showApps(), which returns at once while isLoading is set.
        self->view_.finishLoading(std::move(apps));
        content->setCurrentWidget(self->list_);
        self->showApps();
    });
}

void AddAppProfileDialog::showApps() {
    if (view_.isLoading) return;
    // Clearing the list also deletes the row widgets set on its items, along with their buttons.
    list_->clear();
    for (const auto& app : view_.filteredApps()) {
        auto* add = new QPushButton(QString::fromStdString(localized("SiriRemote.AddButton")));
        add->setObjectName("add");
        // The prominent small button: white on the accent blue, which keeps 4.5:1.
        add->setStyleSheet(QStringLiteral("QPushButton { background: #0066d6; color: white; border-radius: 5px; padding: 2px 10px; }"));
        // The handler copies the application, because the list from filteredApps() is gone once
        // the loop ends.
        connect(add, &QPushButton::clicked, this, [this, app] { view_.onAdd(app); });
        auto* item = new QListWidgetItem(list_);
        item->setData(Qt::UserRole, QString::fromStdString(app.bundleIdentifier));
        QWidget* row = applicationRow(app, add);
        // The list sizes a row by its item's hint and does not ask the widget set on it, so
        // without this the rows would be too low for their content.
        item->setSizeHint(row->sizeHint());
        list_->setItemWidget(item, row);
    }
}

// The index counts the rows now shown, after filtering. One outside them gives null; otherwise the
// button is found by the name set in showApps().
QPushButton* AddAppProfileDialog::addButton(int index) const {
    QListWidgetItem* item = list_->item(index);
    if (!item) return nullptr;
    return list_->itemWidget(item)->findChild<QPushButton*>("add");
}

// Escape and the window's close button arrive here as well. The base method is not called, so the
// dialog stays open until its owner closes it.
void AddAppProfileDialog::reject() { view_.onCancel(); }

}  // namespace padquillsettings
