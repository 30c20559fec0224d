#pragma once

#include <keelbase/remote/BluetoothRemoteDevice.h>
#include <keelbase/remote/BluetoothScanObstacle.h>

#include <QScrollArea>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

class QLabel;

namespace prefalda {

class PrefaldaModelProtocol;

// The remotes the scan has found, each with Connect (always enabled): while there are none, a
// spinner line, or where the scan cannot look (no Bluetooth service, no adapter, adapter off)
// what stands in its way and what to do; then a header over a list at most 200 high, in the
// model's order, whose rows are built only once they scroll into view. Follows the model's
// changes. Main thread.
class PairingScanList final : public QWidget {
    Q_OBJECT

public:
    static constexpr int maximumListHeight = 200;
    static constexpr int rowHeight = 36;
    static constexpr int rowSpacing = 6;

    explicit PairingScanList(PrefaldaModelProtocol& model, QWidget* parent = nullptr);

    // The scroll area, none while the list is empty.
    QScrollArea* list() const { return devices_.empty() ? nullptr : scroll_; }
    QWidget* spinnerLine() const { return spinnerLine_; }
    // What keeps the scan from looking, and what to do about it.
    QWidget* obstacleNote() const { return obstacleNote_; }
    QWidget* header() const { return header_; }
    // The rows built so far, by position.
    const std::map<int, QWidget*>& builtRows() const { return rows_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reload();
    void showObstacle();
    void buildVisibleRows();
    QWidget* makeRow(const keelbase::BluetoothRemoteDevice& device);

    PrefaldaModelProtocol& model_;
    std::vector<keelbase::BluetoothRemoteDevice> devices_;
    std::optional<keelbase::BluetoothScanObstacle> obstacle_;
    QWidget* spinnerLine_ = nullptr;
    QWidget* obstacleNote_ = nullptr;
    QLabel* obstacleTitle_ = nullptr;
    QLabel* obstacleAdvice_ = nullptr;
    QWidget* header_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    std::map<int, QWidget*> rows_;
};

}  // namespace prefalda
