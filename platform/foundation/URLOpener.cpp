#include "platform/foundation/URLOpener.h"

#include "platform/foundation/DesktopURLOpener.h"

namespace {

std::shared_ptr<URLOpener>& sharedOpener() {
    static std::shared_ptr<URLOpener> opener = std::make_shared<DesktopURLOpener>();
    return opener;
}

} // namespace

URLOpener& URLOpener::shared() {
    return *sharedOpener();
}

void URLOpener::setShared(std::shared_ptr<URLOpener> opener) {
    sharedOpener() = opener ? std::move(opener) : std::make_shared<DesktopURLOpener>();
}
