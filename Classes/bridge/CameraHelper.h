#pragma once

#include <string>

namespace engine {
class Image;
class Texture2D;
}  // namespace engine

// Whoever waits for a camera picture (the camera popup).
class CaptureCallback {
public:
    // The taken picture, loaded on the engine thread (autoreleased).
    virtual void completeCapture(engine::Texture2D* texture) = 0;
    virtual void saveToAlbum(bool ok) = 0;

protected:
    ~CaptureCallback() = default;
};

// The path of the camera picture the Java side reported last; guarded by the main-thread
// queue's lock.
extern std::string androidCameraSavePath;

// The native end of the Java side's camera interface: the Java side shows the live camera
// picture in the window the character screen leaves free, takes a picture on request and
// reports the saved file, which reaches the registered callback on the engine thread.
class CameraHelper {
public:
    // Made on first use, never destroyed.
    static CameraHelper* getInstance();

    virtual void open();
    virtual void close();
    virtual void swapFrontAndBackCameras();
    virtual void capture();
    // Loads the reported picture and hands it to the callback; run by the main-thread queue.
    virtual void captureEnd();
    virtual void saveToAlbum(engine::Image* image);
    virtual void saveCall(bool ok);
    virtual bool isCameraEnable();
    virtual engine::Texture2D* getCaptureTex();

    // Null unregisters: a picture that arrives then is only logged.
    void setCaptureCall(CaptureCallback* callback) { captureCall = callback; }
    CaptureCallback* getCaptureCall() const { return captureCall; }

private:
    CameraHelper() = default;

    CaptureCallback* captureCall = nullptr;
};
