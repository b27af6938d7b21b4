/*
 * These tests write XML interface files into a temporary resource folder and load them through
 * UINib, which builds the views they describe, sets their properties, adds the constraints and
 * connects outlets and actions to the file's owner or to other views in the file. The fixture
 * points the resource directory variable at that folder, links the real asset catalogue into it
 * and registers TestCell, so each test only writes its file and loads it by name. The test classes
 * declare outlets and actions by name through nibOutlets and nibActions, and the loader matches
 * the file's outlet and action elements against them. Broken, missing or malformed files are
 * expected to end the process with a message naming the file, the item and the line.
 */
#include "platform/uikit/UINib.h"

#include "BuildConfig.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UICollectionView.h"
#include "platform/uikit/UICollectionViewDelegateFlowLayout.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIScrollView.h"
#include "platform/uikit/UIStackView.h"
#include "platform/uikit/UISwitch.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UITableViewCell.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// A cell with three weak outlets that records how often awakeFromNib runs and whether the outlets
// were already connected when it did.
class TestCell : public UITableViewCell {
public:
    std::weak_ptr<UILabel> titleLabel;
    std::weak_ptr<UIImageView> iconView;
    std::weak_ptr<NSLayoutConstraint> heightConstraint;
    int awakeCount = 0;
    bool outletsSetWhenAwake = false;

    // Declares the names the file's outlet elements may use for this class; each name is bound to
    // the field it fills.
    std::vector<NibOutlet> nibOutlets() override {
        return {outlet("titleLabel", titleLabel), outlet("iconView", iconView),
                outlet("heightConstraint", heightConstraint)};
    }
    void awakeFromNib() override {
        ++awakeCount;
        // Checked inside awakeFromNib, so a true value shows every outlet is connected before the
        // cell is woken.
        outletsSetWhenAwake =
            !titleLabel.expired() && !iconView.expired() && !heightConstraint.expired();
    }
};

// Stands in for the file's owner: a strong view outlet, a weak label outlet and two actions, one
// without a sender and one that takes it.
class TestOwner : public NibConnectable {
public:
    // Strong, so the owner alone can keep the loaded root view alive.
    std::shared_ptr<UIView> view;
    std::weak_ptr<UILabel> captionLabel;

    int taps = 0;
    UIView* lastSender = nullptr;

    std::vector<NibOutlet> nibOutlets() override {
        return {outlet("view", view), outlet("captionLabel", captionLabel)};
    }
    std::vector<NibAction> nibActions() override {
        // Both actions are bound to this object by name; the second one receives the control that
        // sent it.
        return {action("continueTap", this, &TestOwner::continueTap),
                action("toggled", this, &TestOwner::toggled)};
    }
    void continueTap() { ++taps; }
    void toggled(UIView* sender) { lastSender = sender; }
};

// A screen that serves a strip of numbers and hears its pager scroll, as the quiz screen does.
class PagerOwner : public NibConnectable,
                   public UICollectionViewDataSource,
                   public UICollectionViewDelegateFlowLayout {
public:
    // Strong root view; the pager and strip outlets are weak.
    std::shared_ptr<UIView> view;
    std::weak_ptr<UIScrollView> pager;
    std::weak_ptr<UICollectionView> strip;
    std::vector<CGFloat> scrolledTo;

    std::vector<NibOutlet> nibOutlets() override {
        return {outlet("view", view), outlet("pager", pager), outlet("strip", strip)};
    }
    // A fixed count of 30 items in every section.
    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger) override { return 30; }
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collection,
                                                                 const NSIndexPath& path) override {
        // Cells come from the class the test registers under the Number identifier before layout.
        return collection.dequeueReusableCellWithReuseIdentifier("Number", path);
    }
    void scrollViewDidScroll(UIScrollView& scrollView) override {
        // The owner is also the strip's delegate, and the strip is itself a scroll view, so only
        // the pager's offsets are recorded.
        if (&scrollView == pager.lock().get()) {
            scrolledTo.push_back(scrollView.contentOffset().x);
        }
    }
};

