// The analytics outbox: a small capacity, a file left by an earlier run (maybe cut short by a
// crash), then reports of any length, flushes and restarts. Every flush returns (a hang is a
// libFuzzer timeout), and the file then holds whole lines only, within the capacity, each one a
// line that was there or was sent, with the newest report kept when it fits.
#include "FuzzCheck.h"
#include "FuzzSandbox.h"

#include "platform/analytics/AnalyticsOutbox.h"
#include "platform/analytics/AnalyticsReport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace {

std::string readText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void writeText(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

struct Check {
    std::filesystem::path path;
    std::size_t capacity = 0;
    std::set<std::string> known; // every line that may be in the file
    std::string newest;          // the last line sent, if any
    std::string earlier;         // what the file held before

    void afterFlush() const {
        std::string text = readText(path);
        if (text == earlier) {
            return; // nothing written yet (an earlier run may have had a larger capacity)
        }
        FUZZ_CHECK(text.size() <= capacity,
                   "the file passed its capacity: " + std::to_string(text.size()) + " > " +
                       std::to_string(capacity));
        FUZZ_CHECK(text.empty() || text.back() == '\n', "the file ends in a partial line");
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = text.find('\n', start) + 1;
            FUZZ_CHECK(known.contains(text.substr(start, end - start)),
                       "a line that was never sent: " + text.substr(start, end - start));
            start = end;
        }
        if (newest.size() <= capacity - capacity / 4) {
            FUZZ_CHECK(text.ends_with(newest), "the newest report is missing");
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto folder = fuzzSandbox() / "analytics";
    std::filesystem::remove_all(folder);
    Check check;
    check.path = folder / "outbox.jsonl";
    check.capacity = input.ConsumeIntegralInRange<std::size_t>(16, 2048);

    // What an earlier run left: whole lines, and perhaps one cut short.
    std::string earlier = input.ConsumeRandomLengthString(4096);
    check.earlier = earlier;
    if (!earlier.empty()) {
        writeText(check.path, earlier);
        for (std::size_t start = 0, end; (end = earlier.find('\n', start)) != std::string::npos;
             start = end + 1) {
            check.known.insert(earlier.substr(start, end - start + 1));
        }
    }

    auto outbox = std::make_unique<AnalyticsOutbox>(check.path, check.capacity);
    while (input.remaining_bytes() > 0) {
        switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0:
        case 1: {
            AnalyticsReport report;
            report.time = NSDate(input.ConsumeIntegralInRange(0, 1 << 30));
            report.name = input.ConsumeRandomLengthString(16);
            report.parameters = AnalyticsReport::Parameters{
                {"value",
                 std::string(input.ConsumeIntegralInRange<std::size_t>(0, 2 * check.capacity),
                             'x')}};
            check.newest = report.jsonLine();
            check.known.insert(check.newest);
            outbox->send(report);
            break;
        }
        case 2:
            outbox->flush();
            check.afterFlush();
            break;
        default:
            outbox.reset(); // writes what is queued
            check.afterFlush();
            outbox = std::make_unique<AnalyticsOutbox>(check.path, check.capacity);
            break;
        }
    }
    outbox->flush();
    check.afterFlush();
    return 0;
}
