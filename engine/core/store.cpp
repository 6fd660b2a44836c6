/*
 * Keeps typed settings in memory and saves them as text: a header, one line for each entry, and an
 * end line with their count. Setting or removing a value only marks the store dirty; flush writes
 * the whole file, and a Batch holds flushes back until the outermost one closes. reload moves a
 * damaged file aside and lets recover continue from the backup or from single entries that still
 * read. If the file cannot be opened or moved aside, writable_ turns saving off so that it is not
 * overwritten.
 */
#include "engine/store.h"

#include "engine/files.h"
#include "engine/numbers.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

const char* const kHeader = "spanwright-store 1";

// Blanks and line ends separate fields and entries, so they must not appear raw inside one; a
// space is written as \x20. The backslash is escaped as well, because unescape takes each one as
// the start of an escape.
void appendEscaped(std::string& out, const std::string& bytes) {
    static const char hex[] = "0123456789abcdef";
    // Unsigned, so that c >> 4 stays within 0 to 15 for bytes above 127.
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

// Reverses appendEscaped and refuses any other use of the backslash. After a failure out holds the
// part decoded so far.
bool unescape(std::string_view in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        // An escape takes four characters, so three must follow the backslash: \x41 gives 4 * 16 +
        // 1 = 65, the letter A.
        if (i + 3 >= in.size() || in[i + 1] != 'x') return false;
        int hi = hexDigit(in[i + 2]);
        int lo = hexDigit(in[i + 3]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 3;
    }
    return true;
}

// The whole field must be the number: "12x", "+5" and a leading blank all fail, as does a value
// too big for T. value may have changed even when the result is false, as "12x" stores 12 first.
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

// Converting a double outside int's range is undefined, so the limits are tested before the cast.
// 3.9 becomes 3, 1e12 becomes the largest int and NaN becomes 0.
int clampToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// One entry line, "<type> <key> <value>". False with the reason when it does not read.
bool parseEntry(std::string_view line, std::string& key, KeyValueStore::Value& value, const char*& why) {
    // Set ahead of each check, so that a plain return false already carries the right reason. It
    // is left set on success too and means nothing then.
    why = "bad entry";
    // The shortest line that passes is a type and two spaces, which is an empty key with an empty
    // value.
    if (line.size() < 3 || line[1] != ' ') return false;
    size_t sep = line.find(' ', 2);
    // Spaces in keys and text are escaped, so a line has exactly two; a third means damage.
    if (sep == std::string_view::npos || line.find(' ', sep + 1) != std::string_view::npos) return false;
    if (!unescape(line.substr(2, sep - 2), key)) {
        why = "bad escape in key";
        return false;
    }
    std::string_view field = line.substr(sep + 1);
    switch (line[0]) {
    case 'i': {
        int i = 0;
        why = "bad whole number";
        if (!parseNumber(field, i)) return false;
        value = i;
        return true;
    }
    case 'd': {
        double d = 0.0;
        why = "bad number";
        if (!parseDouble(field, d)) return false;
        value = d;
        return true;
    }
    case 'b':
        why = "bad true/false value";
        if (field != "0" && field != "1") return false;
        value = field == "1";
        return true;
    case 's': {
        std::string text;
        why = "bad escape in text";
        if (!unescape(field, text)) return false;
        value = std::move(text);
        return true;
    }
    default:
        why = "unknown entry type";
        return false;
    }
}

// reload treats the last two differently: a Refused file may be moved aside, an Unreadable one
// stays where it is.
enum class FileState { Missing, Read, Refused, Unreadable };

// Reads a store file whole, refusing what no store of ours can be: anything
// but a regular file (a link to /dev/zero would never end, a pipe would
// block) and anything larger than the limit. Refused and Unreadable come
// with the reason.
FileState readStoreFile(const std::string& path, std::string& text, std::string& reason) {
    // Without O_NONBLOCK, opening a pipe that has no writer would hang here, before its type could
    // be checked.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Only a path that does not exist counts as Missing. Any other error, such as lacking
        // permission, must not pass for a first start.
        if (errno == ENOENT) return FileState::Missing;
        reason = std::strerror(errno);
        return FileState::Unreadable;
    }
    const std::string tooLarge =
        "it is larger than the " + std::to_string(KeyValueStore::kMostFileBytes) + " bytes a settings file may be";
    struct stat st;
    FileState state = FileState::Read;
    // Asks about the open descriptor and not the path, so the checks concern the same file that is
    // read below.
    if (::fstat(fd, &st) != 0) {
        reason = std::strerror(errno);
        state = FileState::Unreadable;
    } else if (!S_ISREG(st.st_mode)) {
        reason = "it is not a regular file";
        state = FileState::Refused;
    } else if (static_cast<unsigned long long>(st.st_size) > KeyValueStore::kMostFileBytes) {
        reason = tooLarge;
        state = FileState::Refused;
    } else {
        text.clear();
        text.reserve(static_cast<size_t>(st.st_size));
        char buf[65536];
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            // A signal interrupted the call before it read anything, so it is simply made again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                reason = std::strerror(errno);
                state = FileState::Unreadable;
                break;
            }
            if (n == 0) break;
            // A file that grows while it is read is held to the same limit.
            if (text.size() + static_cast<size_t>(n) > KeyValueStore::kMostFileBytes) {
                reason = tooLarge;
                state = FileState::Refused;
                break;
            }
            text.append(buf, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    return state;
}

// Adds the time in seconds, then "-1", "-2" and so on until the name is free, because rename would
// replace an earlier file set aside in the same second.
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

// The file is read on the first call, when the static store is built.
KeyValueStore& KeyValueStore::shared() {
    static KeyValueStore store(Files::dataPath("settings.store"));
    return store;
}

// Converts from the other number types, cutting a double toward zero. A string gives 0 just as a
// missing key does; its text is not parsed.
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

// Any nonzero number counts as true, and so does NaN, since it compares unequal to 0.0.
bool KeyValueStore::getBool(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    const Value& v = it->second;
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<int>(&v)) return *i != 0;
    if (auto* d = std::get_if<double>(&v)) return *d != 0.0;
    return false;
}

