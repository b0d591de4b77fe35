#include "bridge/MainThreadCall.h"

#include <atomic>
#include <functional>

#include "bridge/AlumnAdapter.h"
#include "bridge/CameraHelper.h"
#include "director/Director.h"
#include "director/Scheduler.h"
#include "render/Texture2D.h"

using namespace engine;

namespace {

// Published once the queue is complete and registered, for the Java threads.
std::atomic<MainThreadCall*> s_existing{nullptr};

}  // namespace

MainThreadCall::MainThreadCall() {
    scheduleDrain();
    s_existing.store(this, std::memory_order_release);
}

MainThreadCall::~MainThreadCall() {
    MainThreadCall* self = this;
    s_existing.compare_exchange_strong(self, nullptr);
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

MainThreadCall* MainThreadCall::existing() { return s_existing.load(std::memory_order_acquire); }

void MainThreadCall::pushMesssage(kMessage message) {
    std::lock_guard<std::mutex> lock(queueLock);
    messages.push_back(message);
}

void MainThreadCall::postPicture(kMessage message, const std::string& path) {
    std::lock_guard<std::mutex> lock(queueLock);
    if (message == kMessageCamera)
        androidCameraSavePath = path;
    else
        albumPath = path;
    messages.push_back(message);
}

std::string MainThreadCall::getAlbumPath() {
    std::lock_guard<std::mutex> lock(queueLock);
    return albumPath;
}

std::string MainThreadCall::getCameraSavePath() {
    std::lock_guard<std::mutex> lock(queueLock);
    return androidCameraSavePath;
}

void MainThreadCall::scheduleDrain() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (!scheduler->isUpdateScheduled(this)) scheduler->scheduleUpdate(this, 0, false, [this](float dt) { update(dt); });
}

// The lock is held only to take the messages: loading and callbacks run without it, so a
// Java thread posting meanwhile never waits for a picture to load; what it posts waits for
// the next frame.
void MainThreadCall::update(float) {
    std::vector<kMessage> posted;
    {
        std::lock_guard<std::mutex> lock(queueLock);
        if (messages.empty()) return;
        posted.swap(messages);
    }
    for (kMessage message : posted) {
        if (message == kMessageCamera)
            CameraHelper::getInstance()->captureEnd();
        else if (message == kMessageAlbum)
            loadAlbumPicture();
    }
}

void MainThreadCall::loadAlbumPicture() {
    // The picture decodes on a worker while the fitting popup is built around it.
    if (Texture2D* texture = Texture2D::createWithImageFile(getAlbumPath())) {
        // A copy: the callback may empty the adapter's (its screen leaving the stage).
        std::function<void(Texture2D*)> callback = AlumnAdapter::getInstance()->albumCallback;
        if (callback) callback(texture);
    }
}