// A table subclass the List test registers under its own name, to show custom classes can appear
// as elements.
class ListTable : public UITableView {};

namespace inner {
class NamespacedCell : public UITableViewCell {};
} // namespace inner

// Registered with the macro, not by a call in a test, yet still usable by the ClassesRegister
// test.
class MacroCell : public UITableViewCell {};
UINIB_REGISTER_VIEW_CLASS(MacroCell);

// Interface files in a temporary resource folder that shares the real asset catalogue.
class UINibTest : public testing::Test {
protected:
    // Runs before each test. Threadsafe death tests run the test again in a new process, so this
    // setup is redone there before the test writes its file.
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        std::filesystem::create_directories(dir_ / "Interface");
        // Links the real asset catalogue into the temporary folder so named colours and images in
        // the test files resolve.
        std::filesystem::create_directory_symlink(
            std::filesystem::path(vored::config::sourceResourceDir) / "Assets", dir_ / "Assets");
        // The scoped variable makes the loader read from the temporary folder for this test only.
        env_.set("VORED_RESOURCE_DIR", dir_.path().string());
        UINib::registerViewClass<TestCell>("TestCell");
    }

    // Writes the named file into the Interface folder; a later write of the same name replaces it.
    void write(const std::string& name, const std::string& xml) {
        std::ofstream(dir_ / "Interface" / (name + ".xml")) << xml;
    }

    TemporaryDirectory dir_;
    ScopedEnvironment env_;
};

// The icon's constraints give it a height of 40 at priority 999 and a width of twice its height,
// so after layout it is 80 by 40; the title is 8 points below the cell's top.
const char* const cellFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<interface>
  <TestCell id="cell" frame="0 0 320 60" backgroundColor="#ff000080">
    <UILabel id="title" text="Знак «Уступите дорогу»" font="17 medium" numberOfLines="0"
             textAlignment="center" textColor="named:AppGreen" accessibilityIdentifier="title"/>
    <UIImageView id="icon" image="1.1" contentMode="scaleAspectFit" hidden="true"/>
    <constraint first="title.leading" second="cell.margins.leading"/>
    <constraint first="title.trailing" second="cell.margins.trailing"/>
    <constraint first="title.top" second="cell.top" constant="8"/>
    <constraint first="icon.leading" second="cell.leading"/>
    <constraint first="icon.top" second="cell.top"/>
    <constraint id="iconHeight" first="icon.height" constant="40" priority="999"/>
    <constraint first="icon.width" second="icon.height" multiplier="2"/>
  </TestCell>
  <outlet receiver="cell" name="titleLabel" object="title"/>
  <outlet receiver="cell" name="iconView" object="icon"/>
  <outlet receiver="cell" name="heightConstraint" object="iconHeight"/>
</interface>
)";

