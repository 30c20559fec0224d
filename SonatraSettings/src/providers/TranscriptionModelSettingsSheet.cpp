/*
 * Lays out the settings sheet of one transcription model as a scrolling column: a header with
 * name, description and download details, a divider, an optional card around the configuration
 * content, and a Done button. What to show is read from the sheet model once, in the constructor,
 * so later changes in the model do not alter the layout. Clicks are passed back to that model, and
 * deletion goes through a confirmation whose outcome the model is told as either confirmed or
 * cancelled.
 */
#include <sonatrasettings/providers/TranscriptionModelSettingsSheet.h>

#include <sonatrasettings/providers/CloudProviderSecondarySettingsButton.h>
#include <sonatrasettings/providers/TranscriptionModelConfigurationContent.h>

#include "ProviderViewKit.h"

#include <platform/ui/ConfirmationAlert.h>
#include <platform/ui/GlassButton.h>
#include <platform/ui/Paint.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace sonatrasettings {

using namespace providerviews;
using platform::ui::FontSpec;

namespace {

// The configuration's card: a faint fill and hairline in the text colour.
class SheetConfigurationCard final : public QWidget {
public:
    // Adding the content to the layout makes it a child of the card, which then deletes it along
    // with itself.
    explicit SheetConfigurationCard(QWidget* content) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(12, 12, 12, 12);
        layout->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset of 0.25 is half the stroke width of 0.5, which keeps the hairline inside the
        // widget. For a width of 100 the path runs from 0.25 to 99.75, and the line reaches 0 and
        // 100 without being clipped.
        const QPainterPath card = platform::ui::Paint::roundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 8);
        // Both colours start as copies of the primary text colour, and each then gets its own
        // alpha, so the card follows the text style.
        QColor fill = styleColor(*this, TextStyle::primary), edge = fill;
        fill.setAlphaF(0.04f);
        edge.setAlphaF(0.07f);
        painter.fillPath(card, fill);
        platform::ui::Paint::strokeCentred(painter, card, edge, 0.5);
    }
};

QAbstractButton* glassAction(const std::string& key, const char* symbol) {
    return new platform::ui::GlassButton(platform::ui::GlassButton::Look::glass, localizedText(key), symbol);
}

}  // namespace

