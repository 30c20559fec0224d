#include <prefalda/AcknowledgmentsView.h>

#include "PrefaldaStrings.h"

#include <platform/ui/QtWorkspace.h>
#include <platform/ui/TextMeasurer.h>

#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>

namespace prefalda {

namespace {

using platform::ui::FontSpec;

// One component: its title, its licence (selectable) and its source address. The licence is a
// plain-text document that lays itself out as it scrolls: a word-wrapped label would lay out the
// whole text (Qt's alone is 130 kB) at every size the window is tried at, before the first paint.
class AcknowledgmentDetailView final : public QWidget {
public:
    explicit AcknowledgmentDetailView(const Acknowledgement& acknowledgement) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(12);
        auto* title = new QLabel(QString::fromStdString(acknowledgement.title));
        title->setObjectName("title");
        title->setFont(platform::ui::qFont(FontSpec::system(22, platform::ui::boldWeight)));
        column->addWidget(title);
        if (auto body = acknowledgement.body()) {
            auto* text = new QPlainTextEdit(QString::fromStdString(*body));
            text->setObjectName("body");
            text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
            text->setReadOnly(true);
            text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            text->setFrameShape(QFrame::NoFrame);
            text->setBackgroundVisible(false);
            text->viewport()->setAutoFillBackground(false);
            column->addWidget(text, 1);
        } else {
            column->addStretch();
        }
        if (acknowledgement.repository) {
            const QString address = QString::fromStdString(*acknowledgement.repository);
            auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), address.toHtmlEscaped()));
            link->setObjectName("repository");
            link->setFont(platform::ui::qFont(FontSpec::system(11)));
            // The secondary text colour, which keeps 4.5:1 where the default link blue would not.
            QPalette linkPalette = link->palette();
            linkPalette.setColor(QPalette::Link, linkPalette.color(QPalette::PlaceholderText));
            link->setPalette(linkPalette);
            connect(link, &QLabel::linkActivated, link, [](const QString& url) { platform::ui::workspace().open(url.toStdString()); });
            column->addWidget(link);
        }
    }
};

}  // namespace

AcknowledgmentsView::AcknowledgmentsView(QWidget* parent) : AcknowledgmentsView(acknowledgements(), parent) {}

AcknowledgmentsView::AcknowledgmentsView(std::vector<Acknowledgement> list, QWidget* parent) : QWidget(parent), list_(std::move(list)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter;
    auto* sidebarColumn = new QWidget;
    auto* sidebarLayout = new QVBoxLayout(sidebarColumn);
    sidebarLayout->setContentsMargins(8, 8, 8, 8);
    auto* heading = new QLabel(QString::fromStdString(localized("Acknowledgments")));
    heading->setFont(platform::ui::qFont(FontSpec::system(13, platform::ui::boldWeight)));
    sidebarLayout->addWidget(heading);
    sidebar_ = new QListWidget;
    sidebar_->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const Acknowledgement& entry : list_) sidebar_->addItem(QString::fromStdString(entry.title));
    sidebarLayout->addWidget(sidebar_);
    split->addWidget(sidebarColumn);
    auto* detailColumn = new QWidget;
    detailSlot_ = new QVBoxLayout(detailColumn);
    detailSlot_->setContentsMargins(0, 0, 0, 0);
    split->addWidget(detailColumn);
    split->setStretchFactor(1, 1);
    split->setSizes({200, 500});
    layout->addWidget(split);

    connect(sidebar_, &QListWidget::itemSelectionChanged, this, [this] {
        const auto items = sidebar_->selectedItems();
        select(items.isEmpty() ? std::nullopt : std::optional(items.front()->text().toStdString()));
    });
    select(list_.empty() ? std::nullopt : std::optional(list_.front().title));
}

const Acknowledgement* AcknowledgmentsView::selectedAcknowledgement() const {
    if (!selectedID_) return nullptr;
    for (const Acknowledgement& entry : list_)
        if (entry.title == *selectedID_) return &entry;
    return nullptr;
}

void AcknowledgmentsView::select(std::optional<std::string> title) {
    if (title == selectedID_ && (detail_ != nullptr) == (selectedAcknowledgement() != nullptr)) return;
    selectedID_ = std::move(title);
    const QSignalBlocker blocker(sidebar_);
    sidebar_->clearSelection();
    for (int row = 0; row < sidebar_->count(); ++row)
        if (selectedID_ && sidebar_->item(row)->text().toStdString() == *selectedID_) {
            sidebar_->item(row)->setSelected(true);
            sidebar_->setCurrentRow(row);
            break;
        }
    showDetail();
}

void AcknowledgmentsView::showDetail() {
    delete detail_;
    detail_ = nullptr;
    if (const Acknowledgement* entry = selectedAcknowledgement()) {
        detail_ = new AcknowledgmentDetailView(*entry);
        detailSlot_->addWidget(detail_);
    }
}

}  // namespace prefalda
