/*
 * Carries calls and texts between C++ and the embedded JVM. A Call object opens a frame for local
 * references, looks the method up, converts the arguments and, once the method has run, reports
 * and clears its exception; its destructor drops the frame with the references in it. Texts are
 * converted between UTF-8 and UTF-16 here, with U+FFFD in place of malformed input. The
 * environment comes from JavaHost, so the first call may start the JVM.
 */
#include "platform/JniHelpers.h"

#include <cstdint>
#include <cstdio>

#include "platform/JavaHost.h"
#include "platform/Utf8.h"

namespace {

const char16_t kReplacement = 0xFFFD;

// Decodes UTF-8 leniently: a bad or cut sequence gives one U+FFFD per byte.
std::u16string utf8ToUtf16(const std::string& in) {
    std::u16string out;
    // One unit per byte is the upper bound, since even a four-byte sequence gives only two units,
    // so the string never has to grow.
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        char32_t cp = 0;
        size_t extra = 0;
        // The lead byte decides how many continuation bytes follow. C0 and C1 could only begin
        // overlong forms and F5 to FF only values past U+10FFFF, so they end in the last branch
        // together with stray continuation bytes.
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xC2 && c <= 0xDF) {
            cp = c & 0x1F;
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            cp = c & 0x0F;
            extra = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out += kReplacement;
            ++i;
            continue;
        }
        // The last byte of the sequence must lie inside the text. If it does not, the loop below
        // is skipped and nothing is read past the end.
        bool good = i + extra < in.size();
        for (size_t k = 1; good && k <= extra; ++k) {
            unsigned char d = static_cast<unsigned char>(in[i + k]);
            if ((d & 0xC0) != 0x80) good = false;
            else cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        if (good && ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
                     (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))) {
            good = false;
        }
        if (!good) {
            out += kReplacement;
            // Only one byte is skipped, so that a valid character right after a broken sequence
            // survives: E2 82 41 gives U+FFFD twice and then "A".
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // Splits the code point into a surrogate pair. U+1F600 leaves F600, whose upper bits
            // 3D give D83D and whose lower ten bits 200 give DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += extra + 1;
    }
    return out;
}

} // namespace

JNIEnv* JniHelpers::getEnv() {
    return JavaHost::env();
}

bool JniHelpers::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                     const char* signature) {
    // Cleared first, so that every failure below leaves methodID null, which is what Call::ok()
    // tests.
    info = JniMethodInfo{};
    JNIEnv* env = getEnv();
    if (!env || !className || !methodName || !signature) return false;
    jclass cls = env->FindClass(className);
    if (!cls) {
        // A failed lookup leaves an exception pending. It is cleared without a report, because a
        // missing class or method counts as a call that does nothing.
        env->ExceptionClear();
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    if (!method) {
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
        return false;
    }
    info.env = env;
    info.classID = cls;
    info.methodID = method;
    return true;
}

std::string JniHelpers::jstring2string(JNIEnv* env, jstring text) {
    if (!env || !text) return "";
    jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        clearException(env, "a text from Java cannot be read");
        return "";
    }
    std::string out;
    out.reserve(static_cast<size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        char32_t c = chars[i];
        // Joins a surrogate pair into one code point, the reverse of the split above: D83D DE00
        // becomes 1F600. The check of i + 1 keeps a high surrogate at the very end from reading
        // past the text.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;  // a lone surrogate
        }
        appendUtf8(out, c);
    }
    env->ReleaseStringChars(text, chars);
    return out;
}

bool JniHelpers::clearException(JNIEnv* env, const std::string& what) {
    if (!env || !env->ExceptionCheck()) return false;
    std::fprintf(stderr, "spanwright: %s:\n", what.c_str());
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

jstring JniHelpers::newString(JNIEnv* env, const std::string& utf8) {
    std::u16string units = utf8ToUtf16(utf8);
    // A Java length is a signed 32-bit number, and a larger size would wrap in the cast below.
    // This null comes without a Java exception.
    if (units.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
    // Takes UTF-16 with a length, so zero characters inside the text are kept. NewStringUTF would
    // expect Java's modified UTF-8, which encodes characters past U+FFFF differently.
    jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (clearException(env, "a text of " + std::to_string(units.size()) + " characters cannot be passed to Java")) {
        return nullptr;
    }
    return s;
}

jbyteArray JniHelpers::newByteArray(JNIEnv* env, const std::string& bytes) {
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
    jbyteArray array = env->NewByteArray(static_cast<jsize>(bytes.size()));
    // Empty input gives an array of length zero, not null, so null from this method means failure.
    if (array && !bytes.empty()) {
        env->SetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()),
                                reinterpret_cast<const jbyte*>(bytes.data()));
    }
    if (clearException(env, std::to_string(bytes.size()) + " bytes cannot be passed to Java")) return nullptr;
    return array;
}

JniHelpers::Call::Call(const char* className, const char* methodName, const char* signature) {
    JNIEnv* env = getEnv();
    if (!env) return;
    // Every reference made for this call dies with its frame.
    if (env->PushLocalFrame(16) != 0) {
        clearException(env, std::string("no room for the references of a call of ") + (methodName ? methodName : ""));
        return;
    }
    framePushed_ = true;
    getStaticMethodInfo(info_, className, methodName, signature);
    // The failed lookup has emptied info_, and the destructor needs the environment to pop the
    // frame.
    info_.env = env;  // kept for the frame even when the lookup failed
    where_ = std::string(className ? className : "") + "." + (methodName ? methodName : "");
}

JniHelpers::Call::~Call() {
    // This frees the class, the arguments and the result alike, so callStaticStringMethod copies
    // its result into a C++ string while the Call still exists.
    if (framePushed_) info_.env->PopLocalFrame(nullptr);
}

bool JniHelpers::Call::finish() {
    return !clearException(info_.env, "the Java method " + where_ + " failed");
}

jvalue JniHelpers::Call::toJava(const std::string& s) {
    jvalue v;
    // After one failure the remaining texts and arrays are not made, as the method will not be
    // called. A null C string arrives here as "", so a null reference can only mean that Java
    // could not make the string.
    v.l = argumentsFailed_ ? nullptr : newString(info_.env, s);
    if (!v.l) argumentsFailed_ = true;
    return v;
}

jvalue JniHelpers::Call::toJava(const JniBytes& b) {
    jvalue v;
    v.l = argumentsFailed_ ? nullptr : newByteArray(info_.env, b.bytes);
    if (!v.l) argumentsFailed_ = true;
    return v;
}
