/*
 * Finds content that does not fit a window's width and texts that their widgets cut short.
 * contentBeyondWidth compares right edges in the window's coordinates, while cutTexts compares the
 * size a widget needs with the one it has. Both read the geometry as it stands, so the window must
 * be laid out first. They return one string per finding, and an empty list when everything fits.
 */
#include <platform/ui/testing/TextFit.h>

#include <platform/ui/ElidedLabel.h>
#include <platform/ui/OptionButtons.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>

namespace platform::ui::testing {

namespace {

// A wrapping label gives way in width, so only its height at the present width can fall short. Any
// other label must fit both ways.
bool isCut(const QLabel& label) {
    if (label.wordWrap()) return label.heightForWidth(label.width()) > label.height();
    const QSize needed = label.sizeHint();
    return needed.width() > label.width() || needed.height() > label.height();
}

// The rows' size hints are what their delegate needs to draw them whole.
void addCutRows(const QAbstractItemView& view, std::vector<std::string>& cut) {
    const QAbstractItemModel* model = view.model();
    if (!model) return;
    // Only the first column of the rows directly below the view's root is looked at, not the
    // children of a tree's rows.
    for (int row = 0; row < model->rowCount(view.rootIndex()); ++row) {
        const QModelIndex index = model->index(row, 0, view.rootIndex());
        if (view.sizeHintForIndex(index).width() > view.viewport()->width()) cut.push_back(index.data().toString().toStdString());
    }
}

// The width a picker needs to show its chosen text whole, as the style sizes it for its longest.
int neededWidth(const QComboBox& picker) {
    QStyleOptionComboBox option;
    option.initFrom(&picker);
    option.editable = picker.isEditable();
    option.frame = picker.hasFrame();
    option.currentText = picker.currentText();
    option.currentIcon = picker.itemIcon(picker.currentIndex());
    option.iconSize = picker.iconSize();
    // The content is just the text and icon; sizeFromContents adds the room that the style takes
    // for the frame and arrow.
    QSize content(picker.fontMetrics().horizontalAdvance(option.currentText), picker.fontMetrics().height());
    if (!option.currentIcon.isNull()) content.rwidth() += option.iconSize.width() + 4;
    return picker.style()->sizeFromContents(QStyle::CT_ComboBox, &option, content, &picker).width();
}

// A widget named for a failure message: its type and what it says.
std::string described(const QWidget& widget) {
    // The more specific text replaces the accessible name, giving for example `QLabel "Save"`. A
    // widget without any text is named by the first label found inside it.
    QString text = widget.accessibleName();
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) text = label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) text = button->text();
    if (const auto* picker = qobject_cast<const QComboBox*>(&widget)) text = picker->currentText();
    if (text.isEmpty())
        if (const auto* inner = widget.findChild<const QLabel*>(); inner && !inner->text().isEmpty()) text = "holding " + inner->text();
    return std::string(widget.metaObject()->className()) + (text.isEmpty() ? "" : " \"" + text.toStdString() + "\"");
}

// The right edge that a widget of `window` may reach, in the window's coordinates: that of the
// viewport of the nearest scroll area holding it, else the window's.
int rightLimit(const QWidget& widget, QWidget& window) {
    // The walk starts at the parent, so a viewport is itself held to the limit outside its scroll
    // area, and only what it contains to its own edge.
    for (const QWidget* ancestor = widget.parentWidget(); ancestor && ancestor != &window; ancestor = ancestor->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(ancestor->parentWidget());
        if (area && area->viewport() == ancestor) return ancestor->mapTo(&window, QPoint(ancestor->width(), 0)).x();
    }
    return window.width();
}

// The point at width() is one past the last pixel, so touching the limit is allowed: x 300 and
// width 100 end at 400, which is not beyond a window of 400.
bool reachesBeyond(const QWidget& widget, QWidget& window) { return widget.mapTo(&window, QPoint(widget.width(), 0)).x() > rightLimit(widget, window); }

}  // namespace

std::vector<std::string> contentBeyondWidth(QWidget& window) {
    std::vector<std::string> beyond;
    for (QAbstractScrollArea* area : window.findChildren<QAbstractScrollArea*>())
        if (area->isVisibleTo(&window) && area->horizontalScrollBar()->isVisibleTo(&window))
            beyond.push_back(described(*area) + " scrolls across");
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // Child windows such as dialogs have a place of their own on the screen and are not bound
        // by this edge.
        if (widget->isWindow() || !widget->isVisibleTo(&window) || !reachesBeyond(*widget, window)) continue;
        const QWidget* parent = widget->parentWidget();
        // When the parent already passes the same limit, only the outermost widget is reported,
        // not everything inside it. A child with another limit, as in a nested scroll area, is
        // still reported.
        if (parent != &window && reachesBeyond(*parent, window) && rightLimit(*parent, window) == rightLimit(*widget, window)) continue;
        beyond.push_back(described(*widget) + " reaches past the right edge");
    }
    return beyond;
}

std::vector<std::string> cutTexts(QWidget& window) {
    std::vector<std::string> cut;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        // An ElidedLabel may be narrower than its text, so it is no finding.
        if (!label->isVisibleTo(&window) || label->text().isEmpty() || dynamic_cast<ElidedLabel*>(label)) continue;
        if (isCut(*label)) cut.push_back(label->text().toStdString());
    }
    for (Chip* chip : window.findChildren<Chip*>()) {
        if (!chip->isVisibleTo(&window)) continue;
        if (chip->sizeHint().width() > chip->width() || chip->sizeHint().height() > chip->height()) cut.push_back(chip->accessibleName().toStdString());
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window) || button->text().isEmpty()) continue;
        // Only the width is compared for buttons, while chips above must fit in height too.
        if (button->sizeHint().width() > button->width()) cut.push_back(button->text().toStdString());
    }
    for (QComboBox* picker : window.findChildren<QComboBox*>()) {
        if (!picker->isVisibleTo(&window) || picker->currentText().isEmpty()) continue;
        if (neededWidth(*picker) > picker->width()) cut.push_back(picker->currentText().toStdString());
    }
    for (QAbstractItemView* view : window.findChildren<QAbstractItemView*>())
        if (view->isVisibleTo(&window)) addCutRows(*view, cut);
    return cut;
}

}  // namespace platform::ui::testing
