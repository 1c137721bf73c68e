#include "reports/almanac/almanac_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <string>

#include "reports/almanac/almanac_text.h"
#include "shell/whole_file.h"

namespace sx {

namespace {

// Paper sizes in points (1/72 inch): ISO A4 and US Letter.
constexpr double kA4Width = 595.276, kA4Height = 841.890;
constexpr double kLetterWidth = 612.0, kLetterHeight = 792.0;
constexpr double kMargin = 36.0;       // half an inch all round
constexpr double kMostLeading = 8.8;   // points between lines
constexpr double kFontPerLeading = 0.86;
// A monospaced face, so that the columns of the text stand as they do on the screen.
constexpr const char* kFace = "DejaVu Sans Mono";


void drawPage(cairo_t* cr, const std::vector<std::string>& lines, double width, double height) {
    const double usable = height - 2.0 * kMargin;
    const double leading = std::min(kMostLeading, usable / static_cast<double>(std::max<std::size_t>(lines.size(), 1)));
    const double size = leading * kFontPerLeading;
    cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
    cairo_set_line_width(cr, 0.4);
    double y = kMargin + leading;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        if (line.empty() || line.find_first_not_of(' ') == std::string::npos) {
            // The blocks of the page (the days, the footers) are ruled off as in print.
            if (k > 0 && k + 1 < lines.size()) {
                cairo_move_to(cr, kMargin, y - leading * 0.35);
                cairo_line_to(cr, width - kMargin, y - leading * 0.35);
                cairo_stroke(cr);
            }
        } else {
            if (k == 0) cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
            cairo_move_to(cr, kMargin, y);
            cairo_show_text(cr, line.c_str());
            if (k == 0) cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        }
        y += leading;
    }
    cairo_show_page(cr);
}

}  // namespace

PdfPages::~PdfPages() {
    if (cr_ != nullptr) cairo_destroy(cr_);
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
}

int PdfPages::write(void* closure, const unsigned char* data, unsigned int length) {
    PdfPages& pages = *static_cast<PdfPages*>(closure);
    if (!pages.failed_.ok) return CAIRO_STATUS_WRITE_ERROR;
    pages.failed_ = pages.file_.write(std::string_view(reinterpret_cast<const char*>(data), length));
    return pages.failed_.ok ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

FileResult PdfPages::open(const std::string& path, bool letter, const char* title) {
    failed_ = file_.open(path);
    if (!failed_.ok) return failed_;
    width_ = letter ? kLetterWidth : kA4Width;
    height_ = letter ? kLetterHeight : kA4Height;
    surface_ = cairo_pdf_surface_create_for_stream(reinterpret_cast<cairo_write_func_t>(&PdfPages::write), this, width_, height_);
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title);
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "starcodexarium");
    cr_ = cairo_create(surface_);
    return failed_;
}

void PdfPages::addPage(const std::vector<std::string>& lines) {
    if (failed_.ok && cr_ != nullptr) drawPage(cr_, lines, width_, height_);
}

FileResult PdfPages::finish() {
    if (cr_ == nullptr) return failed_.ok ? FileResult{false, "not open"} : failed_;
    const cairo_status_t drawn = cairo_status(cr_);
    cairo_destroy(cr_);
    cr_ = nullptr;
    cairo_surface_finish(surface_);
    const cairo_status_t finished = cairo_surface_status(surface_);
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    // The font caches of cairo and fontconfig live until reset: the document is made once
    // in a run, so they are given back now rather than held to the end.
    cairo_debug_reset_static_data();
    FcFini();
    if (failed_.ok && drawn != CAIRO_STATUS_SUCCESS) failed_ = FileResult{false, cairo_status_to_string(drawn)};
    if (failed_.ok && finished != CAIRO_STATUS_SUCCESS) failed_ = FileResult{false, cairo_status_to_string(finished)};
    if (!failed_.ok) {
        file_.abandon();
        return failed_;
    }
    return file_.commit();
}

void addOpeningPages(PdfPages& pdf, const Opening& opening) {
    for (const OpeningPart part : {OpeningPart::Planets, OpeningPart::SunAndMoon, OpeningPart::StarsAndEvents}) {
        GatheredLines lines(true);
        printOpeningPart(opening, part, lines);
        pdf.addPage(lines.lines);
    }
}

FileResult writeTextPdf(const std::string& path, const std::vector<std::vector<std::string>>& pages, bool letter) {
    PdfPages pdf;
    const FileResult opened = pdf.open(path, letter, "Starcodexarium: the navigator's daily pages");
    if (!opened.ok) return opened;
    for (const std::vector<std::string>& page : pages) pdf.addPage(page);
    return pdf.finish();
}

}  // namespace sx
