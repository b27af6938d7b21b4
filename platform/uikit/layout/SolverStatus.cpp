#include "platform/uikit/layout/SolverStatus.h"

namespace layout {

const char* describe(SolverStatus status) {
    switch (status) {
    case SolverStatus::ok:
        return "ok";
    case SolverStatus::unsatisfiableConstraint:
        return "the constraint conflicts with required constraints";
    case SolverStatus::duplicateConstraint:
        return "the constraint was already added";
    case SolverStatus::unknownConstraint:
        return "the constraint is not in the solver";
    case SolverStatus::duplicateEditVariable:
        return "the variable is already an edit variable";
    case SolverStatus::unknownEditVariable:
        return "the variable is not an edit variable";
    case SolverStatus::badRequiredStrength:
        return "an edit variable cannot be required";
    case SolverStatus::nonFiniteValue:
        return "a value is not finite";
    }
    return "unknown status";
}

} // namespace layout
