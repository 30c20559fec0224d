#pragma once

#include <prefalda/EnhanceYourSetupSection.h>

#include <QWidget>

#include <vector>

class QAbstractButton;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace prefalda {

// Paints one InstallationRow: the card with its icon, texts and badge, then either the how-to
// text with the install button or the detail text with the reinstall link. Main thread.
class InstallationRowWidget final : public QWidget {
    Q_OBJECT

public:
    explicit InstallationRowWidget(InstallationRow row, QWidget* parent = nullptr);
    const InstallationRow& row() const { return row_; }
    QLabel* titleLabel() const { return title_; }
    QPushButton* installButton() const { return install_; }
    QAbstractButton* reinstallLink() const { return reinstall_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    InstallationRow row_;
    QWidget* card_ = nullptr;
    QLabel* title_ = nullptr;
    QPushButton* install_ = nullptr;
    QAbstractButton* reinstall_ = nullptr;
};

// The optional components under their heading. Main thread.
class EnhanceYourSetupSectionWidget final : public QWidget {
    Q_OBJECT

public:
    explicit EnhanceYourSetupSectionWidget(QWidget* parent = nullptr);
    void setSection(const EnhanceYourSetupSection& section);
    const std::vector<InstallationRowWidget*>& rows() const { return rows_; }

private:
    QVBoxLayout* rowsLayout_ = nullptr;
    std::vector<InstallationRowWidget*> rows_;
};

}  // namespace prefalda