TranscriptionModelSettingsSheet::TranscriptionModelSettingsSheet(TranscriptionModelSettingsSheetModel model,
                                                                 TranscriptionModelConfigurationContent* configurationContent, QWidget* parent)
    : QScrollArea(parent), model_(std::move(model)) {
    setFixedWidth(int(TranscriptionModelSettingsSheetModel::width));
    setMaximumHeight(int(TranscriptionModelSettingsSheetModel::maximumHeight));
    // Lets the body take the width of the viewport. The horizontal scroll bar is off, so content
    // that is too wide could not be scrolled into view.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Has no parent until setWidget at the end hands it to the scroll area, which then owns it and
    // the widgets in its layouts.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(20);

    auto* header = new QHBoxLayout;
    header->setAlignment(Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* name = textLabel(model_.provider.name, FontSpec::system(16, platform::ui::semiboldWeight));
    name->setObjectName("name");
    titleRow->addWidget(name);
    if (auto url = model_.officialModelURL()) {
        auto* link = new OfficialModelLinkButton(*url);
        link->setObjectName("officialModelLink");
        titleRow->addWidget(link);
    }
    titleRow->addStretch();
    texts->addLayout(titleRow);
    auto* description = textLabel(model_.provider.description, FontSpec::system(11), TextStyle::secondary, true);
    // Leaves room for four lines and two spare pixels: a line spacing of 14 gives 58. Longer
    // descriptions are cut off, not allowed to push the sheet taller.
    description->setMaximumHeight(description->fontMetrics().lineSpacing() * 4 + 2);
    texts->addWidget(description);
    // The path and both buttons exist only for a model with a finished download. reveal_ and
    // delete_ are assigned nowhere else in this constructor.
    if (const auto path = model_.prettyDownloadPath()) {
        auto* block = new QVBoxLayout;
        block->setContentsMargins(0, 4, 0, 0);
        block->setSpacing(8);
        FontSpec mono = FontSpec::system(10);
        mono.monospaced = true;
        auto* shown = textLabel(*path, mono, TextStyle::secondary, true);
        shown->setObjectName("downloadPath");
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        shown->setMaximumHeight(shown->fontMetrics().lineSpacing() * 3 + 2);
        block->addWidget(shown);
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        reveal_ = glassAction("ModelDownloader.ReviewInFinderButton", "folder");
        reveal_->setObjectName("revealButton");
        connect(reveal_, &QAbstractButton::clicked, this, [this] { model_.revealInFinder(); });
        delete_ = glassAction("Shared.DeleteButton", "trash");
        delete_->setObjectName("deleteButton");
        delete_->setToolTip(qText(localizedText("Shared.DeleteButton")));
        // Asks first; the model's delete callback is reached only through the confirmation.
        connect(delete_, &QAbstractButton::clicked, this, [this] { askToDelete(); });
        buttons->addWidget(reveal_);
        buttons->addWidget(delete_);
        buttons->addStretch();
        block->addLayout(buttons);
        texts->addLayout(block);
    }
    // The stretch of 1 gives the texts all spare width and so keeps the kind symbol at the right
    // edge.
    header->addLayout(texts, 1);
    auto* kind = new SymbolView(model_.kindSymbol(), 16, TextStyle::secondary);
    kind->setObjectName("kindSymbol");
    header->addWidget(kind, 0, Qt::AlignTop);
    column->addLayout(header);

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    column->addWidget(divider);
    // Without content there is no card at all, not an empty one.
    if (configurationContent) column->addWidget(new SheetConfigurationCard(configurationContent));

    auto* doneRow = new QHBoxLayout;
    doneRow->addStretch();
    done_ = new QPushButton(qText(localizedText("Shared.DoneButton")));
    done_->setObjectName("doneButton");
    done_->setDefault(true);
    connect(done_, &QPushButton::clicked, this, [this] { model_.done(); });
    doneRow->addWidget(done_);
    column->addLayout(doneRow);
    setWidget(body);
}

// Qt honours a default button only inside a QDialog, and this sheet is a scroll area, so Return
// and the keypad's Enter are forwarded by hand. Going through click() takes the same route as the
// mouse.
void TranscriptionModelSettingsSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        done_->click();
        return;
    }
    QScrollArea::keyPressEvent(event);
}

void TranscriptionModelSettingsSheet::askToDelete() {
    // One confirmation at a time: open() below returns at once, so a second click could otherwise
    // stack another alert on the first.
    if (confirmation_) return;
    // Tells the model before the alert is built; the finished handler later answers this request
    // with exactly one confirmDelete or cancelDelete.
    model_.requestDelete();
    const QString title = qText(localizedText("Transcription.DeleteDownloadedModelTitle"));
    const auto alert = platform::ui::confirmationAlert({.windowTitle = title,
                                                        .text = title,
                                                        .informativeText = qText(model_.deleteMessage()),
                                                        .confirm = qText(localizedText("Shared.DeleteButton")),
                                                        .cancel = qText(localizedText("Shared.CancelButton"))},
                                                       this);
    QMessageBox* box = alert.box;
    QPushButton* remove = alert.confirm;
    confirmation_ = box;
    connect(box, &QMessageBox::finished, this, [this, box, remove] {
        // Cleared before the model is called, so the guard above is already lifted while the
        // delete callback runs.
        confirmation_ = nullptr;
        // Only the confirm button deletes. Closing the alert in another way, such as with Escape,
        // lands in the cancel branch.
        if (box->clickedButton() == remove)
            model_.confirmDelete();
        else
            model_.cancelDelete();
    });
    // Shown window-modal without blocking, so the answer arrives in the handler connected above
    // and not on return from this call.
    box->open();
}

}  // namespace sonatrasettings
