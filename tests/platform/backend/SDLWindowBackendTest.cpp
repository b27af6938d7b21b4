#include "platform/backend/SDLWindowBackend.h"
#include "RecordingView.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/UIApplicationNotifications.h"
#include "platform/uikit/UIScrollView.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// SDL's dummy video driver: a real window surface and event queue, without a display.
class SDLWindowBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        environment.set("SDL_VIDEODRIVER", "dummy");
        environment.set("VORED_SCALE", "2");
        auto created = SDLWindowBackend::create({});
        ASSERT_TRUE(created.ok()) << created.message();
        backend = std::move(created).value();
        ASSERT_NE(backend, nullptr);
        root = std::make_shared<RecordingView>();
        backend->host().setRootView(root);
    }

    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    void pushMouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = SDL_GetWindowID(backend->sdlWindow());
            event.motion.x = x;
            event.motion.y = y;
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.windowID = SDL_GetWindowID(backend->sdlWindow());
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        push(event);
    }
    void pushWindowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(backend->sdlWindow());
        event.window.event = what;
        push(event);
    }
    void pushQuit() {
        SDL_Event event{};
        event.type = SDL_QUIT;
        push(event);
    }

    ScopedEnvironment environment;
    std::unique_ptr<SDLWindowBackend> backend;
    std::shared_ptr<RecordingView> root;
};

TEST_F(SDLWindowBackendTest, AForcedScaleKeepsThePointsAndMultipliesThePixels) {
    EXPECT_DOUBLE_EQ(backend->host().scale(), 2);
    EXPECT_EQ(backend->host().size(), (CGSize{390, 844}));
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(backend->sdlWindow(), &width, &height);
    EXPECT_EQ(width, 780);
    EXPECT_EQ(height, 1688);
    EXPECT_EQ(root->traitCollection().displayScale, 2);
}

TEST_F(SDLWindowBackendTest, TheMouseIsOneFingerInPoints) {
    pushMouse(SDL_MOUSEBUTTONDOWN, 200, 300);
    pushMouse(SDL_MOUSEMOTION, 220, 340);
    pushMouse(SDL_MOUSEBUTTONUP, 220, 340);
    pushMouse(SDL_MOUSEMOTION, 400, 400); // hovering: no touch
    pushQuit();
    backend->run();
    EXPECT_EQ(root->events,
              (std::vector<std::string>{"began 100,150", "moved 110,170", "ended 110,170"}));
}

TEST_F(SDLWindowBackendTest, TouchScreenFingersAreTouchesAndTheWheelScrolls) {
    auto scrollView = std::make_shared<UIScrollView>(CGRectMake(0, 422, 390, 422));
    scrollView->setContentSize({390, 3000});
    root->addSubview(scrollView);

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    finger.tfinger.x = 0.5f; // fractions of the window
    finger.tfinger.y = 0.25f;
    push(finger);
    finger.type = SDL_FINGERUP;
    push(finger);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = SDL_GetWindowID(backend->sdlWindow());
    wheel.wheel.y = -1; // one notch towards the user: further down the content
    wheel.wheel.preciseY = -1;
    wheel.wheel.mouseX = 200; // window units: points times two
    wheel.wheel.mouseY = 1200;
    push(wheel);
    wheel.wheel.mouseY = 200; // over the top half: no scroll view there
    push(wheel);
    pushQuit();
    backend->run();

    EXPECT_EQ(root->events, (std::vector<std::string>{"began 195,211", "ended 195,211"}));
    EXPECT_GT(scrollView->contentOffset().y, 0);
    EXPECT_LT(scrollView->contentOffset().y, 100);
}

