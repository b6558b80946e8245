#pragma once
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pellex::sim {

// A parsed JSON value. Numbers keep their text, so that a float32 field can
// be read back from its shortest decimal form without a detour via double.
struct JsonValue {
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    std::string text;  // the number's token or the string's content
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;
};

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses one JSON document; throws JsonError saying where it went wrong.
JsonValue ParseJson(const std::string& text);

}  // namespace pellex::sim
