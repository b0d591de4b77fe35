#pragma once

#include <string>
#include <vector>

namespace engine {
class Layer;
class RenderTexture;
}  // namespace engine

// Keeps thumbnails of finished drinks as PNG files (no alpha) named by the time in
// milliseconds, under storage path + "/" + folder + "/fav/thumbnail".
class FavoriteManager {
public:
    // Made on first use and kept for the life of the process.
    static FavoriteManager* getInstace();

    // Draws the layer, scaled to cover the thumbnail, through the "mask.png" shape with the
    // "favorite_bg.png" frame on top, and saves the picture. The layer is lent for the drawing:
    // it goes back under its old parent at z 0, scale 1, anchor (0, 0), position (0, 0).
    // True when the file was written.
    bool saveToFavorite(engine::Layer* layer, const std::string& folderName);
    // Saves what the render texture holds at the thumbnail scale. Its sprite is left anchored
    // and placed at (0, 0).
    bool saveToFavorite(engine::RenderTexture* texture, const std::string& folderName);

    // Appends the full paths of every thumbnail saved in the folder.
    void obtainFavoritePaths(std::vector<std::string>& paths, const std::string& folderName);
    // Appends the full paths of the regular files of `directory` whose names end in ".png" or
    // ".jpg", in the order the directory lists them.
    void getFilesPathByDir(const std::string& directory, std::vector<std::string>& paths);
    void deleteFile(const std::string& path);

    float getThumbnailScale() const { return _thumbnailScale; }
    void setThumbnailScale(float scale) { _thumbnailScale = scale; }

private:
    FavoriteManager() = default;
    // Makes the thumbnail folder and gives the path of a new thumbnail in it, or an empty string
    // when the path would not fit the paths the device accepts.
    std::string newThumbnailPath(const std::string& folderName) const;

    float _thumbnailScale = 0.25f;
};

class FileUtility {
public:
    // A file (or link) is removed; a directory is emptied, sub-directories with everything in
    // them, and stays itself. True when nothing that was asked for is left.
    static bool removeDir(const std::string& path);
};
