#pragma once
// The key-value settings store: one flat namespace of typed values, kept in
// one file and written only on an explicit flush().
//
// Reads of an absent key give 0, 0.0, false or "". A value read as another
// numeric type than it was written converts (int, double and bool); a text
// read as a number, or a number read as text, gives the default.
//
// File format (text, one entry a line, keys in byte order):
//   spanwright-store 1
//   i <key> <decimal int>
//   d <key> <shortest exact decimal double, or inf / -inf / nan>
//   b <key> 0|1
//   s <key> <text>
//   end <number of entries>
// Keys and texts are escaped: every byte outside '!'..'~', and the
// backslash, is written as \xHH, so a line never holds a blank of its own
// but the two separators. The end line tells a complete file from a cut one.
//
// A flush replaces the file atomically (see Files::writeFileAtomic), so the
// file is always the old or the new complete one. A file that cannot be
// parsed is renamed aside to "<file>.corrupt-<unixtime>" (never deleted);
// the store then starts empty and says so once on stderr.
//
// Not thread-safe: the game uses it from the main thread only.

#include <cstddef>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class KeyValueStore {
public:
    enum class LoadResult {
        Missing,     // no file yet: starts empty
        Loaded,      // file read
        MovedAside,  // file could not be parsed; renamed aside, starts empty
        Unreadable,  // file exists but could not be read or moved; starts empty, never written
    };

    // Loads `path` at once. An empty path gives a store that lives in memory only.
    explicit KeyValueStore(std::string path);

    // The process-wide store: "settings.store" in the data folder.
    static KeyValueStore& shared();

    int getInt(const std::string& key) const;
    double getDouble(const std::string& key) const;
    bool getBool(const std::string& key) const;
    std::string getString(const std::string& key) const;

    void setInt(const std::string& key, int value);
    void setDouble(const std::string& key, double value);
    void setBool(const std::string& key, bool value);
    void setString(const std::string& key, const std::string& value);

    bool has(const std::string& key) const;
    void remove(const std::string& key);
    std::vector<std::string> keys() const;
    size_t size() const { return values_.size(); }

    // Writes the file when something changed since the last flush. False when
    // it could not be written (said once on stderr until a flush succeeds).
    bool flush();
    // Drops unflushed changes and reads the file again.
    LoadResult reload();

    const std::string& path() const { return path_; }
    LoadResult loadResult() const { return loadResult_; }
    // Where a damaged file was moved to, when loadResult() is MovedAside.
    const std::string& movedAsidePath() const { return movedAsidePath_; }

    // The file text for the current values, and its parser (exposed for tests
    // and tools). parse() returns false and a reason when `text` is not a
    // valid store file; `out` is then unchanged.
    using Value = std::variant<int, double, bool, std::string>;
    using Values = std::map<std::string, Value>;
    static std::string serialize(const Values& values);
    static bool parse(const std::string& text, Values& out, std::string* reason = nullptr);

private:
    void set(const std::string& key, Value value);

    std::string path_;
    Values values_;
    bool dirty_ = false;
    bool writable_ = true;
    bool failureReported_ = false;
    LoadResult loadResult_ = LoadResult::Missing;
    std::string movedAsidePath_;
};

} // namespace engine
