#pragma once

#include <sonatrasettings/speechmodels/ModelDownloadSettingsPopoverModel.h>

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QVBoxLayout;

namespace sonatrasettings {

// One hub of the download source popover: the selection mark, the hub's name and address. The
// whole rounded rectangle takes the click.
class DownloadSourceButton final : public QAbstractButton {
    Q_OBJECT

public:
    DownloadSourceButton(ModelDownloadSettingsPopoverModel::Row row, std::function<void()> action, QWidget* parent = nullptr);
    const ModelDownloadSettingsPopoverModel::Row& row() const { return row_; }
    void setRow(ModelDownloadSettingsPopoverModel::Row row) {
        row_ = std::move(row);
        update();
    }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ModelDownloadSettingsPopoverModel::Row row_;
};

// The popover of the catalogue's gear: where local models are downloaded from. It follows the
// stored choice, whoever writes it. Main thread.
class ModelDownloadSettingsPopover final : public QWidget {
    Q_OBJECT

public:
    explicit ModelDownloadSettingsPopover(platform::UserDefaults& defaults = platform::UserDefaults::standard(), QWidget* parent = nullptr);
    ModelDownloadSettingsPopoverModel& model() { return *model_; }
    std::vector<DownloadSourceButton*> rows() const;

private:
    void refresh();
    std::unique_ptr<ModelDownloadSettingsPopoverModel> model_;
    QVBoxLayout* rows_;
};

}  // namespace sonatrasettings
