/*
 * Shows one prompt mode's settings group: a row per prompt with dividers between, an add button
 * below them and optional extra content at the end. The page model owns the prompts; the widget
 * keeps a copy of the list it last built from in shown_, and refresh() compares against that copy
 * to decide whether rebuild() must run. Clicks change the page model first and then call
 * onNavigate_, so the navigation sees the new state.
 */
#include <sonatrasettings/polish/PromptSection.h>

#include <sonatrasettings/polish/PromptRowView.h>

#include "../DebuggerColors.h"
#include "PageControls.h"

#include <platform/ui/Appearance.h>
#include <platform/ui/Icons.h>
#include <platform/ui/SettingsLayout.h>

#include <QAbstractButton>
#include <QPainter>
#include <QVBoxLayout>

namespace sonatrasettings {
namespace {

using platform::ui::FontSpec;

// Shared by sizeHint() and paintEvent(), so the measured width is that of the text drawn.
const FontSpec addPromptFont = FontSpec::system(13);

// The plus and "Add Prompt" in blue at the leading edge of a full-width row.
class AddPromptButton final : public QAbstractButton {
public:
    AddPromptButton() {
        setText(QString::fromStdString(platform::ui::localized("Add Prompt")));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        // Adds up the same 16, 11, 6 and 16 insets that paintEvent() draws with; change both
        // together. A text 70 wide gives 16 + 11 + 6 + 70 + 16 = 119 by 38.
        const double text = platform::ui::TextMeasurer::shared().width(this->text().toStdString(), addPromptFont);
        return {static_cast<int>(16 + 11 + 6 + text + 16), 10 + 18 + 10};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor blue = DebuggerColors::accent(palette());
        const double centre = height() / 2.0;
        // At the hinted height of 38 the centre is 19, so the 11-point plus spans 13.5 to 24.5 and
        // the text starts at x = 33.
        platform::ui::Icons::draw(painter, "plus", QRectF(16, centre - 5.5, 11, 11), isDown() ? blue.lighter(130) : blue,
                                  platform::ui::semiboldWeight);
        painter.setFont(platform::ui::qFont(addPromptFont));
        painter.setPen(blue);
        painter.drawText(QRectF(16 + 11 + 6, 0, width() - 16 - 11 - 6 - 16, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
};

}  // namespace

PromptSection::PromptSection(PolishSettingsPageModel& page, keelbase::TranscriptionPromptMode mode, QWidget* extraContent,
                             std::function<void()> onNavigate, QWidget* parent)
    : QWidget(parent), page_(page), mode_(mode), onNavigate_(std::move(onNavigate)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* group = new platform::ui::SettingsSectionGroup(PolishSettingsPageModel::sectionTitle(mode));
    outer->addWidget(group);
    auto* body = new QWidget;
    column_ = new QVBoxLayout(body);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    add_ = new AddPromptButton;
    connect(add_, &QAbstractButton::clicked, this, [this] {
        page_.addPrompt(mode_);
        onNavigate_();
    });
    column_->addWidget(add_);
    if (extraContent) column_->addWidget(extraContent);
    group->addRow(body);
    // Calls rebuild() directly: with no prompts, refresh() would find the list equal to the still
    // empty shown_ and build nothing.
    rebuild();
}

void PromptSection::refresh() {
    if (page_.prompts(mode_) != shown_) rebuild();
}

void PromptSection::rebuild() {
    // Deletion is deferred because a rebuild can be reached from a row's own click, while that row
    // is still emitting. Hiding takes the old widgets out of sight and out of the layout's space
    // until then.
    for (auto* widget : built_) {
        widget->hide();
        widget->deleteLater();
    }
    built_.clear();
    rows_.clear();
    dividers_ = 0;
    shown_ = page_.prompts(mode_);
    int position = 0;
    for (const auto& item : page_.sectionItems(mode_)) {
        QWidget* widget = nullptr;
        switch (item.kind) {
        case PromptSectionItem::Kind::prompt: {
            // The count of rows built so far is the index of the next prompt, so sectionItems()
            // must yield its prompt items in the order of prompts(). For prompt, divider, prompt
            // the second row reads shown_[1].
            const auto prompt = shown_[static_cast<std::size_t>(rows_.size())];
            auto* row = new PromptRowView(PromptRowModel(prompt, page_.availableAIModels()));
            connect(row, &QAbstractButton::clicked, this, [this, prompt] {
                page_.openPrompt(prompt);
                onNavigate_();
            });
            rows_.push_back(row);
            widget = row;
            break;
        }
        case PromptSectionItem::Kind::divider:
            widget = polish::insetDivider(16);
            ++dividers_;
            break;
        // The button already stands in column_ from the constructor; continue skips the insertion
        // below, where widget would be null.
        case PromptSectionItem::Kind::addPrompt: continue;
        }
        // Counting from 0 puts new widgets ahead of the add button and of old ones awaiting
        // deletion.
        column_->insertWidget(position++, widget);
        built_.push_back(widget);
    }
}

}  // namespace sonatrasettings
