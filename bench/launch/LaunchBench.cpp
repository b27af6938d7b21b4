// The whole program as a process on an X display (run under xvfb-run -a), beside the bare window
// of the same stack (BareWindow.cpp) and the platform's demo window, with the preferences of a
// heavy user: every sign answered, favourites, the prompts' dates.
// - BM_LaunchToFirstFrame: from starting the process to its first presented frame, and the
//   resident memory a second later, once its background loading has settled; a returning user's
//   launches (its cache filled by a first launch, which is reported apart as "cold").
// - BM_Session: a returning learner's session in one process: idle on the main menu for 10 s, then
// on a
//   question page for 10 s (wake-ups and CPU time; the bare window idles as long), then 200
//   answers through the practice parts, and the resident memory after them.
// Figures are also printed as ratios to the bare program.

#include "launch/ProgramWindow.h"
#include "launch/RunningProgram.h"

#include "catalogue/AppData.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListCodec.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Colour = ProgramWindow::Colour;
using Shot = ProgramWindow::Shot;

constexpr double kIdleSeconds = 10;
constexpr int kAnswers = 200;
// The window at scale 1, in pixels: where things are on its screens.
constexpr Colour kWhite{255, 255, 255};
constexpr Colour kCard{242, 242, 247};   // an unanswered choice, the results' plain buttons
constexpr Colour kBlue{11, 92, 213};     // the practice tile, the continue button
constexpr Colour kRed{208, 49, 45};      // the mistakes tile, a wrong choice
constexpr Colour kGreen{27, 127, 59};    // a right choice
constexpr Colour kCircle{199, 199, 204}; // a topic's progress circle on the practice list
constexpr Colour kBadge{23, 55, 107};    // the house ad's badges

std::filesystem::path scratchHome(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("vored-launch-bench-" + std::to_string(getpid())) / name;
}

// The preferences of a learner who has answered every sign (some of them wrong lately), kept
// favourites, set the options and seen the prompts.
void writeHeavyUserPreferences(const std::filesystem::path& home) {
    const auto& signs = AppData::shared().signs;
    std::vector<std::pair<std::string, std::int64_t>> answers;
    std::vector<std::string> favourites;
    for (std::size_t i = 0; i < signs.size(); ++i) {
        answers.emplace_back(std::string(signs[i].id), std::int64_t(i % 4));
        if (i % 9 == 0) {
            favourites.emplace_back(signs[i].id);
        }
    }
    NSDate lastWeek = NSDate::now().dateByAddingTimeInterval(-7 * 86400);
    PropertyList::Dictionary preferences{
        {"lastAnswers", PropertyList::integerDictionary(answers)},
        {"totalCorrectCount", PropertyList::integer(1480)},
        {"marathonScore", PropertyList::integer(97)},
        {"favorites", PropertyList::stringArray(favourites)},
        {"fontSize", PropertyList::integer(1)},
        {"orderSigns", PropertyList::boolean(true)},
        {"reviewDate", PropertyList::date(lastWeek)},
        {"tavrixTipDate", PropertyList::date(lastWeek)},
        {"olvemarTipDate", PropertyList::date(lastWeek)},
    };
    auto folder = home / "config" / "vored";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Preferences.plist") << PropertyListCodec::encode(preferences);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

bool hasDisplay(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("needs an X server: run under xvfb-run -a");
        return false;
    }
    return true;
}

struct Launched {
    double firstFrameMs = 0;
    double residentMiB = 0;
};

std::optional<Launched> launchOnce(const std::string& program, const std::filesystem::path& home) {
    auto running = RunningProgram::start(program, home, {"VORED_SCALE=1"});
    if (!running) {
        return std::nullopt;
    }
    auto firstFrame = running->waitForFirstFrame();
    if (!firstFrame) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), running->output().c_str());
        return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    return Launched{*firstFrame, running->residentMiB()};
}

