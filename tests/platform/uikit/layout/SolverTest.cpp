#include "platform/uikit/layout/Solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace layout {
namespace {

void add(Solver& solver, const Constraint& constraint) {
    ASSERT_EQ(solver.addConstraint(constraint), SolverStatus::ok);
}

TEST(SolverTest, EqualitiesChainThroughTheVariables) {
    Solver solver;
    Variable left("left"), width("width"), right("right");
    add(solver, left == 10);
    add(solver, width == 80);
    add(solver, right == left + width);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(left.value(), 10);
    EXPECT_DOUBLE_EQ(width.value(), 80);
    EXPECT_DOUBLE_EQ(right.value(), 90);
}

TEST(SolverTest, InequalitiesBoundAWeakPreference) {
    struct Case {
        double preferred;
        double expected;
    };
    for (Case c : {Case{0, 10}, Case{15, 15}, Case{100, 20}}) {
        Solver solver;
        Variable x("x");
        add(solver, x >= 10);
        add(solver, x <= 20);
        add(solver, (x == c.preferred) | strength::weak);
        solver.updateVariables();
        EXPECT_DOUBLE_EQ(x.value(), c.expected) << "preferred " << c.preferred;
    }
}

TEST(SolverTest, StrongerConstraintWinsWhateverTheOrder) {
    struct Case {
        double high;
        double low;
    };
    for (Case c : {Case{strength::strong, strength::medium}, Case{strength::medium, strength::weak},
                   Case{strength::fromPriority(750), strength::fromPriority(250)},
                   Case{strength::fromPriority(999), strength::fromPriority(998)}}) {
        for (bool highFirst : {true, false}) {
            Solver solver;
            Variable x("x");
            Constraint high = (x == 40) | c.high;
            Constraint low = (x == 60) | c.low;
            add(solver, highFirst ? high : low);
            add(solver, highFirst ? low : high);
            solver.updateVariables();
            EXPECT_DOUBLE_EQ(x.value(), 40) << c.high << " over " << c.low;
        }
    }
}

TEST(SolverTest, RequiredIsNeverTraded) {
    Solver solver;
    Variable x("x");
    // Many heavy preferences against one required bound.
    for (int i = 0; i < 20; ++i) {
        add(solver, (x == 500 + i) | strength::fromPriority(999));
    }
    add(solver, x <= 100);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 100);
    EXPECT_EQ(strength::fromPriority(1000), strength::required);
    EXPECT_LT(strength::fromPriority(999), strength::required);
}

TEST(SolverTest, PriorityMapsOntoTheTiers) {
    EXPECT_NEAR(strength::fromPriority(750), strength::strong, 1e-6);
    EXPECT_GT(strength::fromPriority(251), strength::fromPriority(250));
    EXPECT_LT(strength::fromPriority(250), strength::medium);
    EXPECT_GT(strength::fromPriority(250), strength::weak);
    EXPECT_EQ(strength::clip(-5), 0);
    EXPECT_EQ(strength::clip(2 * strength::required), strength::required);
}

TEST(SolverTest, MultiplierScalesTheOtherSide) {
    Solver solver;
    Variable parent("parent"), child("child"), aspect("aspect");
    add(solver, parent == 300);
    add(solver, child == 0.5 * parent + 10);
    add(solver, aspect * 3 == child / 2);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(child.value(), 160);
    EXPECT_NEAR(aspect.value(), 160.0 / 6.0, 1e-9);
}

TEST(SolverTest, EditVariableFollowsSuggestionsWithinRequiredBounds) {
    Solver solver;
    Variable width("width"), half("half");
    add(solver, width <= 200);
    add(solver, half == width / 2);
    ASSERT_EQ(solver.addEditVariable(width, strength::strong), SolverStatus::ok);
    EXPECT_TRUE(solver.hasEditVariable(width));

    for (auto [suggested, expected] : {std::pair{120.0, 120.0}, {500.0, 200.0}, {30.0, 30.0}}) {
        ASSERT_EQ(solver.suggestValue(width, suggested), SolverStatus::ok);
        solver.updateVariables();
        EXPECT_DOUBLE_EQ(width.value(), expected) << "suggested " << suggested;
        EXPECT_DOUBLE_EQ(half.value(), expected / 2);
    }

    ASSERT_EQ(solver.removeEditVariable(width), SolverStatus::ok);
    EXPECT_FALSE(solver.hasEditVariable(width));
    EXPECT_EQ(solver.suggestValue(width, 10), SolverStatus::unknownEditVariable);
}

