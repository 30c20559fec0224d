/*
 * Builds the settings row with the font button and, on a click, a popover with a search field and
 * a list of families. view_ holds the state, while the popover's widgets are made anew for each
 * opening and their pointers dropped when the popover reports a change of presentation. Typing
 * replaces the model's families through searchChanged; clicking a row picks its family, closes the
 * popover and refreshes the button. The delegate reads the selection from view_ as it paints, so a
 * new selection needs a repaint but no model change.
 */
#include <sonatrasettings/overlay/FontPickerWidget.h>

#include "DebuggerColors.h"
#include "FontPickerButton.h"
#include "ToneLabel.h"
#include "providers/ProviderViewKit.h"

#include <platform/ui/Appearance.h>
#include <platform/ui/Icons.h>
#include <platform/ui/InsetDivider.h>
#include <platform/ui/Paint.h>
#include <platform/ui/Popover.h>
#include <platform/ui/TextMeasurer.h>

#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace sonatrasettings {

namespace {

using platform::ui::FontSpec;

constexpr const char* listSample = "0123456789AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz";

class FontFamilyListModel final : public QAbstractListModel {
public:
    void setFamilies(std::vector<std::string> families) {
        // Qt's views hold indexes into the old rows, so the swap has to happen between the two
        // reset calls. Indexes from before it are no longer valid.
        beginResetModel();
        families_ = std::move(families);
        endResetModel();
    }
    const std::vector<std::string>& families() const { return families_; }
    // A flat list: rows exist only under the invalid root index, and no row has children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : static_cast<int>(families_.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || role != Qt::DisplayRole) return {};
        return QString::fromStdString(families_[static_cast<std::size_t>(index.row())]);
    }

private:
    std::vector<std::string> families_;
};

// One family per row: its name over a sample in its own face, loaded only when the row is
// painted; the chosen family on a faint accent.
class FontFamilyDelegate final : public QStyledItemDelegate {
public:
    explicit FontFamilyDelegate(const FontPickerView& view, QObject* parent) : QStyledItemDelegate(parent), view_(view) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        const auto& measurer = platform::ui::TextMeasurer::shared();
        // Padding of 8, the name, a gap of 4, the sample and 8 again, plus 1 for the dividing
        // line: line heights of 16 and 15 give 51 + 1 = 52. Both heights come from the system
        // font, so sizing a row does not load its family, and all rows are equally high, as the
        // list's uniform item sizes require.
        return {280, static_cast<int>(std::ceil(8 + measurer.lineHeight(FontSpec::system(13, platform::ui::mediumWeight)) + 4 +
                                                measurer.lineHeight(FontSpec::system(12)) + 8)) + 1};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const std::string family = index.data().toString().toStdString();
        const QPalette& colours = option.palette;
        // Leaves the lowest pixel to the dividing line, so the highlight does not run under it.
        const QRectF row = QRectF(option.rect).adjusted(0, 0, 0, -1);
        // The view paints all its rows with one painter, so the font and pen set here must not
        // leak into the next row.
        painter->save();
        if (family == view_.selection()) {
            QColor highlight = DebuggerColors::accent(colours);
            highlight.setAlphaF(0.15f);
            painter->fillRect(row, highlight);
        }
        const auto& measurer = platform::ui::TextMeasurer::shared();
        // The name uses the system font, so it stays readable even for a family that contains only
        // symbols.
        const FontSpec nameFont = FontSpec::system(13, platform::ui::mediumWeight);
        const double nameHeight = measurer.lineHeight(nameFont);
        const QRectF text = row.adjusted(12, 8, -12, -8);
        painter->setFont(platform::ui::qFont(nameFont));
        painter->setPen(DebuggerColors::primary(colours));
        painter->drawText(QRectF(text.left(), text.top(), text.width(), nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
                          QString::fromStdString(family));
        painter->setFont(platform::ui::qFont(FontPickerView::sampleFont(family, 12)));
        painter->setPen(DebuggerColors::secondary(colours));
        // The sample gets what the name leaves of the padded row. Its height is fixed whatever the
        // family, so a tall face is centred in it and does not stretch the row.
        const QRectF sample(text.left(), text.top() + nameHeight + 4, text.width(), text.bottom() - text.top() - nameHeight - 4);
        painter->drawText(sample, Qt::AlignLeft | Qt::AlignVCenter, painter->fontMetrics().elidedText(listSample, Qt::ElideRight, static_cast<int>(sample.width())));
        // option.rect has integer sides, and its bottom() is the last pixel row: with top 0 and
        // height 52 it is 51, exactly the pixel kept free above.
        painter->fillRect(QRectF(option.rect.left(), option.rect.bottom(), option.rect.width(), 1), platform::ui::Paint::ink(colours, 0.1));
        painter->restore();
    }

private:
    // Refers to the view_ member of the widget that opened the list, so the delegate must not be
    // used after that widget is gone.
    const FontPickerView& view_;
};

// The search bar's rounded background in the control background colour.
class SearchBar final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(platform::ui::Paint::roundedRect(QRectF(rect()), 6), palette().color(QPalette::Base));
    }
};

}  // namespace

