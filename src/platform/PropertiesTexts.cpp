/*
 * Turns .properties files into maps from key to text and answers lookups from them. get settles
 * the language once through languageFor, then textsFor loads and caches that language's file, with
 * English consulted when a key is missing there. Parsing has three layers: Lines joins natural
 * lines into logical ones, parseProperties splits each into key and value, and unescape decodes
 * the two halves. Escapes stay raw until after the split, so an escaped separator remains part of
 * its key.
 */
#include "platform/PropertiesTexts.h"

#include <cstdio>
#include <cstdlib>

#include "engine/files.h"
#include "platform/Utf8.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\f'; }

// One logical line: natural lines joined where a line ends in an odd number
// of backslashes, the next line's leading blanks dropped. Escapes stay.
class Lines {
public:
    // Keeps only a view, so the text must outlive this object.
    explicit Lines(std::string_view text) : text_(text) {}

    // The number is that of the entry's first natural line, counted from 1, even when the entry
    // runs over several.
    bool next(std::string& line, int& number) {
        line.clear();
        bool continued = false;
        while (pos_ < text_.size()) {
            ++lineNo_;
            size_t end = text_.find_first_of("\r\n", pos_);
            if (end == std::string_view::npos) end = text_.size();
            std::string_view natural = text_.substr(pos_, end - pos_);
            pos_ = end;
            // "\r", "\n" or "\r\n" ends a line.
            if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
            // A "\r\n" pair is one line end, but "\n\n" is two, which keeps lineNo_ right across
            // blank lines.
            if (pos_ < text_.size() && text_[pos_] == '\n' && (pos_ == end || text_[end] == '\r')) ++pos_;

            size_t first = 0;
            while (first < natural.size() && isBlank(natural[first])) ++first;
            natural.remove_prefix(first);
            // Only the start of an entry can be a comment or be skipped as blank. A continuation
            // beginning with "#" is text, and an empty one ends the entry.
            if (!continued) {
                if (natural.empty() || natural[0] == '#' || natural[0] == '!') continue;
                number = lineNo_;
            }
            size_t slashes = 0;
            while (slashes < natural.size() && natural[natural.size() - 1 - slashes] == '\\') ++slashes;
            // Two trailing backslashes are one escaped backslash and end the entry; with three,
            // the last is left over and joins the next line.
            if (slashes % 2 == 1) {
                line.append(natural.substr(0, natural.size() - 1));
                continued = true;
                continue;
            }
            line.append(natural);
            return true;
        }
        return continued;  // a continuation at the very end
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
    int lineNo_ = 0;
};

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes the escapes of [from, to) into UTF-8. False at a malformed \u.
bool unescape(const std::string& line, size_t from, size_t to, std::string& out) {
    out.clear();
    char32_t pendingHigh = 0;  // a high surrogate waiting for its low half
    auto flushHigh = [&] {
        if (pendingHigh) appendUtf8(out, 0xFFFD);
        pendingHigh = 0;
    };
    for (size_t i = from; i < to; ++i) {
        char c = line[i];
        // A lone backslash at the end of the range has nothing to escape and is dropped.
        if (c != '\\' || i + 1 >= to) {
            flushHigh();
            out += c == '\\' ? std::string() : std::string(1, c);
            continue;
        }
        c = line[++i];
        if (c != 'u') {
            flushHigh();
            switch (c) {
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 'f': out += '\f'; break;
            default: out += c; break;
            }
            continue;
        }
        char32_t unit = 0;
        for (int k = 0; k < 4; ++k) {
            // Stopping at `to` makes a key's escape that is cut short by a separator fail, instead
            // of taking digits from the value.
            const int h = i + 1 < to ? hexValue(line[i + 1]) : -1;
            if (h < 0) return false;
            unit = unit * 16 + static_cast<char32_t>(h);
            ++i;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            flushHigh();
            pendingHigh = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (pendingHigh) appendUtf8(out, 0x10000 + ((pendingHigh - 0xD800) << 10) + (unit - 0xDC00));
            else appendUtf8(out, 0xFFFD);
            pendingHigh = 0;
        } else {
            flushHigh();
            appendUtf8(out, unit);
        }
    }
    flushHigh();
    return true;
}

} // namespace

