#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <sys/types.h>
#include <vector>

typedef struct _XDisplay Display;

// The window of a running program on the X display, as a user sees it: screenshots read
// straight from the server and clicks through xdotool, which moves the real pointer.
class ProgramWindow {
public:
    using Colour = std::array<int, 3>; // 0-255 red, green, blue

    // A screenshot of the window.
    struct Shot {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels; // 0xRRGGBB
        Colour at(int x, int y) const;
        bool operator==(const Shot&) const = default;
    };

    // The visible window of process `pid`, waiting up to `timeoutSeconds` for it to appear.
    static std::optional<ProgramWindow> find(pid_t pid, double timeoutSeconds = 20);
    ProgramWindow(ProgramWindow&&) noexcept;
    ~ProgramWindow();

    std::optional<Shot> shot() const;
    void click(int x, int y) const;

private:
    struct DisplayCloser {
        void operator()(Display* display) const;
    };
    ProgramWindow(std::unique_ptr<Display, DisplayCloser> display, unsigned long window)
        : display_(std::move(display))
        , window_(window) {}

    std::unique_ptr<Display, DisplayCloser> display_;
    unsigned long window_ = 0;
};

// Whether each channel of `a` is within `tolerance` of `b`'s.
bool near(const ProgramWindow::Colour& a, const ProgramWindow::Colour& b, int tolerance = 8);
