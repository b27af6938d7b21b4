#include "platform/foundation/Diagnostics.h"

#include <cerrno>
#include <cstdio>
#include <mutex>

namespace {

std::mutex& nameMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& name() {
    static std::string name = program_invocation_short_name; // glibc: argv[0]'s file name
    return name;
}

} // namespace

void setDiagnosticName(std::string newName) {
    std::lock_guard lock(nameMutex());
    name() = std::move(newName);
}

void reportProblem(std::string_view message) {
    std::lock_guard lock(nameMutex()); // writers on other threads report too: one line each
    std::fprintf(stderr, "%s: %.*s\n", name().c_str(), static_cast<int>(message.size()),
                 message.data());
    std::fflush(stderr);
}
