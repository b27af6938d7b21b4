#include "platform/uikit/layout/SolverImpl.h"

#include "platform/foundation/FatalError.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace layout {

namespace {

// The objective's costs are sums and differences of strengths up to nearly `required`, and
// pivots that cancel them leave residue of a few units in the last place of the strongest one
// ever held, growing slowly with the number of pivots. Costs within the first tolerance count as
// zero; a genuine cost is a strength times a ratio of multipliers, far above it. The second bounds
// what rounding can explain at all (see `optimize`).
constexpr double costRelativeTolerance = 1.0e-13;
constexpr double residueRelativeBound = 1.0e-9;

bool isFinite(const Expression& expression) {
    if (!std::isfinite(expression.constant())) {
        return false;
    }
    for (const auto& term : expression.terms()) {
        if (!std::isfinite(term.coefficient())) {
            return false;
        }
    }
    return true;
}

bool allDummies(const Row& row) {
    for (const auto& [symbol, coefficient] : row.cells()) {
        if (symbol.type() != Symbol::Type::dummy) {
            return false;
        }
    }
    return true;
}

Symbol anyPivotableSymbol(const Row& row) {
    for (const auto& [symbol, coefficient] : row.cells()) {
        if (symbol.isPivotable()) {
            return symbol;
        }
    }
    return Symbol();
}

// A symbol to take the artificial variable's place in the basis. A row of dummies alone means
// the new equality follows from the required ones: one dummy then becomes basic.
Symbol exitSymbolForArtificial(const Row& row) {
    if (Symbol symbol = anyPivotableSymbol(row); symbol.isValid()) {
        return symbol;
    }
    for (const auto& [symbol, coefficient] : row.cells()) {
        if (symbol.type() == Symbol::Type::external) {
            return symbol;
        }
    }
    return row.cells().front().first;
}

} // namespace

SolverStatus SolverImpl::addConstraint(const Constraint& constraint) {
    if (constraint.isNull()) {
        return SolverStatus::unknownConstraint;
    }
    if (constraints_.contains(constraint)) {
        return SolverStatus::duplicateConstraint;
    }
    if (!isFinite(constraint.expression())) {
        return SolverStatus::nonFiniteValue;
    }

    Tag tag;
    std::vector<Variable> variables;
    std::vector<Variable> created;
    Row row = createRow(constraint, tag, variables, created);
    auto forgetCreated = [&] {
        for (const auto& variable : created) {
            variables_.erase(variable);
        }
    };

    Symbol subject = chooseSubject(row, tag);
    if (!subject.isValid() && allDummies(row)) {
        // Only required equalities reach here, and they leave the objective untouched.
        if (!nearZero(row.constant())) {
            forgetCreated();
            return SolverStatus::unsatisfiableConstraint;
        }
        subject = tag.marker;
    }

    if (!subject.isValid()) {
        // The artificial pass pivots the whole tableau: keep a copy to restore if it fails.
        RowMap savedRows = rows_;
        Row savedObjective = objective_;
        std::vector<Symbol> savedInfeasible = infeasibleRows_;
        if (!addWithArtificialVariable(row)) {
            rows_ = std::move(savedRows);
            objective_ = std::move(savedObjective);
            infeasibleRows_ = std::move(savedInfeasible);
            forgetCreated();
            return SolverStatus::unsatisfiableConstraint;
        }
    } else {
        row.solveFor(subject);
        substitute(subject, row);
        rows_.insert_or_assign(subject, std::move(row));
    }

    for (const auto& variable : variables) {
        ++variables_[variable].uses;
    }
    constraints_.emplace(constraint, ConstraintInfo{tag, std::move(variables)});

    // Optimising after each addition keeps the objective small for the next one.
    optimize(objective_, costTolerance());
    return SolverStatus::ok;
}

