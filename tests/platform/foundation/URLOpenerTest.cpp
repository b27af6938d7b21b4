#include "platform/foundation/DesktopURLOpener.h"
#include "platform/foundation/NSURL.h"
#include "support/FakeURLOpener.h"
#include "support/XdgSandbox.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

void writeText(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

TEST(NSURLTest, AcceptsURLsAndRejectsOtherText) {
    struct Case {
        std::string_view text;
        bool valid;
        std::string_view scheme;
    };
    const Case cases[] = {
        {"kovrel52.Tavrix://", true, "kovrel52.Tavrix"},
        {"kovrel52.Olvemar://Signs/1.html#8.4.3.1", true, "kovrel52.Olvemar"},
        {"https://example.org/a?b=c%20d", true, "https"},
        {"mailto:someone@example.org", true, "mailto"},
        {"relative/path.html", true, ""},
        {"", false, ""},
        {"has space://x", false, ""},
        {"x://a b", false, ""},
        {"x://bad%zz", false, ""},
        {"x://a#b#c", false, ""},
        {"1abc://x", false, ""},
        {"x://\"quoted\"", false, ""},
        {"x://знак", false, ""},
        {"x://a\nb", false, ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        auto url = NSURL::URLWithString(test.text);
        ASSERT_EQ(url != nullptr, test.valid);
        if (url) {
            EXPECT_EQ(url->absoluteString(), test.text);
            EXPECT_EQ(url->scheme(), test.scheme);
        }
    }
}

TEST(DesktopURLOpenerTest, SchemesComeFromMimeappsListsAndDesktopFiles) {
    XdgSandbox xdg;
    writeText(xdg.configHome() / "mimeapps.list",
              "[Default Applications]\n"
              "x-scheme-handler/kovrel52.tavrix=tavrix.desktop\n"
              "text/html=browser.desktop\n"
              "[Removed Associations]\n"
              "x-scheme-handler/removedonly=foo.desktop\n");
    writeText(xdg.dataDir() / "applications" / "mimeapps.list",
              "[Added Associations]\nx-scheme-handler/fromsystem=sys.desktop;\n");
    writeText(xdg.dataHome() / "applications" / "olvemar.desktop",
              "[Desktop Entry]\nType=Application\nName=Olvemar\nExec=olvemar %u\n"
              "MimeType=text/plain;X-Scheme-Handler/Kovrel52.Olvemar;\n");
    writeText(xdg.dataDir() / "applications" / "vendor" / "hidden.desktop",
              "[Desktop Entry]\nMimeType=x-scheme-handler/hiddenapp;\nHidden=true\n");
    writeText(xdg.dataDir() / "applications" / "other.desktop",
              "[Desktop Action x]\nMimeType=x-scheme-handler/notinentry;\n");

    DesktopURLOpener opener;
    struct Case {
        std::string_view url;
        bool canOpen;
    };
    const Case cases[] = {
        {"kovrel52.Tavrix://", true},
        {"KOVREL52.TAVRIX://", true},
        {"kovrel52.Olvemar://Signs/1.html#1.1", true},
        {"fromsystem:x", true},
        {"kovrel52.Quillon://", false},
        {"removedonly://", false},
        {"hiddenapp://", false},
        {"notinentry://", false},
        {"relative/path", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.url);
        auto url = NSURL::URLWithString(test.url);
        ASSERT_TRUE(url);
        EXPECT_EQ(opener.canOpenURL(*url), test.canOpen);
    }

    // A handler installed later is seen at the next check.
    auto quillon = NSURL::URLWithString("kovrel52.Quillon://");
    writeText(xdg.dataHome() / "applications" / "quillon.desktop",
              "[Desktop Entry]\nMimeType=x-scheme-handler/kovrel52.quillon\n");
    EXPECT_TRUE(opener.canOpenURL(*quillon));
}

TEST(DesktopURLOpenerTest, UnhandledSchemeIsNotOpened) {
    XdgSandbox xdg;
    DesktopURLOpener opener;
    EXPECT_FALSE(opener.openURL(*NSURL::URLWithString("kovrel52.Tavrix://")));
}

TEST(FakeURLOpenerTest, OpensAndRecordsOnlyInstalledSchemes) {
    auto fake = std::make_shared<FakeURLOpener>();
    URLOpener::setShared(fake);
    fake->installScheme("kovrel52.tavrix");
    auto tavrix = NSURL::URLWithString("kovrel52.Tavrix://");
    auto olvemar = NSURL::URLWithString("kovrel52.Olvemar://");
    EXPECT_TRUE(URLOpener::shared().canOpenURL(*tavrix));
    EXPECT_FALSE(URLOpener::shared().canOpenURL(*olvemar));
    EXPECT_TRUE(URLOpener::shared().openURL(*tavrix));
    EXPECT_FALSE(URLOpener::shared().openURL(*olvemar));
    EXPECT_EQ(fake->openedURLs(), (std::vector<std::string>{"kovrel52.Tavrix://"}));
    URLOpener::setShared(nullptr);
}

} // namespace
