/*
 * Turns property-list XML into a tree of Value nodes, and strings of bracketed numbers into
 * floats. parse makes a Reader whose one cursor, pos_, moves forward over the text as document,
 * value and element consume tags and call one another for nested containers. The first failure
 * ends the whole read: each step returns false, and document adds the byte position to the message
 * left in error_.
 */
#include "plist.h"

#include "engine/numbers.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace engine::plist {

// Looks only in dict, so a Value that is not a dictionary answers null as if the key were absent.
// The pointer leads into the map itself and lasts no longer than that entry.
const Value* Value::get(const std::string& key) const {
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
}

// The fallback stands in for a missing key only. A key that holds a dict or array gives that
// value's own text, which parse leaves empty.
std::string Value::string(const std::string& key, const std::string& fallback) const {
    const Value* v = get(key);
    return v ? v->text : fallback;
}

namespace {

class Reader {
public:
    explicit Reader(const std::string& s) : s_(s) {}

    // On failure root may already hold the part that was read. Whatever follows the closing plist
    // tag is not looked at.
    bool document(Value& root, std::string& error) {
        skipProlog();
        if (!expectOpen("plist")) return fail(error, "missing <plist>");
        skipSpace();
        if (!value(root)) return fail(error, error_.empty() ? "bad value" : error_);
        skipSpace();
        if (!expectClose("plist")) return fail(error, "missing </plist>");
        return true;
    }

private:
    bool fail(std::string& error, const std::string& what) {
        error = what + " at byte " + std::to_string(pos_);
        return false;
    }

    void skipSpace() {
        while (pos_ < s_.size()) {
            if (std::isspace(static_cast<unsigned char>(s_[pos_]))) {
                ++pos_;
            } else if (s_.compare(pos_, 4, "<!--") == 0) {
                size_t end = s_.find("-->", pos_);
                // A comment that never closes swallows the rest of the text, so the next tag read
                // fails instead of this loop running on.
                pos_ = end == std::string::npos ? s_.size() : end + 3;
            } else {
                break;
            }
        }
    }

    void skipProlog() {
        for (;;) {
            skipSpace();
            // skipSpace has already passed any comments, so an exclamation mark here begins a
            // declaration such as DOCTYPE.
            if (s_.compare(pos_, 2, "<?") == 0 || s_.compare(pos_, 2, "<!") == 0) {
                size_t end = s_.find('>', pos_);
                pos_ = end == std::string::npos ? s_.size() : end + 1;
            } else {
                return;
            }
        }
    }

    // Reads "<name ...>" or "<name/>"; `selfClosed` tells which.
    bool tag(std::string& name, bool& selfClosed) {
        skipSpace();
        if (pos_ >= s_.size() || s_[pos_] != '<' || s_.compare(pos_, 2, "</") == 0) return false;
        size_t end = s_.find('>', pos_);
        if (end == std::string::npos) return false;
        std::string inner = s_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        // The slash must go before the name is cut out, or a self-closed true would be named
        // "true/". Attributes are dropped: plist version="1.0" is cut at its first blank and
        // leaves "plist".
        selfClosed = !inner.empty() && inner.back() == '/';
        if (selfClosed) inner.pop_back();
        size_t sp = inner.find_first_of(" \t\r\n");
        name = inner.substr(0, sp);
        return !name.empty();
    }

    // The tag is consumed even when its name is wrong, so a false result cannot be followed by
    // trying another name.
    bool expectOpen(const std::string& want) {
        std::string name;
        bool self = false;
        return tag(name, self) && name == want && !self;
    }

    // On a mismatch only white space and comments have been passed. The dict and array loops
    // depend on this: they try the closing tag first and then read a child from the same place.
    bool expectClose(const std::string& want) {
        skipSpace();
        const std::string close = "</" + want + ">";
        if (s_.compare(pos_, close.size(), close) != 0) return false;
        pos_ += close.size();
        return true;
    }

    // Takes everything up to the first matching closing tag, blanks and inner markup included.
    // When that tag is missing error_ stays empty, and document falls back to "bad value".
    bool text(const std::string& name, std::string& out) {
        const std::string close = "</" + name + ">";
        size_t end = s_.find(close, pos_);
        if (end == std::string::npos) return false;
        out = unescape(s_.substr(pos_, end - pos_));
        pos_ = end + close.size();
        return true;
    }

