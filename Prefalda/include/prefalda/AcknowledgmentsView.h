#pragma once

#include <prefalda/Acknowledgement.h>

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QListWidget;
class QVBoxLayout;

namespace prefalda {

// The acknowledgements window's content: the components in a sidebar, the first one selected
// at creation, and the selected one's title, licence and source address beside it. Main thread.
class AcknowledgmentsView final : public QWidget {
    Q_OBJECT

public:
    explicit AcknowledgmentsView(QWidget* parent = nullptr);
    AcknowledgmentsView(std::vector<Acknowledgement> list, QWidget* parent = nullptr);

    const std::vector<Acknowledgement>& acknowledgementsList() const { return list_; }
    const std::optional<std::string>& selectedAcknowID() const { return selectedID_; }
    // The first entry with the selected title; none without a selection or a match.
    const Acknowledgement* selectedAcknowledgement() const;
    void select(std::optional<std::string> title);

    QListWidget* sidebar() const { return sidebar_; }
    // The detail column's content: none while it is empty.
    QWidget* detail() const { return detail_; }

private:
    void showDetail();

    std::vector<Acknowledgement> list_;
    std::optional<std::string> selectedID_;
    QListWidget* sidebar_ = nullptr;
    QVBoxLayout* detailSlot_ = nullptr;
    QWidget* detail_ = nullptr;
};

}  // namespace prefalda