TEST_F(UINibTest, LoadsViewsPropertiesConstraintsAndOutlets) {
    write("TestCell", cellFile);
    auto nib = UINib::nibWithNibName("TestCell");
    EXPECT_EQ(nib->name(), "TestCell");
    // Loading without an owner works here because every outlet goes to the cell, none to the
    // file's owner.
    auto roots = nib->instantiateWithOwner(nullptr);
    ASSERT_EQ(roots.size(), 1u);
    auto cell = std::dynamic_pointer_cast<TestCell>(roots[0]);
    ASSERT_TRUE(cell);

    EXPECT_EQ(cell->awakeCount, 1);
    EXPECT_TRUE(cell->outletsSetWhenAwake);
    auto title = cell->titleLabel.lock();
    auto icon = cell->iconView.lock();
    auto height = cell->heightConstraint.lock();
    ASSERT_TRUE(title && icon && height);

    // Subviews of a cell go into its content view.
    EXPECT_EQ(title->superview(), cell->contentView());
    EXPECT_EQ(icon->superview(), cell->contentView());
    // The root keeps autoresizing constraints while views placed by constraints have them turned
    // off.
    EXPECT_TRUE(cell->translatesAutoresizingMaskIntoConstraints());
    EXPECT_FALSE(title->translatesAutoresizingMaskIntoConstraints());

    EXPECT_EQ(cell->frame(), CGRectMake(0, 0, 320, 60));
    // The last pair of hex digits is the alpha, 0x80, giving 128/255.
    EXPECT_EQ(cell->backgroundColor(), UIColor::colorWithRed(1, 0, 0, 128 / 255.0));
    EXPECT_EQ(title->text(), "Знак «Уступите дорогу»");
    EXPECT_EQ(title->font(), UIFont::systemFontOfSize(17, UIFontWeightMedium));
    EXPECT_EQ(title->numberOfLines(), 0);
    EXPECT_EQ(title->textAlignment(), NSTextAlignment::center);
    // A named colour is looked up in the asset catalogue linked in during setup.
    EXPECT_EQ(title->textColor(), *UIColor::colorNamed("AppGreen"));
    EXPECT_EQ(title->accessibilityIdentifier(), "title");
    EXPECT_TRUE(icon->image());
    EXPECT_EQ(icon->contentMode(), UIViewContentMode::scaleAspectFit);
    EXPECT_TRUE(icon->isHidden());

    EXPECT_TRUE(height->isActive());
    EXPECT_EQ(height->identifier(), "iconHeight");
    EXPECT_EQ(height->priority(), 999);
    EXPECT_EQ(height->constant(), 40);

    cell->layoutIfNeeded();
    // The constant of 40 and the multiplier of 2 give 80 by 40 once layout runs.
    EXPECT_EQ(icon->frame().size, CGSizeMake(80, 40));
    // The title's top constraint has constant 8 from the cell's top.
    EXPECT_EQ(title->frame().origin.y, 8);
}

TEST_F(UINibTest, EachInstantiationIsAFreshCopy) {
    write("TestCell", cellFile);
    auto nib = UINib::nibWithNibName("TestCell");
    // The same UINib object builds two separate cells from the same file.
    auto first = std::dynamic_pointer_cast<TestCell>(nib->instantiateWithOwner(nullptr).at(0));
    auto second = std::dynamic_pointer_cast<TestCell>(nib->instantiateWithOwner(nullptr).at(0));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_NE(first->titleLabel.lock(), second->titleLabel.lock());
    // Changing one copy's constraint leaves the other's at the file's value of 40.
    first->heightConstraint.lock()->setConstant(10);
    EXPECT_EQ(second->heightConstraint.lock()->constant(), 40);
}

TEST_F(UINibTest, OwnerOutletsAreConnectedAndWeakOnesDoNotKeepViewsAlive) {
    write("Screen", R"(<interface>
  <UIView id="root" frame="0 0 390 844" backgroundColor="systemBackground">
    <UILabel id="caption" text="Готово" font="largeTitle"/>
    <constraint first="caption.centerX" second="root.centerX"/>
    <constraint first="caption.top" second="root.safeArea.top" constant="20"/>
  </UIView>
  <outlet receiver="owner" name="view" object="root"/>
  <outlet receiver="owner" name="captionLabel" object="caption"/>
</interface>)");
    // The owner receives the view and label through its outlets.
    auto owner = std::make_shared<TestOwner>();
    auto roots = UINib::nibWithNibName("Screen")->instantiateWithOwner(owner);
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(owner->view, roots[0]);
    auto caption = owner->captionLabel.lock();
    ASSERT_TRUE(caption);
    // A font given as a text style name resolves to the preferred font for that style.
    EXPECT_EQ(caption->font(), UIFont::preferredFontForTextStyle(UIFontTextStyle::largeTitle));
    EXPECT_EQ(caption->superview(), roots[0]);
    // Drops the test's own strong reference so only the view tree holds the label.
    caption.reset();

    roots.clear();
    // With the returned roots and the owner's strong outlet gone, nothing holds the view tree; the
    // weak label outlet then expires.
    owner->view.reset();
    EXPECT_TRUE(owner->captionLabel.expired());
}

