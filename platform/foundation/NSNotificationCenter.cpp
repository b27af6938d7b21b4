#include "platform/foundation/NSNotificationCenter.h"

NSNotificationCenter& NSNotificationCenter::defaultCenter() {
    static NSNotificationCenter* center = new NSNotificationCenter();
    return *center;
}

void NSNotificationCenter::add(std::weak_ptr<void> observer, const void* identity,
                               std::string_view name, const std::shared_ptr<void>& object,
                               Block block) {
    auto registration =
        std::make_shared<Registration>(std::move(observer), identity, object, std::move(block));
    std::lock_guard lock(mutex_);
    auto it = byName_.find(name);
    if (it == byName_.end()) {
        it = byName_.emplace(std::string(name), std::vector<std::shared_ptr<Registration>>{}).first;
    }
    // Registrations of released observers are cleared here and in posts.
    std::erase_if(it->second, [](const auto& entry) { return entry->observer.expired(); });
    it->second.push_back(std::move(registration));
}

std::shared_ptr<void> NSNotificationCenter::addObserverForName(std::string_view name,
                                                               const std::shared_ptr<void>& object,
                                                               Block block) {
    auto token = std::make_shared<int>(0);
    add(token, token.get(), name, object, std::move(block));
    return token;
}

void NSNotificationCenter::removeObserver(const void* observer) {
    std::lock_guard lock(mutex_);
    for (auto& [name, registrations] : byName_) {
        std::erase_if(registrations, [observer](const auto& entry) {
            if (entry->identity == observer) {
                entry->active = false;
                return true;
            }
            return false;
        });
    }
}

void NSNotificationCenter::removeObserver(const void* observer, std::string_view name,
                                          const std::shared_ptr<void>& object) {
    std::lock_guard lock(mutex_);
    auto it = byName_.find(name);
    if (it == byName_.end()) {
        return;
    }
    std::erase_if(it->second, [&](const auto& entry) {
        if (entry->identity == observer && (!object || entry->object == object.get())) {
            entry->active = false;
            return true;
        }
        return false;
    });
}

void NSNotificationCenter::postNotificationName(std::string_view name,
                                                const std::shared_ptr<void>& object) {
    // Up to 16 registrations are gathered without allocating.
    std::shared_ptr<Registration> local[16];
    std::vector<std::shared_ptr<Registration>> overflow;
    std::size_t count = 0;
    {
        std::lock_guard lock(mutex_);
        auto it = byName_.find(name);
        if (it == byName_.end()) {
            return;
        }
        auto& registrations = it->second;
        std::erase_if(registrations, [](const auto& entry) { return entry->observer.expired(); });
        for (const auto& entry : registrations) {
            if (entry->object && entry->object != object.get()) {
                continue;
            }
            if (entry->object && entry->objectRef.expired()) {
                continue; // the object it watched is gone; another now lives at its address
            }
            if (count < std::size(local)) {
                local[count] = entry;
            } else {
                overflow.push_back(entry);
            }
            ++count;
        }
    }
    if (count == 0) {
        return;
    }
    NSNotification notification{std::string(name), object};
    for (std::size_t i = 0; i < count; ++i) {
        const auto& entry = i < std::size(local) ? local[i] : overflow[i - std::size(local)];
        // Keep the observer alive through its call; skip it if it is already going away.
        auto alive = entry->observer.lock();
        if (!alive || !entry->active) {
            continue;
        }
        entry->block(notification);
    }
}
