// The yardstick of the launch benchmark: the least a program of this stack does to show a
// window, an SDL2 window whose software framebuffer Cairo fills, with one line of Pango text.
// It says "first frame presented" on stderr as the application does, then waits to be ended.

#include <SDL.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>

int main() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          390, 844, SDL_WINDOW_RESIZABLE);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) {
        std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_LockSurface(surface);
    cairo_surface_t* image = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(surface->pixels), CAIRO_FORMAT_RGB24, surface->w, surface->h,
        surface->pitch);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Inter Bold 34px");
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, "Vored", -1);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, 16, 96);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window);
    std::fputs("first frame presented\n", stderr);
    std::fflush(stderr);

    SDL_Event event;
    while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
