#pragma once

// What a chart or a map is drawn on: SVG text, or the commands of a PDF page for the
// drawing module. A chart draws once, on either, and both show the same thing.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "draw/drawing.h"

namespace sx::draw {

struct Colour {
    double r, g, b;
};

class Canvas {
public:
    virtual ~Canvas() = default;
    // `tag` names what a line is (a grid line's value, a line of position's body, a map's
    // central line), for a reader of the SVG.
    virtual void line(double x1, double y1, double x2, double y2, Colour c, double width, bool dashed,
                      std::string_view tag = {}) = 0;
    // A line through the points in turn, (x, y) pairs.
    virtual void polyline(const std::vector<std::pair<double, double>>& points, Colour c, double width, bool dashed,
                          std::string_view tag = {}) = 0;
    // Many lines of one kind: each in turn, or (on a PDF page) as one path.
    virtual void polylines(const std::vector<std::vector<std::pair<double, double>>>& lines, Colour c, double width,
                           std::string_view tag) {
        for (const auto& points : lines) polyline(points, c, width, false, tag);
    }
    virtual void circle(double x, double y, double radius, Colour c, bool filled, double width) = 0;
    // A filled area through the points, shaded at an opacity (0..1) over what is under it.
    virtual void polygon(const std::vector<std::pair<double, double>>& points, Colour c, double opacity,
                         std::string_view tag = {}) = 0;
    virtual void ellipse(double x, double y, double rx, double ry, double degreesClockwise, Colour c) = 0;
    // Text in the canvas's 12-unit sans.
    virtual void text(double x, double y, const std::string& utf8, Colour c) = 0;
    // Text of a size, a face and an alignment on (x, y).
    virtual void text(double x, double y, const std::string& utf8, Colour c, double size, Command::Face face,
                      Command::Align align) = 0;
};

// "#1f4fd1".
std::string rgbText(Colour c);
// A number as the SVG gives it: two decimals.
std::string svgNumber(double v);
// Text for SVG: the characters that would start markup escaped, control characters left out.
std::string svgEscaped(const std::string& text);
std::string svgEscapedAttribute(const std::string& text);

class SvgCanvas final : public Canvas {
public:
    SvgCanvas(double width, double height, const std::string& title);
    void line(double x1, double y1, double x2, double y2, Colour c, double width, bool dashed, std::string_view tag) override;
    void polyline(const std::vector<std::pair<double, double>>& points, Colour c, double width, bool dashed,
                  std::string_view tag) override;
    void circle(double x, double y, double radius, Colour c, bool filled, double width) override;
    void polygon(const std::vector<std::pair<double, double>>& points, Colour c, double opacity, std::string_view tag) override;
    void ellipse(double x, double y, double rx, double ry, double degreesClockwise, Colour c) override;
    void text(double x, double y, const std::string& utf8, Colour c) override;
    void text(double x, double y, const std::string& utf8, Colour c, double size, Command::Face face,
              Command::Align align) override;
    std::string finish() { return svg_ + "</svg>\n"; }

private:
    std::string svg_;
};

// The drawing as commands for the drawing module (the PDF).
class RecordingCanvas final : public Canvas {
public:
    void polylines(const std::vector<std::vector<std::pair<double, double>>>& lines, Colour c, double width,
                   std::string_view tag) override;
    void line(double x1, double y1, double x2, double y2, Colour c, double width, bool dashed, std::string_view) override;
    void polyline(const std::vector<std::pair<double, double>>& points, Colour c, double width, bool dashed,
                  std::string_view) override;
    void circle(double x, double y, double radius, Colour c, bool filled, double width) override;
    void polygon(const std::vector<std::pair<double, double>>& points, Colour c, double opacity, std::string_view tag) override;
    void ellipse(double x, double y, double rx, double ry, double degreesClockwise, Colour c) override;
    void text(double x, double y, const std::string& utf8, Colour c) override;
    void text(double x, double y, const std::string& utf8, Colour c, double size, Command::Face face,
              Command::Align align) override;
    std::vector<Command> commands;
};

}  // namespace sx::draw