TEST_F(SDLWindowBackendTest, MinimisingAndRestoringPostBackgroundAndForeground) {
    std::vector<std::string> posted;
    auto record = [&](std::string_view name) {
        return NSNotificationCenter::defaultCenter().addObserverForName(
            name, nullptr, [&posted, name](const NSNotification&) { posted.emplace_back(name); });
    };
    auto background = record(UIApplicationDidEnterBackgroundNotification);
    auto foreground = record(UIApplicationWillEnterForegroundNotification);

    pushWindowEvent(SDL_WINDOWEVENT_RESTORED); // shown from the start: not a return
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    pushQuit();
    backend->run();

    EXPECT_EQ(posted, (std::vector<std::string>{
                          std::string(UIApplicationDidEnterBackgroundNotification),
                          std::string(UIApplicationWillEnterForegroundNotification)}));
    // The press that was down when the window went away ended as cancelled.
    EXPECT_EQ(root->events, (std::vector<std::string>{"began 50,50", "cancelled 50,50"}));
}

TEST_F(SDLWindowBackendTest, AnIdleWindowDrawsOnceAndSleepsUntilWokenFromAnotherThread) {
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        DispatchQueue::main().async([&] { backend->stop(); });
    });
    backend->run(); // returns only once the posted work has run
    poster.join();
    EXPECT_EQ(backend->framesDrawn(), 1u);
    // Woken by the posted work, and perhaps by the window's first events; never by polling.
    EXPECT_LE(backend->wakeUps(), 3u);
}

TEST_F(SDLWindowBackendTest, WorkPostedFromOtherThreadsWakesTheWindowWithoutCallingSDLThere) {
    // SDL wakes its X11 wait from another thread with an event sent to the window on a second
    // connection, which can reach the X server after the window is gone as the program closes.
    struct Watch {
        std::thread::id mainThread = std::this_thread::get_id();
        std::atomic<int> fromOtherThreads{0};
    } watch;
    auto onEvent = [](void* data, SDL_Event*) {
        auto* watch = static_cast<Watch*>(data);
        if (std::this_thread::get_id() != watch->mainThread) {
            ++watch->fromOtherThreads;
        }
        return 0;
    };
    SDL_AddEventWatch(onEvent, &watch);
    constexpr int posts = 100;
    int ran = 0;
    std::atomic<bool> running{false};
    std::thread poster([&] {
        DispatchQueue::main().async([&] { running = true; });
        while (!running) { // past the first frame: the loop sleeps between the posts
            std::this_thread::yield();
        }
        for (int i = 0; i < posts; ++i) {
            DispatchQueue::main().async([&] { ++ran; });
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        DispatchQueue::main().async([&] { backend->stop(); });
    });
    backend->run();
    poster.join();
    SDL_DelEventWatch(onEvent, &watch);
    EXPECT_EQ(ran, posts);
    EXPECT_EQ(watch.fromOtherThreads, 0);
}

TEST(SDLWindowBackendErrorTest, NoDisplayIsAOneLineError) {
    ScopedEnvironment environment;
    environment.unset("DISPLAY");
    environment.unset("WAYLAND_DISPLAY");
    environment.unset("SDL_VIDEODRIVER");
    auto created = SDLWindowBackend::create({});
    ASSERT_FALSE(created.ok());
    EXPECT_FALSE(created.message().empty());
    EXPECT_EQ(created.message().find('\n'), std::string::npos);
}

TEST(SDLWindowBackendScaleTest, OnlyUsableScalesAreTakenFromTheEnvironment) {
    struct Case {
        const char* value;
        std::optional<double> expected;
    };
    for (const Case& c :
         {Case{"2", 2.0}, Case{"1.5", 1.5}, Case{"", std::nullopt}, Case{"abc", std::nullopt},
          Case{"2x", std::nullopt}, Case{"0", std::nullopt}, Case{"-1", std::nullopt},
          Case{"inf", std::nullopt}, Case{"100", std::nullopt}}) {
        ScopedEnvironment environment;
        environment.set("VORED_SCALE", c.value);
        EXPECT_EQ(SDLWindowBackend::scaleFromEnvironment(), c.expected) << c.value;
    }
}

} // namespace
