#include "platform/uikit/layout/Expression.h"

#include <unordered_map>

namespace layout {

double Expression::value() const {
    double result = constant_;
    for (const auto& term : terms_) {
        result += term.value();
    }
    return result;
}

Expression Expression::reduced() const {
    std::vector<Term> terms;
    terms.reserve(terms_.size());
    std::unordered_map<const void*, std::size_t> index;
    for (const auto& term : terms_) {
        auto [it, inserted] = index.try_emplace(term.variable().id(), terms.size());
        if (inserted) {
            terms.push_back(term);
        } else {
            terms[it->second] =
                Term(term.variable(), terms[it->second].coefficient() + term.coefficient());
        }
    }
    return Expression(std::move(terms), constant_);
}

Expression operator*(const Expression& e, double k) {
    std::vector<Term> terms;
    terms.reserve(e.terms().size());
    for (const auto& term : e.terms()) {
        terms.emplace_back(term.variable(), term.coefficient() * k);
    }
    return Expression(std::move(terms), e.constant() * k);
}

Expression operator*(double k, const Expression& e) {
    return e * k;
}

Expression operator/(const Expression& e, double k) {
    return e * (1.0 / k);
}

Expression operator-(const Expression& e) {
    return e * -1.0;
}

Expression operator+(const Expression& a, const Expression& b) {
    std::vector<Term> terms;
    terms.reserve(a.terms().size() + b.terms().size());
    terms.insert(terms.end(), a.terms().begin(), a.terms().end());
    terms.insert(terms.end(), b.terms().begin(), b.terms().end());
    return Expression(std::move(terms), a.constant() + b.constant());
}

Expression operator-(const Expression& a, const Expression& b) {
    return a + (-b);
}

} // namespace layout
