#pragma once
// The game's texts read by the game itself, from the same
// texts/strings_<language>.properties files the Java side reads, in the
// language the Java side would choose. Used whenever there is no Java side.
// Each file is read once, and only up to kMaxFileBytes.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

// Reads the text of a .properties file as java.util.Properties does
// (key=value, key:value or key value; "#" and "!" comments; a backslash at a
// line's end continues it; \t \n \r \f \uXXXX and \<char> escapes), from
// UTF-8. False, with the line in `error`, at a malformed \u escape; the
// entries before it are kept.
bool parseProperties(std::string_view text, std::map<std::string, std::string>& out, std::string& error);

class PropertiesTexts {
public:
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    // The language of the player's locale: the first set of LC_ALL,
    // LC_MESSAGES and LANG, cut at "_", ".", "@" or "-"; "en" for C, POSIX,
    // anything that is not two or three letters, or a language without texts.
    static std::string languageFor(const char* lcAll, const char* lcMessages, const char* lang);
    static std::string textsFile(const std::string& language);

    // The text for `key` in the player's language, English behind it; ""
    // when neither has one.
    std::string get(const std::string& key);

private:
    using Texts = std::map<std::string, std::string>;
    const Texts& textsFor(const std::string& language);

    std::string language_;  // chosen at the first lookup
    std::map<std::string, Texts> files_;
};
