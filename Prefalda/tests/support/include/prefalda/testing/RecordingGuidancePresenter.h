/*
 * Copies the arguments of each guide call into a public list, in call order.
 */
#pragma once

#include <prefalda/PermissionGuidancePresenter.h>

#include <vector>

namespace prefalda::testing {

// Records each guidance request instead of showing it.
class RecordingGuidancePresenter final : public PermissionGuidancePresenter {
public:
    struct Request {
        PrivacyPane pane;
        std::vector<std::string> suggestedApplications;
        QRectF anchor;
        // Compares field by field; QRectF's own equality is approximate, so a tiny rounding
        // difference in anchor need not make two requests unequal.
        friend bool operator==(const Request&, const Request&) = default;
    };

    void guide(PrivacyPane pane, const std::vector<std::string>& suggestedApplications, const QRectF& anchor) override {
        requests.push_back({pane, suggestedApplications, anchor});
    }

    std::vector<Request> requests;
};

}  // namespace prefalda::testing
