#pragma once

#include <string>

// The game's side of the Java side's system-function object: each operation calls the method of
// the same name. Without the object (or the method) an operation logs
// "SystemFunctionManager::<operation>() failed!" under the tag "from jni" and does nothing.
class SystemFunctionManager {
public:
    static SystemFunctionManager* getInstance();

    // The storage folder, without a trailing "/"; empty on failure.
    std::string getSdCardPath();
    void sendEmailAndFilePic(const std::string& subject, const std::string& body, const std::string& filePath);
    // Asks the gallery to scan the file.
    void refreshDCIM(const std::string& filePath);
    void showMoreGame();
    void newsBlast();
    void endSession();
    bool isTabletAvailable();
    // 1 on failure.
    float densityScale();

private:
    SystemFunctionManager() = default;
};
