#pragma once

#include <string>
#include <unordered_map>

namespace engine {

class Image;
class Texture2D;

// Shares one texture per picture file. Textures are keyed by the file's full path (so an asset
// name and its absolute path meet) or, for textures made from images, by the caller's key.
// Removing a texture only drops the cache's reference: sprites holding it keep drawing it, and
// the next addImage of that file decodes it afresh. Engine thread only.
class TextureCache {
public:
    static TextureCache* getInstance();

    // The cached texture of the file, made on first use; nullptr (one log line) when the file
    // or its header cannot be read. The pixels are decoded on the worker pool (see Texture2D).
    // The cache owns the reference.
    Texture2D* addImage(const std::string& path);
    // The texture cached under `key`, made from `image` when there is none yet.
    Texture2D* addImage(Image* image, const std::string& key);
    // nullptr when nothing is cached under the key (an asset name or full path).
    Texture2D* getTextureForKey(const std::string& key) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures nobody but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return _textures.size(); }

private:
    TextureCache() = default;
    ~TextureCache();
    // The key a path is cached under: its full path when the file exists, else the path itself.
    std::string keyFor(const std::string& path) const;

    std::unordered_map<std::string, Texture2D*> _textures;
};

}  // namespace engine
