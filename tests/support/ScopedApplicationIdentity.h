#pragma once

#include "platform/foundation/ApplicationIdentity.h"

#include <utility>

// Names the program otherwise for the life of this object, then restores the test programs' name.
class ScopedApplicationIdentity {
public:
    explicit ScopedApplicationIdentity(ApplicationIdentity identity)
        : saved_(ApplicationIdentity::current()) {
        ApplicationIdentity::set(std::move(identity));
    }
    ~ScopedApplicationIdentity() { ApplicationIdentity::set(saved_); }
    ScopedApplicationIdentity(const ScopedApplicationIdentity&) = delete;
    ScopedApplicationIdentity& operator=(const ScopedApplicationIdentity&) = delete;

private:
    ApplicationIdentity saved_;
};