TEST_F(UINibTest, StackViewsArrangeTheirViewsAndActionsReachTheirReceiver) {
    write("Controls", R"(<interface>
  <UIView id="root" frame="0 0 300 200">
    <UIStackView id="stack" axis="vertical" spacing="8" alignment="center">
      <UILabel id="caption" text="1"/>
      <UIButton id="go" title="Далее" titleColor="white" font="17 semibold"/>
      <UISwitch id="toggle" on="true"/>
    </UIStackView>
  </UIView>
  <outlet receiver="owner" name="view" object="root"/>
  <outlet receiver="owner" name="captionLabel" object="caption"/>
  <action sender="go" event="touchUpInside" receiver="owner" name="continueTap"/>
  <action sender="toggle" event="valueChanged" receiver="owner" name="toggled"/>
</interface>)");
    auto owner = std::make_shared<TestOwner>();
    auto root = UINib::nibWithNibName("Controls")->instantiateWithOwner(owner).at(0);
    // The stack view is the root's only subview in the file, so it is the first one.
    auto stack = std::dynamic_pointer_cast<UIStackView>(root->subviews().at(0));
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->axis(), UILayoutConstraintAxis::vertical);
    EXPECT_EQ(stack->spacing(), 8);
    EXPECT_EQ(stack->alignment(), UIStackViewAlignment::center);
    // All three children of the stack element become arranged subviews, in file order.
    ASSERT_EQ(stack->arrangedSubviews().size(), 3u);
    auto button = std::dynamic_pointer_cast<UIButton>(stack->arrangedSubviews()[1]);
    auto toggle = std::dynamic_pointer_cast<UISwitch>(stack->arrangedSubviews()[2]);
    ASSERT_TRUE(button && toggle);
    EXPECT_EQ(button->titleForState(UIControlStateNormal), "Далее");
    EXPECT_EQ(button->titleLabel()->font(), UIFont::systemFontOfSize(17, UIFontWeightSemibold));
    EXPECT_TRUE(toggle->isOn());

    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // The action is bound to touchUpInside only, so the touchDown event does not reach continueTap
    // and the count stays at 1.
    button->sendActionsForControlEvents(UIControlEventTouchDown);
    EXPECT_EQ(owner->taps, 1);
    toggle->sendActionsForControlEvents(UIControlEventValueChanged);
    // The toggled action receives its sender, the switch itself.
    EXPECT_EQ(owner->lastSender, toggle.get());

    // The control does not keep its receiver alive, and a released receiver gets nothing.
    std::weak_ptr<TestOwner> weakOwner = owner;
    // Releasing the only strong reference ends the owner, proving the controls hold it weakly.
    owner.reset();
    EXPECT_TRUE(weakOwner.expired());
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
}

