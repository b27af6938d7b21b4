#include "catalogue/AppData.h"
#include "catalogue/CatalogueData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Length in Unicode code points; nullopt when the bytes are not well-formed UTF-8.
std::optional<std::size_t> codePoints(std::string_view text) {
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
        } else if (lead >= 0x80) {
            return std::nullopt;
        }
        if (text.size() - i <= extra) {
            return std::nullopt;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return std::nullopt;
            }
        }
        i += extra + 1;
        ++count;
    }
    return count;
}

std::size_t length(std::string_view text) {
    const auto count = codePoints(text);
    EXPECT_TRUE(count.has_value()) << "not UTF-8: " << text;
    return count.value_or(0);
}

std::vector<std::int64_t> numbers(std::string_view id) {
    std::vector<std::int64_t> out;
    std::int64_t value = 0;
    bool digits = false;
    for (const char c : id) {
        if (c == '.') {
            EXPECT_TRUE(digits) << id;
            out.push_back(value);
            value = 0;
            digits = false;
        } else {
            EXPECT_TRUE(c >= '0' && c <= '9') << id;
            value = value * 10 + (c - '0');
            digits = true;
        }
    }
    EXPECT_TRUE(digits) << id;
    out.push_back(value);
    return out;
}

const std::vector<Sign>& signs() {
    return AppData::shared().signs;
}

const Sign& sign(std::string_view id) {
    const auto& all = signs();
    const auto found =
        std::find_if(all.begin(), all.end(), [&](const Sign& s) { return s.id == id; });
    if (found == all.end()) {
        ADD_FAILURE() << "no sign " << id;
        return all.front();
    }
    return *found;
}

bool endsWithSpace(std::string_view text) {
    return !text.empty() && (text.back() == ' ' || text.back() == '\n');
}

TEST(AppDataTest, TopicsHoldTheirSignsTogetherInCatalogueOrder) {
    struct Row {
        std::int64_t index;
        std::string_view title;
        std::size_t count;
    };
    const Row topics[] = {
        {1, "Предупреждающие знаки", 38},
        {2, "Vored приоритета", 8},
        {3, "Запрещающие знаки", 37},
        {4, "Предписывающие знаки", 17},
        {5, "Vored особых предписаний", 35},
        {6, "Информационные знаки", 17},
        {7, "Vored сервиса", 14},
        {8, "Vored дополнительной информации", 20},
    };
    ASSERT_EQ(signs().size(), 186u);
    std::size_t at = 0;
    for (const auto& topic : topics) {
        for (std::size_t i = 0; i < topic.count; ++i, ++at) {
            ASSERT_LT(at, signs().size());
            const auto& s = signs()[at];
            EXPECT_EQ(s.topic, (Topic{topic.index, topic.title})) << s.id;
            EXPECT_EQ(numbers(s.id).front(), topic.index) << s.id;
        }
    }
    EXPECT_EQ(at, signs().size());
}

TEST(AppDataTest, IdentifiersAreUniqueAndInNumericOrder) {
    std::map<std::size_t, int> byPieces;
    std::set<std::string_view> ids;
    for (std::size_t i = 0; i < signs().size(); ++i) {
        const auto& s = signs()[i];
        EXPECT_TRUE(ids.insert(s.id).second) << "duplicate " << s.id;
        ++byPieces[numbers(s.id).size()];
        if (i > 0) {
            EXPECT_LT(numbers(signs()[i - 1].id), numbers(s.id))
                << signs()[i - 1].id << " before " << s.id;
        }
    }
    EXPECT_EQ(byPieces, (std::map<std::size_t, int>{{2, 122}, {3, 63}, {4, 1}}));
    EXPECT_EQ(sign("8.4.3.1").id, "8.4.3.1");
    // 1.10 follows 1.9, and topic 2 starts right after 1.35.
    EXPECT_EQ(&sign("1.10"), &sign("1.9") + 1);
    EXPECT_EQ(&sign("2.1"), &sign("1.35") + 1);
}

