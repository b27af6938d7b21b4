#pragma once

#include "platform/uikit/layout/Constraint.h"
#include "platform/uikit/layout/SolverStatus.h"
#include "platform/uikit/layout/Variable.h"

#include <cstddef>
#include <memory>

namespace layout {

class SolverImpl;

// An incremental solver for linear equalities and inequalities with strengths. Every call that
// fails returns a status and leaves the solver exactly as it was.
class Solver {
public:
    Solver();
    ~Solver();
    Solver(Solver&&) noexcept;
    Solver& operator=(Solver&&) noexcept;
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    SolverStatus addConstraint(const Constraint& constraint);
    SolverStatus removeConstraint(const Constraint& constraint);
    bool hasConstraint(const Constraint& constraint) const;

    // An edit variable starts out suggested at 0; `suggestValue` moves it cheaply (one dual
    // simplex pass) while the other constraints stay in place.
    SolverStatus addEditVariable(const Variable& variable, double strength);
    SolverStatus removeEditVariable(const Variable& variable);
    bool hasEditVariable(const Variable& variable) const;
    SolverStatus suggestValue(const Variable& variable, double value);

    // Writes the solution into the variables. A variable that no constraint mentions any more
    // keeps its last value.
    void updateVariables();
    // Forgets every constraint, edit variable and variable.
    void reset();

    std::size_t constraintCount() const;

private:
    std::unique_ptr<SolverImpl> impl_;
};

} // namespace layout
