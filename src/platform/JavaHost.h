#pragma once
// The game's embedded JVM, which runs the desktop's Java side. A process can
// hold only one JVM; it is started once, on the main thread, and lives until
// the process ends.
//
// Class path, first found: $SPANWRIGHT_JAVA_CLASSPATH, "spanwright.jar"
// beside the executable, then the installed java/spanwright.jar, or, for a
// game that is not installed, the jar the build made. The JVM runs with -Xrs
// (the game keeps Ctrl-C and its own signals) and writes any crash report to
// hs_err_<pid>.log in the data folder.
//
// The JVM is loaded at run time, from the first libjvm.so found: the one
// $SPANWRIGHT_JVM names (and no other), $JAVA_HOME's, the one the build
// found, then Debian's default runtime. A machine without Java still runs
// the game.
//
// SPANWRIGHT_NO_JAVA=1 keeps the JVM from starting (tools, sanitizer
// builds). Without a JVM the game runs on: every Java call gives its
// default, the texts come from the game's own reader, and one message on
// stderr says why.

#include <jni.h>

#include <string>
#include <vector>

class JavaHost {
public:
    // Starts the JVM unless it runs already or could not be started, and
    // attaches its frame step to the engine's loop (again, if the loop was
    // ended since).
    static bool start();
    // The main thread's JNI environment; starts the JVM on first use. Null
    // when there is no JVM.
    static JNIEnv* env();
    static bool isRunning();

    // Extra class-path entries for the next start (tests add their own classes).
    static void addClassPath(const std::string& path);
    // The class path a start would use, "" when no jar is found.
    static std::string classPath();
    // Where a start looks for libjvm.so, in order.
    static std::vector<std::string> jvmLibraryPlaces();

    // One frame of the Java side (the simulated rewarded video's clock).
    // Scheduled every frame by start().
    static void onFrame();
};
