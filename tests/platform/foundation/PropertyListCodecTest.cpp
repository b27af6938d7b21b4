#include "platform/foundation/PropertyListCodec.h"

#include "platform/foundation/FileIO.h"
#include "support/TemporaryDirectory.h"
#include "support/XmlCharacters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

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

// Texts a strict reader would refuse if written as they are.
const std::string awkwardTexts[] = {
    "a\0b"s,
    "\0"s,
    "\x01\x08\x0b\x0c\x0e\x1f\x7f",
    "tab\tline\nreturn\r\nend\r",
    "\xEE\x80\x80",                           // the escape character itself
    "\xEE\x80\x80\xEE\x80\x81",               // which looks like an escaped NUL once doubled
    "\xEE\x80\x81 \xEE\x80",                  // unrelated private-use text and a cut sequence
    "\xEF\xBF\xBE \xEF\xBF\xBF \xEF\xBF\xBD", // U+FFFE and U+FFFF are no characters; U+FFFD is
    "\xff\xfe \x80 \xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80 \xC3", // not UTF-8
    "Знак \xF0\x9F\x9A\xB8 ok",                                  // UTF-8 of every length
    "&#0; &#1; <b> & \"quoted\" 'single' ]]>",
    "  ",
};

TEST(PropertyListCodecTest, TextsComeBackWholeAndTheFileStaysXml) {
    for (const std::string& text : awkwardTexts) {
        SCOPED_TRACE(testing::PrintToString(text));
        PropertyList::Dictionary entries;
        entries.insert_or_assign(text, PropertyList::string(text));
        PropertyList value = PropertyList::dictionary(entries);
        std::string encoded = PropertyListCodec::encode(value);
        auto decoded = PropertyListCodec::decode(encoded);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, value);
        EXPECT_EQ(xmlCharacterFault(encoded), "") << encoded;
    }
}

TEST(PropertyListCodecTest, TheCharacterCheckFindsWhatOlderFilesHeld) {
    EXPECT_NE(xmlCharacterFault("<string>a&#1;</string>"), "");
    EXPECT_NE(xmlCharacterFault("<string>a&#x0;</string>"), "");
    EXPECT_NE(xmlCharacterFault("<string>a\x01</string>"), "");
    EXPECT_NE(xmlCharacterFault("<string>\xEF\xBF\xBF</string>"), "");
    EXPECT_NE(xmlCharacterFault("<string>\xC0\xAF</string>"), "");
    EXPECT_EQ(xmlCharacterFault("<string>&#13;&#x9;&amp;\xEE\x80\x80\xD0\x97</string>"), "");
}

// An XML reader of another make, strict about characters, reads every file written.
TEST(PropertyListCodecTest, AStrictXmlReaderAcceptsWhatIsWritten) {
    TemporaryDirectory folder;
    PropertyList::Array texts;
    for (const std::string& text : awkwardTexts) {
        texts.push_back(PropertyList::string(text));
    }
    ASSERT_TRUE(FileIO::writeFileAtomically(folder / "old.plist", file("<string>a&#1;</string>")));
    ASSERT_TRUE(FileIO::writeFileAtomically(folder / "new.plist",
                                            PropertyListCodec::encode(PropertyList::array(texts))));
    // One reader start for both files, since starting it is most of the time.
    std::string command = "cd '" + folder.path().string() +
                          "' && python3 -c 'import sys, xml.etree.ElementTree as T\n"
                          "for name in sys.argv[1:]:\n"
                          "    try: T.parse(name); print(name, \"read\")\n"
                          "    except T.ParseError as e: print(name, \"refused\")' "
                          "old.plist new.plist 2>/dev/null";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            output += buffer;
        }
        pclose(pipe);
    }
    if (output.empty()) {
        GTEST_SKIP() << "python3 is not installed";
    }
    EXPECT_EQ(output, "old.plist refused\nnew.plist read\n"); // the first shows it is strict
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
