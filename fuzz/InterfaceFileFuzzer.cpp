// The interface-file loader: reading a file and making its views either works or stops with a
// fatal error that names the file and a line in it, as resources/Interface/README.md promises.
// The fatal-error handler throws here, so that each mistake is checked and the run goes on.
#include "FuzzCheck.h"

#include "platform/foundation/FatalError.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/NibDocument.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINib.h"
#include "platform/uikit/UITableViewCell.h"

#include <algorithm>
#include <cstdlib>

namespace {

struct Stopped {
    std::string message;
    std::string file;
    int line;
};

void throwStop(std::string_view message, std::string_view file, int line) {
    throw Stopped{std::string(message), std::string(file), line};
}

// A cell class with outlets of each kind, as application cells have.
class FuzzCell : public UITableViewCell {
public:
    std::weak_ptr<UILabel> titleLabel;
    std::weak_ptr<NSLayoutConstraint> heightConstraint;
    std::weak_ptr<UIView> badge;

    std::vector<NibOutlet> nibOutlets() override {
        return {outlet("titleLabel", titleLabel), outlet("heightConstraint", heightConstraint),
                optionalOutlet("badge", badge)};
    }
    std::vector<NibAction> nibActions() override { return {action("tap", this, &FuzzCell::tap)}; }
    void tap() {}
};

// A screen that owns a file.
class FuzzOwner : public NibConnectable {
public:
    std::shared_ptr<UIView> view;
    std::weak_ptr<UILabel> captionLabel;
    std::weak_ptr<UIButton> button;

    std::vector<NibOutlet> nibOutlets() override {
        return {outlet("view", view), optionalOutlet("captionLabel", captionLabel),
                optionalOutlet("button", button)};
    }
    std::vector<NibAction> nibActions() override {
        return {action("continueTap", this, &FuzzOwner::continueTap),
                action("toggled", this, &FuzzOwner::toggled)};
    }
    void continueTap() {}
    void toggled(UIView*) {}
};

constexpr std::string_view path = "/fuzz/Interface/Fuzz.xml";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("VORED_RESOURCE_DIR", VORED_FUZZ_RESOURCE_DIR, 1);
    setFatalErrorHandler(throwStop);
    UINib::registerViewClass<FuzzCell>("FuzzCell");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    std::string_view contents = fuzzBytes(data, size);
    // The first byte picks whether the file is loaded with an owner.
    bool withOwner = size > 0 && (data[0] & 1) == 0;
    bool loaded = false;
    try {
        auto document = std::make_shared<const NibDocument>(
            NibDocument::parse("Fuzz", std::string(path), contents));
        UINib nib(document);
        auto owner = withOwner ? std::make_shared<FuzzOwner>() : nullptr;
        auto views = nib.instantiateWithOwner(owner);
        FUZZ_CHECK(views.size() == document->views.size(), "not one view per top-level element");
        loaded = true;
        // What the file's constraints make of the views, as a screen would lay them out.
        for (const auto& view : views) {
            view->layoutIfNeeded();
        }
    } catch (const Stopped& stop) {
        FUZZ_CHECK(!loaded, "laying out a loaded file stopped the program: " + stop.message +
                                " (at " + stop.file + ":" + std::to_string(stop.line) + ")");
        auto lines = std::count(contents.begin(), contents.end(), '\n') + 1;
        FUZZ_CHECK(stop.file == path, "stopped without naming the file: " + stop.message + " (at " +
                                          stop.file + ":" + std::to_string(stop.line) + ")");
        FUZZ_CHECK(stop.line >= 1 && stop.line <= lines,
                   "the line " + std::to_string(stop.line) +
                       " is not in the file: " + stop.message);
    }
    return 0;
}
