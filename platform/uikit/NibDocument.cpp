#include "platform/uikit/NibDocument.h"

#include "platform/foundation/FatalError.h"
#include "platform/uikit/NibValues.h"

#include <pugixml.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace {

const std::pair<std::string_view, NSLayoutAttribute> attributes[] = {
    {"leading", NSLayoutAttribute::leading}, {"trailing", NSLayoutAttribute::trailing},
    {"left", NSLayoutAttribute::left},       {"right", NSLayoutAttribute::right},
    {"top", NSLayoutAttribute::top},         {"bottom", NSLayoutAttribute::bottom},
    {"width", NSLayoutAttribute::width},     {"height", NSLayoutAttribute::height},
    {"centerX", NSLayoutAttribute::centerX}, {"centerY", NSLayoutAttribute::centerY},
};
const std::pair<std::string_view, NibDocument::Guide> guides[] = {
    {"margins", NibDocument::Guide::margins},
    {"safeArea", NibDocument::Guide::safeArea},
    {"readableContent", NibDocument::Guide::readableContent},
    {"contentLayout", NibDocument::Guide::contentLayout},
    {"frameLayout", NibDocument::Guide::frameLayout},
};
const std::pair<std::string_view, NSLayoutRelation> relations[] = {
    {"equal", NSLayoutRelation::equal},
    {"lessThanOrEqual", NSLayoutRelation::lessThanOrEqual},
    {"greaterThanOrEqual", NSLayoutRelation::greaterThanOrEqual},
};
const std::string_view controlEvents[] = {"touchDown", "touchUpInside", "touchUpOutside",
                                          "touchCancel", "valueChanged"};

enum class Axis { x, y, size };

Axis axisOf(NSLayoutAttribute attribute) {
    switch (attribute) {
    case NSLayoutAttribute::top:
    case NSLayoutAttribute::bottom:
    case NSLayoutAttribute::centerY:
        return Axis::y;
    case NSLayoutAttribute::width:
    case NSLayoutAttribute::height:
        return Axis::size;
    default:
        return Axis::x;
    }
}

template <class T, std::size_t N>
std::optional<T> lookup(const std::pair<std::string_view, T> (&table)[N], std::string_view key) {
    for (const auto& [name, value] : table) {
        if (name == key) {
            return value;
        }
    }
    return std::nullopt;
}

class Parser {
public:
    Parser(NibDocument& document, std::string_view contents)
        : doc_(document) {
        for (std::size_t i = 0; i < contents.size(); ++i) {
            if (contents[i] == '\n') {
                newlines_.push_back(static_cast<std::ptrdiff_t>(i));
            }
        }
    }

    void run(std::string_view contents) {
        pugi::xml_document xml;
        auto result = xml.load_buffer(contents.data(), contents.size(), pugi::parse_default,
                                      pugi::encoding_utf8);
        if (!result) {
            doc_.fail(lineAt(result.offset), std::string("malformed XML: ") + result.description());
        }
        pugi::xml_node root = xml.document_element();
        if (std::string_view(root.name()) != "interface") {
            doc_.fail(line(root), "the root element must be <interface>, not <" +
                                      std::string(root.name()) + ">");
        }
        for (auto attribute : root.attributes()) {
            doc_.fail(line(root),
                      "unknown attribute '" + std::string(attribute.name()) + "' of <interface>");
        }

        for (pugi::xml_node node : root.children()) {
            if (node.type() != pugi::node_element) {
                continue;
            }
            std::string_view element = node.name();
            if (element == "outlet") {
                readOutlet(node);
            } else if (element == "action") {
                readAction(node);
            } else if (element == "constraint") {
                readConstraint(node);
            } else {
                doc_.views.push_back(readView(node));
            }
        }
        checkReferences();
    }

private:
    int lineAt(std::ptrdiff_t offset) const {
        return static_cast<int>(std::lower_bound(newlines_.begin(), newlines_.end(), offset) -
                                newlines_.begin()) +
               1;
    }
    int line(pugi::xml_node node) const { return lineAt(node.offset_debug()); }

