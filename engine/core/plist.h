#pragma once
// A small reader for XML property lists, enough for sprite sheets.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::plist {

struct Value {
    enum class Type { String, Integer, Real, Bool, Dict, Array } type = Type::String;
    std::string text;  // string, integer and real values as written
    bool boolean = false;
    std::map<std::string, Value> dict;
    std::vector<Value> array;

    const Value* get(const std::string& key) const;
    std::string string(const std::string& key, const std::string& fallback = "") const;
};

// Parses a document; on failure returns false and a message naming the
// place it stopped.
bool parse(const std::string& xml, Value& root, std::string& error);

// Reads "{a,b}" and "{{a,b},{c,d}}" strings.
bool parseNumbers(const std::string& text, std::vector<float>& out);

} // namespace engine::plist