bool parseProperties(std::string_view text, std::map<std::string, std::string>& out, std::string& error) {
    Lines lines(text);
    std::string line;
    int number = 0;
    while (lines.next(line, number)) {
        // The key ends at the first unescaped "=", ":" or blank.
        size_t keyEnd = 0;
        while (keyEnd < line.size()) {
            const char c = line[keyEnd];
            if (c == '\\') {
                // Skips the escaped character as well: a\=b=c has the key "a=b" and the value "c".
                keyEnd += 2;
                continue;
            }
            if (c == '=' || c == ':' || isBlank(c)) break;
            ++keyEnd;
        }
        // The step of two above can pass the end of the line.
        keyEnd = std::min(keyEnd, line.size());
        size_t valueStart = keyEnd;
        while (valueStart < line.size() && isBlank(line[valueStart])) ++valueStart;
        // At most one separator is taken, so a==b has the value "=b" and "a b c" has the value "b
        // c".
        if (valueStart < line.size() && (line[valueStart] == '=' || line[valueStart] == ':')) ++valueStart;
        while (valueStart < line.size() && isBlank(line[valueStart])) ++valueStart;

        std::string key, value;
        if (!unescape(line, 0, keyEnd, key) || !unescape(line, valueStart, line.size(), value)) {
            error = "line " + std::to_string(number) + ": a \\u escape needs four hex digits";
            return false;
        }
        // A key given twice keeps its last value.
        out[key] = value;
    }
    return true;
}

std::string PropertiesTexts::textsFile(const std::string& language) {
    return "texts/strings_" + language + ".properties";
}

std::string PropertiesTexts::languageFor(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* locale = nullptr;
    for (const char* v : {lcAll, lcMessages, lang}) {
        // An empty variable counts as unset. The first one with a value decides alone, even if its
        // language turns out to have no texts.
        if (v && *v) {
            locale = v;
            break;
        }
    }
    if (!locale) return "en";
    std::string code(locale);
    // "de_DE.UTF-8" becomes "de"; "C.UTF-8" becomes "c", which is too short below and gives "en".
    const size_t stop = code.find_first_of("_.@-");
    if (stop != std::string::npos) code.resize(stop);
    for (char& c : code) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (code.size() < 2 || code.size() > 3) return "en";
    for (char c : code) {
        if (c < 'a' || c > 'z') return "en";
    }
    // English is accepted without looking for its file, as it is the last resort anyway.
    if (code != "en" && engine::Files::fullPathFor(textsFile(code)).empty()) return "en";
    return code;
}

const PropertiesTexts::Texts& PropertiesTexts::textsFor(const std::string& language) {
    auto found = files_.find(language);
    if (found != files_.end()) return found->second;
    Texts& texts = files_[language];  // kept even when unreadable: read once
    const std::string path = engine::Files::fullPathFor(textsFile(language));
    if (path.empty()) return texts;
    // Asking for one byte over the limit lets a file that is too large be told from one of exactly
    // kMaxFileBytes.
    const std::string bytes = engine::Files::readFile(path, kMaxFileBytes + 1).value_or("");
    if (bytes.size() > kMaxFileBytes) {
        std::fprintf(stderr, "spanwright: the texts %s are larger than %zu bytes; not read\n", path.c_str(),
                     kMaxFileBytes);
        return texts;
    }
    std::string error;
    // After a malformed escape the entries already parsed stay in the cached map and are still
    // served.
    if (!parseProperties(bytes, texts, error)) {
        std::fprintf(stderr, "spanwright: cannot read the texts %s: %s\n", path.c_str(), error.c_str());
    }
    return texts;
}

std::string PropertiesTexts::get(const std::string& key) {
    // languageFor gives at least two letters, so the environment is read only once.
    if (language_.empty()) {
        language_ = languageFor(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    }
    const Texts& texts = textsFor(language_);
    auto it = texts.find(key);
    // A key present with an empty text counts as found and does not fall back to English.
    if (it != texts.end()) return it->second;
    if (language_ != "en") {
        const Texts& english = textsFor("en");
        it = english.find(key);
        if (it != english.end()) return it->second;
    }
    return "";
}
