// The drawing module: typeset pages and drawings as PDF through cairo, in fonts of
// fontconfig. Built as a module of its own and loaded only when something is drawn.
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "data/constants.h"
#include "draw/drawing.h"

namespace sx::draw {

namespace {

// The state of one open document of typeset pages. The caller holds it only as the opaque pointer
// from openPages and passes it back to addDrawnPage and finishPages. It is also cairo's stream
// closure, so it must outlive the surface; finishPages destroys the surface before deleting it.
struct PageDocument {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    double width = 0.0, height = 0.0;
    // The caller's sink and its own closure; toSink passes each piece of the PDF on to them.
    Sink sink = nullptr;
    void* closure = nullptr;
};

// Cairo's write callback for a page document. It forwards each piece of PDF to the caller's sink
// and turns a false from it into a write error, which cairo keeps as the surface's status for
// finishPages to report.
cairo_status_t toSink(void* closure, const unsigned char* data, unsigned int length) {
    const PageDocument& pages = *static_cast<PageDocument*>(closure);
    return pages.sink(pages.closure, reinterpret_cast<const char*>(data), length) ? CAIRO_STATUS_SUCCESS
                                                                                   : CAIRO_STATUS_WRITE_ERROR;
}

void* openPages(double width, double height, const char* title, Sink sink, void* closure) {
    // The document is allocated before the surface because its address is the closure cairo calls
    // toSink with.
    auto* pages = new PageDocument{nullptr, nullptr, width, height, sink, closure};
    // The page size is in points and is the same for every page of the document.
    pages->surface = cairo_pdf_surface_create_for_stream(toSink, pages, width, height);
    cairo_pdf_surface_set_metadata(pages->surface, CAIRO_PDF_METADATA_TITLE, title);
    cairo_pdf_surface_set_metadata(pages->surface, CAIRO_PDF_METADATA_CREATOR, "starcodexarium");
    // One context serves the whole document; addDrawnPage draws every page through it and ends
    // each page with cairo_show_page.
    pages->cr = cairo_create(pages->surface);
    return pages;
}

// The font caches of cairo and fontconfig live until reset: a document is made once in a
// run, so they are given back when it is done rather than held to the end.
void releaseFonts() {
    cairo_debug_reset_static_data();
    FcFini();
}

std::string finishPages(void* document) {
    auto* pages = static_cast<PageDocument*>(document);
    // The context's status is read before the context is destroyed, since that is the last chance
    // to ask it; a drawing error on any page shows here.
    const cairo_status_t drawn = cairo_status(pages->cr);
    cairo_destroy(pages->cr);
    // Finishing writes the rest of the PDF through toSink, so a sink that refused a piece shows up
    // in the surface status read next.
    cairo_surface_finish(pages->surface);
    const cairo_status_t finished = cairo_surface_status(pages->surface);
    cairo_surface_destroy(pages->surface);
    // The caller's pointer is dangling from here on, so a document can be finished only once.
    delete pages;
    releaseFonts();
    // A drawing error is reported before a write error, and an empty string means both succeeded.
    if (drawn != CAIRO_STATUS_SUCCESS) return cairo_status_to_string(drawn);
    if (finished != CAIRO_STATUS_SUCCESS) return cairo_status_to_string(finished);
    return {};
}

// The write callback for drawingPdf: its closure is the std::string being built, and every piece
// is appended to it, so it never reports an error.
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The faces of typeset pages: DejaVu's, whose figures are all one width, so that
// numbers set right-aligned stand in columns; the sans in its condensed width, as the
// book's tables are set close.
void setFace(cairo_t* cr, Command::Face face, double size) {
    // This uses cairo's toy font API: the family name is resolved through fontconfig, and the size
    // sets the font's scale in user units, which are points here.
    switch (face) {
        case Command::Face::Sans:
            cairo_select_font_face(cr, "DejaVu Sans Condensed", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
            break;
        case Command::Face::SansBold:
            cairo_select_font_face(cr, "DejaVu Sans Condensed", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
            break;
        case Command::Face::Serif:
            cairo_select_font_face(cr, "DejaVu Serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
            break;
        case Command::Face::SerifBold:
            cairo_select_font_face(cr, "DejaVu Serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
            break;
        case Command::Face::SerifItalic:
            cairo_select_font_face(cr, "DejaVu Serif", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_NORMAL);
            break;
    }
    cairo_set_font_size(cr, size);
}

// Draws one command directly on the context, each shape setting its own colour, width and dash. It
// is used for every command of drawingPdf and for the commands that addDrawnPage does not batch.
void drawCommand(cairo_t* cr, const Command& c) {
    switch (c.kind) {
        case Command::Kind::Line: {
            const double dashes[] = {6.0, 4.0};
            // A dash count of 0 turns dashing off, so one call serves both cases; the pattern is 6
            // on and 4 off, the same as the SVG's.
            cairo_set_dash(cr, dashes, c.dashed ? 2 : 0, 0.0);
            cairo_set_source_rgb(cr, c.r, c.g, c.b);
            cairo_set_line_width(cr, c.width);
            cairo_move_to(cr, c.x1, c.y1);
            cairo_line_to(cr, c.x2, c.y2);
            cairo_stroke(cr);
            // Dashing is cleared after the stroke so the next command starts solid.
            cairo_set_dash(cr, nullptr, 0, 0.0);
            break;
        }
        case Command::Kind::Polyline: {
            // Fewer than four values make fewer than two (x, y) pairs, so there is no line to
            // draw.
            if (c.points.size() < 4) break;
            const double dashes[] = {6.0, 4.0};
            cairo_set_dash(cr, dashes, c.dashed ? 2 : 0, 0.0);
            cairo_set_source_rgb(cr, c.r, c.g, c.b);
            cairo_set_line_width(cr, c.width);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            // A NAN pair begins the next line of the same path.
            bool begin = true;
            // Points are read in pairs. For example, {0,0, 10,0, NAN,NAN, 0,5, 10,5} moves to
            // (0,0), draws to (10,0), then moves to (0,5) and draws to (10,5): two separate lines
            // in one stroke.
            for (std::size_t k = 0; k + 1 < c.points.size(); k += 2) {
                if (std::isnan(c.points[k])) {
                    begin = true;
                    continue;
                }
                if (begin) cairo_move_to(cr, c.points[k], c.points[k + 1]);
                else cairo_line_to(cr, c.points[k], c.points[k + 1]);
                begin = false;
            }
            cairo_stroke(cr);
            // Miter is cairo's default join; it is restored so later lines are not rounded.
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
            cairo_set_dash(cr, nullptr, 0, 0.0);
            break;
        }
        case Command::Kind::Polygon: {
            // Fewer than three pairs enclose no area. The fill uses the command's opacity, so the
            // area shades whatever was drawn under it.
            if (c.points.size() < 6) break;
            cairo_set_source_rgba(cr, c.r, c.g, c.b, c.opacity);
            cairo_move_to(cr, c.points[0], c.points[1]);
            for (std::size_t k = 2; k + 1 < c.points.size(); k += 2) cairo_line_to(cr, c.points[k], c.points[k + 1]);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        }
        case Command::Kind::Circle:
            cairo_set_source_rgb(cr, c.r, c.g, c.b);
            // A new sub-path keeps cairo_arc from joining the circle to the current point with a
            // straight segment.
            cairo_new_sub_path(cr);
            cairo_arc(cr, c.x1, c.y1, c.radius, 0.0, data::kTwoPi);
            if (c.filled) {
                cairo_fill(cr);
            } else {
                cairo_set_line_width(cr, c.width);
                cairo_stroke(cr);
            }
            break;
        case Command::Kind::Ellipse:
            // The transform that turns a unit circle into the ellipse is undone by cairo_restore
            // before stroking. The path keeps its shape, but the 1.5-point outline is not
            // stretched by the radii.
            cairo_save(cr);
            cairo_translate(cr, c.x1, c.y1);
            // Cairo's y axis points down the page, so a positive angle turns the ellipse
            // clockwise, matching the degrees-clockwise field.
            cairo_rotate(cr, c.angle * data::kRadiansPerDegree);
            cairo_scale(cr, c.radius, c.radius2);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, data::kTwoPi);
            cairo_restore(cr);
            cairo_set_source_rgba(cr, c.r, c.g, c.b, 0.15);
            // fill_preserve keeps the path, so the same outline is stroked over the translucent
            // fill in the full colour.
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, c.r, c.g, c.b);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            break;
        case Command::Kind::Text: {
            cairo_set_source_rgb(cr, c.r, c.g, c.b);
            double x = c.x1;
            // With size 0 the text keeps whatever face the context already has, which is the
            // 12-point DejaVu Sans set by drawingPdf, and its alignment is ignored.
            if (c.size > 0.0) {
                setFace(cr, c.face, c.size);
                if (c.align != Command::Align::Left) {
                    cairo_text_extents_t extents;
                    cairo_text_extents(cr, c.text.c_str(), &extents);
                    // The x advance is the text's width along the baseline. For example, an
                    // advance of 40 with x1 = 100 starts the text at 60 for Right alignment and at
                    // 80 for Centre.
                    x -= c.align == Command::Align::Right ? extents.x_advance : extents.x_advance / 2.0;
                }
            }
            cairo_move_to(cr, x, c.y1);
            cairo_show_text(cr, c.text.c_str());
            break;
        }
    }
}

// A typeset page as few drawing operations as it takes: the text of each face, size and
// colour as one run of positioned glyphs, and the rules of each width as one path. A page
// of tables has thousands of cells; drawn one by one, the PDF surface's page analysis
// dominated the time of a year of pages.
void addDrawnPage(void* document, const std::vector<Command>& commands) {
    // Commands are sorted into three groups: solid black lines grouped by width, sized text
    // grouped by face, size and colour, and everything else.
    const PageDocument& pages = *static_cast<PageDocument*>(document);
    cairo_t* cr = pages.cr;
    // A run holds one face, size and colour, its glyphs placed in page coordinates, and the scaled
    // font they are shown in. The font is referenced so it stays valid after later face changes on
    // the context.
    struct Run {
        Command::Face face;
        double size, r, g, b;
        std::vector<cairo_glyph_t> glyphs;
        cairo_scaled_font_t* font = nullptr;
        // The glyph and advance of each ASCII character, found once: the cells of tables
        // are figures and a few letters.
        std::array<long, 128> index{};
        std::array<double, 128> advance{};
        std::array<bool, 128> known{};
    };
    std::vector<Run> runs;
    std::vector<const Command*> others;
    std::vector<std::pair<double, std::vector<const Command*>>> rules;  // by width
    for (const Command& c : commands) {
        // Only solid black lines join a rule path, so width alone decides the group, matched by
        // exact equality. For example, widths 0.5, 1.0 and 0.5 make two paths, one holding two
        // lines.
        if (c.kind == Command::Kind::Line && !c.dashed && c.r == 0.0 && c.g == 0.0 && c.b == 0.0) {
            auto it = std::find_if(rules.begin(), rules.end(), [&](const auto& r) { return r.first == c.width; });
            if (it == rules.end()) {
                rules.push_back({c.width, {}});
                it = rules.end() - 1;
            }
            it->second.push_back(&c);
            continue;
        }
        // Unsized text, empty text and all other shapes are drawn one at a time after the rules
        // and runs, so they always lie above them, whatever their order among the commands.
        if (c.kind != Command::Kind::Text || c.size <= 0.0 || c.text.empty()) {
            others.push_back(&c);
            continue;
        }
        auto run = std::find_if(runs.begin(), runs.end(), [&](const Run& r) {
            return r.face == c.face && r.size == c.size && r.r == c.r && r.g == c.g && r.b == c.b;
        });
        if (run == runs.end()) {
            runs.push_back(Run{c.face, c.size, c.r, c.g, c.b, {}});
            run = runs.end() - 1;
            // A new run takes the scaled font the context gives for this face and size; the
            // reference is released once the run is shown.
            setFace(cr, c.face, c.size);
            run->font = cairo_scaled_font_reference(cairo_get_scaled_font(cr));
        }
        cairo_scaled_font_t* font = run->font;
        // Plain ASCII text is placed from the cached glyphs without a full conversion; any other
        // text goes through cairo's conversion below.
        if (std::all_of(c.text.begin(), c.text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 128; })) {
            double width = 0.0;
            const std::size_t first = run->glyphs.size();
            bool found = true;
            for (const char ch : c.text) {
                // The all_of check keeps k below 128, so it always indexes inside the 128-entry
                // tables.
                const auto k = static_cast<std::size_t>(ch);
                if (!run->known[k]) {
                    cairo_glyph_t* one = nullptr;
                    int n = 0;
                    const char text[2] = {ch, 0};
                    // A character cairo cannot map to exactly one glyph ends the cached path for
                    // the whole text.
                    if (cairo_scaled_font_text_to_glyphs(font, 0.0, 0.0, text, 1, &one, &n, nullptr, nullptr, nullptr) !=
                            CAIRO_STATUS_SUCCESS ||
                        n != 1) {
                        if (one != nullptr) cairo_glyph_free(one);
                        found = false;
                        break;
                    }
                    cairo_text_extents_t extents;
                    cairo_scaled_font_glyph_extents(font, one, 1, &extents);
                    run->index[k] = static_cast<long>(one[0].index);
                    run->advance[k] = extents.x_advance;
                    run->known[k] = true;
                    cairo_glyph_free(one);
                }
                // Glyphs are placed left to right from x1 by the cached advances. For example,
                // "12" with figures 5.5 wide at x1 = 100 puts glyphs at 100 and 105.5, for a width
                // of 11.
                run->glyphs.push_back(cairo_glyph_t{static_cast<unsigned long>(run->index[k]), c.x1 + width, c.y1});
                width += run->advance[k];
            }
            if (found) {
                // Alignment moves the whole text back by its width or half of it; in the example
                // above, Right moves the glyphs to 89 and 94.5.
                const double shift = c.align == Command::Align::Right    ? width
                                     : c.align == Command::Align::Centre ? width / 2.0
                                                                         : 0.0;
                for (std::size_t k = first; k < run->glyphs.size(); ++k) run->glyphs[k].x -= shift;
                continue;
            }
            // The glyphs already added for this text are dropped before it is converted again
            // below.
            run->glyphs.resize(first);
        }
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        // Converting at (x1, y1) gives glyphs already in page position; if the conversion fails,
        // the text is left out.
        if (cairo_scaled_font_text_to_glyphs(font, c.x1, c.y1, c.text.c_str(), static_cast<int>(c.text.size()), &glyphs,
                                             &count, nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS) {
            continue;
        }
        double shift = 0.0;
        if (c.align != Command::Align::Left) {
            cairo_text_extents_t extents;
            cairo_scaled_font_glyph_extents(font, glyphs, count, &extents);
            shift = c.align == Command::Align::Right ? extents.x_advance : extents.x_advance / 2.0;
        }
        for (int k = 0; k < count; ++k) {
            glyphs[k].x -= shift;
            run->glyphs.push_back(glyphs[k]);
        }
        cairo_glyph_free(glyphs);
    }
    // Each width's rules are drawn as one stroke of many sub-paths.
    for (const auto& [width, lines] : rules) {
        cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
        cairo_set_line_width(cr, width);
        for (const Command* c : lines) {
            cairo_move_to(cr, c->x1, c->y1);
            cairo_line_to(cr, c->x2, c->y2);
        }
        cairo_stroke(cr);
    }
    // Text is drawn over the rules, with one cairo_show_glyphs call per run.
    for (const Run& run : runs) {
        cairo_set_scaled_font(cr, run.font);
        cairo_set_source_rgb(cr, run.r, run.g, run.b);
        cairo_show_glyphs(cr, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
        cairo_scaled_font_destroy(run.font);
    }
    // The remaining commands go last, in their original order.
    for (const Command* c : others) drawCommand(cr, *c);
    // Ends the page; the next addDrawnPage draws on a fresh page.
    cairo_show_page(cr);
}

// Builds a single square page of `size` points in memory. Unlike page documents, text of size 0
// here gets the 12-point DejaVu Sans set below.
std::string drawingPdf(const std::vector<Command>& commands, double size) {
    std::string pdf;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append, &pdf, size, size);
    cairo_t* cr = cairo_create(surface);
    // A white background is painted over the whole page, like the SVG's white rect.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 12.0);
    for (const Command& c : commands) drawCommand(cr, c);
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    // The status after finishing covers both drawing and writing; on failure the partial PDF is
    // discarded and an empty string is returned.
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    releaseFonts();
    return ok ? pdf : std::string{};
}

// The function pointers are listed in the order of Api's fields.
const Api kApi{openPages, finishPages, addDrawnPage, drawingPdf};

}  // namespace

}  // namespace sx::draw

// extern "C" gives the entry point an unmangled name that the program can look up when it loads
// the module. The table is a namespace-scope constant, so the pointer stays valid while the module
// is loaded.
extern "C" const sx::draw::Api* sxDrawingApi() { return &sx::draw::kApi; }
