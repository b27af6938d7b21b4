#pragma once

namespace layout {

// What a solver call did. A call that does not return `ok` changed nothing.
enum class [[nodiscard]] SolverStatus{
    ok,
    // A required constraint conflicts with the required constraints already added.
    unsatisfiableConstraint,
    duplicateConstraint,
    unknownConstraint,
    duplicateEditVariable,
    unknownEditVariable,
    // Edit variables cannot be required: a suggestion must be able to lose.
    badRequiredStrength,
    // A coefficient, constant or suggested value is NaN or infinite.
    nonFiniteValue,
};

const char* describe(SolverStatus status);

} // namespace layout