SolverStatus SolverImpl::removeConstraint(const Constraint& constraint) {
    auto found = constraints_.find(constraint);
    if (found == constraints_.end()) {
        return SolverStatus::unknownConstraint;
    }
    ConstraintInfo info = std::move(found->second);
    constraints_.erase(found);

    // Take the errors out of the objective before pivoting, or the substitutions below would
    // carry them into it. An equality has two: a minus error left behind would stay in the
    // objective for good, a column that no row bounds any more.
    if (info.tag.marker.type() == Symbol::Type::error) {
        removeMarkerEffects(info.tag.marker, constraint.strength());
    }
    if (info.tag.other.type() == Symbol::Type::error) {
        removeMarkerEffects(info.tag.other, constraint.strength());
    }

    // A basic marker's row simply goes; otherwise pivot the marker into the basis first.
    auto row = rows_.find(info.tag.marker);
    if (row != rows_.end()) {
        rows_.erase(row);
    } else {
        row = markerLeavingRow(info.tag.marker);
        if (row == rows_.end()) {
            fatalError("layout solver: no row holds the marker of a constraint being removed");
        }
        auto node = rows_.extract(row);
        node.mapped().solveFor(node.key(), info.tag.marker);
        substitute(info.tag.marker, node.mapped());
    }

    for (const auto& variable : info.variables) {
        releaseVariable(variable);
    }
    optimize(objective_, costTolerance());
    return SolverStatus::ok;
}

bool SolverImpl::hasConstraint(const Constraint& constraint) const {
    return constraints_.contains(constraint);
}

SolverStatus SolverImpl::addEditVariable(const Variable& variable, double strength) {
    if (edits_.contains(variable)) {
        return SolverStatus::duplicateEditVariable;
    }
    strength = strength::clip(strength);
    if (strength >= strength::required) {
        return SolverStatus::badRequiredStrength;
    }
    Constraint constraint(Expression(variable), OP_EQ, strength);
    if (SolverStatus status = addConstraint(constraint); status != SolverStatus::ok) {
        return status;
    }
    edits_.emplace(variable, EditInfo{constraints_.at(constraint).tag, constraint, 0.0});
    return SolverStatus::ok;
}

SolverStatus SolverImpl::removeEditVariable(const Variable& variable) {
    auto found = edits_.find(variable);
    if (found == edits_.end()) {
        return SolverStatus::unknownEditVariable;
    }
    Constraint constraint = found->second.constraint;
    edits_.erase(found);
    return removeConstraint(constraint);
}

bool SolverImpl::hasEditVariable(const Variable& variable) const {
    return edits_.contains(variable);
}

SolverStatus SolverImpl::suggestValue(const Variable& variable, double value) {
    auto found = edits_.find(variable);
    if (found == edits_.end()) {
        return SolverStatus::unknownEditVariable;
    }
    if (!std::isfinite(value)) {
        return SolverStatus::nonFiniteValue;
    }

    EditInfo& info = found->second;
    double delta = value - info.constant;
    info.constant = value;

    // The edit row is `variable - plus + minus = constant`: move whichever error is basic, or
    // else shift every row that holds the positive error.
    if (auto row = rows_.find(info.tag.marker); row != rows_.end()) {
        if (row->second.add(-delta) < 0.0) {
            infeasibleRows_.push_back(row->first);
        }
    } else if (auto other = rows_.find(info.tag.other); other != rows_.end()) {
        if (other->second.add(delta) < 0.0) {
            infeasibleRows_.push_back(other->first);
        }
    } else {
        for (auto& [symbol, r] : rows_) {
            double coefficient = r.coefficientFor(info.tag.marker);
            if (coefficient != 0.0 && r.add(delta * coefficient) < 0.0 && symbol.isRestricted()) {
                infeasibleRows_.push_back(symbol);
            }
        }
    }
    dualOptimize();
    return SolverStatus::ok;
}

void SolverImpl::updateVariables() {
    for (auto& [variable, info] : variables_) {
        auto row = rows_.find(info.symbol);
        // A copy of the handle writes the same unknown; adding 0.0 turns -0.0 into 0.0.
        Variable target = variable;
        target.setValue((row == rows_.end() ? 0.0 : row->second.constant()) + 0.0);
    }
}

void SolverImpl::reset() {
    rows_.clear();
    objective_ = Row();
    artificial_.reset();
    constraints_.clear();
    variables_.clear();
    edits_.clear();
    infeasibleRows_.clear();
    strongestError_ = 0.0;
    nextId_ = 1;
}

