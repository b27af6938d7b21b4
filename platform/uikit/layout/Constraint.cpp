#include "platform/uikit/layout/Constraint.h"

#include <cmath>

namespace layout {

Constraint::Constraint(const Expression& expression, RelationalOperator op, double strength)
    : data_(
          std::make_shared<const Data>(Data{expression.reduced(), op, strength::clip(strength)})) {
}

Constraint::Constraint(const Constraint& other, double strength)
    : data_(std::make_shared<const Data>(
          Data{other.expression(), other.op(), strength::clip(strength)})) {
}

bool Constraint::violated() const {
    const double tolerance = 1.0e-6;
    double value = data_->expression.value();
    switch (data_->op) {
    case OP_LE:
        return value > tolerance;
    case OP_GE:
        return value < -tolerance;
    case OP_EQ:
        return std::fabs(value) > tolerance;
    }
    return false;
}

Constraint operator==(const Expression& a, const Expression& b) {
    return Constraint(a - b, OP_EQ);
}

Constraint operator<=(const Expression& a, const Expression& b) {
    return Constraint(a - b, OP_LE);
}

Constraint operator>=(const Expression& a, const Expression& b) {
    return Constraint(a - b, OP_GE);
}

Constraint operator|(const Constraint& constraint, double strength) {
    return Constraint(constraint, strength);
}

} // namespace layout
