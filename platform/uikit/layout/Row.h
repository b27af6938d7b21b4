#pragma once

#include "platform/uikit/layout/Symbol.h"

#include <utility>
#include <vector>

namespace layout {

// One row of the tableau: `basic = constant + sum(coefficient * symbol)`. Cells are kept sorted
// by symbol so that merging two rows is linear and iteration order is fixed.
class Row {
public:
    using Cell = std::pair<Symbol, double>;

    explicit Row(double constant = 0.0)
        : constant_(constant) {}

    const std::vector<Cell>& cells() const { return cells_; }
    double constant() const { return constant_; }
    double coefficientFor(Symbol symbol) const;

    // Adds to the constant and returns the new constant.
    double add(double value) { return constant_ += value; }
    // Adds coefficient * symbol, dropping the cell if it becomes (nearly) zero.
    void insert(Symbol symbol, double coefficient = 1.0);
    // Adds coefficient * other, constant included.
    void insert(const Row& other, double coefficient = 1.0);
    void remove(Symbol symbol);
    void reverseSign();
    // Rewrites `0 = row` as `symbol = ...`; symbol must have a cell.
    void solveFor(Symbol symbol);
    // Rewrites `lhs = row` as `rhs = ...`.
    void solveFor(Symbol lhs, Symbol rhs);
    // Replaces symbol by the expression of row.
    void substitute(Symbol symbol, const Row& row);

private:
    std::vector<Cell>::iterator find(Symbol symbol);

    std::vector<Cell> cells_;
    double constant_;
};

bool nearZero(double value);

} // namespace layout
