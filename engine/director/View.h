#pragma once

#include <string>
#include <vector>

#include "base/AffineTransform.h"
#include "base/Geometry.h"
#include "base/Ref.h"

namespace engine {

class RenderTarget;

enum class ResolutionPolicy {
    // The design screen fills the frame and keeps its proportions; what sticks out is cut off.
    NO_BORDER,
};

// The screen the game is shown on. Here it is headless: a frame of pixels (top-left origin,
// y down) with a render target of that size that the director draws every frame into, mapped to
// the design screen (points, lower-left origin, y up). The host reads the target to show or
// save it and feeds finger events in frame pixels.
class View : public Ref {
public:
    static constexpr float kDefaultWidth = 640, kDefaultHeight = 960;

    // A view with a 640 × 960 frame whose design size equals the frame until set.
    static View* create(const std::string& title);
    bool init(const std::string& title);
    ~View() override;

    const std::string& getTitle() const { return _title; }

    // In pixels; the screen target is remade at the new size.
    void setFrameSize(const Size& size);
    void setFrameSize(float width, float height) { setFrameSize(Size(width, height)); }
    const Size& getFrameSize() const { return _frameSize; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }

    // Frame pixels per design point.
    float getScale() const { return _scale; }
    // The part of the design screen that the frame shows.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getVisibleRect() const { return Rect(getVisibleOrigin(), getVisibleSize()); }

    // Frame pixel (top-left origin, y down) ↔ design point.
    Vec2 convertToDesign(const Vec2& framePixel) const;
    Vec2 convertToFrame(const Vec2& designPoint) const;
    // Design points → screen-target points (lower-left origin, y up, one point per pixel).
    AffineTransform getDesignToTargetTransform() const;

    // The screen's pixels; nullptr until a renderer target is available.
    RenderTarget* getRenderTarget() const { return _target; }

    // Finger events in frame pixels, one per id, handed to the event dispatcher in design points.
    void handleTouchesBegin(const std::vector<int>& ids, const std::vector<Vec2>& framePixels);
    void handleTouchesMove(const std::vector<int>& ids, const std::vector<Vec2>& framePixels);
    void handleTouchesEnd(const std::vector<int>& ids, const std::vector<Vec2>& framePixels);
    void handleTouchesCancel(const std::vector<int>& ids);

private:
    void updateScale();
    void remakeTarget();

    std::string _title;
    Size _frameSize{kDefaultWidth, kDefaultHeight};
    Size _designSize{kDefaultWidth, kDefaultHeight};
    ResolutionPolicy _policy = ResolutionPolicy::NO_BORDER;
    float _scale = 1;
    RenderTarget* _target = nullptr;
};

}  // namespace engine
