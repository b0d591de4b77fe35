#pragma once

#include <jni.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class JavaClass;
class JavaSide;

// The Java side's system-function bridge object, handed to the game at start through its
// nativeInit and taken back through nativeDestroy: storage path, e-mail, gallery rescan,
// the maker's other games, news pop-up, end of session, tablet and density answers.
class JavaSystemFunction {
public:
    static constexpr const char* kClassName = "com/common/android/jni/VbSystemFunction";
    static constexpr const char* kInitNative = "Java_com_common_android_jni_VbSystemFunction_nativeInit";
    static constexpr const char* kDestroyNative = "Java_com_common_android_jni_VbSystemFunction_nativeDestroy";

    struct Email {
        std::string subject;
        std::string body;
        std::string file;
        std::string copy;  // where the attachment was copied in the outbox; empty when it could not be read
    };

    explicit JavaSystemFunction(JavaSide& side);

    JavaClass& javaClass() { return _class; }
    // The bridge object (a global reference the Java side keeps).
    jobject object() const { return _object; }

    // Reported by getSdCardPath, without a trailing "/"; attachments go to <storage>/outbox/.
    void setStoragePath(const std::string& path);
    std::string storagePath() const;
    void setTablet(bool tablet);
    void setDensityScale(float scale);
    // Called when the game ends the session, on the thread that made the call.
    void setEndSessionHook(std::function<void()> hook);

    std::vector<Email> emails() const;
    std::vector<std::string> rescannedFiles() const;

    // Schedule the handing over and the taking back on the Java thread.
    void handOver();
    void takeBack();

private:
    Email sendEmail(const std::string& subject, const std::string& body, const std::string& file) const;

    JavaSide& _side;
    JavaClass& _class;
    jobject _object;
    mutable std::mutex _mutex;
    std::string _storage;
    bool _tablet = false;
    float _density = 2.0f;
    std::function<void()> _endSession;
    std::vector<Email> _emails;
    std::vector<std::string> _rescanned;
};

}  // namespace engine
