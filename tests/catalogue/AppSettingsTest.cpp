#include "catalogue/AppSettings.h"
#include "platform/foundation/NSUserDefaults.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace {

class AppSettingsTest : public ::testing::Test {
protected:
    TemporaryDirectory folder;
    std::filesystem::path file = folder / "Preferences.plist";
    std::shared_ptr<NSUserDefaults> defaults = NSUserDefaults::defaultsWithFile(file);

    // A new launch: the old defaults are saved and a fresh pair reads the file.
    std::shared_ptr<NSUserDefaults> relaunch() {
        EXPECT_TRUE(defaults->synchronize());
        defaults = NSUserDefaults::defaultsWithFile(file);
        return defaults;
    }
};

TEST_F(AppSettingsTest, FreshInstallReadsDefaultsAndWritesNothing) {
    AppSettings settings(defaults);
    EXPECT_EQ(settings.fontSize(), 17.0);
    EXPECT_FALSE(settings.orderSigns());
    EXPECT_TRUE(defaults->dictionaryRepresentation().empty());
}

TEST_F(AppSettingsTest, StoredValuesConvertOnlyFromTheirOwnKinds) {
    struct Case {
        const char* label;
        std::optional<PropertyList> fontSize;
        std::optional<PropertyList> orderSigns;
        double expectedFontSize;
        bool expectedOrderSigns;
    };
    const Case cases[] = {
        {"real", PropertyList::real(19), PropertyList::boolean(true), 19, true},
        {"integer", PropertyList::integer(21), PropertyList::boolean(false), 21, false},
        {"text that spells a number", PropertyList::string("19"), PropertyList::string("true"), 17,
         false},
        {"boolean and integer", PropertyList::boolean(true), PropertyList::integer(1), 17, false},
        {"missing", std::nullopt, std::nullopt, 17, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        defaults->removeObjectForKey("fontSize");
        defaults->removeObjectForKey("orderSigns");
        if (test.fontSize) {
            defaults->setObject(*test.fontSize, "fontSize");
        }
        if (test.orderSigns) {
            defaults->setObject(*test.orderSigns, "orderSigns");
        }
        AppSettings settings(relaunch());
        EXPECT_EQ(settings.fontSize(), test.expectedFontSize);
        EXPECT_EQ(settings.orderSigns(), test.expectedOrderSigns);
        // Reading never repairs the stored value.
        EXPECT_EQ(defaults->objectForKey("fontSize"), test.fontSize);
    }
}

TEST_F(AppSettingsTest, AssignmentsWriteTheStoredFormsAndSurviveARestart) {
    {
        AppSettings settings(defaults);
        settings.setFontSize(19);
        settings.setOrderSigns(true);
        EXPECT_EQ(settings.fontSize(), 19.0);
    }
    auto fontSize = defaults->objectForKey("fontSize");
    ASSERT_TRUE(fontSize);
    EXPECT_TRUE(fontSize->isReal());
    EXPECT_EQ(defaults->objectForKey("orderSigns"), PropertyList::boolean(true));

    AppSettings relaunched(relaunch());
    EXPECT_EQ(relaunched.fontSize(), 19.0);
    EXPECT_TRUE(relaunched.orderSigns());
}

TEST_F(AppSettingsTest, LoadedValueIgnoresLaterChangesByOthers) {
    AppSettings settings(defaults);
    EXPECT_EQ(settings.fontSize(), 17.0);
    defaults->setObject(PropertyList::real(21), "fontSize");
    EXPECT_EQ(settings.fontSize(), 17.0);
}

TEST_F(AppSettingsTest, AssignmentBeforeAnyReadDoesNotLoadAndSameValueIsWrittenAgain) {
    defaults->setObject(PropertyList::string("damaged"), "fontSize");
    AppSettings settings(defaults);
    settings.setFontSize(17);
    EXPECT_EQ(defaults->objectForKey("fontSize"), PropertyList::real(17));
    defaults->removeObjectForKey("fontSize");
    settings.setFontSize(17);
    EXPECT_EQ(defaults->objectForKey("fontSize"), PropertyList::real(17));
}

TEST(AppSettingsNotificationTest, NameIsMadeOnce) {
    EXPECT_EQ(AppSettings::fontSizeDidChangeNotification(), "fontSizeDidChange");
    EXPECT_EQ(&AppSettings::fontSizeDidChangeNotification(),
              &AppSettings::fontSizeDidChangeNotification());
}

} // namespace
