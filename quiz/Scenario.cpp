#include "quiz/Scenario.h"

Scenario Scenario::topic(std::string title, std::vector<Sign> signs) {
    Scenario scenario(Kind::topic);
    scenario.topicTitle_ = std::move(title);
    scenario.topicSigns_ = std::move(signs);
    return scenario;
}

std::string_view Scenario::typeName() const {
    switch (kind_) {
    case Kind::topic:
        return "topic";
    case Kind::mistakes:
        return "mistakes";
    case Kind::all:
        return "all";
    case Kind::favorites:
        return "favorites";
    }
    return {};
}
