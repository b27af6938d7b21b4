#include "platform/uikit/SvgLibrary.h"

#include "platform/foundation/Diagnostics.h"

#include <librsvg/rsvg.h>

#include <dlfcn.h>
#include <string>

namespace {

template <class Function> Function as(void* symbol) {
    return reinterpret_cast<Function>(symbol);
}

} // namespace

const SvgLibrary* SvgLibrary::get() {
    static const SvgLibrary* library = [] {
        static SvgLibrary loaded;
        return loaded.load() ? &loaded : nullptr;
    }();
    return library;
}

bool SvgLibrary::load() {
    library_ = dlopen("librsvg-2.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library_) {
        const char* why = dlerror();
        reportProblem(std::string("pictures cannot be drawn: ") + (why ? why : "no SVG renderer"));
        return false;
    }
    struct Symbol {
        const char* name;
        void** slot;
    };
    for (Symbol symbol :
         {Symbol{"rsvg_handle_new_from_file", &newFromFile_},
          Symbol{"rsvg_handle_set_dpi", &setDpi_},
          Symbol{"rsvg_handle_get_intrinsic_size_in_pixels", &intrinsicSizeInPixels_},
          Symbol{"rsvg_handle_get_intrinsic_dimensions", &intrinsicDimensions_},
          Symbol{"rsvg_handle_render_document", &renderDocument_}}) {
        *symbol.slot = dlsym(library_, symbol.name);
        if (!*symbol.slot) {
            reportProblem(std::string("pictures cannot be drawn: the SVG renderer lacks ") +
                          symbol.name);
            return false;
        }
    }
    return true;
}

RsvgHandle* SvgLibrary::open(const std::filesystem::path& path, double& width,
                             double& height) const {
    GError* error = nullptr;
    RsvgHandle* handle =
        as<decltype(&rsvg_handle_new_from_file)>(newFromFile_)(path.c_str(), &error);
    if (!handle) {
        if (error) {
            g_error_free(error);
        }
        return nullptr;
    }
    as<decltype(&rsvg_handle_set_dpi)>(setDpi_)(handle, 96);
    width = 0;
    height = 0;
    if (!as<decltype(&rsvg_handle_get_intrinsic_size_in_pixels)>(intrinsicSizeInPixels_)(
            handle, &width, &height)) {
        gboolean hasWidth = FALSE;
        gboolean hasHeight = FALSE;
        gboolean hasViewBox = FALSE;
        RsvgLength w;
        RsvgLength h;
        RsvgRectangle viewBox;
        as<decltype(&rsvg_handle_get_intrinsic_dimensions)>(intrinsicDimensions_)(
            handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &viewBox);
        if (hasViewBox) {
            width = viewBox.width, height = viewBox.height;
        }
    }
    if (!(width > 0 && height > 0)) {
        g_object_unref(handle);
        return nullptr;
    }
    return handle;
}

void SvgLibrary::render(RsvgHandle* handle, cairo_t* cr, double width, double height) const {
    RsvgRectangle viewport{0, 0, width, height};
    GError* error = nullptr;
    if (!as<decltype(&rsvg_handle_render_document)>(renderDocument_)(handle, cr, &viewport,
                                                                     &error) &&
        error) {
        g_error_free(error);
    }
}

void SvgLibrary::release(RsvgHandle* handle) const {
    g_object_unref(handle);
}
