#pragma once

#include <functional>
#include <string>

namespace engine {
class Image;
}

// The screens' way to the system functions of the Java side. It keeps nothing, so a caller
// may make one for each call or call the operations on the class.
class QkSystemFunction {
public:
    // The storage folder followed by "/" (just "/" when the Java side cannot say).
    static std::string getSDCardPath();
    // Opens an e-mail with the file attached; nothing comes back.
    static void sendEmailAndFilePic(const std::string& subject, const std::string& body, const std::string& filePath);
    // Writes the image as a JPEG named by the time in milliseconds into `folder` of the storage
    // folder (made when missing), calls `done` once with whether the file was written, then asks
    // the gallery to scan it. `done` may release the image.
    static void saveToAlbum(engine::Image* image, std::function<void(bool)> done, const std::string& folder);
    static void showMoreGame();
    // The mode is not passed on: the Java side has one news pop-up.
    static void showNewsBlast(int mode);
    static void endSession();
    static bool isTablet();
    static float densityScale();
};
