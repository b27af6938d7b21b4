#pragma once

#include <cstdint>

namespace layout {

// A column of the tableau. External symbols stand for variables; slack and error symbols are
// restricted to non-negative values; dummy symbols mark required equalities and never pivot.
class Symbol {
public:
    enum class Type : std::uint8_t { invalid, external, slack, error, dummy };

    Symbol() = default;
    Symbol(Type type, std::uint64_t id)
        : id_(id)
        , type_(type) {}

    std::uint64_t id() const { return id_; }
    Type type() const { return type_; }
    bool isValid() const { return type_ != Type::invalid; }
    // Slack and error symbols may enter the basis; external symbols are unrestricted.
    bool isPivotable() const { return type_ == Type::slack || type_ == Type::error; }
    bool isRestricted() const { return type_ != Type::external; }

    // Ids are unique across types, so ordering by id alone gives Bland's rule its fixed order.
    friend bool operator<(Symbol a, Symbol b) { return a.id_ < b.id_; }
    friend bool operator==(Symbol a, Symbol b) { return a.id_ == b.id_; }

private:
    std::uint64_t id_ = 0;
    Type type_ = Type::invalid;
};

} // namespace layout
