#pragma once

#include "platform/foundation/NSNotification.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// Delivers named notifications to observers, synchronously on the posting thread, in order of
// registration.
//
// Observers are held weakly: a registration ends by itself once its observer is released.
// A registration made with an object receives only notifications posted with that same object;
// one made without an object receives them from any sender.
//
// During a post, the observers registered at its start are called; one removed during the post
// (by itself or another) is not called any more, and one added during the post is called from
// the next post on.
class NSNotificationCenter {
public:
    using Block = std::function<void(const NSNotification&)>;

    static NSNotificationCenter& defaultCenter();

    NSNotificationCenter() = default;
    NSNotificationCenter(const NSNotificationCenter&) = delete;
    NSNotificationCenter& operator=(const NSNotificationCenter&) = delete;

    // addObserver(self, &QuizViewController::fontSizeDidChange, "fontSizeDidChange")
    template <class T>
    void addObserver(const std::shared_ptr<T>& observer, void (T::*method)(const NSNotification&),
                     std::string_view name, const std::shared_ptr<void>& object = nullptr) {
        std::weak_ptr<T> weak = observer;
        add(observer, observer.get(), name, object,
            [weak, method](const NSNotification& notification) {
                if (auto self = weak.lock()) {
                    ((*self).*method)(notification);
                }
            });
    }
    template <class T>
    void addObserver(const std::shared_ptr<T>& observer, void (T::*method)(), std::string_view name,
                     const std::shared_ptr<void>& object = nullptr) {
        std::weak_ptr<T> weak = observer;
        add(observer, observer.get(), name, object, [weak, method](const NSNotification&) {
            if (auto self = weak.lock()) {
                ((*self).*method)();
            }
        });
    }
    // A block on behalf of `observer`: it runs while the observer lives, and
    // removeObserver(observer) ends it.
    template <class T>
    void addObserver(const std::shared_ptr<T>& observer, std::string_view name, Block block,
                     const std::shared_ptr<void>& object = nullptr) {
        add(observer, observer.get(), name, object, std::move(block));
    }
    // The block form: the registration lasts as long as the returned token is kept.
    [[nodiscard]] std::shared_ptr<void>
    addObserverForName(std::string_view name, const std::shared_ptr<void>& object, Block block);

    // Ends every registration of `observer`.
    void removeObserver(const void* observer);
    template <class T> void removeObserver(const std::shared_ptr<T>& observer) {
        removeObserver(static_cast<const void*>(observer.get()));
    }
    // Ends the registrations of `observer` for `name` (and `object`, when given).
    void removeObserver(const void* observer, std::string_view name,
                        const std::shared_ptr<void>& object = nullptr);

    void postNotificationName(std::string_view name, const std::shared_ptr<void>& object = nullptr);

private:
    struct Registration {
        Registration(std::weak_ptr<void> observer, const void* identity,
                     const std::shared_ptr<void>& object, Block block)
            : observer(std::move(observer))
            , identity(identity)
            , object(object.get())
            , objectRef(object)
            , block(std::move(block)) {}

        std::weak_ptr<void> observer;
        const void* identity; // the observer's address, for removeObserver
        const void* object;   // null: any sender
        std::weak_ptr<void> objectRef;
        Block block;
        std::atomic<bool> active{true};
    };

    void add(std::weak_ptr<void> observer, const void* identity, std::string_view name,
             const std::shared_ptr<void>& object, Block block);

    std::mutex mutex_;
    std::map<std::string, std::vector<std::shared_ptr<Registration>>, std::less<>> byName_;
};
