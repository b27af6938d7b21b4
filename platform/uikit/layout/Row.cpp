#include "platform/uikit/layout/Row.h"

#include <algorithm>
#include <cmath>

namespace layout {

bool nearZero(double value) {
    return std::fabs(value) < 1.0e-8;
}

std::vector<Row::Cell>::iterator Row::find(Symbol symbol) {
    return std::lower_bound(cells_.begin(), cells_.end(), symbol,
                            [](const Cell& cell, Symbol s) { return cell.first < s; });
}

double Row::coefficientFor(Symbol symbol) const {
    auto it = std::lower_bound(cells_.begin(), cells_.end(), symbol,
                               [](const Cell& cell, Symbol s) { return cell.first < s; });
    return it != cells_.end() && it->first == symbol ? it->second : 0.0;
}

void Row::insert(Symbol symbol, double coefficient) {
    auto it = find(symbol);
    if (it != cells_.end() && it->first == symbol) {
        it->second += coefficient;
        if (nearZero(it->second)) {
            cells_.erase(it);
        }
    } else if (!nearZero(coefficient)) {
        cells_.insert(it, {symbol, coefficient});
    }
}

void Row::insert(const Row& other, double coefficient) {
    constant_ += other.constant_ * coefficient;
    if (other.cells_.empty()) {
        return;
    }
    std::vector<Cell> merged;
    merged.reserve(cells_.size() + other.cells_.size());
    auto a = cells_.begin();
    auto b = other.cells_.begin();
    while (a != cells_.end() || b != other.cells_.end()) {
        if (b == other.cells_.end() || (a != cells_.end() && a->first < b->first)) {
            merged.push_back(*a++);
        } else if (a == cells_.end() || b->first < a->first) {
            double value = b->second * coefficient;
            if (!nearZero(value)) {
                merged.emplace_back(b->first, value);
            }
            ++b;
        } else {
            double value = a->second + b->second * coefficient;
            if (!nearZero(value)) {
                merged.emplace_back(a->first, value);
            }
            ++a;
            ++b;
        }
    }
    cells_ = std::move(merged);
}

void Row::remove(Symbol symbol) {
    auto it = find(symbol);
    if (it != cells_.end() && it->first == symbol) {
        cells_.erase(it);
    }
}

void Row::reverseSign() {
    constant_ = -constant_;
    for (auto& cell : cells_) {
        cell.second = -cell.second;
    }
}

void Row::solveFor(Symbol symbol) {
    auto it = find(symbol);
    double factor = -1.0 / it->second;
    cells_.erase(it);
    constant_ *= factor;
    for (auto& cell : cells_) {
        cell.second *= factor;
    }
}

void Row::solveFor(Symbol lhs, Symbol rhs) {
    insert(lhs, -1.0);
    solveFor(rhs);
}

void Row::substitute(Symbol symbol, const Row& row) {
    auto it = find(symbol);
    if (it == cells_.end() || !(it->first == symbol)) {
        return;
    }
    double coefficient = it->second;
    cells_.erase(it);
    insert(row, coefficient);
}

} // namespace layout
