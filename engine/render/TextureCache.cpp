/*
 * Keeps one shared texture per key in a map that owns one reference to each. Both addImage forms
 * look the key up first and store a new texture only once its init has succeeded, so a failed load
 * leaves no entry and the next call tries again. Callers get the cache's pointer without a retain
 * of their own and must add one to keep the texture past a removal.
 */
#include "render/TextureCache.h"

#include "platform/FileUtils.h"
#include "render/Image.h"
#include "render/Texture2D.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache;  // lives until exit, like the textures it shares
    return cache;
}

TextureCache::~TextureCache() { removeAllTextures(); }

std::string TextureCache::keyFor(const std::string& path) const {
    FileUtils* files = FileUtils::getInstance();
    return files->isFileExist(path) ? files->fullPathForFilename(path) : path;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    std::string key = keyFor(path);
    if (auto it = _textures.find(key); it != _textures.end()) return it->second;
    // The header now, for the size; the pixels on the worker pool, waited for where drawn.
    auto* texture = new Texture2D;
    if (!texture->initWithImageFile(key)) {
        texture->release();
        return nullptr;
    }
    // The reference that came with `new` becomes the cache's, hence no retain.
    _textures[key] = texture;
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (auto it = _textures.find(key); it != _textures.end()) return it->second;
    auto* texture = new Texture2D;
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    _textures[key] = texture;
    return texture;
}

// Textures made from images are stored under the caller's key unchanged, so the key is tried as it
// stands before it is resolved to a full path.
Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    if (auto it = _textures.find(key); it != _textures.end()) return it->second;
    if (auto it = _textures.find(keyFor(key)); it != _textures.end()) return it->second;
    return nullptr;
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second == texture) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = _textures.find(key);
    if (it == _textures.end()) it = _textures.find(keyFor(key));
    if (it == _textures.end()) return;
    it->second->release();
    _textures.erase(it);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 is the map's own reference. A pointer got from addImage but not yet
        // retained does not show here, so its texture goes too.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    for (auto& [key, texture] : _textures) texture->release();
    _textures.clear();
}

}  // namespace engine
