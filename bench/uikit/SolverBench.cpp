#include "platform/uikit/layout/Solver.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

namespace {

using namespace layout;

struct Frame {
    explicit Frame(const std::string& name)
        : left(name + ".left")
        , top(name + ".top")
        , width(name + ".width")
        , height(name + ".height") {}
    Expression right() const { return left + width; }
    Expression bottom() const { return top + height; }
    Variable left, top, width, height;
};

// A self-sizing cell: a content view holding an icon, a title over a subtitle, a bookmark
// button and a separator (6 views, 24 variables) and 15 constraints, some of them below
// required as intrinsic sizes and the fitting size would be.
struct Cell {
    Frame content{"content"}, icon{"icon"}, title{"title"}, subtitle{"subtitle"},
        bookmark{"bookmark"}, separator{"separator"};

    std::array<Constraint, 15> constraints() const {
        const double intrinsic = strength::fromPriority(750);
        return {
            content.left == 0,
            content.top == 0,
            content.width == 390,
            icon.left == content.left + 16,
            icon.top == content.top + 12,
            icon.height == icon.width,
            (icon.width == 56) | strength::fromPriority(999),
            title.left == icon.right() + 12,
            title.top == icon.top,
            (title.height == 44) | intrinsic,
            subtitle.top >= title.bottom() + 4,
            (subtitle.height == 20) | intrinsic,
            bookmark.right() == content.right() - 16,
            // As systemLayoutSizeFittingSize asks for the compressed height.
            (content.height == 0) | strength::fromPriority(50),
            content.bottom() == subtitle.bottom() + 12,
        };
    }
};

void BM_SolverBuildAndSolveCell(benchmark::State& state) {
    for (auto _ : state) {
        Cell cell;
        Solver solver;
        for (const auto& constraint : cell.constraints()) {
            if (solver.addConstraint(constraint) != SolverStatus::ok) {
                state.SkipWithError("constraint refused");
            }
        }
        solver.updateVariables();
        if (cell.content.height.value() != 92) {
            state.SkipWithError("unexpected cell height");
        }
    }
}
BENCHMARK(BM_SolverBuildAndSolveCell);

// Resizing the same cell to a new width: one edit suggestion and a dual simplex pass.
void BM_SolverSuggestCellWidth(benchmark::State& state) {
    Cell cell;
    Solver solver;
    for (const auto& constraint : cell.constraints()) {
        if (constraint.isRequired() && constraint.expression().terms().size() == 1 &&
            constraint.expression().terms()[0].variable().equals(cell.content.width)) {
            continue; // the width is edited instead
        } else if (solver.addConstraint(constraint) != SolverStatus::ok) {
            state.SkipWithError("constraint refused");
        }
    }
    if (solver.addEditVariable(cell.content.width, strength::strong) != SolverStatus::ok) {
        state.SkipWithError("edit refused");
    }
    double width = 320;
    for (auto _ : state) {
        width = width == 320 ? 430 : 320;
        if (solver.suggestValue(cell.content.width, width) != SolverStatus::ok) {
            state.SkipWithError("suggestion refused");
        }
        solver.updateVariables();
        benchmark::DoNotOptimize(cell.content.height.value());
    }
}
BENCHMARK(BM_SolverSuggestCellWidth);

} // namespace
