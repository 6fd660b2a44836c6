/*
 * Runs one JVM inside the game's process and keeps its state in a single Host record that the
 * functions here share. start() moves that record from NotStarted to Running or Failed, and
 * nothing moves it back. On the way it settles the class path, loads libjvm.so, creates the VM and
 * registers the store methods before Java code of the game is first called. Afterwards the
 * engine's scheduler drives onFrame(), and env() hands out the JNI environment, starting the JVM
 * on demand.
 */
#include "platform/JavaHost.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <dlfcn.h>

#include "engine/director.h"
#include "engine/files.h"
#include "platform/JavaStoreNatives.h"
#include "platform/JniHelpers.h"

#ifndef SPANWRIGHT_JAVA_CLASSPATH
#define SPANWRIGHT_JAVA_CLASSPATH ""
#endif
#ifndef SPANWRIGHT_JVM_LIBRARY
#define SPANWRIGHT_JVM_LIBRARY ""
#endif

namespace {

const char* const kNativeUtils = "com/morvelt/utils/NativeUtils";

// Failed is kept apart from NotStarted so that env(), which many calls go through, does not try a
// failed start again each time.
enum class State { NotStarted, Running, Failed };

struct Host {
    State state = State::NotStarted;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    // Read when classPath() is put together. An entry added once the JVM runs no longer reaches
    // it, because the class path is passed as a start option.
    std::vector<std::string> extraClassPath;
};

// Built on first use, so it is ready even for a call made while other static objects are still
// being set up. Its address also serves as the scheduler's target in attachFrameStep().
Host& host() {
    static Host h;
    return h;
}

// start() calls this only while the state is NotStarted and returns at once when it is Failed, so
// the message appears at most once per process.
void fail(const std::string& why) {
    host().state = State::Failed;
    std::fprintf(stderr,
                 "spanwright: the Java side is not available (%s); the game runs without sharing, analytics "
                 "and rewarded videos.\n",
                 why.c_str());
}

using CreateJavaVM = jint(JNICALL*)(JavaVM**, void**, void*);

// Loads libjvm.so from the first place that has one; never unloaded (a
// JVM cannot be). Null, with the places tried in `why`, when none loads.
CreateJavaVM loadJvm(std::string& why) {
    const std::vector<std::string> places = JavaHost::jvmLibraryPlaces();
    std::string tried;
    for (const std::string& path : places) {
        tried += (tried.empty() ? "" : ", ") + path;
        if (!engine::Files::isFile(path)) continue;
        // RTLD_NOW resolves the library's symbols here, so a missing dependency shows up as a
        // dlerror() text in the list of places tried and not as a crash later. RTLD_GLOBAL lets
        // libraries loaded afterwards use its symbols.
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (!library) {
            const char* error = dlerror();
            tried += std::string(" (") + (error ? error : "cannot be loaded") + ")";
            continue;
        }
        if (auto create = reinterpret_cast<CreateJavaVM>(dlsym(library, "JNI_CreateJavaVM"))) return create;
        tried += " (no JNI_CreateJavaVM)";
    }
    why = "no Java runtime: no libjvm.so loads from " + tried;
    return nullptr;
}

// The first entry of a class path, which must be a file we can read.
bool firstEntryExists(const std::string& classPath) {
    // "a.jar:b.jar" gives "a.jar". Without a colon find() returns npos and substr() takes the
    // whole text. A path that starts with a colon gives an empty entry, which is refused.
    std::string first = classPath.substr(0, classPath.find(':'));
    return !first.empty() && engine::Files::isFile(first);
}

} // namespace

std::vector<std::string> JavaHost::jvmLibraryPlaces() {
    // A set variable is the whole list, so a wrong path there ends in a failed start and not in
    // another runtime. An empty value counts as unset.
    if (const char* only = std::getenv("SPANWRIGHT_JVM"); only && *only) return {only};
    std::vector<std::string> places;
    if (const char* home = std::getenv("JAVA_HOME"); home && *home) {
        places.push_back(std::string(home) + "/lib/server/libjvm.so");
    }
    const std::string built = SPANWRIGHT_JVM_LIBRARY;
    if (!built.empty()) places.push_back(built);
    const std::string debian = "/usr/lib/jvm/default-java/lib/server/libjvm.so";
    // The build may have found this very path; it is then not listed twice.
    if (built != debian) places.push_back(debian);
    return places;
}

