#pragma once

#include "platform/uikit/layout/Variable.h"

#include <utility>

namespace layout {

// coefficient * variable.
class Term {
public:
    Term(Variable variable, double coefficient = 1.0)
        : variable_(std::move(variable))
        , coefficient_(coefficient) {}

    const Variable& variable() const { return variable_; }
    double coefficient() const { return coefficient_; }
    double value() const { return coefficient_ * variable_.value(); }

private:
    Variable variable_;
    double coefficient_;
};

} // namespace layout
