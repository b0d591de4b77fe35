#pragma once

#include <string>

#include "scene/Sprite.h"
#include "ui/Widget.h"

namespace engine::ui {

// A picture in a layout. Its content size is the picture's size; takes no touches unless told to.
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& file);
    bool init() override;
    bool init(const std::string& file);

    // A file that cannot be read shows nothing (one log line) and leaves the content size.
    void loadTexture(const std::string& file);
    const std::string& getTextureFile() const { return _file; }

    void draw(Renderer* renderer, const AffineTransform& nodeToTarget) override;
    std::string getDescriptionPicture() const override { return _file; }

private:
    std::string _file;
    RefPtr<Sprite> _picture;
};

}  // namespace engine::ui
