/*
 * Lets the user choose the language or languages for speech recognition. Depending on the model's
 * mode, the control is a plain drop-down list, a button that opens a searchable popover, or
 * hidden. The popover works on the control's own model by reference: a click changes the model,
 * tells the control to update its summary, and then rebuilds the popover's list. The rows keep no
 * selection state of their own; they are thrown away and made anew from the model after each
 * change.
 */
#include <sonatrasettings/speechmodels/ASRLanguageSelectionControl.h>

#include "providers/ProviderViewKit.h"

#include <platform/ui/Icons.h>
#include <platform/ui/Popover.h>

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace sonatrasettings {

using namespace providerviews;
using platform::ui::FontSpec;

namespace {

QWidget* captionOf(const std::string& text, bool semibold = false) {
    return textLabel(text, FontSpec::system(10, semibold ? platform::ui::semiboldWeight : platform::ui::regularWeight),
                     TextStyle::secondary, true);
}

QFrame* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet("color: rgba(128,128,128,0.35);");
    return line;
}

// A whole-width row button: a symbol, a title and the rest blank.
class LanguageRowButton final : public QAbstractButton {
public:
    // symbolColor must hold a callable, since painting calls it without a test and an empty
    // std::function throws.
    LanguageRowButton(std::string symbol, std::function<QColor(const QWidget&)> symbolColor, std::string title)
        : symbol_(std::move(symbol)), symbolColor_(std::move(symbolColor)) {
        // The title is stored as the button's text, which painting and the accessible names read
        // back.
        setText(qText(title));
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(22);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {200, 22}; }

protected:
    // QAbstractButton paints nothing itself, so the whole look, including the faded disabled
    // state, has to be drawn here.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor symbol = symbolColor_(*this), textColor = palette().color(QPalette::WindowText);
        if (!isEnabled()) {
            symbol.setAlphaF(0.35f);
            textColor.setAlphaF(0.45f);
        }
        // The symbol is 15 square and centred in height: in a row 22 high it starts at 3.5. The
        // title starts at 22, which leaves a gap of 7.
        platform::ui::Icons::draw(painter, symbol_, QRectF(0, (height() - 15) / 2.0, 15, 15), symbol);
        painter.setPen(textColor);
        painter.setFont(platform::ui::qFont(FontSpec::system(13)));
        painter.drawText(QRect(22, 0, width() - 22, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    std::string symbol_;
    std::function<QColor(const QWidget&)> symbolColor_;
};

}  // namespace

// The row only reports clicks through the four callbacks and does not alter itself; its place,
// mark and enabled buttons are fixed when it is built.
ASRSelectedLanguageRow::ASRSelectedLanguageRow(const ASRLanguageSelectionControlModel::SelectedRow& row, std::function<void()> makePrimary,
                                               std::function<void()> moveUp, std::function<void()> moveDown, std::function<void()> remove,
                                               QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(qText(row.title));
    setAccessibleDescription(qText(ASRLanguageSelectionControlModel::selectedRowAccessibilityValue(row)));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* mark = new SymbolView(row.isPrimary ? "star.fill" : "checkmark.circle.fill", 13, TextStyle::primary);
    // Captures just the flag, by value, because the colour may be asked for long after the row
    // reference has gone.
    mark->setSymbolColor([primary = row.isPrimary](const QWidget& widget) {
        return primary ? (isDark(widget) ? QColor(255, 214, 10) : QColor(160, 110, 0)) : accent(widget);
    });
    layout->addWidget(mark);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(textLabel(row.title, FontSpec::system(13)));
    if (row.isPrimary) texts->addWidget(captionOf(ASRLanguageSelectionControlModel::text("ASRLanguage.PrimaryLabel")));
    layout->addLayout(texts, 1);
    // Capturing by reference is fine here because the lambda runs only inside this constructor.
    // The callback itself is moved into the connection, which lives on.
    const auto action = [&](const char* symbol, const char* key, std::function<void()> run, bool enabled) {
        auto* button = new SymbolButton(symbol, 12, platform::ui::regularWeight, TextStyle::secondary, ASRLanguageSelectionControlModel::text(key));
        button->setObjectName(key);
        button->setEnabled(enabled);
        connect(button, &QAbstractButton::clicked, this, std::move(run));
        layout->addWidget(button);
    };
    // The primary language gets no button to make it primary. The move buttons are present in each
    // row and merely disabled at the ends of the list.
    if (!row.isPrimary) action("star", "ASRLanguage.MakePrimaryAction", std::move(makePrimary), true);
    action("chevron.up", "ASRLanguage.MoveUpAction", std::move(moveUp), row.canMoveUp);
    action("chevron.down", "ASRLanguage.MoveDownAction", std::move(moveDown), row.canMoveDown);
    action("minus.circle", "ASRLanguage.RemoveAction", std::move(remove), true);
}

// The model is held by reference, so its owner must outlive this widget. The changed callback must
// be callable, as it is run after each choice without a test.
ASRLanguageSelectionPopover::ASRLanguageSelectionPopover(ASRLanguageSelectionControlModel& model, std::function<void()> changed, QWidget* parent)
    : QWidget(parent), model_(model), changed_(std::move(changed)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    // The search text lives in the model, so a popover opened again starts with the filter left
    // from the last time.
    auto* search = new QLineEdit(qText(model_.searchText));
    search->setObjectName("search");
    search->setPlaceholderText(qText(ASRLanguageSelectionControlModel::text("ASRLanguage.SearchPlaceholder")));
    // textEdited reports typing but not setText. The list can be rebuilt at once here, because the
    // search field is not part of it and so keeps its focus and cursor.
    connect(search, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.searchText = text.toStdString();
        refresh();
    });
    column->addWidget(search);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMaximumHeight(360);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* listHolder = new QWidget;
    // This inner layout is the only part that refresh() rebuilds; the search field and the note on
    // the maximum stay.
    list_ = new QVBoxLayout(listHolder);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(8);
    scroll->setWidget(listHolder);
    column->addWidget(scroll, 1);
    if (auto note = model_.maximumNote()) column->addWidget(captionOf(*note));
    setFixedSize(int(ASRLanguageSelectionControlModel::popoverWidth), int(ASRLanguageSelectionControlModel::popoverHeight));
    refresh();
}

// Empties the list and fills it again from the model: the automatic choice, the chosen languages,
// then those that match the search and can still be added.
void ASRLanguageSelectionPopover::refresh() {
    clearLayout(*list_);
    // Wraps a model change so that each click does the same three things in order: change the
    // model, notify the owner, rebuild the list.
    const auto act = [this](std::function<void()> action) {
        return [this, action = std::move(action)] {
            action();
            changed_();
            // The rebuild is queued because it removes the very button whose click is still being
            // handled. Using this widget as the context means the call is dropped if the popover
            // is destroyed first.
            QMetaObject::invokeMethod(this, [this] { refresh(); }, Qt::QueuedConnection);
        };
    };
    const bool automatic = model_.isAutomatic();
    auto* automaticRow = new LanguageRowButton(automatic ? "checkmark.circle.fill" : "circle",
                                               [automatic](const QWidget& w) { return automatic ? accent(w) : styleColor(w, TextStyle::secondary); },
                                               ASRLanguageSelectionControlModel::text("ASRLanguage.AutomaticOption"));
    automaticRow->setObjectName("automaticRow");
    automaticRow->setAccessibleName(automaticRow->text());
    automaticRow->setAccessibleDescription(qText(model_.automaticRowAccessibilityValue()));
    connect(automaticRow, &QAbstractButton::clicked, this, act([this] { model_.chooseAutomatic(); }));
    list_->addWidget(automaticRow);
    // While the choice is automatic there are no chosen languages to arrange, so the section is
    // left out.
    if (!automatic) {
        list_->addWidget(divider());
        list_->addWidget(captionOf(ASRLanguageSelectionControlModel::text("ASRLanguage.SelectedSection"), true));
        for (const auto& row : model_.selectedRows()) {
            // The callbacks take a copy of the code, since the vector of rows is gone once the
            // loop ends and the clicks come later.
            const std::string code = row.languageCode;
            list_->addWidget(new ASRSelectedLanguageRow(row, act([this, code] { model_.makePrimary(code); }),
                                                        act([this, code] { model_.moveUp(code); }),
                                                        act([this, code] { model_.moveDown(code); }),
                                                        act([this, code] { model_.remove(code); })));
        }
    }
    list_->addWidget(divider());
    list_->addWidget(captionOf(ASRLanguageSelectionControlModel::text("ASRLanguage.AvailableSection"), true));
    const auto available = model_.filteredAvailableLanguageCodes();
    // The list can be empty because the search matches nothing or because each language is already
    // chosen; the same note covers both.
    if (available.empty()) {
        auto* note = captionOf(ASRLanguageSelectionControlModel::text("ASRLanguage.NoLanguagesFound"));
        note->setObjectName("noLanguagesFound");
        note->setContentsMargins(0, 8, 0, 8);
        list_->addWidget(note);
    }
    // At the maximum the remaining languages stay visible but disabled, and their accessible
    // description changes to say so.
    const bool full = model_.isMaximumReached();
    for (const auto& code : available) {
        auto* row = new LanguageRowButton("plus.circle", [](const QWidget& w) { return styleColor(w, TextStyle::secondary); }, model_.title(code));
        row->setObjectName(qText("available:" + code));
        row->setEnabled(!full);
        row->setAccessibleName(row->text());
        row->setAccessibleDescription(qText(model_.availableRowAccessibilityHint()));
        connect(row, &QAbstractButton::clicked, this, act([this, code] { model_.add(code); }));
        list_->addWidget(row);
    }
    // Takes up the spare height so that a short list stays at the top; it has to be added after
    // the last row.
    list_->addStretch();
}

// The mode is read once, here, and decides which child widgets exist. At most one of popUpList_
// and chooser_ is created, and refresh() tests them to know what to update.
ASRLanguageSelectionControl::ASRLanguageSelectionControl(ASRLanguageSelectionControlModel model, QWidget* parent) : QWidget(parent), model_(std::move(model)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const QString label = qText(ASRLanguageSelectionControlModel::text("ASRLanguage.LanguageAccessibilityLabel"));
    switch (model_.mode()) {
    case ASRLanguageSelectionControlModel::Mode::singleLanguage: {
        popUpList_ = new QComboBox;
        popUpList_->setAccessibleName(label);
        // Each entry shows the title but carries the code as item data, which is what the
        // selection is written and looked up by.
        for (const auto& code : model_.singleLanguageCodes()) popUpList_->addItem(qText(model_.title(code)), qText(code));
        popUpList_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // activated is sent only when the user picks an entry, so setting the index in refresh()
        // does not lead back here.
        connect(popUpList_, &QComboBox::activated, this, [this](int index) {
            model_.setSingleSelection(popUpList_->itemData(index).toString().toStdString());
            refresh();
        });
        column->addWidget(popUpList_);
        break;
    }
    case ASRLanguageSelectionControlModel::Mode::multiLanguage: {
        chooser_ = new QPushButton;
        chooser_->setObjectName("chooser");
        chooser_->setAccessibleName(label);
        chooser_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* inner = new QHBoxLayout(chooser_);
        inner->setContentsMargins(10, 0, 8, 0);
        auto* summary = new QLabel;
        summary->setObjectName("summary");
        // The label lies on top of the button; without this attribute it could take mouse events
        // meant for the button.
        summary->setAttribute(Qt::WA_TransparentForMouseEvents);
        inner->addWidget(summary, 1);
        inner->addSpacing(8);
        inner->addWidget(new SymbolView("chevron.up.chevron.down", 10, TextStyle::secondary));
        connect(chooser_, &QPushButton::clicked, this, [this] { togglePopover(); });
        column->addWidget(chooser_);
        if (model_.showsMultilingualExplanation())
            column->addWidget(captionOf(ASRLanguageSelectionControlModel::text("ASRLanguage.MultilingualModeExplanation")));
        break;
    }
    // With no language to choose the control hides itself, and the refresh() below finds neither
    // widget and does nothing.
    case ASRLanguageSelectionControlModel::Mode::none: setVisible(false); break;
    }
    refresh();
}

// Shows what the model now holds. In the drop-down list a code that is not offered gives index -1,
// which leaves no entry selected.
void ASRLanguageSelectionControl::refresh() {
    if (popUpList_) popUpList_->setCurrentIndex(popUpList_->findData(qText(model_.singleSelection())));
    if (chooser_) {
        const QString summary = qText(model_.selectionSummary());
        // The label is found by its object name and used without a test, so the name must stay the
        // same as in the constructor.
        chooser_->findChild<QLabel*>("summary")->setText(summary);
        chooser_->setAccessibleDescription(summary);
        chooser_->setMinimumHeight(26);
    }
}

// Flips the flag first and then acts on any mismatch: flag set but no popover opens one, flag
// cleared with one present closes it.
void ASRLanguageSelectionControl::togglePopover() {
    model_.isPopoverPresented = !model_.isPopoverPresented;
    if (model_.isPopoverPresented && !popover_) {
        // The getter and setter give the popover access to the same flag that this method flips,
        // so the two share one record of whether it is open.
        auto* popover = new platform::ui::Popover(*chooser_, platform::ui::Popover::Edge::trailing,
                                                  {[this] { return model_.isPopoverPresented; },
                                                   [this](const bool& value) { model_.isPopoverPresented = value; }});
        // The callback updates the summary on the button while the popover is still open.
        content_ = new ASRLanguageSelectionPopover(model_, [this] { refresh(); });
        popover->setContent(content_);
        popover->present();
        popover_ = popover;
    } else if (!model_.isPopoverPresented && popover_) {
        popover_->close();
    }
}

}  // namespace sonatrasettings
