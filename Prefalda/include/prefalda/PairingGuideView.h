#pragma once

#include <QWidget>

#include <string>
#include <vector>

namespace prefalda {

class PairingModeButtonAnimation;

// The numbered guide to pairing a remote: a heading and three steps, the second with the
// button animation (a cycle of 7 s, 5 s of it held, from the guide's creation). It reads
// nothing and offers nothing. Main thread.
class PairingGuideView final : public QWidget {
    Q_OBJECT

public:
    struct Step {
        int number = 0;
        std::string badge;  // the number as the "%lld" format shows it
        std::string title;
        std::string body;
        bool showsButtonAnimation = false;
        friend bool operator==(const Step&, const Step&) = default;
    };
    static std::vector<Step> steps();

    explicit PairingGuideView(QWidget* parent = nullptr);
    PairingModeButtonAnimation* buttonAnimation() const { return animation_; }

private:
    QWidget* guideRow(const Step& step);

    PairingModeButtonAnimation* animation_ = nullptr;
};

}  // namespace prefalda
