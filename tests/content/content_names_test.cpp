// Every frame, picture, sound and text the game names exists in the
// generated content, and the content fits the way the game uses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "content_support.h"
#include "engine/texture.h"

namespace fs = std::filesystem;
using namespace contenttest;

namespace {

// Each name must be in the loaded sheet, unrotated and with a positive width. A frame left out of
// this list is noticed only if a scanned source file spells its name.
const std::vector<std::string> kFrames = {
    // beams
    "bridge.png", "steel.png", "railway.png", "roadway.png", "road.png", "track.png",
    // editor and world
    "anchorpt.png", "grid.png", "draw.png", "cursor.png",
    // vehicles, trailers and loads
    "rc_mb.png", "rc_flip_mb.png", "thc_mb.png", "thc_flip_mb.png", "t_mb.png", "thc_pb1.png", "t_pb1.png",
    "t_pb2.png", "thc_lb1.png", "thc_lb2.png", "thc_lb3.png",
    // game screen controls, popups, result panel and help pages
    "fuelbg.png", "btncancel.png", "btnmenu.png", "btnbridge.png", "btnundo.png", "btndelete.png", "btnSoln.png",
    "arrow.png", "btnYes.png", "btnNo.png", "starsBg.png", "smallStar.png", "helpMissing.png", "helpConcept.png",
    "helpZoom1.png", "helpZoom2.png", "helpPan1.png", "helpPan2.png", "hand.png",
    // level-select screen
    "share.png", "sound.png", "nosound.png", "nostar.png", "lockicon.png", "star.png", "next.png", "prev.png",
    "btncoins.png", "freeCoins.png", "bonuscoin.png", "coinanimated.png",
    // watching a run: its controls, the stress view and the first-break marker
    "btnpause.png", "btnresume.png", "btnstep.png", "btnspeed.png", "btnstress.png", "btnwatch.png", "stress.png",
    "stresshot.png", "breakring.png"};

// Each sound must lie directly in the asset folder and begin like an MP3.
const std::vector<std::string> kSounds = {"ambler.mp3", "menuclick.mp3", "correct.mp3", "incorrect.mp3",
                                          "sound1.mp3", "sound2.mp3", "sound3.mp3", "star1.mp3",
                                          "star2.mp3", "star3.mp3", "coinadd.mp3"};

// Each key needs a non-empty text in each language. The list also covers keys that reach the
// lookup through a variable, which the source scan cannot see.
const std::vector<std::string> kTextKeys = {
    "GO", "play", "coins", "coinhelp", "Hint", "Strong", "Weak", "help_zooming", "help_panning", "OutOfBeams",
    "Exchange_Coins_Beams", "OutOfFuel", "Exchange_Coins_Fuel", "NotEnoughCoins", "NotEnoughCoinsDescBeams",
    "NotEnoughCoinsDescFuel", "NotEnoughCoinsDescSoln", "BuyBeamsInstr", "SwitchBeamsInstr", "level_fail",
    "Clear_1_star", "Clear_1_star_2", "Clear_1_star_3", "Clear_2_star", "Clear_2_star_2", "Clear_2_star_3",
    "Clear_3_star", "Exchange_Coins_Solution", "Solution", "loading", "Loading...", "DailyBonusTitle",
    "DailyBonusDesc", "ttc", "tut1_step1", "tut1_step2", "tut1_step2_1", "tut1_step3", "tut1_step4",
    "tut1_step5", "tut2_step1", "tut2_step2", "tut2_step3", "tut2_step4", "tut2_step5", "tut2_step6",
    "tut2_step7", "tut2_step8", "first_break", "first_break_pulled", "hitch_break", "vehicle_fell", "pin_kind",
    "material_wood", "material_steel", "material_road", "material_rail", "material_anchor", "material_ground",
    "material_beam", "pin_force", "paused", "watch_again"};

// A language added here needs its own texts/strings_<language>.properties. If that is absent, the
// table reads as empty and the check stops at the first key. English is the reference the other
// key sets are compared with.
const std::vector<std::string> kLanguages = {"en", "de"};

// The sheet and the file list are loaded once for the whole suite into static members, which the
// tests only read. This keeps the folder walk and the sheet parsing from being repeated for each
// test.
class GeneratedContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto& cache = engine::SpriteFrameCache::instance();
        // The cache is shared by the whole process, so frames loaded earlier could otherwise
        // satisfy a lookup that this sheet should answer.
        cache.clear();
        std::string error;
        auto plist = slurp(assetDir() + "/ss.plist");
        ASSERT_TRUE(plist) << "no ss.plist in " << assetDir();
        // The result is stored rather than asserted here; EngineLoadsTheSheetWithEveryFrame
        // reports it with the loader's message.
        sheetLoaded = cache.addSpriteFramesFromText(*plist, assetDir(), &error);
        sheetError = error;
        frameNames.clear();
        // Names are read from the plist text itself, independently of the engine's loader, which
        // gives the overlap and name checks the full list of keys ending in .png.
        const std::regex frameKey(R"(<key>([^<]+\.png)</key>)");
        for (std::sregex_iterator it(plist->begin(), plist->end(), frameKey), end;
             it != end; ++it)
            frameNames.insert((*it)[1].str());
        files.clear();
        // Paths are kept relative to the asset folder with forward slashes, such as bgs/bg1.jpg,
        // so they compare equal to the names the code uses on any platform.
        for (const auto& e : fs::recursive_directory_iterator(assetDir()))
            if (e.is_regular_file()) files.insert(fs::relative(e.path(), assetDir()).generic_string());
    }
    static const engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::instance().getSpriteFrame(name);
    }
    // A missing file becomes an empty table, so callers see missing keys rather than an error.
    static std::map<std::string, std::string> texts(const std::string& lang) {
        return readProperties(slurp(assetDir() + "/texts/strings_" + lang + ".properties").value_or(""));
    }
    // A name the code spells may be whole ("btnYes.png"), a printf pattern
    // ("%smb.png"), or the tail that the code appends to a prefix or number
    // ("mb.png", ".jpg").
    static bool namedContentExists(const std::string& literal) {
        std::set<std::string> all = frameNames;
        all.insert(files.begin(), files.end());
        if (literal.find('%') != std::string::npos) {
            // A pattern whose fixed part names nothing ("%s_%d.png", the
            // download cache of solution pictures) is not shipped content.
            std::string fixed = std::regex_replace(literal, std::regex("%[sd]|\\.(png|jpg|mp3)$"), "");
            // For "%s_%d.png" only "_" is left, which has no letter, so the pattern is accepted.
            // "bgs/bg%d.jpg" leaves "bgs/bg" and must go on to match a real name.
            if (std::none_of(fixed.begin(), fixed.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
                return true;
            // The printf pattern is turned into a regular expression: %s may stand for nothing or
            // for letters, digits, "_" and "/", while %d needs at least one digit. "bgs/bg%d.jpg"
            // becomes bgs/bg[0-9]+\.jpg and matches bgs/bg1.jpg.
            std::string re;
            for (size_t i = 0; i < literal.size(); ++i) {
                char c = literal[i];
                if (c == '%' && i + 1 < literal.size() && (literal[i + 1] == 's' || literal[i + 1] == 'd')) {
                    re += literal[++i] == 's' ? "[A-Za-z0-9_/]*" : "[0-9]+";
                } else {
                    // Other characters are matched literally; without the backslash the dot in
                    // ".png" would match any character.
                    if (std::string(".^$|()[]{}*+?\\").find(c) != std::string::npos) re += '\\';
                    re += c;
                }
            }
            std::regex pattern(re);
            for (const auto& n : all)
                if (std::regex_match(n, pattern)) return true;
            return false;
        }
        // A literal that starts with a dot is a bare extension and says nothing about a particular
        // file, so it passes.
        if (all.count(literal) || literal[0] == '.') return true;
        for (const auto& n : all)
            if (n.size() > literal.size() && n.compare(n.size() - literal.size(), literal.size(), literal) == 0) {
                // The tail must begin where code would join it to a prefix or number. "mb.png"
                // passes as the end of "rc_mb.png", but "lockicon.png" does not vouch for
                // "icon.png", since a "k" stands before it.
                char before = n[n.size() - literal.size() - 1];
                if (before == '_' || before == '/' || (before >= '0' && before <= '9')) return true;
            }
        return false;
    }

    static inline bool sheetLoaded = false;
    static inline std::string sheetError;
    static inline std::set<std::string> frameNames;
    static inline std::set<std::string> files;
};

TEST_F(GeneratedContent, EngineLoadsTheSheetWithEveryFrame) {
    ASSERT_TRUE(sheetLoaded) << sheetError;
    for (const auto& name : kFrames) {
        const engine::SpriteFrame* f = frame(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_FALSE(f->rotated) << name;
        EXPECT_GT(f->rect.size.width, 0) << name;
    }
}

TEST_F(GeneratedContent, FramesNeverOverlap) {
    std::vector<const engine::SpriteFrame*> all;
    for (const auto& name : frameNames) all.push_back(frame(name));
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            // The comparisons are strict, so frames that share an edge fail: a frame at x = 0 that
            // is 50 wide needs its right-hand neighbour at 51 or later, unless they are apart
            // vertically. Without the gap, filtered drawing could pick up a neighbour's colours.
            const auto& a = all[i]->rect;
            const auto& b = all[j]->rect;
            // At least one pixel of transparent padding on some side.
            bool apart = a.origin.x + a.size.width < b.origin.x || b.origin.x + b.size.width < a.origin.x ||
                         a.origin.y + a.size.height < b.origin.y || b.origin.y + b.size.height < a.origin.y;
            EXPECT_TRUE(apart) << all[i]->name << " touches " << all[j]->name;
        }
}

TEST_F(GeneratedContent, VehiclePicturesHaveTheirDescriptionsProportions) {
    struct Case {
        const char* frame;
        double width, height;  // metres, from the description header
    };
    const Case cases[] = {{"rc_mb.png", 3.66, 1.83},   {"rc_flip_mb.png", 3.66, 1.83}, {"thc_mb.png", 4.0, 2.0},
                          {"thc_flip_mb.png", 4.0, 2.0}, {"t_mb.png", 8.0, 4.0},        {"thc_pb1.png", 2.34, 1.17},
                          {"t_pb1.png", 5.62, 2.81},    {"t_pb2.png", 14.97, 3.74},    {"thc_lb1.png", 1.0, 0.5},
                          {"thc_lb2.png", 1.0, 0.5},    {"thc_lb3.png", 1.0, 0.5}};
    for (const Case& c : cases) {
        const engine::SpriteFrame* f = frame(c.frame);
        ASSERT_NE(f, nullptr) << c.frame;
        // The same pixels per metre both ways, to within rounding of a pixel.
        double sx = f->rect.size.width / c.width, sy = f->rect.size.height / c.height;
        // sx divided by the shorter side is about what one pixel changes in the scale, and 1.5 of
        // those are allowed. For a 4 by 2 metre vehicle drawn 100 by 50, the tolerance is 25 / 50
        // * 1.5 = 0.75: a height of 51 gives 25.5 and passes, while 52 gives 26 and fails.
        EXPECT_NEAR(sx, sy, sx / std::min(f->rect.size.width, f->rect.size.height) * 1.5) << c.frame;
    }
}

TEST_F(GeneratedContent, EditorFramesFitHowTheEditorUsesThem) {
    // End markers are scaled by 0.6 / 50 per point: the marker is 50 wide.
    ASSERT_NE(frame("anchorpt.png"), nullptr);
    EXPECT_EQ(frame("anchorpt.png")->rect.size.width, 50);
    // The preview shows as much of its texture as the drag is long. A drag
    // can reach across the whole screen (its end is clamped only sideways),
    // so the picture is wider than the screen's diagonal.
    ASSERT_NE(frame("draw.png"), nullptr);
    // The diagonal is about 1174.9, so a whole-pixel width must be at least 1175.
    EXPECT_GE(frame("draw.png")->rect.size.width, std::hypot(1024.0, 576.0));
}

TEST_F(GeneratedContent, PictureFilesHaveTheSizesTheScreensExpect) {
    struct Case {
        std::string file;
        double width, height;
    };
    std::vector<Case> cases = {{"background.jpg", 1024, 576}};
    for (int n = 1; n <= 50; ++n) {
        // Level pictures are 64 pixels taller than the 576 of the menu background, the same 64
        // that the camera can pan vertically at scale 1.
        cases.push_back({"bgs/bg" + std::to_string(n) + ".jpg", 1024, 640});
        // Every level's bought solution, drawn from its reference.
        cases.push_back({"solutions/trestlo/solnv31/" + std::to_string(n) + ".png", 576, 360});
    }
    for (const Case& c : cases) {
        auto size = engine::readImageSize(assetDir() + "/" + c.file);
        ASSERT_TRUE(size) << c.file;
        EXPECT_EQ(size->width, c.width) << c.file;
        EXPECT_EQ(size->height, c.height) << c.file;
    }
    for (const char* file : {"helpBg2.png", "fuelover.png"}) EXPECT_TRUE(engine::readImageSize(assetDir() + "/" + file)) << file;
    // The fuel ring lies exactly over the play button.
    auto ring = engine::readImageSize(assetDir() + "/fuelover.png");
    // Both must exist before either is dereferenced below. Only the widths are compared.
    ASSERT_TRUE(ring && frame("fuelbg.png"));
    EXPECT_EQ(ring->width, frame("fuelbg.png")->rect.size.width);
}

TEST_F(GeneratedContent, EverySoundIsAnMp3) {
    for (const auto& name : kSounds) {
        auto bytes = slurp(assetDir() + "/" + name);
        ASSERT_TRUE(bytes) << name;
        // This has to stop the test on failure, because the checks below read the first bytes
        // directly.
        ASSERT_GT(bytes->size(), 1000u) << name;
        bool id3 = bytes->compare(0, 3, "ID3") == 0;
        // Without an ID3 tag the file must start with an MPEG frame, whose first eleven bits are
        // all set: 0xff, then a byte with its top three bits set. 0xfb passes, since 0xfb & 0xe0
        // is 0xe0.
        bool sync = (unsigned char)(*bytes)[0] == 0xff && ((unsigned char)(*bytes)[1] & 0xe0) == 0xe0;
        EXPECT_TRUE(id3 || sync) << name;
    }
}

TEST_F(GeneratedContent, EveryLanguageHasEveryTextAndTheFontDrawsIt) {
    auto font = slurp(assetDir() + "/aero.ttf");
    ASSERT_TRUE(font);
    EXPECT_TRUE(files.count("aero-LICENSE.txt"));
    std::set<char32_t> glyphs = fontCharacters(*font);
    // An unreadable character map gives an empty or tiny set; stopping here avoids a failure for
    // each character of each text.
    ASSERT_GT(glyphs.size(), 200u);
    auto english = texts("en");
    for (const auto& lang : kLanguages) {
        auto table = texts(lang);
        for (const auto& key : kTextKeys) {
            auto it = table.find(key);
            // The iterator is dereferenced next, so a missing key must end the test here.
            ASSERT_NE(it, table.end()) << lang << ": " << key;
            EXPECT_FALSE(it->second.empty()) << lang << ": " << key;
        }
        // The same keys in every language, so no text falls back silently.
        for (const auto& [key, value] : english) EXPECT_TRUE(table.count(key)) << lang << " lacks " << key;
        for (const auto& [key, value] : table) {
            // Together with the loop above, this makes the key sets equal in both directions.
            EXPECT_TRUE(english.count(key)) << lang << " has extra " << key;
            // Texts are compared by code point, not by byte: "ä" is two bytes in UTF-8 but the
            // single character U+00E4 in the font's map.
            for (char32_t c : codePoints(value))
                EXPECT_TRUE(glyphs.count(c)) << lang << ": " << key << " has a character the font lacks: U+"
                                              << std::hex << static_cast<unsigned>(c);
        }
    }
}

// Content the code names: picture and sound file names in string literals,
// and keys passed to the text lookup.
TEST_F(GeneratedContent, EverythingTheCodeNamesExists) {
    const fs::path root = SPANWRIGHT_SOURCE_DIR;
    // Group 1 is the text between the quotes; literals with a backslash before the extension are
    // skipped. The raw string needs its own delimiter because the pattern itself contains a
    // parenthesis followed by a quote.
    std::regex fileLiteral(R"re("([^"\\\n]*\.(?:png|jpg|mp3))")re");
    // Finds either capitalisation of the first letter, but only calls whose first argument is a
    // literal.
    std::regex textLookup(R"re([Gg]etLocalizedString\s*\(\s*"([^"\\\n]*)")re");
    for (const char* dir : {"src", "engine", "app"}) {
        for (const auto& [name, where] : sourceLiterals(root / dir, fileLiteral))
            EXPECT_TRUE(namedContentExists(name)) << where << " names \"" << name << "\", which no content provides";
        for (const auto& [key, where] : sourceLiterals(root / dir, textLookup))
            for (const auto& lang : kLanguages)
                EXPECT_TRUE(texts(lang).count(key)) << where << " looks up \"" << key << "\", missing in " << lang;
    }
}

// Tests the checker itself, since one that accepted everything would let the scan above pass
// without checking anything. "mb.png" passes as a tail and "%smb.png" as a pattern, while
// "%sxb.png" has letters that must match and do not.
TEST_F(GeneratedContent, CodeNameCheckRejectsUnknownNames) {
    EXPECT_TRUE(namedContentExists("btnYes.png"));
    EXPECT_TRUE(namedContentExists("mb.png"));
    EXPECT_TRUE(namedContentExists("%smb.png"));
    EXPECT_TRUE(namedContentExists("bgs/bg%d.jpg"));
    EXPECT_TRUE(namedContentExists(".jpg"));
    EXPECT_FALSE(namedContentExists("btnMaybe.png"));
    EXPECT_FALSE(namedContentExists("%sxb.png"));
    EXPECT_TRUE(namedContentExists("%s_%d.png"));
    EXPECT_FALSE(namedContentExists("thunder.mp3"));
}

} // namespace
