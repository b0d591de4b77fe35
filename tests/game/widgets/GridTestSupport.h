#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "EventSpriteTestSupport.h"
#include "render/Image.h"
#include "render/TextureCache.h"
#include "widgets/Button.h"
#include "widgets/MyBaseAdapter.h"

namespace widgetstest {

// Puts an opaque w × h picture into the texture cache under `key`, so that pictures made from
// that path show it.
inline void cachePicture(const std::string& key, int w, int h) {
    std::vector<uint8_t> px(size_t(w) * h * 4, 255);
    engine::Image* image = new engine::Image();
    image->initWithRawData(px.data(), w, h);
    engine::TextureCache::getInstance()->addImage(image, key);
    image->release();
}

// `count` opaque buttons of one size.
class BoxAdapter : public MyBaseAdapter {
public:
    static BoxAdapter* create(int count, engine::Size size) { return engine::createInstance<BoxAdapter>(count, size); }
    bool init(int count, engine::Size itemSize) {
        size = itemSize;
        return MyBaseAdapter::init(std::vector<std::string>(count));
    }
    EventSprite* getItem(int) override { return Button::createWithTex(opaquePicture(int(size.width), int(size.height))); }

private:
    engine::Size size;
};

inline engine::Vec2 worldCentre(engine::Node* item) {
    const engine::Size& s = item->getContentSize();
    return item->convertToWorldSpace(engine::Vec2(s.width * 0.5f, s.height * 0.5f));
}

}  // namespace widgetstest