// Numbers are not turned into text: a value of another type gives the same empty result as a
// missing key, and has tells the two apart.
std::string KeyValueStore::getString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return "";
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return "";
}

// Storing an equal value leaves dirty_ alone and so costs no write. A change of type counts as a
// change, even from the int 1 to the double 1.0.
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

// With a single int 7 under "volume", the header is followed by "i volume 7" and "end 1".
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
            // The file carries neither the sign nor the payload of a NaN.
            if (std::isnan(*d)) {
                text = "nan";
            } else {
                // Shortest text that reads back as exactly the same double.
                text = numbers::shortestText(*d);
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
    // The count lets parse notice whole lines that have gone missing.
    out += "end " + std::to_string(values.size()) + "\n";
    return out;
}

// All or nothing: entries gather in a local map, and out is replaced only after the end line has
// been checked. recover relies on this, since values_ must still be empty when parse fails.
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
        // The last line ends in a newline too, so one without it has lost its tail.
        if (eol == std::string::npos) return fail(lineNo + 1, "the file is cut off");
        std::string_view line(text.data() + pos, eol - pos);
        pos = eol + 1;
        ++lineNo;
        if (ended) return fail(lineNo, "text after the end line");
        if (lineNo == 1) {
            if (line != kHeader) return fail(1, "not a settings file of this version");
            continue;
        }
        // No entry can be mistaken for this, since its second character must be a space.
        if (line.substr(0, 4) == "end ") {
            size_t count = 0;
            if (!parseNumber(line.substr(4), count)) return fail(lineNo, "bad end line");
            // A repeated key fails here as well: two lines with one key leave one value, which
            // does not match "end 2".
            if (count != values.size()) return fail(lineNo, "entries are missing");
            ended = true;
            continue;
        }
        std::string key;
        Value value;
        const char* why = nullptr;
        if (!parseEntry(line, key, value, why)) return fail(lineNo, why);
        values[key] = std::move(value);
    }
    if (lineNo == 0) return fail(1, "the file is empty");
    if (!ended) return fail(lineNo, "the file is cut off");
    out = std::move(values);
    return true;
}

