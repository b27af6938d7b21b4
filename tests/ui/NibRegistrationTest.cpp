#include "ui/NibRegistration.h"

#include "BuildConfig.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITableView.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class FirstTestCell : public UITableViewCell {
public:
    std::weak_ptr<UILabel> titleLabel;
    bool awake = false;
    std::vector<NibOutlet> nibOutlets() override { return {outlet("titleLabel", titleLabel)}; }
    void awakeFromNib() override { awake = true; }
};

class SecondTestCell : public UITableViewCell {};

class TestHeaderView : public UITableViewHeaderFooterView {
public:
    std::weak_ptr<UILabel> titleLabel;
    std::vector<NibOutlet> nibOutlets() override { return {outlet("titleLabel", titleLabel)}; }
};

class NibRegistrationTest : public testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        std::filesystem::create_directories(dir_ / "Interface");
        env_.set("VORED_RESOURCE_DIR", dir_.path().string());
        write("FirstTestCell", R"(<interface>
  <FirstTestCell id="cell"><UILabel id="title" text="Первая"/></FirstTestCell>
  <outlet receiver="cell" name="titleLabel" object="title"/>
</interface>)");
        write("SecondTestCell", "<interface><SecondTestCell/></interface>");
        write("TestHeaderView", R"(<interface>
  <TestHeaderView id="header"><UILabel id="title" text="Раздел"/></TestHeaderView>
  <outlet receiver="header" name="titleLabel" object="title"/>
</interface>)");
    }

    void write(const std::string& name, const std::string& xml) {
        std::ofstream(dir_ / "Interface" / (name + ".xml")) << xml;
    }

    TemporaryDirectory dir_;
    ScopedEnvironment env_;
    UITableView table_{CGRectMake(0, 0, 390, 600), UITableViewStyle::plain};
};

TEST_F(NibRegistrationTest, CellsComeFromTheFileNamedAfterTheirClass) {
    registerNibs(table_, {NibViewClass::of<FirstTestCell>(), NibViewClass::of<SecondTestCell>()});

    auto first = std::dynamic_pointer_cast<FirstTestCell>(
        table_.dequeueReusableCellWithIdentifier("FirstTestCell"));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->awake);
    ASSERT_TRUE(first->titleLabel.lock());
    EXPECT_EQ(first->titleLabel.lock()->text(), "Первая");
    EXPECT_TRUE(std::dynamic_pointer_cast<SecondTestCell>(
        table_.dequeueReusableCellWithIdentifier("SecondTestCell")));
}

TEST_F(NibRegistrationTest, HeaderAndFooterViewsComeFromTheirFiles) {
    registerHeaderFooterNibs(table_, {NibViewClass::of<TestHeaderView>()});
    auto header = std::dynamic_pointer_cast<TestHeaderView>(
        table_.dequeueReusableHeaderFooterViewWithIdentifier("TestHeaderView"));
    ASSERT_TRUE(header);
    ASSERT_TRUE(header->titleLabel.lock());
    EXPECT_EQ(header->titleLabel.lock()->text(), "Раздел");
    EXPECT_TRUE(header->titleLabel.lock()->isDescendantOfView(header.get()));
    EXPECT_EQ(header->reuseIdentifier(), "TestHeaderView");
    // Each dequeue makes a view of its own from the file.
    auto another = std::dynamic_pointer_cast<TestHeaderView>(
        table_.dequeueReusableHeaderFooterViewWithIdentifier("TestHeaderView"));
    ASSERT_TRUE(another);
    EXPECT_NE(another, header);
    EXPECT_NE(another->titleLabel.lock(), header->titleLabel.lock());
}

TEST_F(NibRegistrationTest, EmptyListRegistersNothing) {
    registerNibs(table_, {});
    registerHeaderFooterNibs(table_, {});
    EXPECT_EQ(table_.dequeueReusableCellWithIdentifier("FirstTestCell"), nullptr);
    EXPECT_EQ(table_.dequeueReusableHeaderFooterViewWithIdentifier("TestHeaderView"), nullptr);
}

TEST_F(NibRegistrationTest, HeaderFileOfAnotherClassIsFatal) {
    write("TestHeaderView", "<interface><UIView/></interface>");
    registerHeaderFooterNibs(table_, {NibViewClass::of<TestHeaderView>()});
    EXPECT_DEATH(table_.dequeueReusableHeaderFooterViewWithIdentifier("TestHeaderView"),
                 "Interface file 'TestHeaderView' does not start with a TestHeaderView");
}

TEST_F(NibRegistrationTest, MissingHeaderFileIsFatalWhenRegistering) {
    std::filesystem::remove(dir_ / "Interface" / "TestHeaderView.xml");
    EXPECT_DEATH(registerHeaderFooterNibs(table_, {NibViewClass::of<TestHeaderView>()}),
                 "Interface file 'TestHeaderView' is missing");
}

TEST_F(NibRegistrationTest, FileOfAnotherClassIsFatal) {
    write("SecondTestCell", "<interface><UIView/></interface>");
    registerNibs(table_, {NibViewClass::of<FirstTestCell>(), NibViewClass::of<SecondTestCell>()});
    EXPECT_DEATH(table_.dequeueReusableCellWithIdentifier("SecondTestCell"),
                 "Interface file 'SecondTestCell' does not start with a SecondTestCell");
}

TEST_F(NibRegistrationTest, MissingFileIsFatalWhenRegistering) {
    std::filesystem::remove(dir_ / "Interface" / "SecondTestCell.xml");
    EXPECT_DEATH(registerNibs(table_, {NibViewClass::of<SecondTestCell>()}),
                 "Interface file 'SecondTestCell' is missing");
}

} // namespace
