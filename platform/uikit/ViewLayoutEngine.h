#pragma once

#include "platform/uikit/CGGeometry.h"
#include "platform/uikit/NSLayoutAnchor.h"
#include "platform/uikit/layout/Solver.h"

#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <vector>

class UIView;
class NSLayoutConstraint;
class LayoutItem;

// Feeds the constraints of one view tree to the solver and gives the frames back.
//
// Each pass gathers what the tree asks for now (the active constraints, frames that code set,
// intrinsic sizes with their hugging and compression resistance, the system guides) and brings
// the solver in line with it, adding and removing only what changed. Content whose height
// depends on its width is measured again at the width it was given, and the pass repeats until
// nothing changes.
class ViewLayoutEngine {
public:
    enum class Mode {
        layout,  // the root's frame is fixed; the frames below it are set from the solution
        fitting, // the root's size is solved near a target; no frame is touched
    };

    explicit ViewLayoutEngine(UIView& root, Mode mode = Mode::layout);
    ~ViewLayoutEngine();
    ViewLayoutEngine(const ViewLayoutEngine&) = delete;
    ViewLayoutEngine& operator=(const ViewLayoutEngine&) = delete;

    void update();
    CGSize fittingSize(CGSize target, UILayoutPriority horizontal, UILayoutPriority vertical);

    // True while the engine sets frames.
    static bool isApplying();

private:
    struct Key {
        const void* source;
        int kind;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.source) * 31 + std::size_t(k.kind);
        }
    };
    struct TermRef {
        const layout::Variable* variable;
        double coefficient;
    };
    // expression (op) 0, its terms a slice of the pool.
    struct Recipe {
        Key key;
        std::uint32_t termBegin;
        std::uint32_t termCount;
        double constant;
        layout::RelationalOperator op;
        double strength;
        NSLayoutConstraint* source; // null for the engine's own constraints
        // What to log for the engine's own constraints: the item, a description and a value.
        LayoutItem* item;
        const char* what;
        double value;
    };
    struct Installed {
        layout::Constraint constraint;
        NSLayoutConstraint* source;
        bool rejected = false;
        bool logged = false;
        bool seen = false;
    };

    void gather();
    std::vector<Recipe> gatherUserConstraints();
    void includeGuideOwners();
    void addViewConstraints(UIView* view, bool isRoot);
    void addContentSize(UIView* view, LayoutItem* item);
    void addGuideConstraints(LayoutItem* item);
    bool sync();
    bool matches(const layout::Constraint& installed, const Recipe& recipe) const;
    layout::Constraint build(const Recipe& recipe) const;
    void reject(Installed& entry, const Recipe& recipe);
    void apply();
    bool solve();
    bool measurementsStale() const;

    // Building a recipe: terms go to the pool, then `finish` sorts and merges them.
    void beginSpec();
    void term(const layout::Variable& variable, double coefficient);
    void attribute(LayoutItem* item, NSLayoutAttribute attribute, UIView* space, double scale);
    void origin(LayoutItem* item, bool horizontal, UIView* space, double scale);
    void finish(Key key, double constant, layout::RelationalOperator op, double strength,
                NSLayoutConstraint* source, LayoutItem* item, const char* what, double value);
    void include(LayoutItem* item);
    void add(LayoutItem* item, int kind, std::initializer_list<TermRef> terms, double constant,
             layout::RelationalOperator op, double strength, const char* what, double value = 0);

    UIView& root_;
    Mode mode_;
    layout::Solver solver_;
    std::unordered_map<Key, Installed, KeyHash> installed_;
    std::vector<Recipe> recipes_;
    std::vector<TermRef> pool_;
    std::uint32_t specBegin_ = 0;
    unsigned long long stamp_ = 0;
    std::vector<LayoutItem*> included_;
    std::vector<UIView*> views_;
    std::vector<NSLayoutConstraint*> constraints_;
    std::vector<UIView*> participating_; // in tree order, for applying frames
    std::vector<UIView*> measured_;      // views whose height was measured at a width
    CGSize fittingTarget_{};
    UILayoutPriority fittingPriority_[2] = {UILayoutPriorityFittingSizeLevel,
                                            UILayoutPriorityFittingSizeLevel};
};
