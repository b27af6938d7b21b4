#pragma once

#include <optional>

class UIViewController;

// The screens' own classes, for the navigation delegate's exact-class tests. C++ cannot name a
// class's direct base at run time, so each screen says what it is and what it derives from; the
// prompts layer, which may not include the screens, compares these values.
enum class ScreenClass {
    other,
    quiz,
    scenario,
    marathon,
    results,
    mainMenu,
    practice,
    settings,
    dialog,
};

// Implemented by every screen that a class test can name.
class ClassifiedScreen {
public:
    virtual ~ClassifiedScreen() = default;
    // The screen's own class: a subclass says its own, never its base's.
    virtual ScreenClass screenClass() const = 0;
    // The direct base class when that is a classified screen; absent otherwise.
    virtual std::optional<ScreenClass> directBaseScreenClass() const = 0;
};

// `other` for a screen that is not classified (or absent).
ScreenClass screenClassOf(const UIViewController* screen);
std::optional<ScreenClass> directBaseScreenClassOf(const UIViewController* screen);
