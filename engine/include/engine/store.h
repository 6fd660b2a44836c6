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
// file is always the old or the new complete one, and the file it replaces
// stays beside it as "<file>.backup": one generation older, whole.
//
// A file that cannot be parsed (or is no regular file, or is larger than
// kMostFileBytes) is renamed aside to "<file>.corrupt-<unixtime>" (never
// deleted). The store then goes on from the backup when that reads; when
// it does not either, from every entry of the two that still reads; says
// once on stderr what it kept, and writes that as the file at once.
//
// Temporary files of flushes that were killed ("<file>.tmp-<pid>" of a
// process that is gone) are removed when the file is loaded.
//
// Changes that belong together are flushed once: inside a Batch, flush()
// only notes that a flush is due, and the end of the outermost Batch does it.
//
// Not thread-safe: the game uses it from the main thread only.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class KeyValueStore {
public:
    enum class LoadResult {
        Missing,     // no file yet: starts empty
        Loaded,      // file read
        MovedAside,  // file could not be parsed; renamed aside, goes on from what recovered() says
        Unreadable,  // file exists but could not be read or moved; goes on from what recovered() says, never written
    };
    // Where the values came from when the file itself could not be read.
    enum class Recovery {
        None,     // nothing kept: the store starts empty (or the file was read)
        Backup,   // the backup of the previous flush, whole
        Entries,  // every entry of the damaged file and its backup that still reads
    };

    // Larger files are refused: no settings file of ours comes near it.
    static constexpr size_t kMostFileBytes = 64u << 20;

    // Holds the flushes of a group of changes back to one, at its end (see
    // above). Nests; the outermost one flushes, when a flush was asked for.
    class Batch {
    public:
        explicit Batch(KeyValueStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        KeyValueStore& store_;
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
    // Inside a Batch it only marks the flush as due and gives true.
    bool flush();
    // Runs after each file this store writes (the browser build copies the
    // file to the browser's lasting storage then). Null: nothing runs.
    void setAfterWrite(std::function<void()> afterWrite) { afterWrite_ = std::move(afterWrite); }
    // Files written by this store since it was made (each one atomic write).
    size_t fileWrites() const { return fileWrites_; }
    // Drops unflushed changes and reads the file again.
    LoadResult reload();

    const std::string& path() const { return path_; }
    LoadResult loadResult() const { return loadResult_; }
    // Where a damaged file was moved to, when loadResult() is MovedAside.
    const std::string& movedAsidePath() const { return movedAsidePath_; }
    Recovery recovered() const { return recovered_; }
    // "<file>.backup"
    std::string backupPath() const;

    // The file text for the current values, and its parser (exposed for tests
    // and tools). parse() returns false and a reason when `text` is not a
    // valid store file; `out` is then unchanged.
    using Value = std::variant<int, double, bool, std::string>;
    using Values = std::map<std::string, Value>;
    static std::string serialize(const Values& values);
    static bool parse(const std::string& text, Values& out, std::string* reason = nullptr);
    // Every entry line of a damaged `text` that still reads, the first of a
    // key kept; nothing from a file of another version.
    static Values salvage(const std::string& text);

private:
    void set(const std::string& key, Value value);
    void recover(const std::optional<std::string>& damaged, const std::string& reason);
    void removeStaleTemporaries() const;

    std::string path_;
    Values values_;
    bool dirty_ = false;
    bool writable_ = true;
    bool failureReported_ = false;
    LoadResult loadResult_ = LoadResult::Missing;
    Recovery recovered_ = Recovery::None;
    std::string movedAsidePath_;
    int batchDepth_ = 0;
    std::function<void()> afterWrite_;
    bool flushDue_ = false;
    size_t fileWrites_ = 0;
};

} // namespace engine
