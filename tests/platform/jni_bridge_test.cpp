/*
 * Tests the calls from C++ into Java, and the texts, locale, analytics and rewarded video that
 * rest on them, against one JVM shared by the whole program. A global environment prepares
 * folders, variables and texts and then starts the JVM. The tests call a probe class by class
 * name, method name and signature, and ask it what arrived. The JVM, the key-value store and the
 * director keep their state from test to test, so tests set their own starting values or compare
 * with a count taken first. The case without Java runs this same program again as a child process,
 * where only the disabled test is selected.
 */
#include "engine/director.h"
#include "engine/files.h"
#include "engine/store.h"
#include "platform/JavaHost.h"
#include "platform/JniHelpers.h"
#include "platform/LocalizationManager.h"
#include "platform/NativeUtils.h"
#include "platform/PropertiesTexts.h"
#include "level/ShapeDescription.h"
#include "menu/MenuLayer.h"
#include "LevelDescriptions.h"
#include "engine/label.h"
#include "engine/texture.h"
#include "support/german_locale.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

using engine::Files;
using engine::KeyValueStore;

namespace {

// Class names are in JNI form, with slashes. The dotted form finds no class, as one of the cases
// below checks.
const char* const kProbe = "spanwright/test/JniProbe";
const char* const kUtils = "com/morvelt/utils/NativeUtils";

// A variable that is set but empty counts as not set. The pointer is tested first because getenv
// gives null for an unset name.
bool childWithoutJava() {
    const char* v = std::getenv("SPANWRIGHT_TEST_NO_JVM");
    return v && *v;
}

// Why the German locale could not be made ("" when it was).
std::string germanLocaleProblem = "not made";

// One JVM serves the whole test program. It starts with a data folder,
// texts, a German locale and a simulated rewarded video of the tests' own.
class JvmEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // A child inherits the parent's variables and reads the parent's folder, so it must
        // neither replace them nor insist on a JVM that it cannot start.
        if (childWithoutJava()) return;
        folder_ = std::make_unique<testsupport::TempFolder>();
        const std::string& dir = folder_->path();
        std::filesystem::create_directories(dir + "/locale");
        germanLocaleProblem = testsupport::makeGermanLocale(dir + "/locale");
        ::setenv("SPANWRIGHT_DATA_DIR", (dir + "/data").c_str(), 1);
        ::setenv("SPANWRIGHT_ASSETS", (dir + "/assets").c_str(), 1);
        ::setenv("LANG", "de_DE.UTF-8", 1);
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("SPANWRIGHT_REWARD_VIDEO", "0.2", 1);
        // "onlyEnglish" and "Hint" are left out of the German file, so looking them up shows the
        // fallback to English.
        writeTexts(dir + "/assets/texts/strings_en.properties",
                   "# English\nplay=Play\ncoins=coins\nonlyEnglish=Only in English\nHint=Hint\n");
        // The literals are split before the "e" because a hex escape takes in every hex digit that
        // follows. Unsplit, \x9fe would be one escape too large for a char.
        writeTexts(dir + "/assets/texts/strings_de.properties",
                   "play=Spielen\ncoins=M\xc3\xbcnzen\ngr\xc3\xb6\xc3\x9f" "e=Gr\xc3\xb6\xc3\x9f" "e\n"
                   "emoji=\xf0\x9f\x9a\x82 Zug\n");
        // A JVM gets its class path when it is created, so the probe's jar has to be added before
        // the start.
        JavaHost::addClassPath(SPANWRIGHT_PROBE_JAR);
        // A fatal failure in a global environment keeps googletest from running the tests, so none
        // of them runs against a JVM that did not start.
        ASSERT_TRUE(JavaHost::start()) << "class path: " << JavaHost::classPath();
    }
    void TearDown() override {
        // The JVM lives until the process ends; only the folder goes.
        folder_.reset();
    }

private:
    // ASSERT_TRUE needs a function returning void, and it leaves only this helper. SetUp carries
    // on, with the failure recorded.
    static void writeTexts(const std::string& path, const std::string& text) {
        ASSERT_TRUE(Files::writeFileAtomic(path, text));
    }
    // Holds the locale, data and texts for the whole run. The child processes read from it too, so
    // it must not go before TearDown.
    std::unique_ptr<testsupport::TempFolder> folder_;
};

