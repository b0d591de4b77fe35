#pragma once

#include "scene/Scene.h"

namespace engine {

// A scene that shows the change from the running scene to another one. It holds both scenes
// from its creation: the incoming one it is given and the scene running at that moment (the
// caller may let go of either at once).
//
// Start (onEnter): input off → outgoing scene's exit-start → incoming scene's enter. Subclasses
// that replace the start of their base call TransitionScene::onEnter for this part.
// finish(): both scenes are reset (incoming visible, outgoing hidden), and on the next frame the
// director is asked to make the incoming scene the running one.
// Hand-over (onExit, while the director switches): input on → outgoing scene's exit → incoming
// scene's entrance end; then cleanup cleans up the outgoing scene and releasing the transition
// frees it.
class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* scene);
    // Fails without an incoming scene, or when it is the running scene.
    bool initWithDuration(float duration, Scene* scene);
    // A transition needs its scenes: plain init fails.
    bool init() override { return false; }
    ~TransitionScene() override;

    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    // Outgoing scene, incoming scene, then the transition's own children.
    void visit(Renderer* renderer, const AffineTransform& parentToTarget) override;

    // Ends the transition: resets both scenes and schedules the hand-over for the next frame.
    void finish();
    // Hides the outgoing scene and shows the incoming one.
    void hideOutShowIn();

protected:
    // Visible or not as given; position (0, 0), scale 1, rotation 0, no additional transform.
    static void resetScene(Scene* scene, bool visible);

    float _duration = 0;
    Scene* _inScene = nullptr;
    Scene* _outScene = nullptr;

private:
    friend class Director;
    // Takes both scenes off stage without handing over (the director's reset).
    void abandon();
    // The scheduled end: the director replaces the transition with the incoming scene.
    void setNewScene();
};

}  // namespace engine