// Keeps each entry line that reads and skips the rest, where parse would give up. The end line
// drops out by itself because it is no valid entry, and its count is not compared.
KeyValueStore::Values KeyValueStore::salvage(const std::string& text) {
    Values values;
    size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        // A line cut off by the end of the file has lost its value's tail.
        if (eol == std::string::npos) break;
        std::string_view line(text.data() + pos, eol - pos);
        pos = eol + 1;
        if (first) {
            first = false;
            // Another version's entries may mean something else.
            if (line != kHeader && line.substr(0, 17) == "spanwright-store ") return {};
        }
        std::string key;
        Value value;
        const char* why = nullptr;
        // emplace keeps the first of two entries with the same key.
        if (parseEntry(line, key, value, why)) values.emplace(std::move(key), std::move(value));
    }
    return values;
}

std::string KeyValueStore::backupPath() const {
    return path_ + ".backup";
}

// A flush killed midway leaves its temporary file; nothing else ever
// removes it. Only files of processes that are gone are touched (and our
// own: this store writes nothing while it loads).
void KeyValueStore::removeStaleTemporaries() const {
    size_t slash = path_.find_last_of('/');
    // Three cases: "a/b" gives folder "a", "b" gives "." and "/b" gives "/", where plain cutting
    // would leave an empty name.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path_.substr(0, slash);
    const std::string prefix = (slash == std::string::npos ? path_ : path_.substr(slash + 1)) + ".tmp-";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view name(entry->d_name);
        if (name.substr(0, prefix.size()) != prefix) continue;
        int pid = 0;
        // Zero and negative numbers must not reach kill, which takes them as process groups.
        if (!parseNumber(name.substr(prefix.size()), pid) || pid <= 0) continue;
        // Signal 0 sends nothing and only tests for the process. A failure other than ESRCH, such
        // as missing permission, means that it exists, so its file stays.
        bool gone = pid == static_cast<int>(::getpid()) || (::kill(pid, 0) != 0 && errno == ESRCH);
        if (gone) ::unlink((folder + "/" + std::string(name)).c_str());
    }
    ::closedir(dir);
}

// Starts from a clean state, so calling it again drops unsaved changes and allows writing once
// more. With an empty path the store lives in memory only.
KeyValueStore::LoadResult KeyValueStore::reload() {
    values_.clear();
    dirty_ = false;
    flushDue_ = false;
    writable_ = true;
    movedAsidePath_.clear();
    loadResult_ = LoadResult::Missing;
    recovered_ = Recovery::None;
    if (path_.empty()) return loadResult_;

    removeStaleTemporaries();
    std::string text;
    std::string reason;
    const FileState state = readStoreFile(path_, text, reason);
    if (state == FileState::Missing) return loadResult_;
    if (state == FileState::Read) {
        // On failure this fills reason, and control goes on to the moving aside below.
        if (parse(text, values_, &reason)) {
            loadResult_ = LoadResult::Loaded;
            return loadResult_;
        }
    }

    std::string aside = asideName(path_);
    // The rename comes before recover and flush, so the damaged file keeps its content under the
    // new name.
    if (state != FileState::Unreadable && ::rename(path_.c_str(), aside.c_str()) == 0) {
        movedAsidePath_ = aside;
        loadResult_ = LoadResult::MovedAside;
    } else {
        // Never write over a file we could neither read nor move away.
        if (state != FileState::Unreadable) reason += std::string(", and it could not be moved aside: ") + std::strerror(errno);
        writable_ = false;
        loadResult_ = LoadResult::Unreadable;
    }
    // Only a file read in full is offered for salvage; for a refused one the backup is the sole
    // source.
    recover(state == FileState::Read ? std::optional<std::string>(std::move(text)) : std::nullopt, reason);
    // What was kept is the file again at once: a start that saves nothing
    // must not leave the next one with no file, which is a fresh game.
    if (writable_ && recovered_ != Recovery::None) {
        // Recovered values did not come in through set, so without this flush would find nothing
        // to do.
        dirty_ = true;
        flush();
    }
    return loadResult_;
}

