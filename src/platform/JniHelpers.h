#pragma once
// Calls of static Java methods, looked up by class, name and signature on
// every call. A missing class or method calls nothing and gives 0, false or
// "", and any Java exception is reported and cleared before the next JNI
// call, so a call never leaves the JVM in a failed state. An argument Java
// cannot hold (a text too large for its heap) calls nothing. Texts go to
// Java as new strings and come back as UTF-8; every local reference is
// released before the call returns.

#include <jni.h>

#include <string>
#include <vector>

struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

// Bytes handed to Java as a new byte[] (no terminator).
struct JniBytes {
    const std::string& bytes;
};

class JniHelpers {
public:
    static JNIEnv* getEnv();
    // The class reference in `info` is a local one; the caller deletes it.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);

    // UTF-16 of Java to UTF-8, and back. Bad UTF-8 bytes become U+FFFD.
    // A string or array Java cannot make (its heap is full) gives null, with
    // the exception reported and cleared.
    static std::string jstring2string(JNIEnv* env, jstring text);
    static jstring newString(JNIEnv* env, const std::string& utf8);
    static jbyteArray newByteArray(JNIEnv* env, const std::string& bytes);

    // Reports a pending Java exception on stderr under `what` and clears it,
    // so the next JNI call is a legal one. False when none was pending.
    static bool clearException(JNIEnv* env, const std::string& what);

    template <typename... Args>
    static void callStaticVoidMethod(const char* className, const char* methodName, const char* signature,
                                     const Args&... args) {
        Call call(className, methodName, signature);
        if (!call.ok()) return;
        const jvalue* values = call.args(args...);
        if (call.argumentsFailed()) return;
        call.env()->CallStaticVoidMethodA(call.cls(), call.method(), values);
        call.finish();
    }

    template <typename... Args>
    static bool callStaticBooleanMethod(const char* className, const char* methodName, const char* signature,
                                        const Args&... args) {
        Call call(className, methodName, signature);
        if (!call.ok()) return false;
        const jvalue* values = call.args(args...);
        if (call.argumentsFailed()) return false;
        jboolean r = call.env()->CallStaticBooleanMethodA(call.cls(), call.method(), values);
        return call.finish() && r == JNI_TRUE;
    }

    template <typename... Args>
    static int callStaticIntMethod(const char* className, const char* methodName, const char* signature,
                                   const Args&... args) {
        Call call(className, methodName, signature);
        if (!call.ok()) return 0;
        const jvalue* values = call.args(args...);
        if (call.argumentsFailed()) return 0;
        jint r = call.env()->CallStaticIntMethodA(call.cls(), call.method(), values);
        return call.finish() ? r : 0;
    }

    // A null result gives "".
    template <typename... Args>
    static std::string callStaticStringMethod(const char* className, const char* methodName, const char* signature,
                                              const Args&... args) {
        Call call(className, methodName, signature);
        if (!call.ok()) return "";
        const jvalue* values = call.args(args...);
        if (call.argumentsFailed()) return "";
        jobject r = call.env()->CallStaticObjectMethodA(call.cls(), call.method(), values);
        if (!call.finish()) return "";
        return jstring2string(call.env(), static_cast<jstring>(r));
    }

private:
    // One call: a local frame for every reference it makes, the lookup, the
    // arguments, and the exception check afterwards.
    class Call {
    public:
        Call(const char* className, const char* methodName, const char* signature);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

        bool ok() const { return info_.methodID != nullptr; }
        JNIEnv* env() const { return info_.env; }
        jclass cls() const { return info_.classID; }
        jmethodID method() const { return info_.methodID; }

        template <typename... Args>
        const jvalue* args(const Args&... args) {
            values_.clear();
            (values_.push_back(toJava(args)), ...);
            return values_.empty() ? nullptr : values_.data();
        }
        // An argument Java could not hold: the method must not be called.
        bool argumentsFailed() const { return argumentsFailed_; }
        // False, with the exception reported and cleared, when the method threw.
        bool finish();

    private:
        jvalue toJava(const std::string& s);
        jvalue toJava(const char* s) { return toJava(std::string(s ? s : "")); }
        jvalue toJava(const JniBytes& b);
        jvalue toJava(bool b) { jvalue v; v.z = b ? JNI_TRUE : JNI_FALSE; return v; }
        jvalue toJava(int i) { jvalue v; v.i = i; return v; }
        jvalue toJava(long long l) { jvalue v; v.j = static_cast<jlong>(l); return v; }
        jvalue toJava(long l) { jvalue v; v.j = static_cast<jlong>(l); return v; }
        jvalue toJava(double d) { jvalue v; v.d = d; return v; }
        jvalue toJava(float f) { jvalue v; v.f = f; return v; }
        jvalue toJava(jobject o) { jvalue v; v.l = o; return v; }

        JniMethodInfo info_;
        bool framePushed_ = false;
        bool argumentsFailed_ = false;  // a Java string or array could not be made
        std::string where_;
        std::vector<jvalue> values_;
    };
};