// A pager beside a strip of page numbers, both wired to the file's owner.
const char* const pagerInterface = R"(<interface>
  <UIView id="root" frame="0 0 390 600">
    <UICollectionView id="strip" scrollDirection="horizontal" itemSize="36 36"
        minimumLineSpacing="8" minimumInteritemSpacing="3" sectionInset="7 16 7 16"
        showsHorizontalScrollIndicator="false" alwaysBounceHorizontal="true"
        contentInsetAdjustmentBehavior="never"/>
    <UIScrollView id="pager" pagingEnabled="true" bounces="false" scrollEnabled="true"
        showsHorizontalScrollIndicator="false" showsVerticalScrollIndicator="false"
        delaysContentTouches="false" contentInset="0 5 0 5">
      <UIView id="previous"/>
      <UIView id="current"/>
      <UIView id="next"/>
    </UIScrollView>
    <constraint first="strip.top" second="root.top"/>
    <constraint first="strip.leading" second="root.leading"/>
    <constraint first="strip.trailing" second="root.trailing"/>
    <constraint first="strip.height" constant="50"/>
    <constraint first="pager.top" second="strip.bottom"/>
    <constraint first="pager.leading" second="root.leading"/>
    <constraint first="pager.trailing" second="root.trailing"/>
    <constraint first="pager.bottom" second="root.bottom"/>
    <constraint first="pager.contentLayout.width" second="pager.frameLayout.width"/>
    <constraint first="pager.contentLayout.height" second="pager.frameLayout.height"/>
    <constraint first="current.leading" second="pager.contentLayout.leading"/>
    <constraint first="current.top" second="pager.contentLayout.top"/>
    <constraint first="current.width" second="pager.frameLayout.width"/>
    <constraint first="current.height" second="pager.frameLayout.height"/>
    <constraint first="previous.trailing" second="current.leading"/>
    <constraint first="previous.top" second="current.top"/>
    <constraint first="previous.width" second="current.width"/>
    <constraint first="previous.height" second="current.height"/>
    <constraint first="next.leading" second="pager.contentLayout.trailing"/>
    <constraint first="next.top" second="current.top"/>
    <constraint first="next.width" second="current.width" multiplier="0.5" constant="195"/>
    <constraint first="next.height" second="current.height"/>
  </UIView>
  <outlet receiver="owner" name="view" object="root"/>
  <outlet receiver="owner" name="pager" object="pager"/>
  <outlet receiver="owner" name="strip" object="strip"/>
  <outlet receiver="pager" name="delegate" object="owner"/>
  <outlet receiver="strip" name="dataSource" object="owner"/>
  <outlet receiver="strip" name="delegate" object="owner"/>
</interface>)";

TEST_F(UINibTest, HoldsAPagerAStripAndTheirConnectionsToTheOwner) {
    write("Pager", pagerInterface);
    auto owner = std::make_shared<PagerOwner>();
    // The returned roots are dropped; the owner's strong view outlet keeps the tree alive.
    UINib::nibWithNibName("Pager")->instantiateWithOwner(owner);
    auto pager = owner->pager.lock();
    auto strip = owner->strip.lock();
    ASSERT_TRUE(pager && strip);

    EXPECT_TRUE(pager->isPagingEnabled());
    EXPECT_FALSE(pager->bounces());
    EXPECT_FALSE(pager->showsHorizontalScrollIndicator());
    EXPECT_FALSE(pager->showsVerticalScrollIndicator());
    EXPECT_FALSE(pager->delaysContentTouches());
    EXPECT_EQ(pager->contentInset(), UIEdgeInsetsMake(0, 5, 0, 5));
    // Outlets whose receiver is a view, pager and strip, point back at the owner; they are
    // compared as the owner seen through each interface.
    EXPECT_EQ(pager->delegate().lock().get(), static_cast<UIScrollViewDelegate*>(owner.get()));

    auto layout = strip->collectionViewLayout();
    EXPECT_EQ(layout->scrollDirection(), UICollectionViewScrollDirection::horizontal);
    EXPECT_EQ(layout->itemSize(), CGSizeMake(36, 36));
    EXPECT_EQ(layout->minimumLineSpacing(), 8);
    EXPECT_EQ(layout->minimumInteritemSpacing(), 3);
    EXPECT_EQ(layout->sectionInset(), UIEdgeInsetsMake(7, 16, 7, 16));
    EXPECT_TRUE(strip->alwaysBounceHorizontal());
    EXPECT_EQ(strip->contentInsetAdjustmentBehavior(),
              UIScrollViewContentInsetAdjustmentBehavior::never);
    EXPECT_EQ(strip->dataSource().lock().get(),
              static_cast<UICollectionViewDataSource*>(owner.get()));
    EXPECT_EQ(strip->delegate().lock().get(), static_cast<UICollectionViewDelegate*>(owner.get()));

    // The pager's content is one page, with its neighbours beside it.
    strip->registerClass<UICollectionViewCell>("Number");
    owner->view->layoutIfNeeded();
    // The strip is 50 high at the top, so the pager fills the rest of the 600-high root from y 50,
    // a frame of 390 by 550.
    EXPECT_EQ(pager->frame(), CGRectMake(0, 50, 390, 550));
    // Tying the content layout guide to the frame layout guide makes the content exactly one page.
    EXPECT_EQ(pager->contentSize(), CGSizeMake(390, 550));
    auto pages = pager->subviews();
    // The previous page lies one page width to the left of the content, at x -390.
    EXPECT_EQ(pages.at(0)->frame(), CGRectMake(-390, 0, 390, 550));
    EXPECT_EQ(pages.at(1)->frame(), CGRectMake(0, 0, 390, 550));
    EXPECT_EQ(pages.at(2)->frame(), CGRectMake(390, 0, 390, 550));
    // Item 2 begins after the 16-point left inset and two items of 36 each with 8 between them: 16
    // + 2 * 44 = 104, at the top inset of 7.
    EXPECT_EQ(strip->frameForItemAtIndexPath(NSIndexPath::indexPathForItem(2, 0)),
              CGRectMake(16 + 2 * (36 + 8), 7, 36, 36));
    EXPECT_EQ(strip->numberOfItemsInSection(0), 30);

    // The delegate hears the pager, and holds nothing: the owner may go.
    pager->setContentOffset({390, 0});
    EXPECT_EQ(owner->scrolledTo, (std::vector<CGFloat>{390}));
    std::weak_ptr<PagerOwner> weakOwner = owner;
    // Holding the root keeps the pager alive after the owner goes, so its delegate can be checked.
    auto root = owner->view;
    owner.reset();
    EXPECT_TRUE(weakOwner.expired());
    EXPECT_TRUE(pager->delegate().expired());
}