void BM_LaunchToFirstFrame(benchmark::State& state) {
    if (!hasDisplay(state)) {
        return;
    }
    // The heavy user has run the program before: its cache (the rasterised pictures) is warm.
    // The first launch, with an empty cache, is measured on its own.
    auto home = scratchHome("launch");
    std::filesystem::remove_all(home);
    writeHeavyUserPreferences(home / "app");
    auto cold = launchOnce(VORED_BENCH_APPLICATION, home / "app");
    if (!cold) {
        state.SkipWithError("the program did not present a frame");
        return;
    }
    std::vector<double> bareMs, appMs, demoMs, bareMiB, appMiB, demoMiB;
    for (auto _ : state) {
        for (const char* folder : {"bare", "demo", "app/config", "app/data"}) {
            std::filesystem::remove_all(home / folder);
        }
        writeHeavyUserPreferences(home / "app");
        // Alternate, so that all see the same machine state.
        auto bare = launchOnce(VORED_BENCH_BARE_WINDOW, home / "bare");
        auto app = launchOnce(VORED_BENCH_APPLICATION, home / "app");
        auto demo = launchOnce(VORED_BENCH_DEMO, home / "demo");
        if (!bare || !app || !demo) {
            state.SkipWithError("a program did not present a frame");
            return;
        }
        bareMs.push_back(bare->firstFrameMs);
        appMs.push_back(app->firstFrameMs);
        demoMs.push_back(demo->firstFrameMs);
        bareMiB.push_back(bare->residentMiB);
        appMiB.push_back(app->residentMiB);
        demoMiB.push_back(demo->residentMiB);
    }
    state.counters["bareFirstFrameMs"] = median(bareMs);
    state.counters["appFirstFrameMs"] = median(appMs);
    state.counters["firstFrameRatio"] = median(appMs) / median(bareMs);
    state.counters["bareResidentMiB"] = median(bareMiB);
    state.counters["appResidentMiB"] = median(appMiB);
    state.counters["residentRatio"] = median(appMiB) / median(bareMiB);
    state.counters["demoFirstFrameRatio"] = median(demoMs) / median(bareMs);
    state.counters["demoResidentRatio"] = median(demoMiB) / median(bareMiB);
    state.counters["coldFirstFrameMs"] = cold->firstFrameMs;
    state.counters["coldResidentMiB"] = cold->residentMiB;
    std::filesystem::remove_all(home.parent_path());
}
BENCHMARK(BM_LaunchToFirstFrame)->Iterations(11)->Unit(benchmark::kMillisecond);

struct Idle {
    double wakeUps = 0;
    double cpuMs = 0;
};

Idle idleFor(const RunningProgram& program, double seconds) {
    long long sleeps = program.sleeps();
    double cpu = program.cpuSeconds();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return {double(program.sleeps() - sleeps), (program.cpuSeconds() - cpu) * 1000};
}

// Drives the program's window as a learner does, deciding from screenshots; every step waits
// for the screen to be at rest (two equal shots in a row) and has a deadline.
class Learner {
public:
    explicit Learner(ProgramWindow& window)
        : window_(window) {}