Row SolverImpl::createRow(const Constraint& constraint, Tag& tag, std::vector<Variable>& variables,
                          std::vector<Variable>& created) {
    const Expression& expression = constraint.expression();
    Row row(expression.constant());

    // Substitute the current basic variables into the row.
    for (const auto& term : expression.terms()) {
        if (nearZero(term.coefficient())) {
            continue;
        }
        auto [it, inserted] = variables_.try_emplace(term.variable());
        if (inserted) {
            it->second.symbol = newSymbol(Symbol::Type::external);
            created.push_back(term.variable());
        }
        variables.push_back(term.variable());
        Symbol symbol = it->second.symbol;
        if (auto basic = rows_.find(symbol); basic != rows_.end()) {
            row.insert(basic->second, term.coefficient());
        } else {
            row.insert(symbol, term.coefficient());
        }
    }

    // Slack, error and dummy symbols.
    const bool required = constraint.isRequired();
    switch (constraint.op()) {
    case OP_LE:
    case OP_GE: {
        double coefficient = constraint.op() == OP_LE ? 1.0 : -1.0;
        Symbol slack = newSymbol(Symbol::Type::slack);
        tag.marker = slack;
        row.insert(slack, coefficient);
        if (!required) {
            Symbol error = newSymbol(Symbol::Type::error);
            tag.other = error;
            row.insert(error, -coefficient);
            objective_.insert(error, constraint.strength());
            strongestError_ = std::max(strongestError_, constraint.strength());
        }
        break;
    }
    case OP_EQ:
        if (!required) {
            Symbol plus = newSymbol(Symbol::Type::error);
            Symbol minus = newSymbol(Symbol::Type::error);
            tag.marker = plus;
            tag.other = minus;
            row.insert(plus, -1.0);
            row.insert(minus, 1.0);
            objective_.insert(plus, constraint.strength());
            objective_.insert(minus, constraint.strength());
            strongestError_ = std::max(strongestError_, constraint.strength());
        } else {
            Symbol dummy = newSymbol(Symbol::Type::dummy);
            tag.marker = dummy;
            row.insert(dummy);
        }
        break;
    }

    if (row.constant() < 0.0) {
        row.reverseSign();
    }
    return row;
}

Symbol SolverImpl::chooseSubject(const Row& row, const Tag& tag) const {
    for (const auto& [symbol, coefficient] : row.cells()) {
        if (symbol.type() == Symbol::Type::external) {
            return symbol;
        }
    }
    // A restricted subject must come out non-negative: its coefficient has to be negative.
    if (tag.marker.isPivotable() && row.coefficientFor(tag.marker) < 0.0) {
        return tag.marker;
    }
    if (tag.other.isPivotable() && row.coefficientFor(tag.other) < 0.0) {
        return tag.other;
    }
    return Symbol();
}

bool SolverImpl::addWithArtificialVariable(const Row& row) {
    Symbol artificial = newSymbol(Symbol::Type::slack);
    rows_.insert_or_assign(artificial, row);
    artificial_ = std::make_unique<Row>(row);

    // The constraint can be met only if the artificial objective reaches zero.
    optimize(*artificial_, 0.0);
    bool success = nearZero(artificial_->constant());
    artificial_.reset();

    if (auto basic = rows_.find(artificial); basic != rows_.end()) {
        auto node = rows_.extract(basic);
        if (node.mapped().cells().empty()) {
            return success;
        }
        Symbol entering = exitSymbolForArtificial(node.mapped());
        node.mapped().solveFor(artificial, entering);
        substitute(entering, node.mapped());
        node.key() = entering;
        rows_.insert(std::move(node));
    }

    for (auto& [symbol, r] : rows_) {
        r.remove(artificial);
    }
    objective_.remove(artificial);
    return success;
}

void SolverImpl::substitute(Symbol symbol, const Row& row) {
    for (auto& [basic, r] : rows_) {
        r.substitute(symbol, row);
        if (basic.isRestricted() && r.constant() < 0.0) {
            infeasibleRows_.push_back(basic);
        }
    }
    objective_.substitute(symbol, row);
    if (artificial_) {
        artificial_->substitute(symbol, row);
    }
}

void SolverImpl::pivot(RowMap::iterator leaving, Symbol entering) {
    auto node = rows_.extract(leaving);
    node.mapped().solveFor(node.key(), entering);
    substitute(entering, node.mapped());
    node.key() = entering;
    rows_.insert(std::move(node));
}

void SolverImpl::optimize(Row& objective, double tolerance) {
    for (;;) {
        Symbol entering = enteringSymbol(objective, tolerance);
        if (!entering.isValid()) {
            return;
        }
        auto leaving = leavingRow(entering);
        if (leaving == rows_.end()) {
            // Both objectives are sums of non-negative symbols at positive weights, so neither
            // can fall without bound: a column that seems to lower it along a ray has a true cost
            // of zero (a variable that no constraint bounds any more, after a removal), and what
            // it shows is rounding residue. Anything more means the tableau is corrupt.
            if (objective.coefficientFor(entering) < -residueBound()) {
                fatalError("layout solver: the objective is unbounded");
            }
            objective.remove(entering);
            continue;
        }
        pivot(leaving, entering);
    }
}