// Registered while globals are initialised, so it is in place before the tests run. Googletest
// owns the object and deletes it.
testing::Environment* const jvmEnvironment = testing::AddGlobalTestEnvironment(new JvmEnvironment);

// Returns the UTF-16 units that Java received, as four-digit hex. This shows the text as it stands
// on the Java side, where a round trip could hide two errors that cancel out.
std::string utf8ToUnits(const std::string& s) {
    return JniHelpers::callStaticStringMethod(kProbe, "unitsOf", "(Ljava/lang/String;)Ljava/lang/String;", s);
}

} // namespace

TEST(JniBridge, PresentMethodsAreCalledWithTheirArguments) {
    // The counter keeps counting across tests, so only the difference means anything. Asking for
    // the count does not add to it: one touch gives exactly before + 1.
    int before = JniHelpers::callStaticIntMethod(kProbe, "callCount", "()I");
    JniHelpers::callStaticVoidMethod(kProbe, "touch", "()V");
    EXPECT_EQ(JniHelpers::callStaticIntMethod(kProbe, "callCount", "()I"), before + 1);

    // J in the signature is a 64-bit Java long, hence the LL. The number is too large for 32 bits.
    JniHelpers::callStaticVoidMethod(kProbe, "take", "(Ljava/lang/String;J)V", "SubmitAnaltyics", 1234567890123LL);
    EXPECT_EQ(JniHelpers::callStaticStringMethod(kProbe, "lastText", "()Ljava/lang/String;"), "SubmitAnaltyics");
    EXPECT_EQ(JniHelpers::callStaticIntMethod(kProbe, "answer", "()I"), 42);
    EXPECT_TRUE(JniHelpers::callStaticBooleanMethod(kProbe, "isTrue", "()Z"));

    // Here the text is a std::string and not a literal, and the negative number shows that the
    // sign survives the crossing.
    JniHelpers::callStaticVoidMethod(kProbe, "takeInt", "(Ljava/lang/String;I)V", std::string("showAd"), -7);
    EXPECT_EQ(JniHelpers::callStaticIntMethod(kProbe, "lastInt", "()I"), -7);
}

TEST(JniBridge, MissingClassesAndMethodsCallNothingAndLeaveNoException) {
    JNIEnv* env = JniHelpers::getEnv();
    ASSERT_NE(env, nullptr);
    const int before = JniHelpers::callStaticIntMethod(kProbe, "callCount", "()I");
    struct Case { const char* cls; const char* method; const char* sig; };
    const Case cases[] = {
        {"spanwright/test/NoSuchClass", "touch", "()V"},
        {kProbe, "noSuchMethod", "()V"},
        {kProbe, "touch", "(I)V"},       // present name, other signature
        {kProbe, "answer", "()J"},
        {"", "touch", "()V"},
        {"spanwright.test.JniProbe", "touch", "()V"},  // dots are not a class name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + "." + c.method + c.sig);
        JniHelpers::callStaticVoidMethod(c.cls, c.method, c.sig);
        EXPECT_EQ(JniHelpers::callStaticIntMethod(c.cls, c.method, c.sig), 0);
        EXPECT_FALSE(JniHelpers::callStaticBooleanMethod(c.cls, c.method, c.sig));
        EXPECT_EQ(JniHelpers::callStaticStringMethod(c.cls, c.method, c.sig), "");
        JniMethodInfo info;
        EXPECT_FALSE(JniHelpers::getStaticMethodInfo(info, c.cls, c.method, c.sig));
        // A failed lookup leaves a Java exception pending, and JNI permits very few calls until it
        // is cleared. The helpers must therefore clear it themselves.
        EXPECT_FALSE(env->ExceptionCheck());
    }
    // "touch" exists and was asked for with a wrong signature. An unchanged count shows that it
    // was not run by mistake.
    EXPECT_EQ(JniHelpers::callStaticIntMethod(kProbe, "callCount", "()I"), before);
}

TEST(JniBridge, AMethodThatThrowsGivesTheDefaultAndTheNextCallWorks) {
    // The exception is reported on stderr, and the report must name the class and the method that
    // threw.
    testing::internal::CaptureStderr();
    EXPECT_EQ(JniHelpers::callStaticIntMethod(kProbe, "fails", "()I"), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("JniProbe.fails"), std::string::npos) << err;
    EXPECT_FALSE(JniHelpers::getEnv()->ExceptionCheck());
    // An exception left pending would spoil this call, so the right answer shows that the bridge
    // is usable again.
    EXPECT_EQ(JniHelpers::callStaticIntMethod(kProbe, "answer", "()I"), 42);
}

