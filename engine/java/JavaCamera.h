#pragma once

#include <mutex>
#include <string>

namespace engine {

class JavaClass;
class JavaSide;

// The Java side's camera interface: statics to open, close and switch the live camera picture
// and to take a picture, which it reports through the game's camera entry point.
class JavaCamera {
public:
    static constexpr const char* kClassName = "com/common/camera/CameraInterface";
    static constexpr const char* kPictureNative = "Java_com_common_camera_CameraInterface_pictureCaptureNative";

    explicit JavaCamera(JavaSide& side);

    JavaClass& javaClass() { return _class; }
    // The file that `capture` reports as saved, and the flag it reports with. With no picture
    // set (the default) a capture reports nothing, as a camera that failed to save.
    void setPicture(const std::string& path, bool flag = true);
    // Reports a saved picture on the Java thread at the next delivery, whether or not asked for.
    void deliverPicture(const std::string& path, bool flag = true);

    bool isOpen() const;
    bool usesFrontCamera() const;

private:
    JavaSide& _side;
    JavaClass& _class;
    mutable std::mutex _mutex;
    std::string _picture;
    bool _flag = true;
    bool _open = false;
    bool _front = false;
};

}  // namespace engine
