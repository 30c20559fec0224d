#pragma once

#include <platform/Accessibility.h>

#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace platform::testing {

// A scripted element tree. The element at a point is the last added element whose frame holds
// it (children are added after their parents); positions that are set are recorded. Inside
// applications, each element answers attribute reads as scripted (an unresponsive one times out
// on every read), takes attribute writes as scripted, and every timeout set is recorded.
class ScriptedAccessibility final : public Accessibility {
public:
    struct Element {
        std::optional<std::string> role;
        std::optional<AccessibilityElement> parent;
        std::optional<Rect> frame;  // absent: position and size cannot be read
        bool settable = true;
    };
    struct PositionWrite {
        AccessibilityElement element;
        Point position;
        friend bool operator==(const PositionWrite&, const PositionWrite&) = default;
    };

    struct AttributeWrite {
        AccessibilityElement element;
        std::string attribute;
        std::string value;
        friend bool operator==(const AttributeWrite&, const AttributeWrite&) = default;
    };
    struct TimeoutSetting {
        AccessibilityElement element;
        double seconds;
        friend bool operator==(const TimeoutSetting&, const TimeoutSetting&) = default;
    };

    bool trusted = true;
    // What focusedAccessible() answers.
    std::optional<FocusedAccessible> focused;

    AccessibilityElement add(Element element);
    // A window of `frame` and a content element filling it.
    AccessibilityElement addWindow(Rect frame);
    std::optional<Rect> frame(AccessibilityElement element) const;
    std::vector<PositionWrite> writes() const;
    // What mainWindow() and focusedWindow() answer for `pid`; none until set.
    void setMainWindow(std::int32_t pid, std::optional<AccessibilityElement> window);
    void setFocusedWindow(std::int32_t pid, std::optional<AccessibilityElement> window);

    // The application element of `pid` (none until set), and the system-wide element.
    void setApplicationElement(std::int32_t pid, std::optional<AccessibilityElement> element);
    void setSystemWideElement(std::optional<AccessibilityElement> element);
    // What reading `attribute` of `element` gives; nothing until set.
    void setAnswer(const AccessibilityElement& element, const std::string& attribute, AccessibilityValue value);
    // Every read of `element` times out and gives nothing.
    void setUnresponsive(const AccessibilityElement& element);
    // Whether writing `attribute` of `element` succeeds (false until set); a successful write
    // becomes the attribute's answer.
    void setWritable(const AccessibilityElement& element, const std::string& attribute, bool writable);
    std::vector<AttributeWrite> attributeWrites() const;
    std::vector<TimeoutSetting> timeouts() const;
    // The attribute reads made, in order, as (element, attribute).
    std::vector<std::pair<AccessibilityElement, std::string>> reads() const;

    bool isProcessTrusted() override { return trusted; }
    std::optional<AccessibilityElement> elementAt(Point point) override;
    std::optional<std::string> role(AccessibilityElement element) override;
    std::optional<AccessibilityElement> parent(AccessibilityElement element) override;
    std::optional<Point> position(AccessibilityElement element) override;
    std::optional<Size> size(AccessibilityElement element) override;
    bool setPosition(AccessibilityElement element, Point position) override;
    std::optional<AccessibilityElement> mainWindow(std::int32_t pid) override;
    std::optional<AccessibilityElement> focusedWindow(std::int32_t pid) override;
    std::optional<AccessibilityElement> applicationElement(std::int32_t pid) override;
    std::optional<AccessibilityElement> systemWideElement() override;
    void setMessagingTimeout(const AccessibilityElement& element, double seconds) override;
    AccessibilityValue attributeValue(const AccessibilityElement& element, const std::string& attribute) override;
    bool setAttributeValue(const AccessibilityElement& element, const std::string& attribute, const std::string& value) override;
    std::optional<FocusedAccessible> focusedAccessible() override { return focused; }

private:
    using AttributeKey = std::pair<std::uint64_t, std::string>;

    mutable std::mutex mutex_;
    std::vector<Element> elements_;  // element id = index + 1
    std::vector<PositionWrite> writes_;
    std::map<std::int32_t, AccessibilityElement> mainWindows_;
    std::map<std::int32_t, AccessibilityElement> focusedWindows_;
    std::map<std::int32_t, AccessibilityElement> applications_;
    std::optional<AccessibilityElement> systemWide_;
    std::map<AttributeKey, AccessibilityValue> answers_;
    std::set<std::uint64_t> unresponsive_;
    std::map<AttributeKey, bool> writable_;
    std::vector<AttributeWrite> attributeWrites_;
    std::vector<TimeoutSetting> timeouts_;
    std::vector<std::pair<AccessibilityElement, std::string>> reads_;
};

}  // namespace platform::testing