// A text too large for the JVM's heap: NewString fails with an
// OutOfMemoryError pending. It is reported and cleared before any other JNI
// call, and the method is not called with a missing argument.
TEST(JniBridge, AnArgumentJavaCannotHoldCallsNothingAndLeavesNoException) {
    const std::string huge(48u << 20, 'x');  // 96 MiB as UTF-16, over the 64 MiB heap
    const int before = JniHelpers::callStaticIntMethod(kProbe, "callCount", "()I");
    struct Case {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"text", [&] { JniHelpers::callStaticVoidMethod(kProbe, "take", "(Ljava/lang/String;J)V", huge, 1LL); }},
        {"text, then another", [&] {
             JniHelpers::callStaticVoidMethod(kProbe, "takeInt", "(Ljava/lang/String;I)V", huge, 5);
         }},
        {"bytes", [&] {
             // Bytes are not doubled the way UTF-16 text is, so 48 MiB would still fit under the
             // 64 MiB heap. This case needs 80 MiB to fail.
             EXPECT_EQ(JniHelpers::callStaticStringMethod(kProbe, "hexOf", "([B)Ljava/lang/String;",
                                                          JniBytes{std::string(80u << 20, 'y')}),
                       "");
         }},
    };
    for (const Case& c : cases) {
        // Captured afresh for each case, so the report of one cannot pass for the report of the
        // next.
        testing::internal::CaptureStderr();
        c.call();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("OutOfMemoryError"), std::string::npos) << c.what << ": reported\n" << err;
        EXPECT_FALSE(JniHelpers::getEnv()->ExceptionCheck()) << c.what;
        EXPECT_EQ(JniHelpers::callStaticIntMethod(kProbe, "callCount", "()I"), before) << c.what << ": not called";
    }
    // After three failed allocations the JVM still has to answer an ordinary call.
    EXPECT_EQ(JniHelpers::callStaticIntMethod(kProbe, "answer", "()I"), 42);
}

TEST(JniBridge, NullStringResultsGiveEmptyText) {
    // A null from Java becomes empty text whether the method takes nothing or a byte array. An
    // unknown key asked through LocalizationManager ends up empty as well.
    EXPECT_EQ(JniHelpers::callStaticStringMethod(kProbe, "nothing", "()Ljava/lang/String;"), "");
    EXPECT_EQ(JniHelpers::callStaticStringMethod(kProbe, "nothingFor", "([B)Ljava/lang/String;",
                                                 JniBytes{std::string("key")}),
              "");
    EXPECT_EQ(LocalizationManager::GetInstance()->GetLocalizedString("no such key"), "");
}

TEST(JniBridge, ByteArraysCarryTheExactBytes) {
    // The length is given because the bytes contain a zero, where a string built from the literal
    // alone would stop. The expected answer is the byte count, a colon and the bytes in hex.
    const std::string key("k\xc3\xa9\xff\x00z", 6);
    EXPECT_EQ(JniHelpers::callStaticStringMethod(kProbe, "hexOf", "([B)Ljava/lang/String;", JniBytes{key}),
              "6:6bc3a9ff007a");
    // An empty array is still passed as an array: Java sees zero bytes, not null.
    EXPECT_EQ(JniHelpers::callStaticStringMethod(kProbe, "hexOf", "([B)Ljava/lang/String;",
                                                 JniBytes{std::string()}),
              "0:");
}

