/*
 * Holds step state in three static maps, with the key classes reading and writing their own
 * entries in them. A piping bag is spread over all three under one key: texture, position and tag.
 * Textures are raw pointers with a counted reference, so each removal from picPath has to release
 * first, whereas the sticker lists count through RefPtr.
 */
#include "frame/PageData.h"

#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "widgets/FillMaterialModel.h"
#include "widgets/TranslatnMoveSprite.h"

using namespace engine;

std::map<std::string, int> PageData::intData;
std::map<std::string, Vec2> PageData::positionData;
std::map<std::string, Texture2D*> PageData::picPath;

const std::string addIcePageData::tool_key = "ice_tool";
const std::string addIcePageData::ice_key = "ice_index";

const std::string decorationPageData::Straw_key = "Straw";
StickerList decorationPageData::decs;
StickerList decorationPageData::eats;

namespace {

// Releases first and clears afterwards, since the map itself only drops the pointers. Running it
// again on the empty map does nothing.
void releasePictures() {
    for (auto& [key, texture] : PageData::picPath) safeRelease(texture);
    PageData::picPath.clear();
}

// The store lives as long as the process: what it still holds when the process ends (the bag of
// a drink left unfinished) is let go with it, before the maps themselves go.
struct ReleasedAtExit {
    // This works because the object is defined after the maps: statics of one source file are
    // destroyed in reverse order of their construction, so picPath still exists here.
    ~ReleasedAtExit() { releasePictures(); }
} s_releasedAtExit;

// The erase is needed because emplace leaves an existing key untouched: saving 2 and then 3 would
// otherwise keep 2.
void replaceInt(const std::string& key, int value) {
    PageData::intData.erase(key);
    PageData::intData.emplace(key, value);
}

// Looks up with find, as operator[] would insert a 0 for a missing key and make it look like a
// stored choice.
int intOr(const std::string& key, int absent) {
    auto found = PageData::intData.find(key);
    return found == PageData::intData.end() ? absent : found->second;
}

}  // namespace

void PageData::clear() {
    intData.clear();
    positionData.clear();
    releasePictures();
    decorationPageData::clear();
}

void addIcePageData::saveAddTool(TranslatnMoveSprite* bag) {
    if (!bag) return;
    // Taken before the old one goes, so saving the same bag again keeps its texture alive.
    Texture2D* texture = bag->getTexture();
    safeRetain(texture);
    auto stored = PageData::picPath.find(tool_key);
    if (stored != PageData::picPath.end()) {
        safeRelease(stored->second);
        PageData::picPath.erase(stored);
    }
    PageData::picPath[tool_key] = texture;
    PageData::positionData[tool_key] = bag->getPosition();
    PageData::intData[tool_key] = bag->getTag();
}

TranslatnMoveSprite* addIcePageData::getAddTool() {
    auto stored = PageData::picPath.find(tool_key);
    // The picPath entry decides whether a bag exists. saveAddTool writes the position and tag
    // together with it, so the lookups below find stored values.
    if (stored == PageData::picPath.end()) return nullptr;
    TranslatnMoveSprite* bag = TranslatnMoveSprite::createWithTex(stored->second);
    if (!bag) return nullptr;
    bag->setPosition(PageData::positionData[tool_key]);
    bag->setTag(PageData::intData[tool_key]);
    return bag;
}

void addIcePageData::saveIceIndex(int index) { replaceInt(ice_key, index); }

int addIcePageData::getIceIndex() { return intOr(ice_key, -1); }

void addIcePageData::clear() {
    // Empties all of picPath, whatever key a picture was stored under.
    releasePictures();
    PageData::positionData.erase(tool_key);
    PageData::intData.erase(tool_key);
}

void decorationPageData::saveStraw(int index) { replaceInt(Straw_key, index); }

int decorationPageData::getStraw() { return intOr(Straw_key, 0); }

void decorationPageData::clear() {
    PageData::intData.erase(Straw_key);
    TextureCache* cache = TextureCache::getInstance();
    for (const StickerList* list : {&decs, &eats}) {
        // The textures are reached through the stickers, so this loop must run before the lists
        // are cleared and their references dropped.
        for (FillMaterialModel* sticker : *list) cache->removeTexture(sticker->getTexture());
    }
    decs.clear();
    eats.clear();
}