TEST(AppDataTest, NamesRepeatOnlyInTheNinePairs) {
    const std::map<std::string_view, std::vector<std::string_view>> pairs = {
        {"Приближение к железнодорожному переезду", {"1.4.2", "1.4.4"}},
        {"Искусственная неровность", {"1.17", "5.20"}},
        {"Опасная обочина", {"1.19", "8.12"}},
        {"Пешеходный переход", {"1.22", "5.19.1"}},
        {"Направление поворота", {"1.34.1", "1.34.3"}},
        {"Начало полосы", {"5.15.3", "5.15.4"}},
        {"Фотовидеофиксация", {"6.22", "8.23"}},
        {"Расстояние до объекта", {"8.1.1", "8.1.2"}},
        {"Зона действия", {"8.2.1", "8.2.2"}},
    };
    std::map<std::string_view, std::vector<std::string_view>> repeated;
    for (const auto& s : signs()) {
        repeated[s.name].push_back(s.id);
    }
    std::erase_if(repeated, [](const auto& entry) { return entry.second.size() < 2; });
    EXPECT_EQ(repeated, pairs);

    std::size_t longest = 0;
    for (const auto& s : signs()) {
        longest = std::max(longest, length(s.name));
    }
    EXPECT_EQ(longest, 86u);
    EXPECT_EQ(length(sign("3.33").name), 86u);
    EXPECT_EQ(sign("5.7.1").name, "Выезд на дорогу с односторонним движением.");
    EXPECT_EQ(sign("3.23").name, "Конец зоны запрещения обгона грузовым автомобиля");
}

TEST(AppDataTest, WrongAnswersAreDistinctPlausibleAndCounted) {
    std::set<std::string_view> names;
    for (const auto& s : signs()) {
        names.insert(s.name);
    }
    std::size_t total = 0, fromNames = 0, longest = 0;
    std::set<std::string_view> distinct, distinctFromNames;
    for (const auto& s : signs()) {
        EXPECT_EQ(std::set<std::string_view>(s.options.begin(), s.options.end()).size(), 3u)
            << s.id << " repeats a wrong answer";
        for (const auto option : s.options) {
            EXPECT_NE(option, s.name) << s.id;
            EXPECT_FALSE(option.empty()) << s.id;
            ++total;
            distinct.insert(option);
            longest = std::max(longest, length(option));
            if (names.contains(option)) {
                ++fromNames;
                distinctFromNames.insert(option);
            }
        }
    }
    EXPECT_EQ(total, 558u);
    EXPECT_EQ(distinct.size(), 417u);
    EXPECT_EQ(fromNames, 198u);
    EXPECT_EQ(distinctFromNames.size(), 98u);
    EXPECT_EQ(longest, 63u);
    EXPECT_EQ(sign("6.22").options, sign("8.23").options);
    EXPECT_EQ(sign("8.2.1").options, sign("8.2.2").options);
}

