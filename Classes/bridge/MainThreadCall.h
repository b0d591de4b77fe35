#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "frame/SingleTon.h"

// What the Java side reported: its path waits in the queue's store for that kind.
enum kMessage {
    kMessageCamera = 0,  // a camera picture was saved (androidCameraSavePath)
    kMessageAlbum = 1,   // an album picture was chosen (the queue's album path)
};

// Carries the Java side's picture reports from its threads to the engine thread, where the
// per-frame drain loads each picture and hands it to whoever waits for it. Made on the engine
// thread (the camera and album requests make it before asking the Java side for anything), so
// no Java thread ever touches the scheduler.
class MainThreadCall : public SingleTon<MainThreadCall>, public engine::Ref {
public:
    ~MainThreadCall() override;

    // Any thread.
    void pushMesssage(kMessage message);
    // Stores the path for its kind and posts the message, under one lock, so the drain never
    // sees a message without its path. Any thread.
    void postPicture(kMessage message, const std::string& path);
    // The queue, when it has been made; the Java threads use this and never make it.
    static MainThreadCall* existing();

    // Copies of the paths stored last.
    std::string getAlbumPath();
    std::string getCameraSavePath();

    // Registers the drain with the engine's scheduler unless it is there already: a reset
    // engine (a host starting the game again) has dropped it. Engine thread.
    void scheduleDrain();
    // The per-frame drain. Engine thread.
    void update(float dt);

private:
    friend class SingleTon<MainThreadCall>;
    MainThreadCall();

    void loadAlbumPicture();

    std::string albumPath;
    std::vector<kMessage> messages;  // oldest first
    std::mutex queueLock;            // also guards androidCameraSavePath
};
