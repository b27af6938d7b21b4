#pragma once

#include "platform/uikit/layout/Expression.h"
#include "platform/uikit/layout/Strength.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace layout {

enum RelationalOperator { OP_LE, OP_GE, OP_EQ };

// `expression() op 0` at a strength. A shared, immutable handle: copies are the same constraint
// to the solver; a constraint of another strength is a new constraint.
class Constraint {
public:
    Constraint() = default;
    Constraint(const Expression& expression, RelationalOperator op,
               double strength = strength::required);
    Constraint(const Constraint& other, double strength);

    bool isNull() const { return !data_; }
    const Expression& expression() const { return data_->expression; }
    RelationalOperator op() const { return data_->op; }
    double strength() const { return data_->strength; }
    bool isRequired() const { return data_->strength >= strength::required; }
    // Whether the variables' current values break it (within a small tolerance).
    bool violated() const;

    bool equals(const Constraint& other) const { return data_ == other.data_; }
    const void* id() const { return data_.get(); }

private:
    struct Data {
        Expression expression;
        RelationalOperator op;
        double strength;
    };
    std::shared_ptr<const Data> data_;
};

struct ConstraintHash {
    std::size_t operator()(const Constraint& c) const { return std::hash<const void*>()(c.id()); }
};
struct ConstraintEqual {
    bool operator()(const Constraint& a, const Constraint& b) const { return a.equals(b); }
};

Constraint operator==(const Expression& a, const Expression& b);
Constraint operator<=(const Expression& a, const Expression& b);
Constraint operator>=(const Expression& a, const Expression& b);
// `(a == b) | strength::weak`: the same relation at another strength.
Constraint operator|(const Constraint& constraint, double strength);

} // namespace layout