    // The screen at rest that `test` accepts, or empty after `timeoutSeconds`.
    template <class Test>
    auto waitFor(Test test, double timeoutSeconds = 10) -> decltype(test(std::declval<Shot>())) {
        auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
        std::optional<Shot> previous;
        while (std::chrono::steady_clock::now() < deadline) {
            auto shot = window_.shot();
            if (shot && previous && *shot == *previous) {
                if (auto result = test(*shot)) {
                    last_ = *shot;
                    return result;
                }
            }
            previous = std::move(shot);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return {};
    }

    bool openPractice() {
        if (!waitFor(mainMenu)) {
            return false;
        }
        window_.click(195, 140); // "Тренировка"
        return bool(waitFor(practiceList));
    }

    bool openFirstPart() {
        window_.click(150, 181); // topic 1, part 1
        return bool(waitFor(freshQuestion));
    }

    // Answers (always the first choice) until `count` answers are given, going through each
    // part's results back to the practice list and into the part again.
    bool answer(int count) {
        while (answers_ < count) {
            auto screen = waitFor([](const Shot& shot) -> std::optional<int> {
                if (auto top = freshQuestion(shot)) {
                    return 1;
                }
                if (continueShown(shot)) {
                    return 2;
                }
                if (resultsShown(shot)) {
                    return 3;
                }
                if (practiceList(shot)) {
                    return 4;
                }
                if (closableAd(shot)) {
                    return 5;
                }
                return std::nullopt;
            });
            if (!screen) {
                return false;
            }
            Shot before = last_;
            switch (*screen) {
            case 1:
                window_.click(195, *freshQuestion(last_) + 15);
                ++answers_;
                break;
            case 2:
                window_.click(195, 808); // continue
                break;
            case 3:
                window_.click(195, 803); // "Закрыть"
                break;
            case 4:
                window_.click(150, 181);
                break;
            case 5:
                window_.click(357, 33); // the house ad's close button
                break;
            }
            if (!waitFor([&](const Shot& shot) { return shot == before ? 0 : 1; })) {
                return false;
            }
        }
        return true;
    }

    int answers() const { return answers_; }

    // The screen as it is now, as a PPM file: to see where a run got stuck.
    void saveShot(const std::filesystem::path& path) const {
        auto shot = window_.shot();
        if (!shot) {
            return;
        }
        std::ofstream file(path, std::ios::binary);
        file << "P6\n" << shot->width << " " << shot->height << "\n255\n";
        for (int y = 0; y < shot->height; ++y) {
            for (int x = 0; x < shot->width; ++x) {
                for (int channel : shot->at(x, y)) {
                    file.put(char(channel));
                }
            }
        }
    }

private:
    // The first run of at least `length` pixels of `colour` down column x, from y0: its top.
    static std::optional<int> runDown(const Shot& shot, int x, const Colour& colour, int y0, int y1,
                                      int length) {
        int top = -1;
        for (int y = y0; y < y1; ++y) {
            if (near(shot.at(x, y), colour, 6)) {
                if (top < 0) {
                    top = y;
                }
                if (y - top + 1 >= length) {
                    return top;
                }
            } else {
                top = -1;
            }
        }
        return std::nullopt;
    }

    static std::optional<bool> mainMenu(const Shot& shot) {
        return near(shot.at(22, 140), kBlue) && near(shot.at(22, 300), kRed) ? std::optional(true)
                                                                             : std::nullopt;
    }
    static std::optional<bool> practiceList(const Shot& shot) {
        return near(shot.at(34, 126), kCircle) && near(shot.at(5, 181), kWhite)
                   ? std::optional(true)
                   : std::nullopt;
    }
    static bool continueShown(const Shot& shot) {
        return near(shot.at(195, 808), kBlue, 6) && near(shot.at(120, 808), kBlue, 6);
    }
    static bool resultsShown(const Shot& shot) {
        return near(shot.at(195, 803), kCard) && near(shot.at(195, 743), kCard) &&
               near(shot.at(5, 803), kWhite);
    }
    // A house ad that can be closed: its badges, the close button's cross.
    static bool closableAd(const Shot& shot) {
        if (!near(shot.at(20, 33), kBadge, 4) || !near(shot.at(345, 33), kBadge, 4)) {
            return false;
        }
        for (auto [x, y] : {std::pair{351, 27}, {362, 27}, {351, 38}, {362, 38}}) {
            if (!near(shot.at(x, y), kWhite, 24)) {
                return false;
            }
        }
        return true;
    }
    // A question page with no answer yet: the top of its first choice.
    static std::optional<int> freshQuestion(const Shot& shot) {
        if (continueShown(shot)) {
            return std::nullopt;
        }
        auto card = runDown(shot, 22, kCard, 98, shot.height - 60, 30);
        for (const Colour& answered : {kRed, kGreen}) {
            auto other = runDown(shot, 22, answered, 98, shot.height - 60, 30);
            if (other && (!card || *other < *card)) {
                return std::nullopt;
            }
        }
        return card;
    }

    ProgramWindow& window_;
    Shot last_;
    int answers_ = 0;
};

void BM_Session(benchmark::State& state) {
    if (!hasDisplay(state)) {
        return;
    }
    for (auto _ : state) {
        auto home = scratchHome("session");
        std::filesystem::remove_all(home);
        writeHeavyUserPreferences(home / "app");
        // A returning user: one launch before has filled the cache (what it showed).
        if (!launchOnce(VORED_BENCH_APPLICATION, home / "app")) {
            state.SkipWithError("the program did not present a frame");
            return;
        }
        writeHeavyUserPreferences(home / "app");

        auto bare = RunningProgram::start(VORED_BENCH_BARE_WINDOW, home / "bare");
        if (!bare || !bare->waitForFirstFrame()) {
            state.SkipWithError("the bare window did not present a frame");
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
        state.counters["bareResidentMiB"] = bare->residentMiB();
        Idle bareIdle = idleFor(*bare, kIdleSeconds);
        state.counters["bareIdleWakeUps"] = bareIdle.wakeUps;
        state.counters["bareIdleCpuMs"] = bareIdle.cpuMs;
        bare.reset();

        auto app = RunningProgram::start(VORED_BENCH_APPLICATION, home / "app", {"VORED_SCALE=1"});
        if (!app || !app->waitForFirstFrame()) {
            state.SkipWithError("the program did not present a frame");
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
        state.counters["launchResidentMiB"] = app->residentMiB();
        auto window = ProgramWindow::find(app->pid());
        if (!window) {
            state.SkipWithError("the program's window was not found");
            return;
        }
        Learner learner(*window);
        Idle menu = idleFor(*app, kIdleSeconds);
        state.counters["menuIdleWakeUps"] = menu.wakeUps;
        state.counters["menuIdleCpuMs"] = menu.cpuMs;
        if (!learner.openPractice() || !learner.openFirstPart()) {
            state.SkipWithError("the practice's first question did not show");
            return;
        }
        Idle question = idleFor(*app, kIdleSeconds);
        state.counters["questionIdleWakeUps"] = question.wakeUps;
        state.counters["questionIdleCpuMs"] = question.cpuMs;
        bool answered = learner.answer(kAnswers);
        state.counters["answers"] = learner.answers();
        if (!answered) {
            auto path = std::filesystem::temp_directory_path() / "vored-session-stuck.ppm";
            learner.saveShot(path);
            std::fprintf(stderr, "stuck after %d answers: %s\n", learner.answers(), path.c_str());
            state.SkipWithError("a screen did not come while answering");
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
        state.counters["answersResidentMiB"] = app->residentMiB();
        state.counters["launchResidentRatio"] =
            state.counters["launchResidentMiB"] / state.counters["bareResidentMiB"];
        state.counters["answersResidentRatio"] =
            state.counters["answersResidentMiB"] / state.counters["bareResidentMiB"];
        app.reset();
        std::filesystem::remove_all(home.parent_path());
    }
}
BENCHMARK(BM_Session)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
