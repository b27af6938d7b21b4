#include "platform/foundation/PropertyListCodec.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace std::string_literals;

std::string file(std::string_view body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" +
           std::string(body) + "\n</plist>\n";
}

std::optional<NSDate> decodedDate(std::string_view text) {
    auto value = PropertyListCodec::decode(file("<date>" + std::string(text) + "</date>"));
    return value ? value->asDate() : std::nullopt;
}

// The text between <date> and </date> of an encoded date.
std::string writtenDate(NSDate date) {
    std::string encoded = PropertyListCodec::encode(PropertyList::date(date));
    auto start = encoded.find("<date>") + 6;
    return encoded.substr(start, encoded.find("</date>") - start);
}

TEST(PropertyListCodecTest, DatesReadOnlyWhatTheWriterCanWriteBack) {
    struct Case {
        const char* text;
        const char* writtenBack; // null: refused
    };
    const Case cases[] = {
        {"0001-01-01T00:00:00Z", "0001-01-01T00:00:00Z"},
        {"9999-12-31T23:59:59Z", "9999-12-31T23:59:59Z"},
        {"9999-12-31T23:59:59.5Z", "9999-12-31T23:59:59.5Z"},
        {"2016-12-31T23:59:60Z", "2017-01-01T00:00:00Z"}, // a leap second reads as the next one
        {"0000-01-01T00:00:00Z", nullptr},
        {"0000-12-31T23:59:59Z", nullptr},
        {"9999-12-31T23:59:60Z", nullptr},
        {"9999-12-31T23:59:59.99999999999999999Z", nullptr}, // rounds up past the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto date = decodedDate(c.text);
        if (!c.writtenBack) {
            EXPECT_FALSE(date);
            continue;
        }
        ASSERT_TRUE(date);
        EXPECT_EQ(writtenDate(*date), c.writtenBack);
        EXPECT_EQ(decodedDate(writtenDate(*date)), date);
    }
}

TEST(PropertyListCodecTest, DatesBeyondTheYearsAreWrittenAsTheNearestThatReads) {
    const std::pair<double, const char*> cases[] = {
        {NAN, "0001-01-01T00:00:00Z"},    {-INFINITY, "0001-01-01T00:00:00Z"},
        {-1e300, "0001-01-01T00:00:00Z"}, {INFINITY, "9999-12-31T23:59:59Z"},
        {1e300, "9999-12-31T23:59:59Z"},
    };
    for (const auto& [seconds, written] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(writtenDate(NSDate(seconds)), written);
        EXPECT_TRUE(decodedDate(written));
    }
}

TEST(PropertyListCodecTest, TextsComeBackWholeAndTheFileStaysXml) {
    const std::string texts[] = {
        "a\0b"s,
        "\0"s,
        "\x01\x08\x0b\x0c\x0e\x1f",
        "tab\tline\nreturn\r\nend",
        "\xEE\x80\x80",             // the escape character itself
        "\xEE\x80\x80\xEE\x80\x81", // which looks like an escaped NUL once doubled
        "\xEE\x80\x81 \xEE\x80",    // unrelated private-use text and a cut sequence
        "&#0; <b> & \"quoted\" 'single'",
        "  ",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        PropertyList::Dictionary entries;
        entries.insert_or_assign(text, PropertyList::string(text));
        PropertyList value = PropertyList::dictionary(entries);
        std::string encoded = PropertyListCodec::encode(value);
        auto decoded = PropertyListCodec::decode(encoded);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, value);
        // XML 1.0 allows no C0 control character but tab, line feed and carriage return, not
        // even as a reference.
        for (unsigned char c : encoded) {
            EXPECT_TRUE(c >= 0x20 || c == '\t' || c == '\n') << int(c);
        }
        for (std::size_t at = encoded.find("&#"); at != std::string::npos;
             at = encoded.find("&#", at + 1)) {
            EXPECT_EQ(encoded.compare(at, 5, "&#13;"), 0) << encoded.substr(at, 6);
        }
    }
}

TEST(PropertyListCodecTest, ReferencesToControlCharactersInOlderFilesStillRead) {
    auto value = PropertyListCodec::decode(
        file("<dict><key>a&#0;</key><string>x&#0;y&#1;&#x1F;&#13;&lt;&amp;z</string></dict>"));
    ASSERT_TRUE(value);
    ASSERT_EQ(value->dictionaryValue()->size(), 1u);
    const auto& [key, text] = *value->dictionaryValue()->begin();
    EXPECT_EQ(key, "a\0"s);
    EXPECT_EQ(*text.stringValue(), "x\0y\x01\x1f\r<&z"s);
}

} // namespace
