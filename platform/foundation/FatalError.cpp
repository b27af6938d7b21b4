#include "platform/foundation/FatalError.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<FatalErrorHandler> handler{nullptr};

} // namespace

void setFatalErrorHandler(FatalErrorHandler newHandler) {
    handler = newHandler;
}

void fatalError(std::string_view message, std::string_view file, int line) {
    if (FatalErrorHandler current = handler) {
        current(message, file, line);
        std::abort();
    }
    if (message.empty()) {
        std::fprintf(stderr, "Fatal error: file %.*s, line %d\n", static_cast<int>(file.size()),
                     file.data(), line);
    } else {
        std::fprintf(stderr, "Fatal error: %.*s: file %.*s, line %d\n",
                     static_cast<int>(message.size()), message.data(),
                     static_cast<int>(file.size()), file.data(), line);
    }
    std::fflush(stderr);
    std::abort();
}

void fatalError(std::string_view message, std::source_location where) {
    fatalError(message, where.file_name(), static_cast<int>(where.line()));
}
