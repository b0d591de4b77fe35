/*
 * Writes small PNG pictures of a layer or a render texture into a fav/thumbnail folder on the SD
 * card, and lists or deletes such files. Both ways of saving settle the path first, draw into an
 * off-screen target and end in savePicture. Listing builds the folder path separately from saving,
 * so the two must be changed together.
 */
#include "photo/FavoriteManager.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/Clock.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "director/Director.h"
#include "frame/QkSystemFunction.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "scene/ClippingNode.h"
#include "scene/Layer.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The size of the device's path buffers; a longer path could only be cut short.
constexpr size_t kMaxPath = 4096;

// The lengths are compared first, because the subtraction would wrap round for a text shorter than
// the ending.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string thumbnailFolder(const std::string& folderName) {
    return QkSystemFunction::getSDCardPath() + "/" + folderName + "/fav/thumbnail";
}

// Rows top first, no alpha: the frame's corners come out black.
bool savePicture(RenderTexture* target, const std::string& path) {
    // The queued drawing has to be carried out before newImage can read its pixels.
    Director::getInstance()->getRenderer()->render();
    Image* image = target->newImage(true);
    if (!image) return false;
    bool saved = image->saveToFile(path, false);
    image->release();
    return saved;
}

}  // namespace

FavoriteManager* FavoriteManager::getInstace() {
    static FavoriteManager* instance = nullptr;
    if (!instance) instance = new FavoriteManager();
    return instance;
}

std::string FavoriteManager::newThumbnailPath(const std::string& folderName) const {
    std::string folder = QkSystemFunction::getSDCardPath() + "/" + folderName;
    std::error_code error;
    // create_directory makes a single level, so the folders are made from the outside in. One that
    // already exists is no error; a real failure is not reported here and shows only when the
    // picture is saved.
    fs::create_directory(folder, error);
    folder += "/fav";
    fs::create_directory(folder, error);
    folder += "/thumbnail";
    fs::create_directory(folder, error);

    // Milliseconds in 64 bits: a 32-bit count wraps and would come back to the names of older
    // thumbnails, overwriting them.
    char name[32];
    std::snprintf(name, sizeof name, "%" PRId64 ".png", engine::clock().now().milliseconds());
    std::string path = folder + "/" + name;
    // The limit leaves room for a closing zero: 4095 characters still pass, 4096 are refused.
    // Callers take the empty result as failure.
    if (path.size() >= kMaxPath) {
        log("FavoriteManager: path too long: %.64s...", path.c_str());
        return {};
    }
    return path;
}

bool FavoriteManager::saveToFavorite(Layer* layer, const std::string& folderName) {
    if (!layer) return false;
    const std::string path = newThumbnailPath(folderName);
    if (path.empty()) return false;

    Sprite* mask = Sprite::create("mask.png");
    Sprite* frame = Sprite::create("favorite_bg.png");
    if (!mask || !frame) return false;
    mask->setAnchorPoint(Vec2::ZERO());
    frame->setAnchorPoint(Vec2::ZERO());
    const Size thumb = mask->getContentSize();
    const Size visible = Director::getInstance()->getVisibleSize();

    // The larger ratio makes the layer cover the whole thumbnail, and the excess is cut off evenly
    // because the layer is centred. For a 200 × 200 mask and a 640 × 960 screen the scale is
    // 0.3125, so the layer becomes 200 × 300 and loses 50 at the top and bottom.
    const float scale = std::max(thumb.height / visible.height, thumb.width / visible.width);
    layer->setScale(scale);
    layer->setIgnoreAnchorPointForPosition(false);
    layer->setAnchorPoint(Vec2(0.5f, 0.5f));
    layer->setPosition(Vec2(thumb.width / 2, thumb.height / 2));

    // Both references are held because the layer leaves its parent twice below, and the parent may
    // have been its only owner.
    RefPtr<Node> parent(layer->getParent());
    RefPtr<Layer> lent(layer);
    // Without cleanup the layer's running actions and timers survive the move into the canvas and
    // back.
    layer->removeFromParentAndCleanup(false);

    Layer* canvas = Layer::create();
    ClippingNode* clip = ClippingNode::create(mask);
    clip->setAlphaThreshold(0.1f);
    clip->addChild(layer);
    canvas->addChild(clip);
    // Added after the clipped layer, so the frame is drawn over its edges.
    canvas->addChild(frame);

    RenderTexture* target = RenderTexture::create(int(thumb.width), int(thumb.height), PixelFormat::RGBA8888,
                                                  RenderTexture::DepthStencil::Depth24Stencil8);
    if (target) {
        target->begin();
        target->visit(canvas);
        target->end();
    }

    layer->removeFromParentAndCleanup(false);
    // A layer that had no parent is only given its look back.
    if (parent) parent->addChild(layer, 0);
    // These are fixed values, not the ones found on entry, and the z-order above is 0 as well. The
    // method therefore suits a full-screen layer that sits at the origin of its parent.
    layer->setScale(1);
    layer->setAnchorPoint(Vec2::ZERO());
    layer->setPosition(Vec2::ZERO());

    // Without a target the layer has still been put back by now, and the result is false.
    return target && savePicture(target, path);
}