TEST_F(UINibTest, CellsSayTheirSelectionStyleAndTablesTakeTheirDataSource) {
    UINib::registerViewClass<ListTable>("ListTable");
    write("List", R"(<interface>
  <UIView id="root" frame="0 0 320 480">
    <TestCell id="cell" selectionStyle="none"><UILabel id="title"/><UIImageView id="icon"/>
      <constraint id="h" first="icon.height" constant="4"/></TestCell>
    <ListTable id="table"/>
  </UIView>
  <outlet receiver="cell" name="titleLabel" object="title"/>
  <outlet receiver="cell" name="iconView" object="icon"/>
  <outlet receiver="cell" name="heightConstraint" object="h"/>
  <outlet receiver="table" name="dataSource" object="owner"/>
</interface>)");
    // The owner serves no rows; it exists only so the table's data source outlet has something of
    // the right type to connect.
    class ListOwner : public NibConnectable, public UITableViewDataSource {
    public:
        NSInteger numberOfRowsInSection(UITableView&, NSInteger) override { return 0; }
        std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&,
                                                               const NSIndexPath&) override {
            return nullptr;
        }
    };
    auto owner = std::make_shared<ListOwner>();
    auto root = UINib::nibWithNibName("List")->instantiateWithOwner(owner).at(0);
    // The cell and table come out as the root's subviews in file order.
    auto cell = std::dynamic_pointer_cast<TestCell>(root->subviews().at(0));
    auto table = std::dynamic_pointer_cast<ListTable>(root->subviews().at(1));
    ASSERT_TRUE(cell && table);
    EXPECT_EQ(cell->selectionStyle(), UITableViewCellSelectionStyle::none);
    EXPECT_EQ(table->dataSource().lock().get(), static_cast<UITableViewDataSource*>(owner.get()));
}

