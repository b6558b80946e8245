/*
 * Parses JSON text by recursive descent in a single forward pass. ParseJson() hands the text to a
 * Parser, whose methods share one read position: Value() looks at the next character, picks the
 * kind of value and calls itself for nested ones. A syntax error leaves through Fail(), which adds
 * the current offset to the message, so no partial result is returned.
 */
#include "tools/sim/Json.h"

#include <cctype>

namespace pellex::sim {

namespace {

class Parser {
public:
    explicit Parser(const std::string& text) : t_(text) {}

    JsonValue Document()
    {
        JsonValue v = Value(0);
        SkipSpace();
        // A document is one value: "1 2" parses the 1 and then fails here at offset 2.
        if (pos_ != t_.size()) Fail("unexpected text after the value");
        return v;
    }

private:
    // Bounds the recursion of Value(), so that deeply nested input ends in a JsonError instead of
    // exhausting the stack. The outermost value has depth 0; depth 64 is still accepted, 65 is
    // not.
    static constexpr int kMaxDepth = 64;

    [[noreturn]] void Fail(const std::string& what) const
    {
        throw JsonError(what + " at offset " + std::to_string(pos_));
    }

    void SkipSpace()
    {
        while (pos_ < t_.size() && (t_[pos_] == ' ' || t_[pos_] == '\t' || t_[pos_] == '\n' || t_[pos_] == '\r'))
            ++pos_;
    }

    // Skips white space first and keeps it skipped even when the character does not match, so
    // callers can try one character after another.
    bool Eat(char ch)
    {
        SkipSpace();
        if (pos_ < t_.size() && t_[pos_] == ch) {
            ++pos_;
            return true;
        }
        return false;
    }

    void Expect(char ch)
    {
        if (!Eat(ch)) Fail(std::string("expected '") + ch + "'");
    }

    bool Literal(const char* word)
    {
        const std::string w(word);
        // The comparison is cut at the end of the text, so a short remainder such as "tru" does
        // not match. What follows the word is not looked at here: in "truex" the caller fails on
        // the x.
        if (t_.compare(pos_, w.size(), w) != 0) return false;
        pos_ += w.size();
        return true;
    }

    // Leaves pos_ just past the value; white space after it is left to the caller.
    JsonValue Value(int depth)
    {
        if (depth > kMaxDepth) Fail("nesting too deep");
        SkipSpace();
        if (pos_ >= t_.size()) Fail("unexpected end");
        JsonValue v;
        const char ch = t_[pos_];
        if (ch == '{') {
            ++pos_;
            v.type = JsonValue::Type::Object;
            // The empty object is settled before the loop, so that a member must follow each
            // comma: {"a":1,} fails with "expected a member name". Arrays work alike.
            if (Eat('}')) return v;
            do {
                SkipSpace();
                if (pos_ >= t_.size() || t_[pos_] != '"') Fail("expected a member name");
                std::string name = String();
                Expect(':');
                // A repeated name overwrites the earlier value: {"a":1,"a":2} keeps 2.
                v.members[name] = Value(depth + 1);
            } while (Eat(','));
            Expect('}');
        } else if (ch == '[') {
            ++pos_;
            v.type = JsonValue::Type::Array;
            if (Eat(']')) return v;
            do {
                v.items.push_back(Value(depth + 1));
            } while (Eat(','));
            Expect(']');
        } else if (ch == '"') {
            v.type = JsonValue::Type::String;
            v.text = String();
        } else if (Literal("true")) {
            v.type = JsonValue::Type::Bool;
            v.boolean = true;
        } else if (Literal("false")) {
            v.type = JsonValue::Type::Bool;
        } else if (Literal("null")) {
            v.type = JsonValue::Type::Null;
        } else {
            // Whatever matched nothing above is tried as a number, so a misspelt word ends in
            // "expected a value".
            v.type = JsonValue::Type::Number;
            v.text = Number();
        }
        return v;
    }

    // Checks the form and returns the token unconverted: "-12.5e+3" passes as sign, digits,
    // fraction and exponent, while "1." and "2e" fail because digits must follow.
    std::string Number()
    {
        const std::size_t start = pos_;
        auto digits = [&] {
            const std::size_t from = pos_;
            while (pos_ < t_.size() && t_[pos_] >= '0' && t_[pos_] <= '9') ++pos_;
            return pos_ > from;
        };
        if (pos_ < t_.size() && t_[pos_] == '-') ++pos_;
        if (!digits()) Fail("expected a value");
        if (pos_ < t_.size() && t_[pos_] == '.') {
            ++pos_;
            if (!digits()) Fail("expected digits after '.'");
        }
        if (pos_ < t_.size() && (t_[pos_] == 'e' || t_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < t_.size() && (t_[pos_] == '+' || t_[pos_] == '-')) ++pos_;
            if (!digits()) Fail("expected exponent digits");
        }
        return t_.substr(start, pos_ - start);
    }

    // Expects pos_ on the opening quote and leaves it past the closing one. Bytes from 0x20 up are
    // copied as they are, without a UTF-8 check.
    std::string String()
    {
        ++pos_;  // opening quote
        std::string out;
        while (true) {
            if (pos_ >= t_.size()) Fail("unterminated string");
            const char ch = t_[pos_++];
            if (ch == '"') return out;
            if (static_cast<unsigned char>(ch) < 0x20) Fail("control character in string");
            if (ch != '\\') {
                out += ch;
                continue;
            }
            if (pos_ >= t_.size()) Fail("unterminated string");
            const char esc = t_[pos_++];
            switch (esc) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    // Field names and values here are ASCII; other code
                    // points are kept as '?', which no field matches.
                    if (pos_ + 4 > t_.size()) Fail("short \\u escape");
                    for (std::size_t k = pos_; k < pos_ + 4; ++k) {
                        if (!std::isxdigit(static_cast<unsigned char>(t_[k]))) Fail("bad \\u escape");
                    }
                    const unsigned code = std::stoul(t_.substr(pos_, 4), nullptr, 16);
                    pos_ += 4;
                    out += code < 0x80 ? static_cast<char>(code) : '?';
                    break;
                }
                default: Fail("bad escape in string");
            }
        }
    }

    // A reference, not a copy: the text must outlive the parser.
    const std::string& t_;
    std::size_t pos_ = 0;
};

}  // namespace

JsonValue ParseJson(const std::string& text) { return Parser(text).Document(); }

}  // namespace pellex::sim