TEST(JniBridge, TextsCrossAsRealUtf8AndUtf16) {
    struct Case { std::string utf8; const char* units; };
    const Case cases[] = {
        {"plain", "0070 006c 0061 0069 006e"},
        {"\xc3\xa9", "00e9"},
        {"\xf0\x9f\x9a\x82", "d83d de82"},  // outside the BMP: a surrogate pair
        {std::string("a\0b", 3), "0061 0000 0062"},
        {"\xff", "fffd"},                 // not UTF-8: replaced, never passed raw
        {"\xc3", "fffd"},                 // cut short
        {"\xed\xa0\x80", "fffd fffd fffd"},  // an encoded surrogate is not UTF-8
    };
    for (const Case& c : cases) {
        // The units serve as the failure message because some of the inputs are not printable
        // text.
        EXPECT_EQ(utf8ToUnits(c.utf8), c.units) << c.units;
    }
    // These are valid texts, so they must come back unchanged, including the one with a zero in
    // the middle and the empty one.
    for (const std::string& s : {std::string("caf\xc3\xa9 \xf0\x9f\x9a\x82"), std::string("x\0y", 3), std::string()}) {
        EXPECT_EQ(JniHelpers::callStaticStringMethod(kProbe, "echo", "(Ljava/lang/String;)Ljava/lang/String;", s), s);
    }
    // A lone surrogate from Java comes back as U+FFFD.
    EXPECT_EQ(JniHelpers::callStaticStringMethod(kProbe, "fromUnits", "(Ljava/lang/String;)Ljava/lang/String;",
                                                 "0041 d800 0042"),
              "A\xef\xbf\xbd" "B");
}

TEST(Localization, TextsFollowTheLocaleWithEnglishBehind) {
    LocalizationManager* texts = LocalizationManager::GetInstance();
    // "play" is in both files and the German text wins. "onlyEnglish" below is only in the English
    // file and falls through to it.
    EXPECT_EQ(texts->GetLocalizedString("play"), "Spielen");
    EXPECT_EQ(texts->GetLocalizedString("coins"), "M\xc3\xbcnzen");
    EXPECT_EQ(texts->GetLocalizedString("gr\xc3\xb6\xc3\x9f" "e"), "Gr\xc3\xb6\xc3\x9f" "e");
    EXPECT_EQ(texts->GetLocalizedString("emoji"), "\xf0\x9f\x9a\x82 Zug");
    EXPECT_EQ(texts->GetLocalizedString("onlyEnglish"), "Only in English");
    EXPECT_EQ(texts->GetLocalizedString(""), "");
    // The old pointer must not be used after this, so the next line asks for a new instance, which
    // has to find the texts again.
    LocalizationManager::DestroyInstance();
    EXPECT_EQ(LocalizationManager::GetInstance()->GetLocalizedString("Hint"), "Hint");
}

// A texts file far larger than ours would take the JVM's whole heap. It is
// refused, English fills in, and it is not read again at the next lookup.
TEST(Localization, AnOversizedTextsFileIsReadOnceAndRefused) {
    const char* assets = std::getenv("SPANWRIGHT_ASSETS");
    ASSERT_NE(assets, nullptr);
    const std::string file = std::string(assets) + "/texts/strings_xq.properties";
    // "xq" is used by no other test here, so nothing about this language has been remembered yet.
    // The value alone is 48 MiB.
    ASSERT_TRUE(Files::writeFileAtomic(file, "play=" + std::string(48u << 20, 'x') + "\n"));
    auto lookUp = [](const char* key) {
        return JniHelpers::callStaticStringMethod(kUtils, "textIn", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                                                  "xq", key);
    };
    EXPECT_EQ(lookUp("play"), "Play");
    // The file is now small and valid. A second reading would answer "Jouer", so "Play" shows that
    // the refusal was remembered.
    ASSERT_TRUE(Files::writeFileAtomic(file, "play=Jouer\n"));
    EXPECT_EQ(lookUp("play"), "Play") << "the file was read again";
    EXPECT_EQ(lookUp("coins"), "coins");
    // The assets folder is shared with the other tests, so the extra file is taken away.
    std::remove(file.c_str());
}

TEST(Localization, LanguageComesFromTheLocaleVariables) {
    struct Case { const char* lcAll; const char* lcMessages; const char* lang; const char* language; };
    const Case cases[] = {
        {"", "", "de_DE.UTF-8", "de"},
        {"", "", "de", "de"},
        {"de_AT@euro", "", "en_GB.UTF-8", "de"},
        {"", "en_US.UTF-8", "de_DE.UTF-8", "en"},
        {"C", "", "de_DE.UTF-8", "en"},
        {"POSIX", "", "", "en"},
        {"fr_FR.UTF-8", "", "", "en"},  // no French texts: English
        {"", "", "", "en"},
        {"../../etc", "", "", "en"},
    };
    // The first variable that is not empty decides, in the order LC_ALL, LC_MESSAGES, LANG. With
    // "C" in LC_ALL and de_DE.UTF-8 in LANG the answer is English. Country, encoding and modifier
    // are cut off, so de_AT@euro gives "de".
    for (const Case& c : cases) {
        EXPECT_EQ(JniHelpers::callStaticStringMethod(
                      kUtils, "languageFor",
                      "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;", c.lcAll,
                      c.lcMessages, c.lang),
                  c.language)
            << c.lcAll << " / " << c.lcMessages << " / " << c.lang;
        // The game's own reader, used without the Java side, chooses alike.
        EXPECT_EQ(PropertiesTexts::languageFor(c.lcAll, c.lcMessages, c.lang), c.language)
            << c.lcAll << " / " << c.lcMessages << " / " << c.lang;
    }
}