TEST(AppDataTest, ExplanationsFollowTheirShape) {
    const std::set<std::string_view> silent = {"5.14.2", "5.14.3", "7.1",  "7.2", "7.3", "7.4",
                                               "7.5",    "7.6",    "7.7",  "7.8", "7.9", "7.10",
                                               "7.11",   "7.17",   "7.20", "7.21"};
    std::map<std::size_t, int> signsByCount;
    std::map<std::string_view, int> titles;
    std::vector<std::string_view> threes;
    std::size_t total = 0, withBreaks = 0, shortest = SIZE_MAX, longest = 0;
    std::vector<std::string_view> endingInWhitespace;
    for (const auto& s : signs()) {
        ++signsByCount[s.comments.size()];
        EXPECT_EQ(s.comments.empty(), silent.contains(s.id)) << s.id;
        if (s.comments.size() == 3) {
            threes.push_back(s.id);
        }
        for (std::size_t i = 0; i < s.comments.size(); ++i) {
            const auto& comment = s.comments[i];
            ++total;
            EXPECT_EQ(comment.title.has_value(), i > 0) << s.id << " #" << i + 1;
            if (comment.title) {
                ++titles[*comment.title];
            }
            ASSERT_TRUE(comment.text.has_value()) << s.id << " #" << i + 1;
            const auto text = *comment.text;
            withBreaks += text.find('\n') != std::string_view::npos;
            shortest = std::min(shortest, length(text));
            longest = std::max(longest, length(text));
            if (endsWithSpace(text)) {
                endingInWhitespace.push_back(s.id);
            }
        }
    }
    EXPECT_EQ(signsByCount, (std::map<std::size_t, int>{{0, 16}, {1, 98}, {2, 70}, {3, 2}}));
    EXPECT_EQ(threes, (std::vector<std::string_view>{"1.1", "1.2"}));
    EXPECT_EQ(total, 244u);
    EXPECT_EQ(titles, (std::map<std::string_view, int>{{"Особенности", 64},
                                                       {"Знак не распространяется на:", 5},
                                                       {"Запрещается", 2},
                                                       {"Запрещается:", 1},
                                                       {"Отменяет действие знаков:", 1},
                                                       {"На автомагистрали запрещается:", 1}}));
    EXPECT_EQ(withBreaks, 13u);
    EXPECT_EQ(shortest, 30u);
    EXPECT_EQ(longest, 925u);
    EXPECT_EQ(length(*sign("5.5").comments.at(1).text), 925u);
    // Texts are kept exactly: only these three end in whitespace.
    EXPECT_EQ(endingInWhitespace, (std::vector<std::string_view>{"5.7.1", "6.22", "8.23"}));
    EXPECT_TRUE(sign("6.22").comments.at(0).text->ends_with(' '));
    EXPECT_TRUE(sign("8.23").comments.at(0).text->ends_with(' '));
    EXPECT_TRUE(sign("5.7.1").comments.at(1).text->ends_with('\n'));
}

TEST(AppDataTest, TitledExplanationsBelongToTheirSigns) {
    const struct {
        std::string_view id;
        std::size_t index;
        std::string_view title;
    } rows[] = {
        {"3.2", 1, "Знак не распространяется на:"},
        {"3.5", 1, "Знак не распространяется на:"},
        {"3.6", 1, "Знак не распространяется на:"},
        {"3.7", 1, "Знак не распространяется на:"},
        {"3.8", 1, "Знак не распространяется на:"},
        {"1.1", 2, "Запрещается"},
        {"1.2", 2, "Запрещается"},
        {"5.21", 1, "Запрещается:"},
        {"3.31", 1, "Отменяет действие знаков:"},
        {"5.1", 1, "На автомагистрали запрещается:"},
    };
    for (const auto& row : rows) {
        const auto& comments = sign(row.id).comments;
        ASSERT_GT(comments.size(), row.index) << row.id;
        EXPECT_EQ(comments[row.index].title, row.title) << row.id;
    }
}

