#pragma once
// The native methods through which the Java side reads and writes the
// game's own settings store and finds its files.

#include <jni.h>

// Registers them on the Java class that declares them. False on failure.
bool registerStoreNatives(JNIEnv* env, jclass nativeUtils);