// Every layout value of a description, in reading order.
std::vector<float> layoutValues(const std::string& text) {
    std::string error;
    std::optional<ShapeDescription> d = parseShapeDescription(text, error);
    // ASSERT_TRUE cannot be used in a function that returns a value. A failed parse gives an empty
    // list, which the caller has to check for.
    EXPECT_TRUE(d) << error;
    std::vector<float> v;
    if (!d) return v;
    // The order is fixed: size, circles, rectangles, then polygon points. Two readings of the same
    // text can therefore be compared index by index.
    v = {d->width, d->height};
    for (const SVGcircle& c : d->circles) v.insert(v.end(), {c.x, c.y, c.r});
    for (const SVGrect& r : d->rects) v.insert(v.end(), {r.x, r.y, r.width, r.height, r.angle});
    for (const SVGpoly& p : d->polys) {
        for (const b2Vec2& q : p.points) v.insert(v.end(), {q.x, q.y});
    }
    return v;
}

TEST(GermanLocale, NumbersReadWithADotAfterTheJvmStarted) {
    // Where the locale could not be made, the test is skipped with the reason and does not pass
    // without having tested anything.
    if (!germanLocaleProblem.empty()) GTEST_SKIP() << germanLocaleProblem;
    ASSERT_TRUE(JavaHost::isRunning());
    // The JVM took the player's locale; our numbers are given back "C".
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");

    const std::string level(levelDescriptionText(1));
    std::vector<float> inC;
    {
        // The first reading is made under "C" and serves as the reference. The inner block ends
        // this locale before the German one is set.
        testsupport::ScopedNumericLocale c("C");
        inC = layoutValues(level);
    }
    ASSERT_FALSE(inC.empty());
    EXPECT_NE(level.find('.'), std::string::npos) << "the description has decimals to misread";

    // Whatever switches the numbers again, the readers keep to ".".
    testsupport::ScopedNumericLocale german(testsupport::kGermanLocale);
    ASSERT_TRUE(german.ok());
    // strtod stops at the "." here and returns 0. This proves that the German locale is really in
    // force; otherwise the comparison below would show nothing.
    ASSERT_EQ(std::strtod("0.5", nullptr), 0.0) << "the German locale reads \",\" as the point";
    const std::vector<float> inGerman = layoutValues(level);
    ASSERT_EQ(inGerman.size(), inC.size());
    // Bit for bit: golden runs depend on them.
    size_t firstDifferent = 0;
    // Compares the four bytes of each float, so even 0.0 and -0.0 count as different. The index
    // where the loop stops names the first value that differs.
    while (firstDifferent < inC.size() && std::memcmp(&inGerman[firstDifferent], &inC[firstDifferent], 4) == 0) {
        ++firstDifferent;
    }
    EXPECT_EQ(firstDifferent, inC.size()) << "value " << firstDifferent << " reads differently";

    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::instance();
    // Frames loaded by an earlier test are dropped, so the sheet is really parsed under the German
    // locale.
    frames.clear();
    std::string error;
    ASSERT_TRUE(frames.addSpriteFramesWithFile("ss.plist", &error)) << error;
    const engine::SpriteFrame* anchor = frames.getSpriteFrame("anchorpt.png");
    ASSERT_NE(anchor, nullptr);
    EXPECT_GT(anchor->rect.size.width, 0.0f);
    EXPECT_GT(anchor->rect.size.height, 0.0f);
    frames.clear();
}

