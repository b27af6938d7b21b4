#include "platform/uikit/layout/Solver.h"

#include "platform/uikit/layout/SolverImpl.h"

namespace layout {

Solver::Solver()
    : impl_(std::make_unique<SolverImpl>()) {
}
Solver::~Solver() = default;
Solver::Solver(Solver&&) noexcept = default;
Solver& Solver::operator=(Solver&&) noexcept = default;

SolverStatus Solver::addConstraint(const Constraint& constraint) {
    return impl_->addConstraint(constraint);
}

SolverStatus Solver::removeConstraint(const Constraint& constraint) {
    return impl_->removeConstraint(constraint);
}

bool Solver::hasConstraint(const Constraint& constraint) const {
    return impl_->hasConstraint(constraint);
}

SolverStatus Solver::addEditVariable(const Variable& variable, double strength) {
    return impl_->addEditVariable(variable, strength);
}

SolverStatus Solver::removeEditVariable(const Variable& variable) {
    return impl_->removeEditVariable(variable);
}

bool Solver::hasEditVariable(const Variable& variable) const {
    return impl_->hasEditVariable(variable);
}

SolverStatus Solver::suggestValue(const Variable& variable, double value) {
    return impl_->suggestValue(variable, value);
}

void Solver::updateVariables() {
    impl_->updateVariables();
}

void Solver::reset() {
    impl_->reset();
}

std::size_t Solver::constraintCount() const {
    return impl_->constraintCount();
}

} // namespace layout
