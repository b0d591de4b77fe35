#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/AffineTransform.h"
#include "base/Color.h"
#include "base/Geometry.h"
#include "base/Ref.h"

union pixman_image;

namespace engine {

class Texture2D;
class RenderTarget;

enum class BlendMode {
    Normal,    // source over
    Additive,  // source added
    Erase,     // removes destination alpha where the source is opaque (cut-out holes)
};

// Draws into the current target with the software compositor. Every call takes
// `localToTarget`, the map from the drawn node's local points to the target's points (origin at
// the target's lower-left corner, y up, one point per target pixel); the renderer turns that
// into pixel rows (top row first).
//
// The draws are recorded into a list and played back when the target is popped, another target
// is pushed, or anything reads the target's pixels. Playback runs in horizontal bands on the
// worker pool, each band clipped to its rows; the pixels are the same whatever the number of
// bands. Engine thread only.
class Renderer {
public:
    static Renderer* getInstance();
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The target drawn into; targets nest (a render texture drawn while the screen is drawn).
    // Targets are not retained: the caller keeps a pushed target alive until it is popped.
    void pushTarget(RenderTarget* target);
    void popTarget();
    RenderTarget* currentTarget() const;

    // Every pixel of the current target becomes `color` (straight alpha), clips notwithstanding.
    // Left out, as is every draw before it, when a later draw of the frame covers the whole target
    // with opaque pixels.
    void clear(const Color4F& color);
    // A colour-filled rectangle in local points (straight alpha).
    void fillRect(const Rect& localRect, const AffineTransform& localToTarget, const Color4B& color);
    // A filled simple polygon (convex or not) in local points, edges antialiased.
    void fillPolygon(const std::vector<Vec2>& localPoints, const AffineTransform& localToTarget,
                     const Color4F& color);
    // The part `textureRect` (texture pixels, top-left origin) of a texture, drawn over the local
    // rectangle (0, 0, quadSize) with bilinear filtering, a multiplicative tint and an opacity.
    void drawTexture(Texture2D* texture, const Rect& textureRect, const Size& quadSize,
                     const AffineTransform& localToTarget, const Color3B& tint, uint8_t opacity,
                     BlendMode blend = BlendMode::Normal);

    // Stencil clipping. beginStencil sends the following draws to a fresh transparent target
    // the size of the current one; endStencil turns what was drawn into a clip of the current
    // target: the pixels whose alpha is above `alphaThreshold` (0..1; 1 or more counts every
    // pixel drawn at all), or, inverted, the pixels where it is not. The clip is intersected with
    // any clip already in force and holds until popClip.
    void beginStencil();
    void endStencil(float alphaThreshold, bool inverted);
    // A rectangular clip (a scroll view's window), intersected with the clip in force.
    void pushClipRect(const Rect& localRect, const AffineTransform& localToTarget);
    void popClip();

    // Plays back every draw recorded so far.
    void flush();
    // The bands a list is played back in: 0 (the default) one per worker of the pool, 1 plays
    // it on the engine thread alone. Small targets use fewer.
    void setBandCount(int bands);
    int getBandCount() const;

    // Work to do at the next render() (render-texture saves that complete on the next frame).
    void enqueue(std::function<void()> task);
    // Plays back what is recorded, then executes queued work.
    void render();

private:
    struct Command;
    struct List;
    struct Band;
    struct Box {
        int x0, y0, x1, y1;  // pixels, x1 and y1 one past the end
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };
    struct Stencil {
        RenderTarget* parent;
        RefPtr<RenderTarget> target;
        Box drawn;  // what the stencil's draws touched, so that only that is read and wiped
    };
    struct SpareStencil {
        RefPtr<RenderTarget> target;
        Box drawn;
    };
    // The list's slot of the current target (0 is the list's own target, the rest stencils);
    // -1 when there is nothing to draw into.
    int currentSlot();
    Box clipBox(int slot) const;
    Box pixelBounds(const double* xs, const double* ys, int n, int slot) const;
    void noteDrawn(const Box& box);
    // Whether a draw over `box` reaches every pixel of the target: all of it, no clip or stencil open.
    static bool reachesAll(const RenderTarget* target, const Box& box);
    // A solid colour (premultiplied word) for this and later lists, with component alpha or not.
    pixman_image* solid(uint32_t word, bool componentAlpha);
    void recordPolygon(const Vec2* points, size_t count, const AffineTransform& localToTarget, const Color4F& color);
    // The rows each band plays: band b has rows _bandEdges[b] to _bandEdges[b + 1], chosen so
    // that the bands' shares of the list's work are about even.
    void splitRows(int bands);
    void playBand(int band);

    std::vector<RenderTarget*> _targets;
    std::vector<Stencil> _stencils;
    std::vector<SpareStencil> _spareStencils;
    std::vector<std::function<void()>> _tasks;
    std::unique_ptr<List> _list;
    std::vector<std::unique_ptr<Band>> _bands;
    int _bandCount = 0;
    std::vector<int> _bandEdges;
    std::vector<int64_t> _rowWork;
};

}  // namespace engine
