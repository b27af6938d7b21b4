#pragma once

#include "platform/uikit/layout/Term.h"

#include <vector>

namespace layout {

// A linear expression: a sum of terms plus a constant. Variables, terms and numbers convert to
// expressions implicitly, so `2.0 * a + b - 8.0` reads as written.
class Expression {
public:
    Expression(double constant = 0.0)
        : constant_(constant) {}
    Expression(const Variable& variable)
        : terms_{Term(variable)} {}
    Expression(const Term& term)
        : terms_{term} {}
    Expression(std::vector<Term> terms, double constant = 0.0)
        : terms_(std::move(terms))
        , constant_(constant) {}

    const std::vector<Term>& terms() const { return terms_; }
    double constant() const { return constant_; }
    // The value at the variables' current values.
    double value() const;
    // Same expression with the terms of each variable summed into one.
    Expression reduced() const;

private:
    std::vector<Term> terms_;
    double constant_ = 0.0;
};

Expression operator*(const Expression& e, double k);
Expression operator*(double k, const Expression& e);
Expression operator/(const Expression& e, double k);
Expression operator-(const Expression& e);
Expression operator+(const Expression& a, const Expression& b);
Expression operator-(const Expression& a, const Expression& b);

} // namespace layout
