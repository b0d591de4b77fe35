#pragma once

#include <functional>

namespace engine {
class Image;
class Texture2D;
}  // namespace engine

// The native end of the Java side's album adapter: openAlumn shows the photo album; the
// chosen picture reaches albumCallback on the engine thread (a cancelled choice reaches nothing).
class AlumnAdapter {
public:
    static AlumnAdapter* getInstance();

    void openAlumn();
    void saveToAlumn(engine::Image* image);

    // Set by whoever asks for a picture and emptied when it leaves the stage; engine thread only.
    std::function<void(engine::Texture2D*)> albumCallback;

private:
    AlumnAdapter() = default;
};
