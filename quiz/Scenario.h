#pragma once

#include "catalogue/Sign.h"

#include <string>
#include <string_view>
#include <vector>

// Which signs a training quiz asks: one part of a topic (with the title the screen shows and
// the signs as the practice list passed them), the signs last answered wrong, the whole
// catalogue, or the favourites.
class Scenario {
public:
    enum class Kind { topic, mistakes, all, favorites };

    static Scenario topic(std::string title, std::vector<Sign> signs);
    static Scenario mistakes() { return Scenario(Kind::mistakes); }
    static Scenario all() { return Scenario(Kind::all); }
    static Scenario favorites() { return Scenario(Kind::favorites); }

    Kind kind() const { return kind_; }
    // The topic's title and signs; empty for the other kinds.
    const std::string& topicTitle() const { return topicTitle_; }
    const std::vector<Sign>& topicSigns() const { return topicSigns_; }

    // "topic", "mistakes", "all" or "favorites": the quiz type that analytics reports.
    std::string_view typeName() const;

private:
    explicit Scenario(Kind kind)
        : kind_(kind) {}

    Kind kind_;
    std::string topicTitle_;
    std::vector<Sign> topicSigns_;
};
