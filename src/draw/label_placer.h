#pragma once

// Where a chart's texts may go: the boxes already taken, and whether a new one meets any.

#include <algorithm>
#include <string>
#include <vector>

namespace sx::draw {

struct LabelBox {
    double x0, y0, x1, y1;
    bool meets(const LabelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

class LabelPlacer {
public:
    bool free(const LabelBox& box) const {
        return std::none_of(taken_.begin(), taken_.end(), [&](const LabelBox& b) { return b.meets(box); });
    }
    void take(const LabelBox& box) { taken_.push_back(box); }
    // The box of a text of `size` points with its baseline's start at (x, y), its width
    // reckoned from the sans faces' mean advance (a little wide, to keep texts apart).
    static LabelBox boxOf(double x, double y, const std::string& text, double size) {
        const double width = 0.64 * size * static_cast<double>(text.size());
        return LabelBox{x - 1.0, y - size, x + width + 1.0, y + 0.25 * size};
    }

private:
    std::vector<LabelBox> taken_;
};

}  // namespace sx::draw
