// Every test program runs as the application does: the same name, folders and resources.
#include "BuildConfig.h"

namespace {

const bool named = [] {
    ApplicationIdentity::set(vored::applicationIdentity());
    return true;
}();

} // namespace
