#pragma once

#include "platform/uikit/NSLayoutAnchor.h"
#include "platform/uikit/NibClassRegistry.h"
#include "platform/uikit/NibProperties.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An interface file as read from disk, checked and ready to be instantiated any number of times.
// Every problem found while reading is a fatal error naming the file, the line and the item.
struct NibDocument {
    enum class Guide { none, margins, safeArea, readableContent, contentLayout, frameLayout };

    struct View {
        std::string id;
        int line = 0;
        NibClass viewClass;
        std::vector<NibProperty> properties; // in the order they apply
        std::vector<View> subviews;
    };
    struct Anchor {
        std::string id;
        Guide guide = Guide::none;
        NSLayoutAttribute attribute = NSLayoutAttribute::notAnAttribute;
    };
    struct Constraint {
        std::string id; // may be empty
        int line = 0;
        Anchor first;
        NSLayoutRelation relation = NSLayoutRelation::equal;
        std::optional<Anchor> second;
        double multiplier = 1;
        double constant = 0;
        float priority = 1000;
    };
    struct Outlet {
        std::string receiver; // "owner" or a view id
        std::string name;
        std::string object; // "owner", a view id or a constraint id
        int line = 0;
    };
    struct Action {
        std::string sender;
        std::string event;
        std::string receiver;
        std::string name;
        int line = 0;
    };

    std::string name;
    std::string path;
    std::vector<View> views; // top-level views, in file order
    std::vector<Constraint> constraints;
    std::vector<Outlet> outlets;
    std::vector<Action> actions;

    // Reads `contents`, the file `path` of the interface `name`.
    static NibDocument parse(std::string name, std::string path, std::string_view contents);

    [[noreturn]] void fail(int line, const std::string& message) const;
};
