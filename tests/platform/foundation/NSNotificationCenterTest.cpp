/*
 * Tests NSNotificationCenter delivery. Observers registered with a member function and a name,
 * optionally limited to one sender, are called in registration order. The center does not keep
 * observers alive: released observers are skipped, and a registration for a released sender does
 * not match a new object at the same address. Further tests cover adding and removing observers
 * during delivery, and block registrations that last only while their returned token is kept. The
 * Observer helper appends to a shared Log so that the order of calls can be compared.
 */
#include "platform/foundation/NSNotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared, ordered record of every call made by the observers.
struct Log {
    std::vector<std::string> entries;
};

class Observer {
public:
    Observer(std::string name, Log& log)
        : name_(std::move(name))
        , log_(log) {}

    void fontSizeDidChange() { log_.entries.push_back(name_); }
    // Logs the observer's name, the notification name and "+object" when the post carried a
    // sender, so a test can see which registrations heard which posts.
    void withNotification(const NSNotification& notification) {
        log_.entries.push_back(name_ + ":" + notification.name +
                               (notification.object ? "+object" : ""));
    }

    // Optional hook run by callHook after logging, which lets tests change the center in the
    // middle of delivery.
    std::function<void()> onNotify;
    void callHook() {
        log_.entries.push_back(name_);
        if (onNotify) {
            onNotify();
        }
    }

private:
    std::string name_;
    // Held by reference, so all observers write into the one Log owned by the test, and that Log
    // must outlive them.
    Log& log_;
};

TEST(NSNotificationCenterTest, DeliversInRegistrationOrderByNameAndObject) {
    NSNotificationCenter center;
    Log log;
    auto a = std::make_shared<Observer>("a", log);
    auto b = std::make_shared<Observer>("b", log);
    auto c = std::make_shared<Observer>("c", log);
    auto sender = std::make_shared<int>(1);
    auto otherSender = std::make_shared<int>(2);
    center.addObserver(b, &Observer::fontSizeDidChange, "fontSizeDidChange");
    center.addObserver(a, &Observer::withNotification, "fontSizeDidChange");
    // c is registered for this name only for posts from sender; its other registration is for a
    // different name.
    center.addObserver(c, &Observer::fontSizeDidChange, "fontSizeDidChange", sender);
    center.addObserver(c, &Observer::withNotification, "other");

    center.postNotificationName("fontSizeDidChange");
    // A post without a sender reaches only the unfiltered registrations, in registration order: b
    // before a, and not c.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"b", "a:fontSizeDidChange"}));
    log.entries.clear();
    center.postNotificationName("fontSizeDidChange", otherSender);
    // otherSender does not match c's filter, so only the unfiltered pair is called again.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"b", "a:fontSizeDidChange+object"}));
    log.entries.clear();
    center.postNotificationName("fontSizeDidChange", sender);
    // With the matching sender, c is called too, after the earlier registrations.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"b", "a:fontSizeDidChange+object", "c"}));
    log.entries.clear();
    center.postNotificationName("unheard");
    EXPECT_TRUE(log.entries.empty());
}

// An object that goes away may be followed by another at the same address: a registration
// for the first must not hear the second.
TEST(NSNotificationCenterTest, ARegistrationForAReleasedObjectIgnoresANewObjectAtItsAddress) {
    NSNotificationCenter center;
    Log log;
    auto a = std::make_shared<Observer>("a", log);
    // Static storage gives both shared_ptrs the same address, and the no-op deleters leave it
    // alone when they are released.
    static int place = 0; // both senders live here, as a reused allocation would have it
    auto first = std::shared_ptr<void>(&place, [](void*) {});
    center.addObserver(a, &Observer::fontSizeDidChange, "n", first);
    center.postNotificationName("n", first);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"a"}));
    // Drops the only owner of first, so the registration's sender has now gone away.
    first.reset();

    auto second = std::shared_ptr<void>(&place, [](void*) {});
    center.postNotificationName("n", second);
    // Still only one entry: second shares first's address but does not match, so matching cannot
    // rest on the address alone.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"a"}));
}

