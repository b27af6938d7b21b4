#include "catalogue/AppData.h"

#include "catalogue/CatalogueData.h"
#include "platform/foundation/FatalError.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <system_error>

namespace {

// Worded exactly as the released app words them, the odd ones included: someone who updates finds
// the same practice list and quiz titles, so they are not "corrected" here.
constexpr std::array<std::string_view, 8> topicTitles = {
    "Предупреждающие знаки",
    "Vored приоритета",
    "Запрещающие знаки",
    "Предписывающие знаки",
    "Vored особых предписаний",
    "Информационные знаки",
    "Vored сервиса",
    "Vored дополнительной информации",
};

// A base-10 whole number: an optional sign, then ASCII digits and nothing else, within int64.
std::optional<std::int64_t> parseWholeNumber(std::string_view text) {
    // from_chars takes a leading "-" but not a "+", and a "+" must not be followed by a "-".
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) {
            return std::nullopt;
        }
    }
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace

Topic topicForSignId(std::string_view signId) {
    const auto index = parseWholeNumber(signId.substr(0, signId.find('.')));
    if (!index) {
        // An identifier that is not even a number is broken built-in data: stop without a word.
        std::abort();
    }
    if (*index < 1 || *index > static_cast<std::int64_t>(topicTitles.size())) {
        // The file and line the released app reports for this failure, not this source's: crash
        // reports are grouped by them.
        fatalError("", "Vored/AppData", 1554);
    }
    return Topic{*index, topicTitles[static_cast<std::size_t>(*index - 1)]};
}

const AppData& AppData::shared() {
    // A function-local static is built exactly once, even when two threads ask at once.
    static const AppData instance;
    return instance;
}

AppData::AppData()
    : signs(buildCatalogue()) {
}
