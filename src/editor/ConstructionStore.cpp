// Saving and restoring the player's construction.

#include "editor/ConstructionStore.h"

#include <cctype>

#include "physics/Conn.h"
#include "scene/GameScene.h"
#include "state/GameManager.h"

std::string constructionKey(int level) { return "LevelData_" + std::to_string(level); }

// 7.9 becomes "07" and 42 becomes "42". A value of 100 gives three characters, so its record is no
// longer 8 long and is dropped on reading.
std::string constructionField(float v) {
    const int n = static_cast<int>(v);  // toward zero; ends are whole numbers
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// NaN fails these comparisons and is refused too.
bool fitsSavedConstruction(b2Vec2 p) { return p.x >= 0.0f && p.x <= 99.0f && p.y >= 0.0f && p.y <= 99.0f; }

namespace {
// Yields one item more than there are colons: "01020304:END" gives "01020304" and "END", and an
// empty text gives one empty item.
std::vector<std::string> splitRecords(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    for (;;) {
        size_t colon = text.find(':', start);
        items.push_back(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return items;
}

// Reads s[at] and s[at + 1], so callers check the record length of 8 first. The casts are needed
// because isdigit is undefined for negative char values.
bool twoDigits(const std::string& s, size_t at, int& out) {
    if (!std::isdigit(static_cast<unsigned char>(s[at])) || !std::isdigit(static_cast<unsigned char>(s[at + 1])))
        return false;
    out = (s[at] - '0') * 10 + (s[at + 1] - '0');
    return true;
}
} // namespace

// Lenient counterpart of validateConstruction: bad records are dropped and the rest kept. The
// closing "END" needs no special case, since its length is not 8.
std::vector<SavedBeam> readConstruction(const std::string& text) {
    std::vector<SavedBeam> beams;
    if (text.size() <= 3 || text.find(':') == std::string::npos) return beams;
    for (const std::string& item : splitRecords(text)) {
        if (item.size() != 8) continue;
        int v[4];
        bool ok = true;
        // A field that is not two digits (a damaged store) drops its record.
        for (int i = 0; i < 4 && ok; ++i) ok = twoDigits(item, size_t(i) * 2, v[i]);
        if (!ok) continue;
        beams.push_back({b2Vec2(float(v[0]), float(v[1])), b2Vec2(float(v[2]), float(v[3]))});
    }
    return beams;
}

bool validateConstruction(const std::string& text, std::string& error) {
    if (text.size() < 3 || text.compare(text.size() - 3, 3, "END") != 0) {
        error = "a construction ends with \"END\"";
        return false;
    }
    const std::vector<std::string> items = splitRecords(text);
    // Stops before the last item, which must be the end mark and is checked after the loop.
    for (size_t i = 0; i + 1 < items.size(); ++i) {
        const std::string& item = items[i];
        int v = 0;
        bool ok = item.size() == 8;
        for (int f = 0; f < 4 && ok; ++f) ok = twoDigits(item, size_t(f) * 2, v);
        if (!ok) {
            error = "record " + std::to_string(i + 1) + " (\"" + item +
                    "\") is not four two-digit coordinates x1y1x2y2";
            return false;
        }
    }
    // The suffix test above also lets "01020304END" through, where the colon is missing; comparing
    // the whole last item refuses it.
    if (items.back() != "END") {
        error = "a construction ends with \"END\"";
        return false;
    }
    return true;
}

void GameScene::save() {
    std::string text;
    for (Conn* c : conns) {
        // Static and preplaced pieces are left out, so the text holds the remaining beams only.
        // With none, it is just "END", which reads back as no beams.
        if (c->isStatic() || c->isPreplaced) continue;
        text += constructionField(c->endA.x) + constructionField(c->endA.y) + constructionField(c->endB.x) +
                constructionField(c->endB.y) + ":";
    }
    text += "END";
    GameManager::MyApplication()->setGameDataString(constructionKey(levelNumber).c_str(), text);
}

// Uses the same key as save, so levelNumber must be set first. An empty or unreadable text adds
// nothing, and beams already present are not removed here.
void GameScene::restore() {
    const std::string text = GameManager::MyApplication()->getGameDataString(constructionKey(levelNumber).c_str());
    for (const SavedBeam& beam : readConstruction(text)) addObject(WoodBeam, beam.a, beam.b, true, false);
}
