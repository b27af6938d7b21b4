#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace layout {

// A shared handle to one unknown of the system. Copies refer to the same unknown; the solver
// writes its value in `Solver::updateVariables`.
class Variable {
public:
    explicit Variable(std::string name = {})
        : data_(std::make_shared<Data>(std::move(name))) {}

    const std::string& name() const { return data_->name; }
    void setName(std::string name) { data_->name = std::move(name); }
    double value() const { return data_->value; }
    void setValue(double value) { data_->value = value; }

    // Identity, since `==` builds a constraint.
    bool equals(const Variable& other) const { return data_ == other.data_; }
    const void* id() const { return data_.get(); }

private:
    struct Data {
        explicit Data(std::string n)
            : name(std::move(n)) {}
        std::string name;
        double value = 0.0;
    };
    std::shared_ptr<Data> data_;
};

struct VariableHash {
    std::size_t operator()(const Variable& v) const { return std::hash<const void*>()(v.id()); }
};
struct VariableEqual {
    bool operator()(const Variable& a, const Variable& b) const { return a.equals(b); }
};

} // namespace layout
