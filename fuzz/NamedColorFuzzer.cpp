// The named-colour reader: a colour it reads has components of two hex digits each, and written
// back in the same form it reads as the same colour.
#include "FuzzCheck.h"

#include "platform/uikit/UIColor.h"

#include <cmath>

namespace {

std::string hex(const UIColorComponents& c) {
    std::string text = "#";
    for (double component : {c.red, c.green, c.blue, c.alpha}) {
        double scaled = component * 255;
        FUZZ_CHECK(component >= 0 && component <= 1 && std::abs(std::round(scaled) - scaled) < 1e-9,
                   "a component that two hex digits cannot hold: " + std::to_string(component));
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", static_cast<int>(std::round(scaled)));
        text += digits;
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    auto color = UIColor::colorWithNamedColorFile(fuzzBytes(data, size));
    if (!color) {
        return 0;
    }
    std::string file =
        "<color light=\"" + hex(color->light()) + "\" dark=\"" + hex(color->dark()) + "\"/>";
    auto again = UIColor::colorWithNamedColorFile(file);
    FUZZ_CHECK(again && again->light() == color->light() && again->dark() == color->dark(),
               "written back as " + file + " it reads differently");
    return 0;
}