TEST(SolverTest, EditVariableErrors) {
    Solver solver;
    Variable x("x");
    EXPECT_EQ(solver.addEditVariable(x, strength::required), SolverStatus::badRequiredStrength);
    EXPECT_FALSE(solver.hasEditVariable(x));
    ASSERT_EQ(solver.addEditVariable(x, strength::medium), SolverStatus::ok);
    EXPECT_EQ(solver.addEditVariable(x, strength::strong), SolverStatus::duplicateEditVariable);
    EXPECT_EQ(solver.suggestValue(x, std::numeric_limits<double>::quiet_NaN()),
              SolverStatus::nonFiniteValue);
    EXPECT_EQ(solver.removeEditVariable(Variable("other")), SolverStatus::unknownEditVariable);
}

TEST(SolverTest, ChangingAConstantIsRemoveAndAdd) {
    Solver solver;
    Variable top("top"), height("height"), bottom("bottom");
    add(solver, top == 20);
    add(solver, bottom == top + height);
    Constraint fixed = height == 44;
    add(solver, fixed);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(bottom.value(), 64);

    ASSERT_EQ(solver.removeConstraint(fixed), SolverStatus::ok);
    add(solver, height == 100);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(height.value(), 100);
    EXPECT_DOUBLE_EQ(bottom.value(), 120);
}

TEST(SolverTest, RemovingAndReAddingRestoresTheLayout) {
    Solver solver;
    Variable x("x");
    add(solver, (x == 10) | strength::weak);
    Constraint strongPull = (x == 50) | strength::strong;
    Constraint bound = x <= 30;

    add(solver, strongPull);
    add(solver, bound);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 30);

    ASSERT_EQ(solver.removeConstraint(bound), SolverStatus::ok);
    EXPECT_FALSE(solver.hasConstraint(bound));
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 50);

    ASSERT_EQ(solver.removeConstraint(strongPull), SolverStatus::ok);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 10);

    add(solver, bound);
    add(solver, strongPull);
    EXPECT_TRUE(solver.hasConstraint(bound));
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 30);
}

TEST(SolverTest, DuplicateAndUnknownConstraintsAreRefused) {
    Solver solver;
    Variable x("x");
    Constraint c = x == 1;
    add(solver, c);
    EXPECT_EQ(solver.addConstraint(c), SolverStatus::duplicateConstraint);
    EXPECT_EQ(solver.removeConstraint(x == 1), SolverStatus::unknownConstraint);
    EXPECT_EQ(solver.constraintCount(), 1u);
    // Another strength is another constraint.
    EXPECT_EQ(solver.addConstraint(c | strength::weak), SolverStatus::ok);
    EXPECT_EQ(solver.addConstraint(x * std::numeric_limits<double>::infinity() == 0),
              SolverStatus::nonFiniteValue);
}

TEST(SolverTest, VariableNoLongerConstrainedKeepsItsLastValue) {
    Solver solver;
    Variable x("x"), y("y");
    Constraint cx = x == 7;
    add(solver, cx);
    add(solver, y == 3);
    solver.updateVariables();
    ASSERT_EQ(solver.removeConstraint(cx), SolverStatus::ok);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 7);
    EXPECT_DOUBLE_EQ(y.value(), 3);
    add(solver, x == y * 2);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 6);
}

