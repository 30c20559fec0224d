/*
 * Shows a language filter as a button that opens a searchable list in a popover. The picker holds
 * the model and passes it by reference to the popover's content. Typing stores the search text in
 * the model and rebuilds the rows; clicking a row stores the choice and then runs a callback,
 * through which the picker closes the popover and updates its button. Whether the popover should
 * be open is kept in the model's isPopoverPresented, and the picker brings the real popover in
 * line with it.
 */
#include <sonatrasettings/speechmodels/TranscriptionLanguageFilterPicker.h>

#include "../SonatraSettingsStrings.h"
#include "../providers/ProviderViewKit.h"
#include "SpeechModelCards.h"

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/Popover.h>
#include <platform/ui/SemanticColors.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>

namespace sonatrasettings {

using namespace providerviews;
using platform::ui::FontSpec;
namespace Colors = platform::ui::SemanticColors;

namespace {

// One row of the popover: the title, and a checkmark on the chosen one, on its selection tint.
class LanguageFilterRow final : public QAbstractButton {
public:
    LanguageFilterRow(const std::string& title, bool selected, double tintOpacity, QWidget* parent = nullptr)
        : QAbstractButton(parent), selected_(selected), tintOpacity_(tintOpacity) {
        setText(QString::fromStdString(title));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    bool isChosen() const { return selected_; }
    // The height leaves 9 above and below a line of text. The width is only a starting point,
    // since the horizontal policy lets the row expand.
    QSize sizeHint() const override { return {200, fontMetrics().height() + 18}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (tintOpacity_ > 0) painter.fillRect(rect(), Colors::accent(*this, tintOpacity_));
        painter.setPen(Colors::primary(*this));
        // The 32 on the right is reserved for the checkmark: 12 of margin, 11 of symbol and 9 of
        // gap. It is reserved on rows without a checkmark too, so a title has the same room
        // whether chosen or not.
        painter.drawText(rect().adjusted(12, 0, -32, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
        if (selected_)
            platform::ui::Icons::draw(painter, "checkmark", QRectF(width() - 12 - 11, height() / 2.0 - 5.5, 11, 11), Colors::secondary(*this),
                                      platform::ui::semiboldWeight);
    }

private:
    bool selected_;
    double tintOpacity_;
};

// The picker's rounded button: the chosen language, at least 150 wide, and the chevron.
class LanguageFilterButton final : public QPushButton {
public:
    using QPushButton::QPushButton;
    bool isOpen = false;
    // The added 45 is what paintEvent takes off again for the text: 12 on the left, and 10 of gap,
    // 11 of chevron and 12 of margin on the right. A title 120 wide gives 150 + 45 = 195, one 200
    // wide gives 245. The two sums must be changed together, or titles are elided too early or
    // leave a gap.
    QSize sizeHint() const override { return {std::max(150, fontMetrics().horizontalAdvance(text())) + 10 + 11 + 24, 32}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half of the 1-wide border lies outside the path, so the shape is inset by 0.5 to keep
        // the border within the widget.
        const auto shape = platform::ui::Paint::roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10);
        painter.fillPath(shape, palette().color(QPalette::Base));
        platform::ui::Paint::strokeCentred(painter, shape, Colors::primary(*this, 0.08), 1);
        painter.setPen(Colors::primary(*this));
        const QRect textRect = rect().adjusted(12, 0, -12 - 11 - 10, 0);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
        platform::ui::Icons::draw(painter, isOpen ? "chevron.up" : "chevron.down", QRectF(width() - 12 - 11, height() / 2.0 - 5.5, 11, 11),
                                  Colors::secondary(*this), platform::ui::semiboldWeight);
    }
};

}  // namespace

TranscriptionLanguageFilterPopover::TranscriptionLanguageFilterPopover(TranscriptionLanguageFilterPickerModel& model, std::function<void()> chosen,
                                                                       QWidget* parent)
    : QWidget(parent), model_(model), chosen_(std::move(chosen)) {
    // The size is fixed, so the popover does not shrink or grow as the search changes the number
    // of rows; a longer list scrolls.
    setFixedSize(TranscriptionLanguageFilterPickerModel::popoverWidth, TranscriptionLanguageFilterPickerModel::popoverHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    search_ = new QLineEdit(QString::fromStdString(model_.searchText));
    search_->setPlaceholderText(QString::fromStdString(localized("ModelDownloader.SearchLanguagesPlaceholder")));
    auto* searchBox = new QWidget;
    auto* searchMargins = new QVBoxLayout(searchBox);
    searchMargins->setContentsMargins(12, 12, 12, 12);
    searchMargins->addWidget(search_);
    column->addWidget(searchBox);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* list = new QWidget;
    rows_ = new QVBoxLayout(list);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    // textEdited reports only the user's edits, not text set by code, so setText on the field
    // would neither update the model nor refresh the list.
    connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.searchText = text.toStdString();
        refresh();
    });
    refresh();
}

// Finds the row for `code`, or the all-languages row for nullopt. Both properties are compared
// because the all-languages row stores an empty code, which alone would not tell it from an option
// with an empty code. Returns null when the search has filtered the language out.
QAbstractButton* TranscriptionLanguageFilterPopover::row(const std::optional<std::string>& code) const {
    // Rows removed by a refresh are deleted later, so only the rows still in the list count.
    for (int index = 0; index < rows_->count(); ++index) {
        // The stretch at the end has no widget and the no-match line is not a button; the cast
        // gives null for both, and they are skipped.
        auto* button = qobject_cast<QAbstractButton*>(rows_->itemAt(index)->widget());
        if (button && button->property("languageCode").toString().toStdString() == code.value_or("") &&
            button->property("isAllLanguages").toBool() == !code.has_value())
            return button;
    }
    return nullptr;
}

// Rebuilds the whole list from the model, so the checkmark, the tints and the filter all reflect
// its state at this moment.
void TranscriptionLanguageFilterPopover::refresh() {
    speechmodelcards::discardLayout(*rows_);
    // The line belonged to the discarded rows, so the pointer is cleared before the widget is
    // deleted.
    noMatch_ = nullptr;
    auto addRow = [this](const std::string& title, const std::optional<std::string>& code) {
        auto* row = new LanguageFilterRow(title, model_.isSelected(code), model_.selectionOpacity(code));
        row->setProperty("languageCode", QString::fromStdString(code.value_or("")));
        row->setProperty("isAllLanguages", !code.has_value());
        // `code` is captured by value, since the reference passed to addRow does not last until a
        // click. The choice is stored before chosen_ runs, because that callback reads the new
        // selection for the button's title.
        connect(row, &QAbstractButton::clicked, this, [this, code] {
            model_.choose(code);
            chosen_();
        });
        rows_->addWidget(row);
    };
    // This row is added outside the filter, so the selection can be cleared whatever the search
    // text is.
    addRow(localized("ModelDownloader.AllLanguagesOption"), std::nullopt);
    const auto options = model_.filteredOptions();
    if (options.empty()) {
        auto* line = textLabel(localized("ModelDownloader.NoLanguagesFound"), FontSpec::system(12), TextStyle::secondary, true);
        line->setContentsMargins(12, 10, 12, 10);
        rows_->addWidget(line);
        noMatch_ = line;
    }
    for (const auto& option : options) addRow(option.title, option.code);
    // Takes up the height left over, so a short list stays at the top instead of spreading out.
    // The next refresh discards it with the rows.
    rows_->addStretch(1);
}

TranscriptionLanguageFilterPicker::TranscriptionLanguageFilterPicker(TranscriptionLanguageFilterPickerModel model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    button_ = new LanguageFilterButton;
    button_->setFlat(true);
    button_->setCursor(Qt::PointingHandCursor);
    button_->setToolTip(QString::fromStdString(localized("ModelDownloader.LanguageFilterHelp")));
    button_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(button_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(button_, &QPushButton::clicked, this, [this] { toggle(); });
    refreshButton();
}

// The button does not follow the model by itself, so this must run after the selection or the open
// state changes. The text is set first because sizeHint measures it.
void TranscriptionLanguageFilterPicker::refreshButton() {
    button_->setText(QString::fromStdString(model_.selectedTitle()));
    // The constructor creates button_ as a LanguageFilterButton, which is what makes this cast
    // valid.
    static_cast<LanguageFilterButton*>(button_)->isOpen = model_.isPopoverPresented;
    button_->setFixedSize(button_->sizeHint());
    button_->update();
}

// The model changes its state first, then the popover is created or closed to match. If the two
// already agree, only the button is refreshed.
void TranscriptionLanguageFilterPicker::toggle() {
    model_.toggle();
    if (model_.isPopoverPresented && !popover_) {
        auto* popover = new platform::ui::Popover(*button_, platform::ui::Popover::Edge::bottom,
                                                  {[this] { return model_.isPopoverPresented; },
                                                   [this](const bool& presented) {
                                                       // Only closing is handled here, as opening is done
                                                       // below. popoverClosed also clears the search text,
                                                       // so the next popover starts with an empty field and
                                                       // the full list.
                                                       if (presented) return;
                                                       model_.popoverClosed();
                                                       refreshButton();
                                                   }});
        content_ = new TranscriptionLanguageFilterPopover(model_, [this] {
            // choose has already marked the popover as not presented, but that alone does not
            // close it.
            if (popover_) popover_->close();
            refreshButton();
        });
        popover->setContent(content_);
        popover_ = popover;
        popover->present();
        model_.popoverShown();
        // Focus goes to the field once the popover is presented, so the user can type a search at
        // once.
        content_->searchField().setFocus(Qt::PopupFocusReason);
    } else if (!model_.isPopoverPresented && popover_) {
        popover_->close();
    }
    refreshButton();
}

}  // namespace sonatrasettings