std::string JavaHost::classPath() {
    std::string base;
    const char* env = std::getenv("SPANWRIGHT_JAVA_CLASSPATH");
    std::string beside = engine::Files::executableFolder() + "/spanwright.jar";
    std::string installed = engine::Files::installedDataFolder();
    if (!installed.empty()) installed += "/java/spanwright.jar";
    // The first source that applies is the only one tried. If the variable names a jar that is not
    // there, the result is "" and the jar beside the executable is not considered.
    if (env && *env) {
        base = env;
    } else if (engine::Files::isFile(beside)) {
        base = beside;
    } else if (!installed.empty()) {
        // An installed game never reaches into the tree it was built in.
        base = installed;
    } else {
        base = SPANWRIGHT_JAVA_CLASSPATH;
    }
    if (!firstEntryExists(base)) return "";
    // The extra entries come last, so a class that is in both places is taken from the game's own
    // jar.
    for (const std::string& extra : host().extraClassPath) base += ":" + extra;
    return base;
}

void JavaHost::addClassPath(const std::string& path) {
    host().extraClassPath.push_back(path);
}

bool JavaHost::isRunning() {
    return host().state == State::Running;
}

namespace {

// Idempotent: a launch after the engine's loop was ended and begun again
// (tests do that) attaches the step anew.
void attachFrameStep() {
    engine::Director::instance().scheduler().schedule([](float) { JavaHost::onFrame(); }, &host(), 0.0f,
                                                      "JavaHost::onFrame");
}

} // namespace

bool JavaHost::start() {
    Host& h = host();
    if (h.state == State::Running) {
        attachFrameStep();
        return true;
    }
    if (h.state != State::NotStarted) return false;
    // Tools and sanitizer builds run without the Java side, on purpose.
    if (const char* off = std::getenv("SPANWRIGHT_NO_JAVA"); off && *off && std::string(off) != "0") {
        h.state = State::Failed;
        return false;
    }

    const std::string cp = classPath();
    if (cp.empty()) {
        fail("no spanwright.jar found; set SPANWRIGHT_JAVA_CLASSPATH");
        return false;
    }
    std::string folder = engine::Files::dataFolder();
    std::vector<std::string> options = {
        "-Djava.class.path=" + cp,
        // The game keeps SIGINT, SIGTERM and its other signals to itself.
        "-Xrs",
        "-Djava.awt.headless=true",
        "-XX:+UseSerialGC",
        "-Xmx64m",
    };
    if (!folder.empty()) options.push_back("-XX:ErrorFile=" + folder + "/hs_err_%p.log");

    // The JVM options point into the strings of `options`, so that vector must neither change nor
    // go away before createJavaVM() has returned.
    std::vector<JavaVMOption> jvmOptions(options.size());
    for (size_t i = 0; i < options.size(); ++i) {
        jvmOptions[i].optionString = options[i].data();
        jvmOptions[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(jvmOptions.size());
    args.options = jvmOptions.data();
    // An option the JVM does not know makes its creation fail instead of being dropped quietly, so
    // each entry above must be one that the supported runtimes accept.
    args.ignoreUnrecognized = JNI_FALSE;

    std::string why;
    const CreateJavaVM createJavaVM = loadJvm(why);
    if (!createJavaVM) {
        fail(why);
        return false;
    }
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jint rc = createJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (rc != JNI_OK || !env) {
        fail("the JVM did not start, error " + std::to_string(rc));
        return false;
    }
    // The JVM takes the player's locale for the whole process; numbers in
    // our files and in printf keep the "." of the "C" locale.
    std::setlocale(LC_NUMERIC, "C");
    h.vm = vm;
    h.env = env;
    // Must be set before the hostStarted call below. That call fetches its environment through
    // env(), which would enter start() a second time while the state is still NotStarted.
    h.state = State::Running;

    // A missing class does not undo the start: the JVM stays up, and later calls of that class
    // find nothing and do nothing. FindClass leaves an exception pending, which has to be cleared
    // before more JNI calls.
    jclass cls = env->FindClass(kNativeUtils);
    if (!cls) {
        env->ExceptionClear();
        std::fprintf(stderr, "spanwright: %s is not on the class path %s\n", kNativeUtils, cp.c_str());
    } else {
        // Registered before hostStarted runs, so that Java code can use the store from its first
        // call on.
        if (!registerStoreNatives(env, cls)) {
            env->ExceptionClear();
            std::fprintf(stderr, "spanwright: the Java side's store methods could not be registered\n");
        }
        env->DeleteLocalRef(cls);
        JniHelpers::callStaticVoidMethod(kNativeUtils, "hostStarted", "()V");
    }
    attachFrameStep();
    return true;
}

JNIEnv* JavaHost::env() {
    if (host().state == State::NotStarted) start();
    return host().state == State::Running ? host().env : nullptr;
}

void JavaHost::onFrame() {
    // Without this check a frame step that comes before start() would start the JVM by way of
    // env().
    if (!isRunning()) return;
    JniHelpers::callStaticVoidMethod(kNativeUtils, "onFrame", "()V");
}
