#include "engine/store.h"

#include "engine/files.h"
#include "engine/numbers.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <sys/stat.h>

namespace engine {

namespace {

const char* const kHeader = "spanwright-store 1";

void appendEscaped(std::string& out, const std::string& bytes) {
    static const char hex[] = "0123456789abcdef";
    for (unsigned char c : bytes) {
        if (c > ' ' && c <= '~' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool unescape(std::string_view in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i + 3 >= in.size() || in[i + 1] != 'x') return false;
        int hi = hexDigit(in[i + 2]);
        int lo = hexDigit(in[i + 3]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 3;
    }
    return true;
}

template <typename T>
bool parseNumber(std::string_view text, T& value) {
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && ptr == last;
}

bool parseDouble(std::string_view text, double& value) {
    // Not from_chars: not every standard library has it for doubles.
    return numbers::wholeDouble(text, value);
}

int clampToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

std::string asideName(const std::string& path) {
    std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string name = base;
    for (int n = 1; Files::isFile(name); ++n) name = base + "-" + std::to_string(n);
    return name;
}

} // namespace

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {
    reload();
}

KeyValueStore& KeyValueStore::shared() {
    static KeyValueStore store(Files::dataPath("settings.store"));
    return store;
}

int KeyValueStore::getInt(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    const Value& v = it->second;
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* d = std::get_if<double>(&v)) return clampToInt(*d);
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    return 0;
}

double KeyValueStore::getDouble(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0.0;
    const Value& v = it->second;
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
    return 0.0;
}

bool KeyValueStore::getBool(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    const Value& v = it->second;
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<int>(&v)) return *i != 0;
    if (auto* d = std::get_if<double>(&v)) return *d != 0.0;
    return false;
}

std::string KeyValueStore::getString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return "";
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return "";
}

void KeyValueStore::set(const std::string& key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Compare doubles bitwise, so -0.0 and NaN payloads are kept as given.
        bool same = it->second.index() == value.index();
        if (same) {
            if (auto* d = std::get_if<double>(&value)) {
                same = std::memcmp(d, &std::get<double>(it->second), sizeof(double)) == 0;
            } else {
                same = it->second == value;
            }
        }
        if (same) return;
        it->second = std::move(value);
    } else {
        values_.emplace(key, std::move(value));
    }
    dirty_ = true;
}

void KeyValueStore::setInt(const std::string& key, int value) { set(key, value); }
void KeyValueStore::setDouble(const std::string& key, double value) { set(key, value); }
void KeyValueStore::setBool(const std::string& key, bool value) { set(key, value); }
void KeyValueStore::setString(const std::string& key, const std::string& value) { set(key, value); }

bool KeyValueStore::has(const std::string& key) const {
    return values_.count(key) != 0;
}

void KeyValueStore::remove(const std::string& key) {
    if (values_.erase(key)) dirty_ = true;
}

std::vector<std::string> KeyValueStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) out.push_back(key);
    return out;
}

std::string KeyValueStore::serialize(const Values& values) {
    std::string out = kHeader;
    out += '\n';
    for (const auto& [key, value] : values) {
        char type = 's';
        std::string text;
        if (auto* i = std::get_if<int>(&value)) {
            type = 'i';
            text = std::to_string(*i);
        } else if (auto* d = std::get_if<double>(&value)) {
            type = 'd';
            if (std::isnan(*d)) {
                text = "nan";
            } else {
                // Shortest text that reads back as exactly the same double.
                char buf[64];
                auto res = std::to_chars(buf, buf + sizeof buf, *d);
                text.assign(buf, res.ptr);
            }
        } else if (auto* b = std::get_if<bool>(&value)) {
            type = 'b';
            text = *b ? "1" : "0";
        } else {
            appendEscaped(text, std::get<std::string>(value));
        }
        out += type;
        out += ' ';
        appendEscaped(out, key);
        out += ' ';
        out += text;
        out += '\n';
    }
    out += "end " + std::to_string(values.size()) + "\n";
    return out;
}