void SolverImpl::dualOptimize() {
    while (!infeasibleRows_.empty()) {
        Symbol leaving = infeasibleRows_.back();
        infeasibleRows_.pop_back();
        auto row = rows_.find(leaving);
        if (row == rows_.end() || nearZero(row->second.constant()) ||
            row->second.constant() >= 0.0) {
            continue;
        }
        Symbol entering = dualEnteringSymbol(row->second);
        if (!entering.isValid()) {
            fatalError("layout solver: the dual simplex found no entering symbol");
        }
        pivot(row, entering);
    }
}

Symbol SolverImpl::enteringSymbol(const Row& objective, double tolerance) const {
    // The lowest symbol that still improves the objective (Bland's rule: no cycling).
    for (const auto& [symbol, coefficient] : objective.cells()) {
        if (symbol.type() != Symbol::Type::dummy && coefficient < -tolerance) {
            return symbol;
        }
    }
    return Symbol();
}

Symbol SolverImpl::dualEnteringSymbol(const Row& row) const {
    Symbol entering;
    double best = std::numeric_limits<double>::max();
    for (const auto& [symbol, coefficient] : row.cells()) {
        if (coefficient > 0.0 && symbol.type() != Symbol::Type::dummy) {
            // Costs are never negative at an optimum: a negative one is rounding residue.
            double ratio = std::max(objective_.coefficientFor(symbol), 0.0) / coefficient;
            if (ratio < best) {
                best = ratio;
                entering = symbol;
            }
        }
    }
    return entering;
}

SolverImpl::RowMap::iterator SolverImpl::leavingRow(Symbol entering) {
    double best = std::numeric_limits<double>::max();
    auto found = rows_.end();
    for (auto it = rows_.begin(); it != rows_.end(); ++it) {
        if (!it->first.isRestricted()) {
            continue;
        }
        double coefficient = it->second.coefficientFor(entering);
        if (coefficient < 0.0) {
            double ratio = -it->second.constant() / coefficient;
            if (ratio < best) {
                best = ratio;
                found = it;
            }
        }
    }
    return found;
}

SolverImpl::RowMap::iterator SolverImpl::markerLeavingRow(Symbol marker) {
    const double max = std::numeric_limits<double>::max();
    double r1 = max;
    double r2 = max;
    auto end = rows_.end();
    auto first = end;
    auto second = end;
    auto third = end;
    for (auto it = rows_.begin(); it != end; ++it) {
        double coefficient = it->second.coefficientFor(marker);
        if (coefficient == 0.0) {
            continue;
        }
        // A basic dummy row says that its equality follows from other required equalities,
        // this one among them. Once this one goes, that equality must hold on its own: its dummy
        // leaves the basis, and the rows only ever see dummies (all zero) in exchange.
        if (it->first.type() == Symbol::Type::dummy) {
            return it;
        }
        if (it->first.type() == Symbol::Type::external) {
            third = it;
        } else if (coefficient < 0.0) {
            double ratio = -it->second.constant() / coefficient;
            if (ratio < r1) {
                r1 = ratio;
                first = it;
            }
        } else {
            double ratio = it->second.constant() / coefficient;
            if (ratio < r2) {
                r2 = ratio;
                second = it;
            }
        }
    }
    if (first != end) {
        return first;
    }
    if (second != end) {
        return second;
    }
    return third;
}

double SolverImpl::costTolerance() const {
    return std::max(1.0e-8, strongestError_ * costRelativeTolerance);
}

double SolverImpl::residueBound() const {
    return std::max(1.0e-6, strongestError_ * residueRelativeBound);
}

void SolverImpl::removeMarkerEffects(Symbol marker, double strength) {
    if (auto row = rows_.find(marker); row != rows_.end()) {
        objective_.insert(row->second, -strength);
    } else {
        objective_.insert(marker, -strength);
    }
}

void SolverImpl::releaseVariable(const Variable& variable) {
    auto found = variables_.find(variable);
    if (found == variables_.end() || --found->second.uses > 0) {
        return;
    }
    // No constraint mentions it any more, so no other row depends on it: drop its row, if it
    // has one, and any rounding residue elsewhere.
    Symbol symbol = found->second.symbol;
    variables_.erase(found);
    if (auto row = rows_.find(symbol); row != rows_.end()) {
        rows_.erase(row);
        return;
    }
    for (auto& [basic, r] : rows_) {
        r.remove(symbol);
    }
    objective_.remove(symbol);
}

} // namespace layout
