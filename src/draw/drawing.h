#pragma once

// The drawing of printable pages and sheets (PDF through cairo) lives in a module of its
// own, loaded only when something is drawn: a text report starts without the drawing
// libraries and the two dozen libraries they bring. This header is all the program and
// the module share.

#include <string>
#include <vector>

namespace sx::draw {

// One step of a drawing, in points from the top left of the page.
struct Command {
    enum class Kind { Line, Circle, Ellipse, Text, Polyline, Polygon };
    Kind kind = Kind::Line;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;  // Line: the ends; Circle, Ellipse, Text: (x1, y1)
    double radius = 0.0, radius2 = 0.0;             // Circle: radius; Ellipse: the two radii
    double angle = 0.0;                             // Ellipse: degrees clockwise
    double width = 1.0;                             // line width
    double r = 0.0, g = 0.0, b = 0.0;               // colour
    bool dashed = false, filled = false;
    std::string text;                               // UTF-8
    std::vector<double> points;                     // Polyline, Polygon: x, y, x, y... (a Polyline's NAN pair
                                                    // begins its next line)
    double opacity = 1.0;                           // Polygon: its fill's
    // Text of a typeset page: its face, its size in points (0: the drawing's 12 pt sans),
    // and where (x1, y1) stands: the start of the baseline, its end, or its middle.
    enum class Face { Sans, SansBold, Serif, SerifBold, SerifItalic };
    enum class Align { Left, Right, Centre };
    Face face = Face::Sans;
    double size = 0.0;
    Align align = Align::Left;
};

// Called with each piece of the PDF as it is made; false stops the drawing.
using Sink = bool (*)(void* closure, const char* data, unsigned length);

struct Api {
    // A document of typeset pages: open, a page at a time, finish (an error text, empty on
    // success). A page is rules and text placed by the caller, the text in proportional
    // faces whose figures are all of one width (tabular), embedded.
    void* (*openPages)(double width, double height, const char* title, Sink sink, void* closure);
    std::string (*finishPages)(void* document);
    void (*addDrawnPage)(void* document, const std::vector<Command>& commands);
    // One page of drawing commands, `size` points square, as a whole PDF (empty when it
    // failed).
    std::string (*drawingPdf)(const std::vector<Command>& commands, double size);
};

}  // namespace sx::draw

// The module's one entry point.
extern "C" const sx::draw::Api* sxDrawingApi();