TEST(JavaSide, AnalyticsStayInTheDataFolder) {
    KeyValueStore& store = KeyValueStore::shared();
    // Level 4 is the starting point. The reports are 12, 3 and 7, and the stored level must end at
    // 12: the later, lower 7 must not bring it down.
    store.setInt("lastlevelcomplete", 4);
    store.flush();
    const std::string log = Files::dataPath("analytics.jsonl");
    // Earlier entries would upset the count of exactly three lines.
    std::remove(log.c_str());

    NativeUtils::SubmitAnaltyics(12);
    NativeUtils::SubmitLevelDrop(3);
    NativeUtils::SubmitAnaltyics(7);

    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    // rfind with position 0 tests for a prefix. Only the beginning is compared because the time
    // that follows differs from run to run.
    EXPECT_EQ(lines[0].rfind("{\"event\":\"SubmitAnaltyics\",\"level\":12,\"time\":\"", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("{\"event\":\"SubmitLevelDrop\",\"level\":3,", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].back(), '}');

    // The furthest level reported is kept, in the file as well.
    EXPECT_EQ(store.getInt("lastlevelcomplete"), 12);
    // A second store opened on the same path knows only what is in the file, so this checks the
    // disk and not the shared store's memory.
    EXPECT_EQ(KeyValueStore(store.path()).getInt("lastlevelcomplete"), 12);
}

TEST(JavaSide, SimulatedRewardedVideoGrantsCoinsThroughTheStore) {
    // As a launch does; earlier tests of this program may have ended the loop.
    ASSERT_TRUE(JavaHost::start());
    KeyValueStore& store = KeyValueStore::shared();
    EXPECT_TRUE(store.getBool("RewardVideoCached")) << "switched on for this program";
    // One reward is worth 5 here: 7 must become 12. Had the second press paid as well, the result
    // would be 17.
    store.setInt("currentCoins", 7);
    store.flush();

    NativeUtils::showRewards();
    EXPECT_FALSE(store.getBool("RewardVideoCached")) << "the video is playing";
    NativeUtils::showRewards();  // a second press while it plays changes nothing
    // A frame passes while the video is still playing, and the coins must not have come yet.
    engine::Director::instance().advance(1.0 / 60.0);
    EXPECT_EQ(store.getInt("currentCoins"), 7);

    // The wait is real time and longer than the 0.2 the environment set for the video. The reward
    // still needs the next frame to arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The frame loop drives the Java side.
    engine::Director::instance().advance(1.0 / 60.0);
    EXPECT_EQ(store.getInt("currentCoins"), 12);
    EXPECT_TRUE(store.getBool("RewardVideoCached"));
    KeyValueStore onDisk(store.path());
    EXPECT_EQ(onDisk.getInt("currentCoins"), 12);
    EXPECT_TRUE(onDisk.getBool("RewardVideoCached"));
}

TEST(JavaSide, ShareAndAdsDoNothingHarmful) {
    // Googletest redirects the file descriptor itself, so anything the JVM prints to standard
    // output is caught too.
    testing::internal::CaptureStdout();
    NativeUtils::showShare(0);
    NativeUtils::showAd(0);
    NativeUtils::showAd(2);
    NativeUtils::initAd();
    NativeUtils::signIn();
    EXPECT_FALSE(NativeUtils::isSignedIn());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Share: "), std::string::npos) << out;
    EXPECT_NE(out.find("Spanwright"), std::string::npos) << out;
}

TEST(JavaSide, WithoutAJvmEveryCallGivesItsDefault) {
    // The child is this same program, looked up by name in the folder of the running one.
    const std::string self = Files::executableFolder() + "/test_platform";
    const std::string errFile = Files::dataPath("no-jvm-child.err");
    struct Case {
        const char* environment;
        const char* why;
    } cases[] = {
        {"SPANWRIGHT_JAVA_CLASSPATH=/nonexistent/spanwright.jar", "no spanwright.jar"},
        // No Java runtime installed: the JVM is out of reach.
        {"SPANWRIGHT_JVM=/nonexistent/lib/server/libjvm.so", "no Java runtime"},
        {"SPANWRIGHT_JVM=/etc/hostname", "no Java runtime"},
    };
    // Java is out of reach in three ways: the jar is missing, the JVM library is missing, or the
    // path names a file that is not a library. The last two must give the same reason.
    for (const Case& c : cases) {
        // The disabled test has to be switched on explicitly, and the filter keeps the child to
        // it, so the child does not start children of its own. Its stderr goes to a file because
        // the message is read from there.
        const std::string command = std::string("SPANWRIGHT_TEST_NO_JVM=1 ") + c.environment + " '" + self +
                                    "' --gtest_also_run_disabled_tests --gtest_filter='DISABLED_NoJava.*' >/dev/null 2>'" +
                                    errFile + "'";
        // The status is 0 only if the child ran and all its checks passed.
        int status = std::system(command.c_str());
        std::string err = Files::readFile(errFile).value_or("");
        EXPECT_EQ(status, 0) << c.environment << "\n" << err;
        const std::string message = "the Java side is not available (" + std::string(c.why);
        size_t first = err.find(message);
        ASSERT_NE(first, std::string::npos) << c.environment << "\n" << err;
        // The child makes its calls in two rounds, so a message printed at each failed call would
        // turn up again after the first.
        EXPECT_EQ(err.find("the Java side", first + 1), std::string::npos) << "said once: " << err;
    }
}

// Runs only in the child processes above, which cannot start a JVM. They
// share the parent's German locale and texts.
TEST(DISABLED_NoJava, EveryCallGivesItsDefault) {
    // Fails at once if someone runs the disabled tests by hand in a process that has its JVM.
    ASSERT_TRUE(childWithoutJava());
    // The second round shows that the defaults hold after the first failed start as well.
    for (int round = 0; round < 2; ++round) {
        // The texts come from the game's own reader of the same files.
        EXPECT_EQ(LocalizationManager::GetInstance()->GetLocalizedString("play"), "Spielen");
        EXPECT_EQ(LocalizationManager::GetInstance()->GetLocalizedString("onlyEnglish"), "Only in English");
        EXPECT_EQ(LocalizationManager::GetInstance()->GetLocalizedString("no such key"), "");
        NativeUtils::showRewards();
        NativeUtils::showShare(0);
        NativeUtils::SubmitAnaltyics(3);
        EXPECT_FALSE(NativeUtils::isSignedIn());
        EXPECT_EQ(JniHelpers::callStaticIntMethod(kProbe, "answer", "()I"), 0);
        EXPECT_EQ(JniHelpers::getEnv(), nullptr);
        EXPECT_FALSE(JavaHost::isRunning());
        EXPECT_FALSE(JavaHost::start());
    }

    // The level-select screen's play button carries its label all the same.
    std::string error;
    ASSERT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile("ss.plist", &error)) << error;
    engine::Director::instance().runWithScene(MenuLayer::createScene());
    engine::Director::instance().advance(1.0);
    MenuLayer* menu = nullptr;
    // dynamic_cast gives null for each child of another type, so the pointer is still null after
    // the loop if the scene has no menu.
    for (engine::Node* n : engine::Director::instance().getRunningScene()->getChildren())
        if ((menu = dynamic_cast<MenuLayer*>(n))) break;
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->playLabel, nullptr);
    EXPECT_EQ(menu->playLabel->getString(), "Spielen");
    engine::Director::instance().end();
}

