#pragma once

#include <sonatrasettings/aiproviders/AIProvidersSettingsPageModel.h>

#include <QWidget>

#include <string>
#include <vector>

class QListWidget;

namespace sonatrasettings {

// The left column of the AI providers page: the local, model-service and custom groups, each
// titled with its model count and shown only when it has rows, one row per configuration
// (status dot, logo, name, model count). A click or the arrow keys select a row through the
// page. Rows are built again only when what they show changes. Main thread.
class AIProviderSidebar final : public QWidget {
    Q_OBJECT

public:
    static constexpr int fixedWidth = 200;

    explicit AIProviderSidebar(AIProvidersSettingsPageModel& page, QWidget* parent = nullptr);

    // Reads the groups and the selection again.
    void refresh();

    QListWidget* list() const { return list_; }
    // The section titles and the row ids, in order.
    std::vector<std::string> sectionTitles() const;
    std::vector<std::string> rowIDs() const;
    // The highlighted row's id, or empty.
    std::string highlightedID() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    AIProvidersSettingsPageModel& page_;
    QListWidget* list_;
    std::vector<std::string> shownKey_;
    bool refreshing_ = false;
};

}  // namespace sonatrasettings
