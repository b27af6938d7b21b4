// Renders every sign picture of the catalogue, in catalogue order, into one PNG grid with the
// sign's id and name under each picture, so the whole set can be reviewed at a glance.
//
// Usage: vored_contact_sheet [output.png]   (default contact-sheet.png)
// The pictures are read from $VORED_RESOURCE_DIR/Assets, else from the source tree.

#include "BuildConfig.h"
#include "catalogue/AppData.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

constexpr int columns = 8;
constexpr double cellWidth = 220;
constexpr double pictureBox = 180;
constexpr double labelHeight = 84;
constexpr double cellHeight = pictureBox + labelHeight + 16;
constexpr double margin = 16;

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct GObjectDeleter {
    void operator()(gpointer p) const { g_object_unref(p); }
};

std::filesystem::path resourceDir() {
    if (const char* env = std::getenv("VORED_RESOURCE_DIR"); env && *env) {
        return env;
    }
    return vored::config::sourceResourceDir;
}

// Draws the picture fitted and centred in the cell's picture box; false when it is missing or
// does not render.
bool drawPicture(cairo_t* cr, const std::filesystem::path& file, double x, double y) {
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, GObjectDeleter> handle(
        rsvg_handle_new_from_file(file.c_str(), &error));
    if (!handle) {
        g_clear_error(&error);
        return false;
    }
    double width = 0;
    double height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height) || width <= 0 ||
        height <= 0) {
        return false;
    }
    const double scale = std::min(pictureBox / width, pictureBox / height);
    const RsvgRectangle viewport{x + (pictureBox - width * scale) / 2,
                                 y + (pictureBox - height * scale) / 2, width * scale,
                                 height * scale};
    const bool ok = rsvg_handle_render_document(handle.get(), cr, &viewport, &error);
    g_clear_error(&error);
    return ok;
}

void drawMissing(cairo_t* cr, double x, double y) {
    cairo_set_source_rgb(cr, 0.85, 0.2, 0.2);
    cairo_set_line_width(cr, 3);
    cairo_rectangle(cr, x + 20, y + 20, pictureBox - 40, pictureBox - 40);
    cairo_move_to(cr, x + 20, y + 20);
    cairo_line_to(cr, x + pictureBox - 20, y + pictureBox - 20);
    cairo_stroke(cr);
}

void drawLabel(cairo_t* cr, const Sign& sign, bool missing, double x, double y) {
    std::unique_ptr<PangoLayout, GObjectDeleter> layout(pango_cairo_create_layout(cr));
    PangoFontDescription* font = pango_font_description_from_string("Inter, DejaVu Sans 9");
    pango_layout_set_font_description(layout.get(), font);
    pango_font_description_free(font);
    pango_layout_set_width(layout.get(), static_cast<int>((cellWidth - 12) * PANGO_SCALE));
    pango_layout_set_height(layout.get(), static_cast<int>(labelHeight * PANGO_SCALE));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
    pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);

    gchar* id = g_markup_escape_text(sign.id.data(), static_cast<gssize>(sign.id.size()));
    gchar* name = g_markup_escape_text(sign.name.data(), static_cast<gssize>(sign.name.size()));
    const std::string markup =
        std::string("<b>") + id + "</b>" +
        (missing ? " <span foreground=\"#d03030\">(нет картинки)</span>" : "") + "\n" + name;
    g_free(id);
    g_free(name);
    pango_layout_set_markup(layout.get(), markup.c_str(), -1);

    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_move_to(cr, x + 6, y);
    pango_cairo_show_layout(cr, layout.get());
}

// Writes the sheet next to its destination first, so a failed run never leaves half a file.
bool writePng(cairo_surface_t* surface, const std::filesystem::path& output) {
    const std::filesystem::path temporary =
        output.string() + ".tmp-" + std::to_string(static_cast<long>(getpid()));
    if (cairo_surface_write_to_png(surface, temporary.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, output, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [output.png]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path output = argc == 2 ? argv[1] : "contact-sheet.png";
    const std::filesystem::path assets = resourceDir() / "Assets";
    const auto& signs = AppData::shared().signs;

    const int rows = (static_cast<int>(signs.size()) + columns - 1) / columns;
    const int width = static_cast<int>(margin * 2 + cellWidth * columns);
    const int height = static_cast<int>(margin * 2 + cellHeight * rows);
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), 0.93, 0.94, 0.95);
    cairo_paint(cr.get());

    int missing = 0;
    for (std::size_t i = 0; i < signs.size(); ++i) {
        const double x = margin + cellWidth * static_cast<double>(i % columns);
        const double y = margin + cellHeight * static_cast<double>(i / columns);
        const double pictureX = x + (cellWidth - pictureBox) / 2;
        const auto file = assets / (std::string(signs[i].id) + ".svg");
        const bool drawn = drawPicture(cr.get(), file, pictureX, y);
        if (!drawn) {
            drawMissing(cr.get(), pictureX, y);
            ++missing;
        }
        drawLabel(cr.get(), signs[i], !drawn, x, y + pictureBox + 6);
    }
    cairo_surface_flush(surface.get());

    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS || !writePng(surface.get(), output)) {
        std::fprintf(stderr, "could not write %s\n", output.c_str());
        return 1;
    }
    std::printf("%s: %zu signs, %d without a picture\n", output.c_str(), signs.size(), missing);
    return 0;
}
