#pragma once

#include <QScrollArea>
#include <QWidget>

#include <string>

class QVBoxLayout;

namespace platform::ui {

// A settings page's scrolling column of groups.
class SettingsScrollContent final : public QScrollArea {
    Q_OBJECT

public:
    explicit SettingsScrollContent(QWidget* parent = nullptr);
    // Appends a group (or any row) to the column; the column owns it.
    void addGroup(QWidget* group);

private:
    QVBoxLayout* column_;
};

// A title above the rows of one group.
class SettingsSectionGroup final : public QWidget {
    Q_OBJECT

public:
    explicit SettingsSectionGroup(const std::string& title, QWidget* parent = nullptr);
    void addRow(QWidget* row);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* rows_;
};

}  // namespace platform::ui
