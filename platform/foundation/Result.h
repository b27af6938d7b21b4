#pragma once

#include "platform/foundation/FatalError.h"

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

// Why an operation failed: a sentence for the log, and the errno value when the system refused
// (0 otherwise).
struct Failure {
    std::string message;
    int code = 0;
};

// The outcome of an operation that can fail in a way the caller must handle: its value, or a
// Failure. Every recoverable failure of the platform comes back this way; the caller must look.
template <class T = void> class [[nodiscard]] Result {
public:
    Result(T value)
        : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure)
        : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only for a result that is ok.
    T& value() & { return std::get<0>(checked()); }
    const T& value() const& { return std::get<0>(checked()); }
    T&& value() && { return std::get<0>(std::move(checked())); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // Only for a result that is not ok.
    const Failure& failure() const {
        if (ok()) {
            fatalError("a successful result has no failure");
        }
        return std::get<1>(state_);
    }
    const std::string& message() const { return failure().message; }
    int code() const { return failure().code; }

private:
    std::variant<T, Failure>& checked() {
        if (!ok()) {
            fatalError("the value of a failed result: " + std::get<1>(state_).message);
        }
        return state_;
    }
    const std::variant<T, Failure>& checked() const { return const_cast<Result*>(this)->checked(); }

    std::variant<T, Failure> state_;
};

// The outcome of an operation that yields nothing but can fail.
template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure)
        : failed_(true)
        , failure_(std::move(failure)) {}
    static Result success() { return {}; }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }

    // Only for a result that is not ok.
    const Failure& failure() const {
        if (ok()) {
            fatalError("a successful result has no failure");
        }
        return failure_;
    }
    const std::string& message() const { return failure().message; }
    int code() const { return failure().code; }

private:
    bool failed_ = false;
    Failure failure_;
};