// The file could not be read: go on from its backup, or else from every
// entry of the two that still reads, and say in one line what was kept.
void KeyValueStore::recover(const std::optional<std::string>& damaged, const std::string& reason) {
    std::string backupText;
    std::string backupReason;
    const bool backupRead = readStoreFile(backupPath(), backupText, backupReason) == FileState::Read;
    std::string kept;
    // A backup that parses whole is preferred to newer single entries, as it is one complete save.
    if (backupRead && parse(backupText, values_)) {
        recovered_ = Recovery::Backup;
        kept = "the game goes on from the save before (" + backupPath() + ")";
    } else {
        // Still empty at this point, so when neither file yields an entry the defaults apply.
        if (damaged) values_ = salvage(*damaged);
        // The newer file's entries first; the backup fills in what they lack.
        if (backupRead) values_.merge(salvage(backupText));
        if (!values_.empty()) {
            recovered_ = Recovery::Entries;
            kept = "the game goes on from the " + std::to_string(values_.size()) + " entries that still read";
        } else {
            kept = "the game starts from default settings";
        }
    }
    if (loadResult_ == LoadResult::MovedAside) {
        std::fprintf(stderr, "spanwright: the settings file %s could not be read (%s); it was moved to %s, and %s.\n",
                     path_.c_str(), reason.c_str(), movedAsidePath_.c_str(), kept.c_str());
    } else {
        std::fprintf(stderr, "spanwright: the settings file %s could not be read (%s); %s and will not save it.\n",
                     path_.c_str(), reason.c_str(), kept.c_str());
    }
}

// False means that changes remain unsaved. Inside a Batch the answer is true although nothing has
// been written yet.
bool KeyValueStore::flush() {
    if (batchDepth_ > 0) {
        flushDue_ = true;
        return true;
    }
    if (!dirty_) return true;
    // Reached only with unsaved changes, so a store without a path succeeds until something is
    // set.
    if (path_.empty() || !writable_) return false;
    std::string error;
    const std::string text = serialize(values_);
    bool written = false;
    if (text.size() > kMostFileBytes) {
        // A file the next start would refuse must not replace a good one.
        error = "they would take " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(kMostFileBytes) + " a settings file may be";
    } else {
        written = Files::writeFileAtomic(path_, text, &error, backupPath());
    }
    if (!written) {
        // Reported once for a run of failures; the next successful write resets this, so repeated
        // saving does not flood the output.
        if (!failureReported_) {
            std::fprintf(stderr, "spanwright: settings not saved: %s\n", error.c_str());
            failureReported_ = true;
        }
        return false;
    }
    ++fileWrites_;
    // Cleared only after a successful write, so a failed one is tried again by the next flush. It
    // also comes before afterWrite_, so a flush called from there returns at once.
    dirty_ = false;
    failureReported_ = false;
    if (afterWrite_) afterWrite_();
    return true;
}

// Holds a reference, so the store must outlive the batch. Batches may nest, as they are counted.
KeyValueStore::Batch::Batch(KeyValueStore& store) : store_(store) {
    ++store_.batchDepth_;
}

KeyValueStore::Batch::~Batch() {
    // Writes only if flush was called meanwhile; changes alone stay dirty in memory. The result is
    // dropped here, so a caller who needs it must call flush after the batch.
    if (--store_.batchDepth_ == 0 && store_.flushDue_) {
        store_.flushDue_ = false;
        store_.flush();
    }
}

} // namespace engine