TEST_F(UINibTest, ClassesRegisterUnderTheirPlainNames) {
    // The registered name drops the namespace, leaving only the class name.
    EXPECT_EQ(UINib::nibClassName<inner::NamespacedCell>(), "NamespacedCell");
    EXPECT_EQ(UINib::nibClassName<TestCell>(), "TestCell");

    // Registered without a name, so it takes its plain class name.
    UINib::registerViewClass<inner::NamespacedCell>();
    write("Cells", "<interface><NamespacedCell/><MacroCell/></interface>");
    auto views = UINib::nibWithNibName("Cells")->instantiateWithOwner(nullptr);
    ASSERT_EQ(views.size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<inner::NamespacedCell>(views[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<MacroCell>(views[1]));
}

// One broken file: a label for the trace, the XML to place inside the interface element, and a
// regex for part of the fatal message.
struct BrokenFile {
    const char* what;
    std::string body; // inside <interface>
    const char* message;
};

std::vector<BrokenFile> brokenFiles() {
    // All three cell outlets, included in the cases that test other errors so that an unconnected
    // outlet does not fail first.
    const std::string cellOutlets = R"(
  <outlet receiver="cell" name="titleLabel" object="title"/>
  <outlet receiver="cell" name="iconView" object="icon"/>
  <outlet receiver="cell" name="heightConstraint" object="h"/>)";
    // A cell whose subviews and constraint match the three outlet names.
    const std::string cell = R"(
  <TestCell id="cell"><UILabel id="title"/><UIImageView id="icon"/>
    <constraint id="h" first="icon.height" constant="4"/></TestCell>)";
    // Messages are regular expressions, so parentheses are escaped and .* skips text between the
    // parts checked.
    return {
        {"unknown element", R"(<UIWidget id="w"/>)", "unknown element <UIWidget>"},
        {"unknown element inside a view", R"(<UIView id="v"><subviews/></UIView>)",
         "unknown element <subviews>"},
        {"unknown property", R"(<UILabel id="title" colour="#ff0000"/>)",
         "unknown property 'colour' of 'title'"},
        {"property of another class", R"(<UIView id="box" text="x"/>)",
         "unknown property 'text' of 'box'"},
        {"bad value", R"(<UIView id="box" alpha="2"/>)", "property 'alpha' .* of 'box'"},
        {"missing named colour", R"(<UIView id="box" backgroundColor="named:NoSuchColour"/>)",
         "colour the asset catalogue lacks .* of 'box'"},
        {"missing image", R"(<UIImageView id="pic" image="no-such-picture"/>)",
         "image the asset catalogue lacks .* of 'pic'"},
        {"duplicate id", R"(<UIView id="a"/><UIView id="a"/>)", "id 'a' is used twice"},
        {"constraint to an unknown item", R"(<UIView id="a"/>
  <constraint first="a.top" second="ghost.top"/>)",
         "second item 'ghost' is not the id of a view"},
        {"constraint across axes", R"(<UIView id="a"/><UIView id="b"/>
  <constraint id="odd" first="a.top" second="b.leading"/>)",
         "constraint 'odd' relates anchors of different axes"},
        {"bad anchor attribute", R"(<UIView id="a"/><constraint first="a.middle" constant="1"/>)",
         "anchor 'a.middle' names an unknown attribute"},
        {"unconnected outlet", cell + R"(
  <outlet receiver="cell" name="titleLabel" object="title"/>
  <outlet receiver="cell" name="heightConstraint" object="h"/>)",
         "outlet 'iconView' of 'cell' \\(TestCell\\) is not connected"},
        {"undeclared outlet", cell + cellOutlets + R"(
  <outlet receiver="cell" name="subtitleLabel" object="title"/>)",
         "outlet 'subtitleLabel' is not declared by 'cell' \\(TestCell\\)"},
        {"outlet of the wrong type", R"(
  <TestCell id="cell"><UILabel id="title"/><UIImageView id="icon"/>
    <constraint id="h" first="icon.height" constant="4"/></TestCell>
  <outlet receiver="cell" name="titleLabel" object="icon"/>
  <outlet receiver="cell" name="iconView" object="icon"/>
  <outlet receiver="cell" name="heightConstraint" object="h"/>)",
         "outlet 'titleLabel' of 'cell' \\(TestCell\\) cannot hold 'icon' \\(UIImageView\\)"},
        {"outlet to the owner without one", R"(<UIView id="root"/>
  <outlet receiver="owner" name="view" object="root"/>)",
         "outlet 'view' goes to the file's owner, but the file was loaded without one"},
        {"action without a control", R"(<UIView id="root"/>
  <action sender="root" event="touchUpInside" receiver="root" name="tap"/>)",
         "action 'tap' needs a control as its sender, and 'root' \\(UIView\\) is not one"},
        {"unknown control event", R"(<UIButton id="b"/>
  <action sender="b" event="doubleTap" receiver="owner" name="tap"/>)",
         "unknown control event 'doubleTap' of the action 'tap'"},
        {"action the receiver does not offer", cell + cellOutlets + R"(<UIButton id="b"/>
  <action sender="b" event="touchUpInside" receiver="cell" name="tap"/>)",
         "action 'tap' is not offered by 'cell' \\(TestCell\\)"},
        {"receiver that takes no connections", R"(<UIView id="root"/><UILabel id="l"/>
  <outlet receiver="root" name="label" object="l"/>)",
         "'root' \\(UIView\\), which takes no connections"},
        {"scroll view guide of another view", R"(<UIView id="a"/><UIView id="b"/>
  <constraint first="b.width" second="a.contentLayout.width"/>)",
         "second item 'a' has no content or frame layout guide: it is not a scroll view"},
        {"outlet a scroll view does not have", R"(<UIScrollView id="pager"/><UIView id="v"/>
  <outlet receiver="pager" name="dataSource" object="v"/>)",
         "outlet 'dataSource' is not declared by 'pager' \\(UIScrollView\\)"},
        {"data source that is not one", R"(<UICollectionView id="strip"/><UILabel id="l"/>
  <outlet receiver="strip" name="dataSource" object="l"/>)",
         "outlet 'dataSource' of 'strip' \\(UICollectionView\\) cannot hold 'l' \\(UILabel\\)"},
        {"unknown scroll direction", R"(<UICollectionView id="strip" scrollDirection="sideways"/>)",
         "property 'scrollDirection' expects one of: vertical horizontal .* of 'strip'"},
        {"selection style of a plain view", R"(<UIView id="box" selectionStyle="none"/>)",
         "unknown property 'selectionStyle' of 'box'"},
    };
}

