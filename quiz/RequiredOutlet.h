#pragma once

#include "platform/foundation/FatalError.h"

#include <memory>
#include <string>
#include <string_view>

// The view or constraint an outlet refers to. An outlet the interface file left unconnected, or
// whose object is gone, cannot be worked around: the program stops and names it.
template <class T>
std::shared_ptr<T> requiredOutlet(const std::weak_ptr<T>& outlet, std::string_view owner,
                                  std::string_view name) {
    auto object = outlet.lock();
    if (!object) {
        fatalError(std::string(owner) + "." + std::string(name) + " is not connected");
    }
    return object;
}
