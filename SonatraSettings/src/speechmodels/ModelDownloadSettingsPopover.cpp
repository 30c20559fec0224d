#include <sonatrasettings/speechmodels/ModelDownloadSettingsPopover.h>

#include "../SonatraSettingsStrings.h"
#include "../providers/ProviderViewKit.h"

#include <platform/ui/Icons.h>
#include <platform/ui/Paint.h>
#include <platform/ui/SemanticColors.h>

#include <base/Localizer.h>

#include <QPainter>
#include <QVBoxLayout>

namespace sonatrasettings {

using namespace providerviews;
using platform::ui::FontSpec;
namespace Colors = platform::ui::SemanticColors;

namespace {

constexpr int markSize = 16;
QFont nameFont() { return platform::ui::qFont(FontSpec::system(12, platform::ui::mediumWeight)); }
QFont addressFont() {
    auto font = platform::ui::qFont({"System", 10, platform::ui::regularWeight, true});
    font.setStyleHint(QFont::Monospace);
    return font;
}

}  // namespace

DownloadSourceButton::DownloadSourceButton(ModelDownloadSettingsPopoverModel::Row row, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), row_(std::move(row)) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QString::fromStdString(row_.title));
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

QSize DownloadSourceButton::sizeHint() const {
    return {ModelDownloadSettingsPopoverModel::width - 28, QFontMetrics(nameFont()).height() + 2 + QFontMetrics(addressFont()).height() + 16};
}

void DownloadSourceButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool selected = row_.isSelected;
    const QColor green = systemGreen(*this);
    const auto shape = platform::ui::Paint::roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8);
    painter.fillPath(shape, selected ? QColor(green.red(), green.green(), green.blue(), int(0.08 * 255)) : Colors::primary(*this, 0.035));
    if (selected) platform::ui::Paint::strokeCentred(painter, shape, QColor(green.red(), green.green(), green.blue(), int(0.3 * 255)), 1);

    const QRectF mark(10, height() / 2.0 - markSize / 2.0, markSize, markSize);
    if (selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(green);
        painter.drawEllipse(mark);
        platform::ui::Icons::draw(painter, "checkmark", mark.adjusted(4, 4, -4, -4), Qt::white, platform::ui::boldWeight);
    } else {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Colors::secondary(*this, 0.3), 1.5));
        painter.drawEllipse(mark.adjusted(0.75, 0.75, -0.75, -0.75));
    }
    const double textX = mark.right() + 10;
    const QRectF textArea(textX, 8, width() - textX - 10, height() - 16);
    painter.setFont(nameFont());
    painter.setPen(Colors::primary(*this));
    const int nameHeight = QFontMetrics(nameFont()).height();
    painter.drawText(QRectF(textArea.left(), textArea.top(), textArea.width(), nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(row_.title));
    painter.setFont(addressFont());
    painter.setPen(Colors::secondary(*this));
    const QString address = QFontMetrics(addressFont()).elidedText(QString::fromStdString(row_.address), Qt::ElideRight, int(textArea.width()));
    painter.drawText(QRectF(textArea.left(), textArea.top() + nameHeight + 2, textArea.width(), textArea.height() - nameHeight - 2),
                     Qt::AlignLeft | Qt::AlignTop, address);
}

ModelDownloadSettingsPopover::ModelDownloadSettingsPopover(platform::UserDefaults& defaults, QWidget* parent)
    : QWidget(parent), model_(std::make_unique<ModelDownloadSettingsPopoverModel>(defaults)) {
    setFixedWidth(ModelDownloadSettingsPopoverModel::width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    column->addWidget(textLabel(localized("ModelDownloader.DownloadSettingsTitle"), FontSpec::system(13, platform::ui::semiboldWeight)));
    auto* list = new QWidget;
    rows_ = new QVBoxLayout(list);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(8);
    column->addWidget(list);
    const std::string description =
        "Choose where to download local model weights. If a model is unavailable on ModelScope, Mirelune automatically tries the China "
        "mirror and Hugging Face.";
    column->addWidget(textLabel(base::Localizer::string("Mirelune", description, description), FontSpec::system(11), TextStyle::secondary, true));
    connect(&model_->changes(), &platform::ui::Notifier::changed, this, [this] { refresh(); });
    refresh();
}

std::vector<DownloadSourceButton*> ModelDownloadSettingsPopover::rows() const {
    std::vector<DownloadSourceButton*> buttons;
    for (int index = 0; index < rows_->count(); ++index)
        if (auto* button = qobject_cast<DownloadSourceButton*>(rows_->itemAt(index)->widget())) buttons.push_back(button);
    return buttons;
}

// The rows stay and take the new marks: the clicked row is still handling its click.
void ModelDownloadSettingsPopover::refresh() {
    const auto current = model_->rows();
    auto buttons = rows();
    if (buttons.empty())
        for (const auto& row : current) rows_->addWidget(new DownloadSourceButton(row, [this, source = row.source] { model_->choose(source); }));
    else
        for (std::size_t index = 0; index < buttons.size() && index < current.size(); ++index) buttons[index]->setRow(current[index]);
}

}  // namespace sonatrasettings