bool KeyValueStore::parse(const std::string& text, Values& out, std::string* reason) {
    auto fail = [&](size_t lineNo, const std::string& why) {
        if (reason) *reason = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    Values values;
    size_t pos = 0;
    size_t lineNo = 0;
    bool ended = false;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos) return fail(lineNo + 1, "the file is cut off");
        std::string_view line(text.data() + pos, eol - pos);
        pos = eol + 1;
        ++lineNo;
        if (ended) return fail(lineNo, "text after the end line");
        if (lineNo == 1) {
            if (line != kHeader) return fail(1, "not a settings file of this version");
            continue;
        }
        if (line.substr(0, 4) == "end ") {
            size_t count = 0;
            if (!parseNumber(line.substr(4), count)) return fail(lineNo, "bad end line");
            if (count != values.size()) return fail(lineNo, "entries are missing");
            ended = true;
            continue;
        }
        if (line.size() < 3 || line[1] != ' ') return fail(lineNo, "bad entry");
        size_t sep = line.find(' ', 2);
        if (sep == std::string_view::npos || line.find(' ', sep + 1) != std::string_view::npos) {
            return fail(lineNo, "bad entry");
        }
        std::string key;
        if (!unescape(line.substr(2, sep - 2), key)) return fail(lineNo, "bad escape in key");
        std::string_view field = line.substr(sep + 1);
        Value value;
        switch (line[0]) {
        case 'i': {
            int i = 0;
            if (!parseNumber(field, i)) return fail(lineNo, "bad whole number");
            value = i;
            break;
        }
        case 'd': {
            double d = 0.0;
            if (!parseDouble(field, d)) return fail(lineNo, "bad number");
            value = d;
            break;
        }
        case 'b':
            if (field != "0" && field != "1") return fail(lineNo, "bad true/false value");
            value = field == "1";
            break;
        case 's': {
            std::string s;
            if (!unescape(field, s)) return fail(lineNo, "bad escape in text");
            value = std::move(s);
            break;
        }
        default:
            return fail(lineNo, "unknown entry type");
        }
        values[key] = std::move(value);
    }
    if (lineNo == 0) return fail(1, "the file is empty");
    if (!ended) return fail(lineNo, "the file is cut off");
    out = std::move(values);
    return true;
}

KeyValueStore::LoadResult KeyValueStore::reload() {
    values_.clear();
    dirty_ = false;
    writable_ = true;
    movedAsidePath_.clear();
    loadResult_ = LoadResult::Missing;
    if (path_.empty()) return loadResult_;

    struct stat st;
    if (::stat(path_.c_str(), &st) != 0 && errno == ENOENT) return loadResult_;

    std::optional<std::string> text = Files::readFile(path_);
    std::string reason;
    if (text && parse(*text, values_, &reason)) {
        loadResult_ = LoadResult::Loaded;
        return loadResult_;
    }
    if (!text) reason = std::strerror(errno);

    std::string aside = asideName(path_);
    if (text && ::rename(path_.c_str(), aside.c_str()) == 0) {
        movedAsidePath_ = aside;
        loadResult_ = LoadResult::MovedAside;
        std::fprintf(stderr,
                     "spanwright: the settings file %s could not be read (%s); it was moved to %s "
                     "and the game starts from default settings.\n",
                     path_.c_str(), reason.c_str(), aside.c_str());
    } else {
        // Never write over a file we could neither read nor move away.
        writable_ = false;
        loadResult_ = LoadResult::Unreadable;
        std::fprintf(stderr,
                     "spanwright: the settings file %s could not be read (%s); the game starts "
                     "from default settings and will not save them.\n",
                     path_.c_str(), reason.c_str());
    }
    return loadResult_;
}

bool KeyValueStore::flush() {
    if (!dirty_) return true;
    if (path_.empty() || !writable_) return false;
    std::string error;
    if (!Files::writeFileAtomic(path_, serialize(values_), &error)) {
        if (!failureReported_) {
            std::fprintf(stderr, "spanwright: settings not saved: %s\n", error.c_str());
            failureReported_ = true;
        }
        return false;
    }
    dirty_ = false;
    failureReported_ = false;
    return true;
}

} // namespace engine