bool FavoriteManager::saveToFavorite(RenderTexture* texture, const std::string& folderName) {
    if (!texture) return false;
    const std::string path = newThumbnailPath(folderName);
    if (path.empty()) return false;

    Sprite* sprite = texture->getSprite();
    sprite->setAnchorPoint(Vec2::ZERO());
    sprite->setPosition(Vec2::ZERO());
    const Size size = texture->getContentSize();
    RenderTexture* thumbnail =
        RenderTexture::create(int(size.width * _thumbnailScale), int(size.height * _thumbnailScale));
    if (!thumbnail) return false;

    // The scale is only for this drawing: the sprite keeps showing the picture as it did.
    const float scaleX = sprite->getScaleX();
    const float scaleY = sprite->getScaleY();
    sprite->setScale(_thumbnailScale);
    thumbnail->begin();
    thumbnail->visit(sprite);
    thumbnail->end();
    sprite->setScale(scaleX, scaleY);
    return savePicture(thumbnail, path);
}

// Found paths are appended; what the list already holds stays in it.
void FavoriteManager::obtainFavoritePaths(std::vector<std::string>& paths, const std::string& folderName) {
    const std::string folder = thumbnailFolder(folderName);
    log("%s", folder.c_str());
    getFilesPathByDir(folder, paths);
}

void FavoriteManager::getFilesPathByDir(const std::string& directory, std::vector<std::string>& paths) {
    std::error_code error;
    // The folder does not exist before the first save, which simply leaves the list as it is.
    if (!fs::is_directory(directory, error)) return;
    fs::directory_iterator it(directory, error);
    if (error) {
        log("invalid path");
        return;
    }
    const std::string prefix = endsWith(directory, "/") ? directory : directory + "/";
    for (fs::directory_iterator end; it != end; it.increment(error)) {
        if (error) break;
        if (!it->is_regular_file(error)) continue;
        const std::string name = it->path().filename().string();
        // The endings are compared with case, so a name in ".PNG" is passed over. The order is
        // that of the file system, and a caller that wants the pictures by age has to sort them.
        if (endsWith(name, ".png") || endsWith(name, ".jpg")) paths.push_back(prefix + name);
    }
}

void FavoriteManager::deleteFile(const std::string& path) { FileUtility::removeDir(path); }

// A file is deleted, but a directory is only emptied and stays in place itself. For a directory
// the result tells whether everything in it could be removed; a path that does not exist gives
// false.
bool FileUtility::removeDir(const std::string& path) {
    std::error_code error;
    // The status is that of a link itself, not of its target, so a link to a folder is removed as
    // a single entry and the folder behind it keeps its contents.
    const fs::file_status status = fs::symlink_status(path, error);
    if (error || !fs::exists(status)) return false;
    if (!fs::is_directory(status)) return fs::remove(path, error);
    // The entries are listed first: removing while the directory is read may skip some.
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        entries.push_back(it->path());
    }
    bool emptied = !error;
    for (const fs::path& entry : entries) {
        // Each entry has its own error, so one that cannot be removed does not keep the rest from
        // being tried.
        std::error_code removeError;
        fs::remove_all(entry, removeError);
        if (removeError) emptied = false;
    }
    return emptied;
}
