#include "JsonReader.h"

#include <charconv>
#include <cstdlib>

namespace {

class Reader {
public:
    explicit Reader(std::string_view text)
        : text_(text) {}

    std::optional<JsonValue> document() {
        auto value = parseValue();
        skipSpace();
        if (!value || pos_ != text_.size()) {
            return std::nullopt;
        }
        return value;
    }

private:
    void skipSpace() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                       text_[pos_] == '\n' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }

    bool consume(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) {
            return false;
        }
        pos_ += word.size();
        return true;
    }

    std::optional<JsonValue> parseValue() {
        if (++depth_ > 64) {
            return std::nullopt;
        }
        skipSpace();
        std::optional<JsonValue> result;
        if (pos_ >= text_.size()) {
            result = std::nullopt;
        } else if (text_[pos_] == '{') {
            result = parseObject();
        } else if (text_[pos_] == '[') {
            result = parseArray();
        } else if (text_[pos_] == '"') {
            if (auto text = parseString()) {
                result = JsonValue{*text};
            }
        } else if (consume("true")) {
            result = JsonValue{true};
        } else if (consume("false")) {
            result = JsonValue{false};
        } else if (consume("null")) {
            result = JsonValue{nullptr};
        } else {
            result = parseNumber();
        }
        --depth_;
        return result;
    }

    std::optional<JsonValue> parseObject() {
        auto object = std::make_shared<JsonValue::Object>();
        ++pos_;
        skipSpace();
        if (consume("}")) {
            return JsonValue{object};
        }
        for (;;) {
            skipSpace();
            if (pos_ >= text_.size() || text_[pos_] != '"') {
                return std::nullopt;
            }
            auto key = parseString();
            skipSpace();
            if (!key || !consume(":")) {
                return std::nullopt;
            }
            auto value = parseValue();
            if (!value || !object->emplace(*key, *value).second) {
                return std::nullopt;
            }
            skipSpace();
            if (consume("}")) {
                return JsonValue{object};
            }
            if (!consume(",")) {
                return std::nullopt;
            }
        }
    }

    std::optional<JsonValue> parseArray() {
        auto array = std::make_shared<JsonValue::Array>();
        ++pos_;
        skipSpace();
        if (consume("]")) {
            return JsonValue{array};
        }
        for (;;) {
            auto value = parseValue();
            if (!value) {
                return std::nullopt;
            }
            array->push_back(*value);
            skipSpace();
            if (consume("]")) {
                return JsonValue{array};
            }
            if (!consume(",")) {
                return std::nullopt;
            }
        }
    }

    std::optional<JsonValue> parseNumber() {
        std::size_t start = pos_;
        consume("-");
        if (consume("0")) {
        } else if (!digits()) {
            return std::nullopt;
        }
        if (consume(".") && !digits()) {
            return std::nullopt;
        }
        if (consume("e") || consume("E")) {
            if (!consume("+")) {
                consume("-");
            }
            if (!digits()) {
                return std::nullopt;
            }
        }
        double number = 0;
        std::from_chars(text_.data() + start, text_.data() + pos_, number);
        return JsonValue{number};
    }

    bool digits() {
        std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            ++pos_;
        }
        return pos_ > start;
    }

    std::optional<unsigned> hex4() {
        if (pos_ + 4 > text_.size()) {
            return std::nullopt;
        }
        unsigned value = 0;
        auto result = std::from_chars(text_.data() + pos_, text_.data() + pos_ + 4, value, 16);
        if (result.ptr != text_.data() + pos_ + 4) {
            return std::nullopt;
        }
        pos_ += 4;
        return value;
    }

    static void appendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // Length of a valid UTF-8 sequence at pos_, 0 if there is none.
    std::size_t utf8Length() const {
        auto at = [&](std::size_t i) {
            return pos_ + i < text_.size() ? static_cast<unsigned char>(text_[pos_ + i]) : 0u;
        };
        auto cont = [&](std::size_t i) { return (at(i) & 0xC0) == 0x80; };
        unsigned lead = at(0);
        if (lead >= 0xC2 && lead <= 0xDF) {
            return cont(1) ? 2 : 0;
        }
        if (lead >= 0xE0 && lead <= 0xEF) {
            bool ok = cont(1) && cont(2) && !(lead == 0xE0 && at(1) < 0xA0) &&
                      !(lead == 0xED && at(1) >= 0xA0);
            return ok ? 3 : 0;
        }
        if (lead >= 0xF0 && lead <= 0xF4) {
            bool ok = cont(1) && cont(2) && cont(3) && !(lead == 0xF0 && at(1) < 0x90) &&
                      !(lead == 0xF4 && at(1) >= 0x90);
            return ok ? 4 : 0;
        }
        return 0;
    }

    std::optional<std::string> parseString() {
        ++pos_; // the opening quote
        std::string out;
        while (pos_ < text_.size()) {
            auto c = static_cast<unsigned char>(text_[pos_]);
            if (c == '"') {
                ++pos_;
                return out;
            }
            if (c < 0x20) {
                return std::nullopt;
            }
            if (c >= 0x80) {
                std::size_t length = utf8Length();
                if (length == 0) {
                    return std::nullopt;
                }
                out.append(text_.substr(pos_, length));
                pos_ += length;
                continue;
            }
            ++pos_;
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (pos_ >= text_.size()) {
                return std::nullopt;
            }
            char escape = text_[pos_++];
            switch (escape) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                auto code = hex4();
                if (!code) {
                    return std::nullopt;
                }
                if (*code >= 0xD800 && *code <= 0xDBFF) {
                    if (!consume("\\u")) {
                        return std::nullopt;
                    }
                    auto low = hex4();
                    if (!low || *low < 0xDC00 || *low > 0xDFFF) {
                        return std::nullopt;
                    }
                    *code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
                } else if (*code >= 0xDC00 && *code <= 0xDFFF) {
                    return std::nullopt;
                }
                appendUtf8(out, *code);
                break;
            }
            default:
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int depth_ = 0;
};

} // namespace

std::optional<JsonValue> readJson(std::string_view text) {
    return Reader(text).document();
}
