/*
 * Lets Java read and write the game's key-value store and turn file names into paths. The
 * functions here turn Java strings into UTF-8, call the shared store or the file helpers, and turn
 * text results back into Java strings. registerStoreNatives() binds them to the class that
 * declares them, which has to happen before Java calls one.
 */
#include "platform/JavaStoreNatives.h"

#include "engine/files.h"
#include "engine/store.h"
#include "platform/JniHelpers.h"

namespace {

// A Java null becomes "", so a null key is looked up as the empty key and a null value is passed
// to the store as an empty text.
std::string text(JNIEnv* env, jstring s) {
    return JniHelpers::jstring2string(env, s);
}

engine::KeyValueStore& store() {
    return engine::KeyValueStore::shared();
}

jint storeGetInt(JNIEnv* env, jclass, jstring key) {
    return store().getInt(text(env, key));
}

void storeSetInt(JNIEnv* env, jclass, jstring key, jint value) {
    store().setInt(text(env, key), value);
}

jboolean storeGetBool(JNIEnv* env, jclass, jstring key) {
    return store().getBool(text(env, key)) ? JNI_TRUE : JNI_FALSE;
}

void storeSetBool(JNIEnv* env, jclass, jstring key, jboolean value) {
    store().setBool(text(env, key), value == JNI_TRUE);
}

// When Java cannot hold the text, newString() has already cleared the exception, so the Java
// caller gets null and sees no exception. The two path functions below behave the same way.
jstring storeGetString(JNIEnv* env, jclass, jstring key) {
    return JniHelpers::newString(env, store().getString(text(env, key)));
}

void storeSetString(JNIEnv* env, jclass, jstring key, jstring value) {
    store().setString(text(env, key), text(env, value));
}

jboolean storeFlush(JNIEnv*, jclass) {
    return store().flush() ? JNI_TRUE : JNI_FALSE;
}

jstring dataPath(JNIEnv* env, jclass, jstring name) {
    return JniHelpers::newString(env, engine::Files::dataPath(text(env, name)));
}

jstring assetPath(JNIEnv* env, jclass, jstring name) {
    return JniHelpers::newString(env, engine::Files::fullPathFor(text(env, name)));
}

} // namespace

bool registerStoreNatives(JNIEnv* env, jclass nativeUtils) {
    // The casts to void* hide the function types from the compiler, so each signature must be
    // matched by hand. "(Ljava/lang/String;I)V" means a jstring and a jint after the environment
    // and class, and no result.
    const JNINativeMethod methods[] = {
        {const_cast<char*>("storeGetInt"), const_cast<char*>("(Ljava/lang/String;)I"),
         reinterpret_cast<void*>(storeGetInt)},
        {const_cast<char*>("storeSetInt"), const_cast<char*>("(Ljava/lang/String;I)V"),
         reinterpret_cast<void*>(storeSetInt)},
        {const_cast<char*>("storeGetBool"), const_cast<char*>("(Ljava/lang/String;)Z"),
         reinterpret_cast<void*>(storeGetBool)},
        {const_cast<char*>("storeSetBool"), const_cast<char*>("(Ljava/lang/String;Z)V"),
         reinterpret_cast<void*>(storeSetBool)},
        {const_cast<char*>("storeGetString"), const_cast<char*>("(Ljava/lang/String;)Ljava/lang/String;"),
         reinterpret_cast<void*>(storeGetString)},
        {const_cast<char*>("storeSetString"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(storeSetString)},
        {const_cast<char*>("storeFlush"), const_cast<char*>("()Z"), reinterpret_cast<void*>(storeFlush)},
        {const_cast<char*>("dataPath"), const_cast<char*>("(Ljava/lang/String;)Ljava/lang/String;"),
         reinterpret_cast<void*>(dataPath)},
        {const_cast<char*>("assetPath"), const_cast<char*>("(Ljava/lang/String;)Ljava/lang/String;"),
         reinterpret_cast<void*>(assetPath)},
    };
    // The count comes from the array, so a new entry needs no other change. A failure can leave a
    // Java exception pending, which JavaHost::start() clears.
    return env->RegisterNatives(nativeUtils, methods, sizeof methods / sizeof methods[0]) == JNI_OK;
}
