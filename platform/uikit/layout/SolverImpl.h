#pragma once

#include "platform/uikit/layout/Constraint.h"
#include "platform/uikit/layout/Row.h"
#include "platform/uikit/layout/SolverStatus.h"
#include "platform/uikit/layout/Symbol.h"
#include "platform/uikit/layout/Variable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace layout {

// The tableau behind `Solver`: rows of symbols with an objective row, primal simplex to
// optimise, a dual simplex pass after edits, and removal through each constraint's marker.
class SolverImpl {
public:
    SolverStatus addConstraint(const Constraint& constraint);
    SolverStatus removeConstraint(const Constraint& constraint);
    bool hasConstraint(const Constraint& constraint) const;
    SolverStatus addEditVariable(const Variable& variable, double strength);
    SolverStatus removeEditVariable(const Variable& variable);
    bool hasEditVariable(const Variable& variable) const;
    SolverStatus suggestValue(const Variable& variable, double value);
    void updateVariables();
    void reset();
    std::size_t constraintCount() const { return constraints_.size(); }

private:
    // The marker identifies a constraint's row for removal; `other` is its second error or slack.
    struct Tag {
        Symbol marker;
        Symbol other;
    };
    struct ConstraintInfo {
        Tag tag;
        std::vector<Variable> variables;
    };
    struct VariableInfo {
        Symbol symbol;
        int uses = 0;
    };
    struct EditInfo {
        Tag tag;
        Constraint constraint;
        double constant = 0.0;
    };
    using RowMap = std::map<Symbol, Row>;

    Row createRow(const Constraint& constraint, Tag& tag, std::vector<Variable>& variables,
                  std::vector<Variable>& created);
    Symbol chooseSubject(const Row& row, const Tag& tag) const;
    bool addWithArtificialVariable(const Row& row);
    void substitute(Symbol symbol, const Row& row);
    void pivot(RowMap::iterator leaving, Symbol entering);
    // Costs above -tolerance do not improve the objective.
    void optimize(Row& objective, double tolerance);
    void dualOptimize();
    Symbol enteringSymbol(const Row& objective, double tolerance) const;
    // Rounding residue in the objective's costs grows with the strongest strength it has held.
    double costTolerance() const;
    double residueBound() const;
    Symbol dualEnteringSymbol(const Row& row) const;
    RowMap::iterator leavingRow(Symbol entering);
    RowMap::iterator markerLeavingRow(Symbol marker);
    void removeMarkerEffects(Symbol marker, double strength);
    void releaseVariable(const Variable& variable);
    Symbol newSymbol(Symbol::Type type) { return Symbol(type, nextId_++); }

    RowMap rows_;
    Row objective_;
    std::unique_ptr<Row> artificial_;
    std::unordered_map<Constraint, ConstraintInfo, ConstraintHash, ConstraintEqual> constraints_;
    std::unordered_map<Variable, VariableInfo, VariableHash, VariableEqual> variables_;
    std::unordered_map<Variable, EditInfo, VariableHash, VariableEqual> edits_;
    std::vector<Symbol> infeasibleRows_;
    double strongestError_ = 0.0;
    std::uint64_t nextId_ = 1;
};

} // namespace layout