TEST(JavaHost, ClassPathIsTheGamesJarThenTheTestsOwn) {
    EXPECT_TRUE(JavaHost::isRunning());
    const std::string cp = JavaHost::classPath();
    // SPANWRIGHT_JAVA_CLASSPATH is a path compiled in here. Further down the same name is an
    // environment variable, which replaces the built-in path when set.
    EXPECT_EQ(cp, std::string(SPANWRIGHT_JAVA_CLASSPATH) + ":" + SPANWRIGHT_PROBE_JAR);
    // If the game's jar does not exist, the whole class path is empty, even though the probe's jar
    // is there. The path is worked out at each call, so the change shows while the JVM keeps
    // running.
    testsupport::ScopedEnv missing("SPANWRIGHT_JAVA_CLASSPATH", "/nonexistent/spanwright.jar");
    EXPECT_EQ(JavaHost::classPath(), "");
    // Laid over the first setting. The two objects are destroyed in reverse order, so the earlier
    // value returns first and then the original.
    testsupport::ScopedEnv other("SPANWRIGHT_JAVA_CLASSPATH", SPANWRIGHT_PROBE_JAR);
    EXPECT_EQ(JavaHost::classPath(), std::string(SPANWRIGHT_PROBE_JAR) + ":" + SPANWRIGHT_PROBE_JAR);
}
