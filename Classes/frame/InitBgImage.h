#pragma once

namespace engine {
class Node;
class Texture2D;
}  // namespace engine

// Background pictures of the screens: big opaque pictures that each screen shows once, so they
// are decoded into 16-bit textures of their own and kept out of the texture cache.
class InitBgImage {
public:
    static InitBgImage* getInstance();

    // An autoreleased RGB565 texture of the picture file, outside the texture cache; null when
    // the picture cannot be read.
    engine::Texture2D* crateBgTexNoCache(const char* path);
    // Adds the picture as a sprite at the centre of the design screen, z 0; false when it
    // cannot be read.
    bool addBgImage(engine::Node* parent, const char* path);

private:
    InitBgImage() = default;
};
