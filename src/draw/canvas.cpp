/*
 * Two Canvas implementations take the same drawing calls. SvgCanvas appends one SVG element per
 * call to a string that its constructor begins with the root element, title and white background,
 * and finish() closes it. RecordingCanvas turns each call into a Command in its public commands
 * vector, for the drawing module to render as PDF. The free functions format colours, numbers and
 * text for the SVG. Both sides use the same dash pattern, round joins, ellipse shading and outline
 * width so the two renderings match.
 */
#include "draw/canvas.h"

#include <cmath>
#include <cstdio>

namespace sx::draw {

// Each channel goes from 0..1 to 0..255, rounded half up, and is written as two hex digits. For
// example, r = 0.5 gives 127.5 + 0.5 = 128, written "80", so (0.5, 0, 1) becomes "#8000ff".
std::string rgbText(Colour c) {
    char text[32];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(c.r * 255 + 0.5), static_cast<int>(c.g * 255 + 0.5),
                  static_cast<int>(c.b * 255 + 0.5));
    return text;
}

std::string svgNumber(double v) {
    char text[32];
    // Numbers always get two decimals: 800 gives "800.00" and 0.3 gives "0.30".
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

std::string svgEscaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
    }
    return out;
}

// Quotes are escaped after svgEscaped has run, so the ampersand of "&quot;" is not escaped again;
// the other order would give "&amp;quot;".
std::string svgEscapedAttribute(const std::string& text) {
    std::string out;
    for (const char c : svgEscaped(text)) {
        if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

namespace {

std::string tagAttribute(std::string_view tag) {
    // An empty tag adds nothing; any other tag becomes a data-of attribute, escaped for an
    // attribute value.
    return tag.empty() ? std::string{} : " data-of=\"" + svgEscapedAttribute(std::string(tag)) + "\"";
}

// Builds a command of the given kind and colour, with every other field keeping its default from
// Command.
Command commandOf(Command::Kind kind, Colour c) {
    Command d;
    d.kind = kind;
    d.r = c.r, d.g = c.g, d.b = c.b;
    return d;
}

}  // namespace

SvgCanvas::SvgCanvas(double width, double height, const std::string& title) {
    const std::string w = svgNumber(width), h = svgNumber(height);
    // Whole numbers as whole numbers: "800", not "800.00".
    const auto whole = [](double v, const std::string& text) { return v == static_cast<long long>(v) ? std::to_string(static_cast<long long>(v)) : text; };
    svg_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // Width and height equal the viewBox, so one user unit is one unit of the canvas. The root's
    // font family and 12-unit size apply to any text that sets none.
    svg_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + whole(width, w) + "\" height=\"" + whole(height, h) +
            "\" viewBox=\"0 0 " + whole(width, w) + " " + whole(height, h) +
            "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n";
    // The white rect comes first so that it lies under everything drawn later.
    svg_ += "<title>" + svgEscaped(title) + "</title>\n<rect width=\"" + whole(width, w) + "\" height=\"" + whole(height, h) +
            "\" fill=\"white\"/>\n";
}

void SvgCanvas::line(double x1, double y1, double x2, double y2, Colour c, double width, bool dashed, std::string_view tag) {
    svg_ += "<line x1=\"" + svgNumber(x1) + "\" y1=\"" + svgNumber(y1) + "\" x2=\"" + svgNumber(x2) + "\" y2=\"" + svgNumber(y2) +
            "\" stroke=\"" + rgbText(c) + "\" stroke-width=\"" + svgNumber(width) + "\"" +
            (dashed ? " stroke-dasharray=\"6 4\"" : "") + tagAttribute(tag) + "/>\n";
}

void SvgCanvas::polyline(const std::vector<std::pair<double, double>>& points, Colour c, double width, bool dashed,
                         std::string_view tag) {
    // Fewer than two points draw nothing, just as on the recording canvas.
    if (points.size() < 2) return;
    svg_ += "<polyline points=\"";
    for (std::size_t k = 0; k < points.size(); ++k)
        svg_ += (k ? " " : "") + svgNumber(points[k].first) + "," + svgNumber(points[k].second);
    // Round joins match the PDF polyline.
    svg_ += "\" fill=\"none\" stroke=\"" + rgbText(c) + "\" stroke-width=\"" + svgNumber(width) + "\" stroke-linejoin=\"round\"" +
            (dashed ? " stroke-dasharray=\"6 4\"" : "") + tagAttribute(tag) + "/>\n";
}

void SvgCanvas::polygon(const std::vector<std::pair<double, double>>& points, Colour c, double opacity, std::string_view tag) {
    // Fewer than three points enclose no area, so nothing is drawn.
    if (points.size() < 3) return;
    svg_ += "<polygon points=\"";
    for (std::size_t k = 0; k < points.size(); ++k)
        svg_ += (k ? " " : "") + svgNumber(points[k].first) + "," + svgNumber(points[k].second);
    svg_ += "\" fill=\"" + rgbText(c) + "\" fill-opacity=\"" + svgNumber(opacity) + "\" stroke=\"none\"" + tagAttribute(tag) + "/>\n";
}

void SvgCanvas::circle(double x, double y, double radius, Colour c, bool filled, double width) {
    svg_ += "<circle cx=\"" + svgNumber(x) + "\" cy=\"" + svgNumber(y) + "\" r=\"" + svgNumber(radius) + "\" " +
            (filled ? "fill=\"" + rgbText(c) + "\""
                    : "fill=\"none\" stroke=\"" + rgbText(c) + "\" stroke-width=\"" + svgNumber(width) + "\"") +
            "/>\n";
}

void SvgCanvas::ellipse(double x, double y, double rx, double ry, double degreesClockwise, Colour c) {
    // The ellipse is rotated about its own centre; the 0.15 fill opacity and 1.5 outline match the
    // PDF's ellipse.
    svg_ += "<ellipse cx=\"" + svgNumber(x) + "\" cy=\"" + svgNumber(y) + "\" rx=\"" + svgNumber(rx) + "\" ry=\"" + svgNumber(ry) +
            "\" transform=\"rotate(" + svgNumber(degreesClockwise) + " " + svgNumber(x) + " " + svgNumber(y) + ")\" fill=\"" +
            rgbText(c) + "\" fill-opacity=\"0.15\" stroke=\"" + rgbText(c) + "\" stroke-width=\"1.5\"/>\n";
}

void SvgCanvas::text(double x, double y, const std::string& utf8, Colour c) {
    // No font attributes are set, so the text uses the root's family and 12-unit size.
    svg_ += "<text x=\"" + svgNumber(x) + "\" y=\"" + svgNumber(y) + "\" fill=\"" + rgbText(c) + "\">" + svgEscaped(utf8) + "</text>\n";
}

void SvgCanvas::text(double x, double y, const std::string& utf8, Colour c, double size, Command::Face face,
                     Command::Align align) {
    const bool bold = face == Command::Face::SansBold || face == Command::Face::SerifBold;
    // The sans faces keep the root's family; only the serif faces set one.
    const bool serif = face == Command::Face::Serif || face == Command::Face::SerifBold || face == Command::Face::SerifItalic;
    svg_ += "<text x=\"" + svgNumber(x) + "\" y=\"" + svgNumber(y) + "\" fill=\"" + rgbText(c) + "\" font-size=\"" +
            svgNumber(size) + "\"" + (bold ? " font-weight=\"bold\"" : "") +
            (serif ? " font-family=\"DejaVu Serif, serif\"" : "") +
            (face == Command::Face::SerifItalic ? " font-style=\"italic\"" : "") +
            (align == Command::Align::Right    ? " text-anchor=\"end\""
             : align == Command::Align::Centre ? " text-anchor=\"middle\""
                                               : "") +
            ">" + svgEscaped(utf8) + "</text>\n";
}

// The tag is dropped because a Command has no field for it.
void RecordingCanvas::line(double x1, double y1, double x2, double y2, Colour c, double width, bool dashed, std::string_view) {
    Command d = commandOf(Command::Kind::Line, c);
    d.x1 = x1, d.y1 = y1, d.x2 = x2, d.y2 = y2, d.width = width, d.dashed = dashed;
    commands.push_back(d);
}

void RecordingCanvas::polyline(const std::vector<std::pair<double, double>>& points, Colour c, double width, bool dashed,
                               std::string_view) {
    if (points.size() < 2) return;
    Command d = commandOf(Command::Kind::Polyline, c);
    d.width = width, d.dashed = dashed;
    // Each point takes two doubles, x then y.
    d.points.reserve(2 * points.size());
    for (const auto& [x, y] : points) {
        d.points.push_back(x);
        d.points.push_back(y);
    }
    commands.push_back(std::move(d));
}

void RecordingCanvas::polygon(const std::vector<std::pair<double, double>>& points, Colour c, double opacity, std::string_view) {
    if (points.size() < 3) return;
    Command d = commandOf(Command::Kind::Polygon, c);
    d.opacity = opacity, d.filled = true;
    for (const auto& [x, y] : points) {
        d.points.push_back(x);
        d.points.push_back(y);
    }
    commands.push_back(std::move(d));
}

void RecordingCanvas::polylines(const std::vector<std::vector<std::pair<double, double>>>& lines, Colour c, double width,
                                std::string_view) {
    // One command: the lines' points, each line after the first begun by a NAN pair.
    Command d = commandOf(Command::Kind::Polyline, c);
    // dashed stays at its default of false.
    d.width = width;
    for (const auto& points : lines) {
        // A line of fewer than two points is skipped, and the NAN pair goes only between lines
        // that are kept. For example, lines {a, b}, {c}, {d, e} give ax, ay, bx, by, NAN, NAN, dx,
        // dy, ex, ey.
        if (points.size() < 2) continue;
        if (!d.points.empty()) {
            d.points.push_back(NAN);
            d.points.push_back(NAN);
        }
        for (const auto& [x, y] : points) {
            d.points.push_back(x);
            d.points.push_back(y);
        }
    }
    // No command is recorded when no line had two points.
    if (!d.points.empty()) commands.push_back(std::move(d));
}

void RecordingCanvas::circle(double x, double y, double radius, Colour c, bool filled, double width) {
    Command d = commandOf(Command::Kind::Circle, c);
    d.x1 = x, d.y1 = y, d.radius = radius, d.filled = filled, d.width = width;
    commands.push_back(d);
}

void RecordingCanvas::ellipse(double x, double y, double rx, double ry, double degreesClockwise, Colour c) {
    Command d = commandOf(Command::Kind::Ellipse, c);
    // rx and ry go into radius and radius2, and the angle stays in degrees clockwise for
    // drawCommand to convert.
    d.x1 = x, d.y1 = y, d.radius = rx, d.radius2 = ry, d.angle = degreesClockwise;
    commands.push_back(d);
}

void RecordingCanvas::text(double x, double y, const std::string& utf8, Colour c) {
    Command d = commandOf(Command::Kind::Text, c);
    // size stays 0, so the PDF draws this text in the drawing's 12-point sans and ignores
    // alignment.
    d.x1 = x, d.y1 = y, d.text = utf8;
    commands.push_back(d);
}

void RecordingCanvas::text(double x, double y, const std::string& utf8, Colour c, double size, Command::Face face,
                           Command::Align align) {
    Command d = commandOf(Command::Kind::Text, c);
    // With a size above 0, the face and alignment are applied when the text is drawn, and
    // addDrawnPage can batch it into a run.
    d.x1 = x, d.y1 = y, d.text = utf8, d.size = size, d.face = face, d.align = align;
    commands.push_back(d);
}

}  // namespace sx::draw
