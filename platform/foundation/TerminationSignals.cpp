#include "platform/foundation/TerminationSignals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::mutex mutex;
std::vector<std::pair<std::uint64_t, std::function<void()>>>& handlers() {
    static std::vector<std::pair<std::uint64_t, std::function<void()>>> list;
    return list;
}
std::uint64_t nextToken = 1;
pid_t installedIn = 0;
int pipeWrite = -1;
volatile std::sig_atomic_t received = 0;

extern "C" void onTerminationSignal(int signal) {
    if (received) {
        // Asked twice: stop waiting for the save.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    received = 1;
    int savedErrno = errno;
    auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] auto written = write(pipeWrite, &byte, 1);
    errno = savedErrno;
}

void watch(int pipeRead) {
    unsigned char byte = 0;
    for (;;) {
        ssize_t count = read(pipeRead, &byte, 1);
        if (count == 1) {
            break;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        return; // the pipe is gone: nothing more to watch
    }
    std::vector<std::function<void()>> flushes;
    {
        std::lock_guard lock(mutex);
        for (auto& [token, handler] : handlers()) {
            flushes.push_back(handler);
        }
    }
    for (auto& flush : flushes) {
        flush();
    }
    std::signal(byte, SIG_DFL);
    std::raise(byte);
}

void installIfNeeded() {
    if (installedIn == getpid()) {
        return;
    }
    installedIn = getpid();
    received = 0;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return; // without a pipe the signals keep their default action
    }
    pipeWrite = fds[1];
    std::thread(watch, fds[0]).detach();
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction previous {};
        sigaction(signal, nullptr, &previous);
        if (previous.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = onTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(signal, &action, nullptr);
    }
}

} // namespace

std::uint64_t TerminationSignals::addFlushHandler(std::function<void()> handler) {
    std::lock_guard lock(mutex);
    installIfNeeded();
    std::uint64_t token = nextToken++;
    handlers().emplace_back(token, std::move(handler));
    return token;
}

void TerminationSignals::removeFlushHandler(std::uint64_t token) {
    std::lock_guard lock(mutex);
    std::erase_if(handlers(), [token](const auto& entry) { return entry.first == token; });
}
