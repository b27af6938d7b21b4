#include "platform/foundation/ApplicationIdentity.h"

#include <cerrno>
#include <utility>

namespace {

ApplicationIdentity& stored() {
    static ApplicationIdentity identity = [] {
        std::string executable = program_invocation_short_name;
        return ApplicationIdentity{executable, executable, executable, {}};
    }();
    return identity;
}

} // namespace

const ApplicationIdentity& ApplicationIdentity::current() {
    return stored();
}

void ApplicationIdentity::set(ApplicationIdentity identity) {
    stored() = std::move(identity);
}