TEST(AppDataTest, GivenRowsAreKeptExactly) {
    const struct {
        std::string_view id;
        std::string_view name;
        std::array<std::string_view, 3> options;
        std::vector<Comment> comments;
    } rows[] = {
        {"1.1",
         "Железнодорожный переезд со шлагбаумом",
         {"Многопутная железная дорога", "Впереди опасное ограждение",
          "Пересечение с трамвайной линией"},
         {Comment{std::nullopt, "Предупреждает о приближении к ж/д переезду со шлагбаумом."},
          Comment{"Особенности",
                  "Водителю ТС пересекать ж/д пути можно только по ж/д переездам, уступая дорогу "
                  "поезду (локомотиву, дрезине). Знак обязательно повторяется вне населённого "
                  "пункта, при этом второй знак устанавливается на расстоянии не менее 50 м."},
          Comment{"Запрещается",
                  "1. Обгон на ж/д переездах и ближе, чем за 100 м перед ними.\n2. Остановка и "
                  "стоянка на ж/д переездах.\n3. Стоянка ближе 50 м от ж/д переездов.\n4. "
                  "Разворот.\n5. Движение задним ходом.\n6. Провозить через переезд в "
                  "нетранспортном положении сельскохозяйственные, дорожные, строительные и другие "
                  "машины.\n7. Движение тихоходных машин, скорость которых менее 8 км/ч, а также "
                  "тракторных саней-волокуш без разрешения начальника дистанции пути.\n8. "
                  "Объезжать с выездом на полосу встречного движения стоящие перед закрытым "
                  "шлагбаумом ТС.\n9. Самовольно открывать шлагбаум."}}},
        {"3.31",
         "Конец зоны всех ограничений",
         {"Въезд только для служебного транспорта", "Обгон разрешен", "Езда без правил разрешена"},
         {Comment{std::nullopt, "Указывает конец участка дороги, на котором вводились одновременно "
                                "несколько ограничений."},
          Comment{"Отменяет действие знаков:",
                  "1. Ограничение минимальной дистанции.\n2. Обгон запрещен.\n3. Обгон грузовым "
                  "автомобилям запрещен.\n4. Ограничение максимальной скорости.\n5. Подача "
                  "звукового сигнала запрещена.\n6. Остановка запрещена.\n7. Стоянка "
                  "запрещена.\n8. Стоянка запрещена по нечетным числам месяца.\n9. Стоянка "
                  "запрещена по четным числам месяца."}}},
        {"7.6", "Телефон", {"Вышка сотовой связи", "Радиорынок", "Ретро электроника"}, {}},
        {"8.2.1",
         "Зона действия",
         {"Расстояние до объекта", "Указатель направления", "Направление действия"},
         {Comment{std::nullopt,
                  "Знак указывает протяженность опасного участка дороги, обозначенного "
                  "предупреждающими знаками, или зону действия запрещающих знаков."}}},
        {"8.2.2",
         "Зона действия",
         {"Расстояние до объекта", "Указатель направления", "Направление действия"},
         {Comment{std::nullopt,
                  "Знак указывает зону действия знаков, запрещающих остановку и стоянку."}}},
        {"8.4.3.1",
         "Вид транспортного средства",
         {"Зарядка для электромобилей", "Прикуриватель аккумулятора", "Доступ к электросети"},
         {Comment{std::nullopt,
                  "Указывают вид транспортного средства, на который распространяется действие "
                  "знака. Действие распространяется на электромобили и гибридные автомобили, "
                  "имеющие возможность зарядки от внешнего источника."}}},
    };
    for (const auto& row : rows) {
        const auto& s = sign(row.id);
        EXPECT_EQ(s.name, row.name) << row.id;
        EXPECT_EQ(s.options, row.options) << row.id;
        EXPECT_EQ(s.comments, row.comments) << row.id;
    }
}

TEST(AppDataTest, BuildingFillsAReservedListWithConstantTexts) {
    const auto first = buildCatalogue();
    const auto second = buildCatalogue();
    ASSERT_EQ(first.size(), catalogueSignCount);
    // Reserved once for its final size: the list never grew.
    EXPECT_EQ(first.capacity(), catalogueSignCount);
    // Texts are views of the program's constant data, not copies made per build.
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].name.data(), second[i].name.data()) << first[i].id;
        EXPECT_EQ(first[i].options[0].data(), second[i].options[0].data()) << first[i].id;
        if (!first[i].comments.empty()) {
            EXPECT_EQ(first[i].comments[0].text->data(), second[i].comments[0].text->data());
        }
    }
}

TEST(AppDataTest, EveryTextIsWellFormedUtf8) {
    for (const auto& s : signs()) {
        EXPECT_TRUE(codePoints(s.name)) << s.id;
        for (const auto option : s.options) {
            EXPECT_TRUE(codePoints(option)) << s.id;
        }
        for (const auto& comment : s.comments) {
            EXPECT_TRUE(!comment.title || codePoints(*comment.title)) << s.id;
            EXPECT_TRUE(codePoints(comment.text.value_or(""))) << s.id;
        }
    }
}

} // namespace