FontPickerWidget::FontPickerWidget(std::string label, platform::ui::Binding<std::string> selection, QWidget* parent)
    : QWidget(parent), view_(std::move(label), std::move(selection)) {
    setObjectName("overlayFontNameRow");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 10, 18, 10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new ToneLabel(ToneLabel::Tone::primary, QString::fromStdString(view_.label()));
    title->setFont(platform::ui::qFont(FontSpec::system(13)));
    auto* help = new ToneLabel(ToneLabel::Tone::secondary,
                               QString::fromStdString(platform::ui::localized("Choose a custom font family for the transcription text")));
    help->setFont(platform::ui::qFont(FontSpec::system(11)));
    help->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(help);
    // The stretch gives spare width to the texts, while the button keeps to its preferred size.
    row->addLayout(texts, 1);
    // The button asks through this callback instead of keeping a copy, so it shows the current
    // selection on every repaint.
    button_ = new FontPickerButton([this] { return view_.selection(); });
    connect(button_, &QAbstractButton::clicked, this, &FontPickerWidget::open);
    row->addWidget(button_, 0, Qt::AlignVCenter);
}

FontPickerWidget::~FontPickerWidget() = default;

QAbstractButton* FontPickerWidget::button() const { return button_; }

// To be called after the selection has changed. The button's preferred width depends on the family
// name, so its geometry is renewed along with its picture. The list exists only while the popover
// is open, and its rows are painted on the viewport, so that is what gets the update.
void FontPickerWidget::refresh() {
    button_->updateGeometry();
    button_->update();
    if (list_) list_->viewport()->update();
}

void FontPickerWidget::open() {
    // A further click while the popover is up does nothing.
    if (popover_) return;
    // Marked as presented before the popover is built, because the popover reads this state
    // through the binding it is given.
    view_.present();
    popover_ = new platform::ui::Popover(*button_, platform::ui::Popover::Edge::bottom,
                                         {[this] { return view_.isPresented(); }, [this](const bool& presented) {
                                              // Dropping the pointers here is what lets refresh
                                              // skip the list once the popover has gone. The
                                              // search text is cleared by setPresented, so the
                                              // next opening begins without a filter.
                                              view_.setPresented(presented);
                                              searchField_ = nullptr;
                                              clearButton_ = nullptr;
                                              list_ = nullptr;
                                          }});
    auto* content = new QWidget;
    content->setFixedSize(280, 400);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new SearchBar;
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(10, 8, 10, 8);
    barRow->setSpacing(6);
    auto* glass = new QLabel;
    glass->setPixmap(platform::ui::Icons::icon("magnifyingglass", DebuggerColors::secondary(palette()), 12, 2).pixmap(12, 12));
    barRow->addWidget(glass);
    searchField_ = providerviews::searchField(QString::fromStdString(platform::ui::localized("Search fonts...")));
    searchField_->setObjectName("fontSearchField");
    barRow->addWidget(searchField_, 1);
    auto* clear = new QToolButton;
    clear->setObjectName("clearFontSearch");
    clear->setAutoRaise(true);
    clear->setIcon(platform::ui::Icons::icon("xmark.circle.fill", DebuggerColors::secondary(palette()), 12, 2));
    // Hidden at first because the search starts empty; searchChanged shows it once there is text.
    clear->setVisible(false);
    clearButton_ = clear;
    barRow->addWidget(clear);
    auto* barMargin = new QVBoxLayout;
    barMargin->setContentsMargins(8, 8, 8, 8);
    barMargin->addWidget(bar);
    column->addLayout(barMargin);
    column->addWidget(new platform::ui::InsetDivider(0));

    list_ = new QListView;
    list_->setObjectName("fontFamilyList");
    // Lets Qt measure one row and reuse the result instead of asking for every installed family.
    // This holds only as long as the delegate returns the same hint for all rows.
    list_->setUniformItemSizes(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The chosen family is highlighted by the delegate, so Qt's own selection would only add a
    // second mark. Clicks are still reported.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setMouseTracking(true);
    auto* model = new FontFamilyListModel;
    // setModel does not take ownership, so the model is made a child of the list and goes away
    // with it. The delegate below gets the list as its parent for the same reason.
    model->setParent(list_);
    model->setFamilies(view_.filteredFontFamilies());
    list_->setModel(model);
    list_->setItemDelegate(new FontFamilyDelegate(view_, list_));
    column->addWidget(list_, 1);
    popover_->setContent(content);

    connect(searchField_, &QLineEdit::textChanged, this, &FontPickerWidget::searchChanged);
    // Clearing emits textChanged, so the list and this button are updated through searchChanged as
    // if the text had been deleted by hand.
    connect(clear, &QToolButton::clicked, this, [this] { searchField_->clear(); });
    connect(list_, &QListView::clicked, this, [this, model](const QModelIndex& index) {
        // The row counts within the filtered families, so the name is taken from the model and not
        // from the full list. pick also ends the presentation in view_ before the popover itself
        // is closed.
        view_.pick(model->families()[static_cast<std::size_t>(index.row())]);
        if (popover_) popover_->close();
        // Choosing a family does not notify the button by itself, so its width and text are
        // renewed here.
        refresh();
    });

    popover_->present();
    searchField_->setFocus(Qt::PopupFocusReason);
    if (const auto row = view_.rowToCentre(model->families())) {
        // QListView lays its rows out lazily, and scrollTo needs their positions, so the layout is
        // forced first. The row found in the model's families is also the list's row.
        list_->doItemsLayout();
        list_->scrollTo(model->index(static_cast<int>(*row)), QAbstractItemView::PositionAtCenter);
    }
}

void FontPickerWidget::searchChanged() {
    // The text has to reach view_ first, since both the clear button's visibility and the filtered
    // list are derived from it.
    view_.setSearchText(searchField_->text().toStdString());
    clearButton_->setVisible(!view_.searchText().empty());
    // The cast relies on open, which installs this model type on the list. Each change filters the
    // full family list again, so deleting a character brings families back.
    static_cast<FontFamilyListModel*>(list_->model())->setFamilies(view_.filteredFontFamilies());
}

}  // namespace sonatrasettings
