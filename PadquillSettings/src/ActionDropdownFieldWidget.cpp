/*
 * Shows an action picker with two faces in one place: a button that opens a menu of actions, or a
 * control for capturing a shortcut. The field model decides which face is visible; its changed
 * callback leads to refresh(), which copies the model's state into the widgets. A choice in the
 * menu goes back to the model through choose(). While the model has a recorder, a key capture view
 * exists beside the faces and takes the keyboard focus.
 */
#include <padquillsettings/ActionDropdownFieldWidget.h>

#include "SymbolView.h"

#include <padquillsettings/ShortcutButtonStyle.h>

#include <keyvarn/controls/KeyCaptureView.h>
#include <keyvarn/controls/KeycapViewWidget.h>
#include <keyvarn/controls/ShortcutCaptureFieldWidget.h>

#include <platform/ui/ElidedLabel.h>
#include <platform/ui/Icons.h>
#include <platform/ui/SemanticColors.h>
#include <platform/ui/TextMeasurer.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

namespace padquillsettings {

namespace {

using platform::ui::FontSpec;

constexpr double menuSymbolSide = 16;

QIcon menuIcon(const std::vector<std::string>& symbols, const QPalette& palette) {
    // An empty list has to leave here: size() - 1 is unsigned and would wrap round to a huge
    // number in the width below.
    if (symbols.empty()) return {};
    const double spacing = 2;
    // Two symbols give 2 * 16 + 1 * 2 = 34 by 16 in logical units.
    const QSizeF size(symbols.size() * menuSymbolSide + (symbols.size() - 1) * spacing, menuSymbolSide);
    // Two device pixels stand for each logical one, so 34 by 16 becomes a 68 by 32 pixmap. Once
    // the ratio is set, the drawing below still counts in logical units.
    QPixmap pixmap((size * 2).toSize());
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    double x = 0;
    for (const auto& symbol : symbols) {
        platform::ui::Icons::draw(painter, symbol, QRectF(x, 0, menuSymbolSide, menuSymbolSide), palette.color(QPalette::WindowText));
        x += menuSymbolSide + spacing;
    }
    // The painter ends before the icon takes the pixmap, since a pixmap should not be shared while
    // it is being painted on.
    painter.end();
    return QIcon(pixmap);
}

QLabel* labelText(const QString& text, double size, int weight, bool secondary, QWidget* parent) {
    auto* label = new platform::ui::ElidedLabel(text, Qt::ElideRight, parent);
    label->setFont(platform::ui::qFont(FontSpec::system(size, weight)));
    // The label sits on top of a button; letting mouse events through makes a click on the text
    // count as a click on the button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (secondary) label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

void clearLayout(QLayout& layout) {
    while (auto* item = layout.takeAt(0)) {
        if (auto* widget = item->widget()) {
            // Deletion waits for the event loop, so without hiding it first the old widget could
            // still be drawn together with the new row.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() gives up ownership of the item, so it is freed here.
        delete item;
    }
}

}  // namespace

ActionMenuButton::ActionMenuButton(QWidget* parent) : QAbstractButton(parent), content_(new QHBoxLayout(this)), row_(new QHBoxLayout) {
    const int horizontal = static_cast<int>(ActionDropdownField::menuHorizontalInset);
    const int vertical = static_cast<int>(ActionDropdownField::menuVerticalInset);
    content_->setContentsMargins(horizontal, vertical, horizontal, vertical);
    content_->setSpacing(6);
    // The label has a row of its own, so setLabel() can empty it while the chevron beside it
    // stays. The stretch of 1 gives the row all the width the chevron leaves.
    content_->addLayout(row_, 1);
    auto* chevron = new SymbolView({"chevron.up.chevron.down"}, 9, this);
    chevron->setOpacity(0.6);
    content_->addWidget(chevron);
    setFixedWidth(static_cast<int>(ActionDropdownField::labelWidth));
    setCursor(Qt::PointingHandCursor);
}

// Keycaps take precedence: when there are some, the row shows the optional prefix and the caps,
// otherwise the optional symbol and the text.
void ActionMenuButton::setLabel(const ActionLabel& label) {
    // The count lets the first call through even if the label equals the initial label_, because
    // the row is still empty then.
    if (label == label_ && row_->count() > 0) return;
    label_ = label;
    clearLayout(*row_);
    if (!label.keycaps.empty()) {
        row_->setSpacing(4);
        if (label.prefix) row_->addWidget(labelText(QString::fromStdString(*label.prefix), 10, platform::ui::regularWeight, true, this));
        auto* caps = new QHBoxLayout;
        caps->setSpacing(3);
        for (const auto& cap : label.keycaps) {
            auto* keycap = new keyvarn::KeycapViewWidget(keyvarn::KeycapView{cap, false}, std::nullopt, this);
            keycap->setAttribute(Qt::WA_TransparentForMouseEvents);
            caps->addWidget(keycap);
        }
        row_->addLayout(caps);
        // The stretch takes up the spare width and so keeps the caps at the leading edge.
        row_->addStretch(1);
    } else {
        row_->setSpacing(4);
        if (label.symbol) row_->addWidget(new SymbolView({*label.symbol}, 14, this));
        row_->addWidget(labelText(QString::fromStdString(label.text), 11, platform::ui::mediumWeight, false, this), 1);
    }
    // The name holds the text in the keycap case too, where the text itself is not drawn. Prefix
    // and text are joined with no space between them.
    setAccessibleName(QString::fromStdString(label.prefix.value_or("") + label.text));
}

void ActionMenuButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ShortcutButtonStyle{false}.paintBackground(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), isDown(), platform::ui::colorScheme(*this));
}

// The initialiser of shortcutControl_ reads field_, so field_ has to stay declared before it in
// the class.
ActionDropdownFieldWidget::ActionDropdownFieldWidget(std::unique_ptr<ActionDropdownField> field, QWidget* parent)
    : QWidget(parent), field_(std::move(field)), menuButton_(new ActionMenuButton(this)),
      shortcutControl_(new keyvarn::ShortcutCaptureFieldWidget(field_->captureField(), this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(static_cast<int>(ActionDropdownField::spacing));
    layout->addWidget(menuButton_);
    layout->addWidget(shortcutControl_);
    shortcutControl_->setFixedWidth(static_cast<int>(ActionDropdownField::shortcutControlWidth));
    // Both faces take one place, so a row keeps its width whichever shows.
    setFixedWidth(static_cast<int>(std::max(ActionDropdownField::labelWidth, ActionDropdownField::shortcutControlWidth)));
    connect(menuButton_, &QAbstractButton::clicked, this, &ActionDropdownFieldWidget::openMenu);
    // This callback holds a bare pointer to the widget, which is why the destructor has to clear
    // it.
    field_->changed = [this] { refresh(); };
    field_->makeFirstResponder = [self = QPointer<ActionDropdownFieldWidget>(this)] {
        if (self && self->captureView_) self->captureView_->setFocus(Qt::OtherFocusReason);
    };
    refresh();
}

// The callbacks go first, so that the model cannot call into a widget that is being destroyed. The
// menu is deleted by hand because its actions use field_: as a mere child it would be deleted by
// the QWidget destructor, after field_ is gone.
ActionDropdownFieldWidget::~ActionDropdownFieldWidget() {
    field_->changed = nullptr;
    field_->makeFirstResponder = nullptr;
    if (menu_) delete menu_.data();
}

// Brings the capture view in line with the recorder, then updates and shows the right face. A
// capture view that already exists is kept while there is a recorder, so repeated calls do not
// take the focus again.
void ActionDropdownFieldWidget::refresh() {
    auto* recorder = field_->recorder();
    if (recorder && !captureView_) {
        captureView_ = new keyvarn::KeyCaptureView(recorder->engine(), this);
        // A child created after its parent has been shown stays hidden until it is shown itself,
        // and no layout does that for this view.
        captureView_->show();
        // The recorder's first focus request came before this widget existed.
        QTimer::singleShot(0, captureView_, [view = QPointer<keyvarn::KeyCaptureView>(captureView_)] {
            if (view) view->setFocus(Qt::OtherFocusReason);
        });
    } else if (!recorder && captureView_) {
        captureView_->hide();
        captureView_->deleteLater();
        // Cleared so that the next recorder gets a new view.
        captureView_ = nullptr;
    }
    const bool shortcutFace = field_->isUsingShortcutField();
    if (shortcutFace)
        shortcutControl_->setField(field_->captureField());
    else
        menuButton_->setLabel(field_->actionLabel());
    menuButton_->setVisible(!shortcutFace);
    shortcutControl_->setVisible(shortcutFace);
}

// Builds the menu anew from the model on each click, so it shows the current entries. popup()
// returns at once, and the choice arrives later through the action's handler.
void ActionDropdownFieldWidget::openMenu() {
    if (menu_) menu_->deleteLater();
    menu_ = buildMenu(field_->menu(), this);
    // The deletion is deferred because Qt hides a menu before it triggers the chosen action, whose
    // handler must still run.
    connect(menu_, &QMenu::aboutToHide, menu_, &QObject::deleteLater);
    menu_->popup(menuButton_->mapToGlobal(QPoint(0, menuButton_->height())));
}

// Calls itself for nested entries. Each submenu has the menu above it as parent, so deleting the
// top menu frees the whole tree.
QMenu* ActionDropdownFieldWidget::buildMenu(const std::vector<ActionMenuEntry>& entries, QWidget* parent) {
    auto* menu = new QMenu(parent);
    // A menu is a window of its own; it takes the page's appearance.
    menu->setPalette(palette());
    for (const auto& entry : entries) {
        switch (entry.kind) {
        case ActionMenuEntry::Kind::separator: menu->addSeparator(); break;
        case ActionMenuEntry::Kind::submenu: {
            QMenu* submenu = buildMenu(entry.entries, menu);
            submenu->setTitle(QString::fromStdString(entry.label));
            submenu->setIcon(menuIcon(entry.symbols, menu->palette()));
            menu->addMenu(submenu);
            break;
        }
        case ActionMenuEntry::Kind::button: {
            QAction* action = menu->addAction(menuIcon(entry.symbols, menu->palette()), QString::fromStdString(entry.label));
            // The handler copies the entry, as it runs after openMenu() has returned and the list
            // given here may no longer exist.
            connect(action, &QAction::triggered, this, [this, entry] { field_->choose(entry); });
            break;
        }
        }
    }
    return menu;
}

}  // namespace padquillsettings
