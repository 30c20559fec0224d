#pragma once

#include <prefalda/PermissionsOverviewView.h>

#include <QWidget>

#include <vector>

class QLabel;
class QVBoxLayout;

namespace prefalda {

class PermissionRowWidget;

// Paints a PermissionsOverviewView: the title (guided only) over the cards. A row keeps its card
// while its kind stays in place, so its trailing animation carries across updates. Main thread.
class PermissionsOverviewWidget final : public QWidget {
    Q_OBJECT

public:
    explicit PermissionsOverviewWidget(QWidget* parent = nullptr);

    void setView(PermissionsOverviewView view);
    const PermissionsOverviewView& view() const { return view_; }

    QLabel* titleLabel() const { return title_; }
    const std::vector<PermissionRowWidget*>& rows() const { return rows_; }

private:
    PermissionsOverviewView view_;
    QLabel* title_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    std::vector<PermissionRowWidget*> rows_;
};

}  // namespace prefalda