    // Works in one pass and never looks at its own output again, so "&amp;lt;" becomes "&lt;" and
    // not a bare bracket. An entity it does not know is copied through unchanged.
    static std::string unescape(const std::string& in) {
        std::string out;
        for (size_t i = 0; i < in.size(); ++i) {
            if (in[i] == '&') {
                static const std::pair<const char*, char> ents[] = {
                    {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
                bool done = false;
                for (auto& [e, c] : ents) {
                    size_t n = std::char_traits<char>::length(e);
                    if (in.compare(i, n, e) == 0) {
                        out += c;
                        // The loop's own step adds the last one: for "&lt;" n is 4, so i moves by
                        // 3 here and by 1 there.
                        i += n - 1;
                        done = true;
                        break;
                    }
                }
                if (!done) out += in[i];
            } else {
                out += in[i];
            }
        }
        return out;
    }

    bool value(Value& v) {
        // Each level costs a stack frame; a sheet needs three or four.
        if (depth_ >= kMaxDepth) {
            error_ = "elements nested deeper than " + std::to_string(kMaxDepth) + " levels";
            return false;
        }
        // Counts the elements now open, so siblings do not add up. With 64 open, a further nested
        // one is refused.
        ++depth_;
        const bool ok = element(v);
        --depth_;
        return ok;
    }

    bool element(Value& v) {
        std::string name;
        bool self = false;
        if (!tag(name, self)) {
            error_ = "expected a value";
            return false;
        }
        // Both the self-closed form and an empty open and close pair are accepted. The name is
        // kept as text too, so Value::string can return it.
        if (name == "true" || name == "false") {
            v.type = Value::Type::Bool;
            v.boolean = name == "true";
            v.text = name;
            return self || expectClose(name);
        }
        // Dates and data are kept as plain strings, and numbers are not checked here; their text
        // stays as written.
        if (name == "string" || name == "integer" || name == "real" || name == "date" || name == "data") {
            v.type = name == "integer" ? Value::Type::Integer
                     : name == "real"  ? Value::Type::Real
                                       : Value::Type::String;
            if (self) return true;
            return text(name, v.text);
        }
        if (name == "dict") {
            v.type = Value::Type::Dict;
            if (self) return true;
            for (;;) {
                skipSpace();
                if (expectClose("dict")) return true;
                std::string keyTag;
                bool keySelf = false;
                if (!tag(keyTag, keySelf) || keyTag != "key" || keySelf) {
                    error_ = "expected <key>";
                    return false;
                }
                std::string key;
                if (!text("key", key)) return false;
                Value child;
                if (!value(child)) return false;
                // A repeated key overwrites the earlier value.
                v.dict[key] = std::move(child);
            }
        }
        if (name == "array") {
            v.type = Value::Type::Array;
            if (self) return true;
            for (;;) {
                skipSpace();
                if (expectClose("array")) return true;
                Value child;
                if (!value(child)) return false;
                v.array.push_back(std::move(child));
            }
        }
        error_ = "unknown element <" + name + ">";
        return false;
    }

    static constexpr int kMaxDepth = 64;
    // Only a reference, so the text must outlive the Reader.
    const std::string& s_;
    // Never goes past s_.size(); compare would throw if asked to start beyond the end.
    size_t pos_ = 0;
    int depth_ = 0;
    std::string error_;
};

} // namespace

bool parse(const std::string& xml, Value& root, std::string& error) {
    Reader r(xml);
    return r.document(root, error);
}

// Braces, commas and blanks merely separate numbers, and nesting is not checked: "{{1,2},{3,4}}"
// gives 1, 2, 3, 4. On failure out may hold the numbers read so far, and text without a number
// fails too.
bool parseNumbers(const std::string& text, std::vector<float>& out) {
    out.clear();
    const char* p = text.c_str();
    while (*p) {
        if (*p == '-' || *p == '+' || *p == '.' || std::isdigit(static_cast<unsigned char>(*p))) {
            char* end = nullptr;
            // Goes through toFloat because plain strtof follows the current locale, where the
            // decimal point may be a comma.
            float f = numbers::toFloat(p, &end);
            // "-nan" and "1e99" read as numbers, but no frame can be that size.
            if (end == p || !std::isfinite(f)) return false;
            out.push_back(f);
            p = end;
        } else if (*p == '{' || *p == '}' || *p == ',' || std::isspace(static_cast<unsigned char>(*p))) {
            ++p;
        } else {
            return false;
        }
    }
    return !out.empty();
}

} // namespace engine::plist
