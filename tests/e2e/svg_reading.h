#pragma once

// Reading back what the program drew into an SVG: its elements, their attributes, and the
// points of its tagged lines. (A drawn map is a megabyte: a std::regex over it runs out of
// stack, so these walk the text.)

#include <sstream>
#include <string>
#include <vector>

namespace sx::test {

struct Vertex {
    double x, y;
};

// The value of attribute `name` in the element's text, or empty.
inline std::string attribute(const std::string& element, const std::string& name) {
    const std::size_t at = element.find(" " + name + "=\"");
    if (at == std::string::npos) return {};
    const std::size_t from = at + name.size() + 3;
    return element.substr(from, element.find('"', from) - from);
}

// Every element of a kind ("<polyline", "<circle") in the SVG, as its text up to its '>'.
inline std::vector<std::string> elements(const std::string& svg, const std::string& open) {
    std::vector<std::string> out;
    for (std::size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at + 1))
        out.push_back(svg.substr(at, svg.find('>', at) - at));
    return out;
}

// The vertices of every polyline of the SVG tagged `tag`, one list each.
inline std::vector<std::vector<Vertex>> polylines(const std::string& svg, const std::string& tag) {
    std::vector<std::vector<Vertex>> out;
    for (const std::string& e : elements(svg, "<polyline ")) {
        if (attribute(e, "data-of") != tag) continue;
        std::vector<Vertex> points;
        std::istringstream in(attribute(e, "points"));
        std::string pair;
        while (in >> pair) {
            const std::size_t comma = pair.find(',');
            points.push_back(Vertex{std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1))});
        }
        out.push_back(points);
    }
    return out;
}

// Every text the SVG draws, with where it stands.
struct DrawnText {
    double x, y;
    std::string text;
};
inline std::vector<DrawnText> texts(const std::string& svg) {
    std::vector<DrawnText> out;
    for (std::size_t at = svg.find("<text "); at != std::string::npos; at = svg.find("<text ", at + 1)) {
        const std::size_t close = svg.find('>', at), end = svg.find("</text>", close);
        const std::string element = svg.substr(at, close - at);
        out.push_back(DrawnText{std::stod(attribute(element, "x")), std::stod(attribute(element, "y")), svg.substr(close + 1, end - close - 1)});
    }
    return out;
}

}  // namespace sx::test
