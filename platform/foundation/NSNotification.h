#pragma once

#include <memory>
#include <string>

// What an observer receives: the notification's name and the object that posted it (may be
// null).
struct NSNotification {
    std::string name;
    std::shared_ptr<void> object;
};