    // Reads the attributes of an element that takes a fixed set of them.
    std::vector<std::pair<std::string_view, std::string_view>>
    fields(pugi::xml_node node, std::initializer_list<std::string_view> allowed,
           std::initializer_list<std::string_view> required) {
        std::vector<std::pair<std::string_view, std::string_view>> result;
        for (auto attribute : node.attributes()) {
            std::string_view name = attribute.name();
            if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
                doc_.fail(line(node),
                          "unknown attribute '" + std::string(name) + "' of <" + node.name() + ">");
            }
            result.emplace_back(name, attribute.value());
        }
        for (auto name : required) {
            if (!node.attribute(std::string(name).c_str())) {
                doc_.fail(line(node),
                          "<" + std::string(node.name()) + "> needs '" + std::string(name) + "'");
            }
        }
        for (pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_element) {
                doc_.fail(line(child), "unknown element <" + std::string(child.name()) +
                                           "> inside <" + node.name() + ">");
            }
        }
        return result;
    }

    void declareId(const std::string& id, int at) {
        if (id == "owner") {
            doc_.fail(at, "the id 'owner' is reserved for the file's owner");
        }
        if (!ids_.insert(id).second) {
            doc_.fail(at, "the id '" + id + "' is used twice");
        }
    }

    NibDocument::View readView(pugi::xml_node node) {
        NibDocument::View view;
        view.line = line(node);
        auto viewClass = NibClassRegistry::find(node.name());
        if (!viewClass) {
            doc_.fail(view.line, "unknown element <" + std::string(node.name()) +
                                     "> (not a registered view class)");
        }
        view.viewClass = std::move(*viewClass);
        view.id = node.attribute("id").value();
        std::string item = view.id.empty() ? "<" + view.viewClass.name + ">" : "'" + view.id + "'";
        if (!view.id.empty()) {
            declareId(view.id, view.line);
            viewTraits_[view.id] = view.viewClass.traits;
        }

        for (auto attribute : node.attributes()) {
            std::string_view name = attribute.name();
            if (name == "id") {
                continue;
            }
            std::string error;
            NibProperty property =
                parseNibProperty(view.viewClass.traits, name, attribute.value(), error);
            if (!property.apply) {
                doc_.fail(view.line, error + " of " + item);
            }
            view.properties.push_back(std::move(property));
        }
        std::stable_sort(
            view.properties.begin(), view.properties.end(),
            [](const NibProperty& a, const NibProperty& b) { return a.order < b.order; });

        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            std::string_view element = child.name();
            if (element == "constraint") {
                readConstraint(child);
            } else if (element == "outlet" || element == "action") {
                doc_.fail(line(child),
                          "<" + std::string(element) + "> belongs directly inside <interface>");
            } else {
                view.subviews.push_back(readView(child));
            }
        }
        return view;
    }

    NibDocument::Anchor readAnchor(std::string_view text, int at) {
        NibDocument::Anchor anchor;
        std::size_t firstDot = text.find('.');
        std::size_t lastDot = text.rfind('.');
        if (firstDot == std::string_view::npos || firstDot == 0) {
            doc_.fail(at, "the anchor '" + std::string(text) + "' is not <id>.<attribute>");
        }
        anchor.id = std::string(text.substr(0, firstDot));
        if (lastDot != firstDot) {
            auto guide = lookup(guides, text.substr(firstDot + 1, lastDot - firstDot - 1));
            if (!guide) {
                doc_.fail(at, "the anchor '" + std::string(text) +
                                  "' names an unknown guide (margins, safeArea, readableContent, "
                                  "contentLayout, frameLayout)");
            }
            anchor.guide = *guide;
        }
        auto attribute = lookup(attributes, text.substr(lastDot + 1));
        if (!attribute) {
            doc_.fail(at, "the anchor '" + std::string(text) + "' names an unknown attribute");
        }
        anchor.attribute = *attribute;
        return anchor;
    }

    void readConstraint(pugi::xml_node node) {
        NibDocument::Constraint constraint;
        constraint.line = line(node);
        bool hasMultiplier = false;
        for (auto [name, value] : fields(
                 node, {"id", "first", "relation", "second", "multiplier", "constant", "priority"},
                 {"first"})) {
            auto number = [&, name = name, value = value] {
                auto parsed = nib::parseNumber(value);
                if (!parsed) {
                    doc_.fail(constraint.line,
                              "'" + std::string(name) + "' of a constraint is not a number");
                }
                return *parsed;
            };
            if (name == "id") {
                constraint.id = value;
                declareId(constraint.id, constraint.line);
            } else if (name == "first") {
                constraint.first = readAnchor(value, constraint.line);
            } else if (name == "second") {
                constraint.second = readAnchor(value, constraint.line);
            } else if (name == "relation") {
                auto relation = lookup(relations, value);
                if (!relation) {
                    doc_.fail(constraint.line,
                              "unknown relation '" + std::string(value) +
                                  "' (equal, lessThanOrEqual, greaterThanOrEqual)");
                }
                constraint.relation = *relation;
            } else if (name == "multiplier") {
                constraint.multiplier = number();
                hasMultiplier = true;
            } else if (name == "constant") {
                constraint.constant = number();
            } else if (name == "priority") {
                double priority = number();
                if (priority < 1 || priority > 1000) {
                    doc_.fail(constraint.line, "a constraint's priority runs from 1 to 1000");
                }
                constraint.priority = static_cast<float>(priority);
            }
        }
        std::string described =
            constraint.id.empty() ? "a constraint" : "the constraint '" + constraint.id + "'";
        Axis first = axisOf(constraint.first.attribute);
        if (!constraint.second) {
            if (first != Axis::size) {
                doc_.fail(constraint.line, described + " sets a position without a second anchor");
            }
            if (hasMultiplier) {
                doc_.fail(constraint.line, described + " has a multiplier but no second anchor");
            }
        } else if (axisOf(constraint.second->attribute) != first) {
            doc_.fail(constraint.line, described + " relates anchors of different axes");
        }
        doc_.constraints.push_back(std::move(constraint));
    }

    void readOutlet(pugi::xml_node node) {
        NibDocument::Outlet outlet;
        outlet.line = line(node);
        for (auto [name, value] :
             fields(node, {"receiver", "name", "object"}, {"receiver", "name", "object"})) {
            if (name == "receiver") {
                outlet.receiver = value;
            } else if (name == "name") {
                outlet.name = value;
            } else {
                outlet.object = value;
            }
        }
        doc_.outlets.push_back(std::move(outlet));
    }

    void readAction(pugi::xml_node node) {
        NibDocument::Action action;
        action.line = line(node);
        for (auto [name, value] : fields(node, {"sender", "event", "receiver", "name"},
                                         {"sender", "event", "receiver", "name"})) {
            if (name == "sender") {
                action.sender = value;
            } else if (name == "event") {
                action.event = value;
            } else if (name == "receiver") {
                action.receiver = value;
            } else {
                action.name = value;
            }
        }
        if (std::find(std::begin(controlEvents), std::end(controlEvents), action.event) ==
            std::end(controlEvents)) {
            doc_.fail(action.line, "unknown control event '" + action.event + "' of the action '" +
                                       action.name + "'");
        }
        doc_.actions.push_back(std::move(action));
    }

    void checkReferences() {
        auto view = [&](const std::string& id, int at, const std::string& what) {
            if (!viewTraits_.contains(id)) {
                doc_.fail(at, what + " '" + id + "' is not the id of a view in the file");
            }
        };
        auto anchor = [&](const NibDocument::Anchor& a, int at, const std::string& what) {
            view(a.id, at, what);
            bool scrollGuide = a.guide == NibDocument::Guide::contentLayout ||
                               a.guide == NibDocument::Guide::frameLayout;
            if (scrollGuide && !(viewTraits_.at(a.id) & NibTraitScrollView)) {
                doc_.fail(at,
                          what + " '" + a.id +
                              "' has no content or frame layout guide: it is not a scroll view");
            }
        };
        for (const auto& c : doc_.constraints) {
            anchor(c.first, c.line, "the constraint's first item");
            if (c.second) {
                anchor(*c.second, c.line, "the constraint's second item");
            }
        }
        for (const auto& o : doc_.outlets) {
            if (o.receiver != "owner") {
                view(o.receiver, o.line, "the receiver of the outlet '" + o.name + "'");
            }
            if (o.object != "owner" && !ids_.contains(o.object)) {
                doc_.fail(o.line, "the outlet '" + o.name + "' points to '" + o.object +
                                      "', which is not an id in the file");
            }
        }
        for (const auto& a : doc_.actions) {
            view(a.sender, a.line, "the sender of the action '" + a.name + "'");
            if (a.receiver != "owner") {
                view(a.receiver, a.line, "the receiver of the action '" + a.name + "'");
            }
        }
    }

    NibDocument& doc_;
    std::vector<std::ptrdiff_t> newlines_;
    std::set<std::string> ids_;
    std::map<std::string, std::uint32_t> viewTraits_;
};

} // namespace

NibDocument NibDocument::parse(std::string name, std::string path, std::string_view contents) {
    NibDocument document;
    document.name = std::move(name);
    document.path = std::move(path);
    Parser parser(document, contents);
    parser.run(contents);
    return document;
}

void NibDocument::fail(int line, const std::string& message) const {
    fatalError("Interface file '" + name + "': " + message, path, line);
}
