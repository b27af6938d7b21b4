#pragma once

#include <memory>

// Holds `object` alive to the end of the calling scope. Taken before a call out (a delegate, a
// handler, an action, another view's touch handler) that may drop the last other reference to
// the object, so that the members used after that call are still there. Null when no shared_ptr
// owns the object (one on a test's stack): then nothing can release it either.
template <class T> [[nodiscard]] std::shared_ptr<const void> keepAlive(T& object) {
    return object.weak_from_this().lock();
}
