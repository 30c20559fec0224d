#pragma once

#include <algorithm>
#include <optional>

namespace platform {

// Global screen coordinates: the origin at the primary display's top-left, y downward.
struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    Point origin;
    Size size;

    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    // Min edges inside, max edges outside.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    // The bounding rectangle of both.
    Rect united(const Rect& other) const {
        const double x = std::min(minX(), other.minX()), y = std::min(minY(), other.minY());
        return {{x, y}, {std::max(maxX(), other.maxX()) - x, std::max(maxY(), other.maxY()) - y}};
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace platform