// Every broken file stops the program with the file and the offending item named.
TEST_F(UINibTest, BrokenFilesAreFatalAndNameFileAndItem) {
    // Each case rewrites the same file, so every death test reads only its own case.
    for (const BrokenFile& c : brokenFiles()) {
        SCOPED_TRACE(c.what);
        write("Broken", "<interface>\n  " + c.body + "\n</interface>\n");
        // The message must name the file, the problem, the file's path and a line number.
        std::string expected = std::string("Interface file 'Broken': .*") + c.message +
                               ".*: file .*Interface/Broken\\.xml, line [0-9]+";
        // The death happens while loading or instantiating; instantiating without an owner is
        // enough to reach every case.
        EXPECT_DEATH(UINib::nibWithNibName("Broken")->instantiateWithOwner(nullptr), expected);
    }
}

TEST_F(UINibTest, MissingAndMalformedFilesAreFatal) {
    // A missing file ends the process at nibWithNibName, before any instantiation.
    EXPECT_DEATH(UINib::nibWithNibName("NoSuchScreen"),
                 "Interface file 'NoSuchScreen' is missing: .*Interface/NoSuchScreen\\.xml");
    // The UIView element is never closed, so the XML itself is malformed.
    write("Broken", "<interface><UIView id=\"a\"></interface>");
    EXPECT_DEATH(UINib::nibWithNibName("Broken"),
                 "Interface file 'Broken': malformed XML: .*Interface/Broken\\.xml, line 1");
    // Well-formed XML whose root element is not interface.
    write("Broken", "<screen/>");
    EXPECT_DEATH(UINib::nibWithNibName("Broken"), "the root element must be <interface>");
}

TEST_F(UINibTest, ErrorsGiveTheLineOfTheItem) {
    write("Broken", "<interface>\n  <UIView id=\"a\"/>\n\n  <UILabel id=\"b\" size=\"3\"/>\n"
                    "</interface>\n");
    // The unknown property is caught when the file is loaded by name, before any instantiation.
    EXPECT_DEATH(UINib::nibWithNibName("Broken"),
                 "unknown property 'size' of 'b': file .*Broken\\.xml, line 4");
}

} // namespace