// Two solvers given the same history must answer alike; one of them also saw a refused
// constraint, which must have left no trace.
TEST(SolverTest, UnsatisfiableRequiredConstraintLeavesTheSolverAsItWas) {
    struct Case {
        const char* name;
        Constraint (*conflict)(const Variable& a, const Variable& b);
    };
    const Case cases[] = {
        {"equality", [](const Variable& a, const Variable&) { return a == 20; }},
        {"inequality", [](const Variable& a, const Variable& b) { return a + b <= 5; }},
        {"between bound variables", [](const Variable& a, const Variable& b) { return a >= b; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Solver clean, touched;
        Variable a("a"), b("b"), fresh("fresh");
        for (Solver* s : {&clean, &touched}) {
            add(*s, a == 10);
            add(*s, b >= a + 5);
            add(*s, (b == 100) | strength::medium);
            ASSERT_EQ(s->addEditVariable(b, strength::strong), SolverStatus::ok);
        }
        EXPECT_EQ(touched.addConstraint(c.conflict(a, b)), SolverStatus::unsatisfiableConstraint);
        EXPECT_EQ(touched.addConstraint(a == fresh + 1000 + b * 0),
                  SolverStatus::ok); // fresh variables of a refused constraint are forgotten too
        add(clean, a == fresh + 1000 + b * 0);
        EXPECT_EQ(touched.constraintCount(), clean.constraintCount());

        for (double value : {50.0, 0.0, 12.0, 300.0}) {
            ASSERT_EQ(clean.suggestValue(b, value), SolverStatus::ok);
            ASSERT_EQ(touched.suggestValue(b, value), SolverStatus::ok);
            clean.updateVariables();
            double expectedA = a.value(), expectedB = b.value();
            touched.updateVariables();
            EXPECT_DOUBLE_EQ(a.value(), expectedA);
            EXPECT_DOUBLE_EQ(b.value(), expectedB) << "suggested " << value;
            EXPECT_DOUBLE_EQ(fresh.value(), -990);
        }
    }
}

TEST(SolverTest, RedundantRequiredEqualityIsAccepted) {
    Solver solver;
    Variable x("x"), y("y");
    add(solver, x == 10);
    add(solver, y == x + 5);
    add(solver, y - x == 5); // implied by the two above
    add(solver, x == x);     // no terms at all
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(y.value(), 15);
    EXPECT_EQ(solver.addConstraint(y - x == 6), SolverStatus::unsatisfiableConstraint);
}

TEST(SolverTest, DegenerateVertexSolvesWithoutCycling) {
    // Every inequality is tight at the origin, so each pivot there has a zero ratio.
    Solver solver;
    std::vector<Variable> v;
    for (int i = 0; i < 6; ++i) {
        v.emplace_back("v" + std::to_string(i));
    }
    for (const auto& x : v) {
        add(solver, x >= 0);
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
        for (std::size_t j = 0; j < v.size(); ++j) {
            if (i != j) {
                add(solver, v[i] + v[j] <= 0);
            }
        }
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
        add(solver, (v[i] == 10.0 * (i + 1)) | strength::weak);
    }
    solver.updateVariables();
    for (const auto& x : v) {
        EXPECT_NEAR(x.value(), 0, 1e-9) << x.name();
    }
}

// Random systems built around a known feasible point: every required constraint must hold after
// every change, refused constraints must be the infeasible ones, and the run must end.
TEST(SolverTest, RandomEditsAndRemovalsKeepRequiredConstraintsSatisfied) {
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> pick(0, 7);
    // Small whole coefficients keep the arithmetic exact enough to compare.
    std::uniform_int_distribution<int> whole(-3, 3);
    auto coefficient = [&](std::mt19937& r) {
        int k = whole(r);
        return static_cast<double>(k == 0 ? 1 : k);
    };
    std::vector<Variable> vars;
    std::vector<double> point;
    for (int i = 0; i < 8; ++i) {
        vars.emplace_back("x" + std::to_string(i));
        point.push_back(coefficient(random) * 50);
    }
    Solver solver;
    std::vector<Constraint> active;
    for (const auto& x : vars) {
        ASSERT_EQ(solver.addEditVariable(x, strength::weak), SolverStatus::ok);
    }

    for (int step = 0; step < 300; ++step) {
        int kind = pick(random);
        if (kind <= 3) {
            int i = pick(random), j = pick(random);
            Expression e = vars[i] * coefficient(random) + vars[j] * coefficient(random);
            double at = e.constant();
            for (const auto& t : e.terms()) {
                at += t.coefficient() * point[&t == &e.terms()[0] ? i : j];
            }
            // Satisfied at `point`, by a margin or exactly.
            Constraint c = kind == 0 ? Constraint(e - at, OP_EQ)
                                     : Constraint(e - at - (kind == 1 ? 0 : 5), OP_LE);
            ASSERT_EQ(solver.addConstraint(c), SolverStatus::ok) << "step " << step;
            active.push_back(c);
        } else if (kind == 4 && !active.empty()) {
            std::size_t k = static_cast<std::size_t>(pick(random)) % active.size();
            ASSERT_EQ(solver.removeConstraint(active[k]), SolverStatus::ok);
            active.erase(active.begin() + static_cast<std::ptrdiff_t>(k));
        } else {
            ASSERT_EQ(solver.suggestValue(vars[pick(random)], coefficient(random) * 100),
                      SolverStatus::ok);
        }
        solver.updateVariables();
        for (const auto& c : active) {
            // Scale the tolerance with the size of the numbers involved.
            ASSERT_FALSE(Constraint(c.expression() * 1e-3, c.op()).violated())
                << "step " << step << " value " << c.expression().value();
        }
    }
}

// A cell's picture keeps its proportions, as tall as its box at a middling strength and no wider
// than a share of a column whose width a near-required preference sets. Removing that preference
// leaves the column free to grow at no cost, which rounding residue in the objective once made
// look like an endless improvement. (The order and the numbers are those that showed it.)
TEST(SolverTest, RemovingTheOnlyBoundOfAVariableLeavesTheObjectiveBounded) {
    Solver solver;
    Variable rootWidth, rootHeight, cellX, cellWidth, cellY, cellHeight, columnX, frameX,
        columnWidth, frameWidth, boxY, boxHeight, pictureY, pictureWidth, pictureHeight;
    add(solver, rootWidth == 390);
    add(solver, rootHeight == 227.30979187011724);
    add(solver, cellX == 0);
    add(solver, cellX + cellWidth == rootWidth);
    add(solver, cellY == 0);
    add(solver, cellY + cellHeight == rootHeight);
    add(solver, columnX == frameX);
    add(solver, columnX + columnWidth == frameX + frameWidth);
    add(solver, boxY == 16);
    add(solver, cellHeight == boxY + boxHeight + 12);
    add(solver, pictureY == 0);
    add(solver, (boxHeight == pictureY + pictureHeight) | strength::fromPriority(500));
    add(solver, pictureHeight == 0.87 * pictureWidth);
    add(solver, pictureWidth <= 0.6 * columnWidth);
    Constraint frame = (frameWidth == cellWidth - 32) | strength::fromPriority(999);
    add(solver, frame);
    solver.updateVariables();
    EXPECT_NEAR(frameWidth.value(), 358, 1e-6);

    ASSERT_EQ(solver.removeConstraint(frame), SolverStatus::ok);
    solver.updateVariables();
    // The picture still fills its box; the column grows as far as that needs.
    EXPECT_NEAR(pictureHeight.value(), 199.30979187011724, 1e-6);
    EXPECT_LE(pictureWidth.value(), 0.6 * columnWidth.value() + 1e-6);
    ASSERT_EQ(solver.addConstraint(frame), SolverStatus::ok);
    solver.updateVariables();
    EXPECT_NEAR(frameWidth.value(), 358, 1e-6);
}

// Layout-like systems at the platform's priorities, with multipliers that are not exact in
// binary, changed at random: every step must keep the required constraints and reach the same
// optimum as a solver given the active constraints afresh.
TEST(SolverTest, RandomLayoutsAtHighPrioritiesStayOptimalThroughRemovals) {
    std::mt19937 random(7);
    const double priorities[] = {250, 500, 750, 999, 1000, 1000, 1000};
    const double multipliers[] = {1,
                                  -1,
                                  0.5,
                                  -0.5,
                                  0.86602765591686248,
                                  -0.64285621643066404,
                                  4.0 / 3.0,
                                  -0.7071067811865476};
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    auto cost = [](const std::vector<Constraint>& constraints) {
        double total = 0;
        for (const auto& c : constraints) {
            if (c.isRequired()) {
                continue;
            }
            double e = c.expression().value();
            double error = c.op() == OP_EQ   ? std::fabs(e)
                           : c.op() == OP_LE ? std::max(0.0, e)
                                             : std::max(0.0, -e);
            total += c.strength() * error;
        }
        return total;
    };
    std::vector<Variable> vars;
    for (int i = 0; i < 12; ++i) {
        vars.emplace_back("x" + std::to_string(i));
    }
    Solver solver;
    std::vector<Constraint> active;
    for (int step = 0; step < 400; ++step) {
        if (pick(3) != 0 || active.empty()) {
            std::vector<Term> terms;
            for (std::size_t k = 0, n = 1 + pick(3); k < n; ++k) {
                terms.emplace_back(vars[pick(vars.size())], multipliers[pick(8)]);
            }
            Constraint c(Expression(terms, double(pick(800)) / 3 - 100),
                         static_cast<RelationalOperator>(pick(3)),
                         strength::fromPriority(priorities[pick(7)]));
            // Required constraints may conflict; refused ones leave no trace.
            if (solver.addConstraint(c) == SolverStatus::ok) {
                active.push_back(c);
            }
        } else {
            std::size_t k = pick(active.size());
            ASSERT_EQ(solver.removeConstraint(active[k]), SolverStatus::ok);
            active.erase(active.begin() + static_cast<std::ptrdiff_t>(k));
        }
        if (step % 10 != 0) {
            continue;
        }
        solver.updateVariables();
        for (const auto& c : active) {
            if (c.isRequired()) {
                ASSERT_FALSE(Constraint(c.expression() * 1e-3, c.op()).violated())
                    << "step " << step;
            }
        }
        double incremental = cost(active);
        Solver fresh;
        for (const auto& c : active) {
            ASSERT_EQ(fresh.addConstraint(c), SolverStatus::ok) << "step " << step;
        }
        fresh.updateVariables();
        EXPECT_NEAR(incremental, cost(active), 1e-2 + 1e-6 * incremental) << "step " << step;
    }
}

TEST(SolverTest, ResetForgetsEverything) {
    Solver solver;
    Variable x("x");
    Constraint c = x == 3;
    add(solver, c);
    ASSERT_EQ(solver.addEditVariable(x, strength::weak), SolverStatus::ok);
    solver.reset();
    EXPECT_FALSE(solver.hasConstraint(c));
    EXPECT_FALSE(solver.hasEditVariable(x));
    EXPECT_EQ(solver.constraintCount(), 0u);
    add(solver, x == 9);
    solver.updateVariables();
    EXPECT_DOUBLE_EQ(x.value(), 9);
}

} // namespace
} // namespace layout