TEST(NSNotificationCenterTest, ReleasedObserverIsNotCalledNorKeptAlive) {
    NSNotificationCenter center;
    Log log;
    auto a = std::make_shared<Observer>("a", log);
    auto b = std::make_shared<Observer>("b", log);
    std::weak_ptr<Observer> weakA = a;
    center.addObserver(a, &Observer::fontSizeDidChange, "n");
    center.addObserver(b, &Observer::fontSizeDidChange, "n");
    a.reset();
    // Registering a did not keep it alive: with the test's pointer reset, the weak pointer has
    // expired.
    EXPECT_TRUE(weakA.expired());
    center.postNotificationName("n");
    EXPECT_EQ(log.entries, (std::vector<std::string>{"b"}));
}

TEST(NSNotificationCenterTest, ChangesDuringDeliveryAreSafe) {
    NSNotificationCenter center;
    Log log;
    auto a = std::make_shared<Observer>("a", log);
    auto b = std::make_shared<Observer>("b", log);
    auto c = std::make_shared<Observer>("c", log);
    auto late = std::make_shared<Observer>("late", log);
    // Once c is reset below, heldByA is c's only owner, and a's hook releases it during delivery.
    std::shared_ptr<Observer> heldByA = c;

    // a removes itself, releases c (its last owner) and adds `late`; b removes nobody.
    a->onNotify = [&] {
        center.removeObserver(a.get());
        heldByA.reset();
        center.addObserver(late, &Observer::callHook, "n");
    };
    center.addObserver(a, &Observer::callHook, "n");
    center.addObserver(b, &Observer::callHook, "n");
    center.addObserver(c, &Observer::callHook, "n");
    std::weak_ptr<Observer> weakC = c;
    c.reset();

    center.postNotificationName("n");
    // a runs, removes itself, frees c and adds late. b still runs, c is gone before its turn, and
    // late is added mid-delivery and so is not called in this post.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"a", "b"}));
    // The center did not hold c alive during delivery.
    EXPECT_TRUE(weakC.expired());
    log.entries.clear();
    center.postNotificationName("n");
    // On the next post a stays removed and late, registered last, is called after b.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"b", "late"}));
}

TEST(NSNotificationCenterTest, ObserverRemovingAnotherDuringDeliveryStopsIt) {
    NSNotificationCenter center;
    Log log;
    auto a = std::make_shared<Observer>("a", log);
    auto b = std::make_shared<Observer>("b", log);
    // removeObserver is given the shared_ptr here, while an earlier test passes the raw pointer.
    a->onNotify = [&] { center.removeObserver(b); };
    center.addObserver(a, &Observer::callHook, "n");
    center.addObserver(b, &Observer::callHook, "n");
    center.postNotificationName("n");
    // b was removed by a before its turn came in the same post, so it is skipped.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"a"}));
}

TEST(NSNotificationCenterTest, ObserverReleasedDuringItsOwnCallFinishesSafely) {
    NSNotificationCenter center;
    Log log;
    auto a = std::make_shared<Observer>("a", log);
    std::weak_ptr<Observer> weakA = a;
    a->onNotify = [&] { a.reset(); }; // drops the last outside reference mid-call
    // A temporary from lock() is passed, so once it dies the test's a is the only strong
    // reference.
    center.addObserver(weakA.lock(), &Observer::callHook, "n");
    center.postNotificationName("n");
    // The observer was destroyed after its own call reset a.
    EXPECT_TRUE(weakA.expired());
    center.postNotificationName("n");
    // Only one entry: the second post finds the observer gone and calls nothing.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"a"}));
}

TEST(NSNotificationCenterTest, RemoveObserverEndsAllItsRegistrations) {
    NSNotificationCenter center;
    Log log;
    auto a = std::make_shared<Observer>("a", log);
    center.addObserver(a, &Observer::fontSizeDidChange, "n");
    center.addObserver(a, &Observer::withNotification, "m");
    // One call ends both of a's registrations, though they are for different names.
    center.removeObserver(a);
    center.postNotificationName("n");
    center.postNotificationName("m");
    EXPECT_TRUE(log.entries.empty());
}

TEST(NSNotificationCenterTest, BlockRegistrationLastsWhileItsTokenIsKept) {
    NSNotificationCenter center;
    int calls = 0;
    // No sender filter; the returned token controls how long the block stays registered.
    auto token = center.addObserverForName("n", nullptr, [&](const NSNotification&) { ++calls; });
    center.postNotificationName("n");
    token.reset();
    center.postNotificationName("n");
    // After the token is reset, the second post no longer calls the block.
    EXPECT_EQ(calls, 1);
}

} // namespace
