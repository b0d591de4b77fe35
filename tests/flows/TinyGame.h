#pragma once

#include <jni.h>

#include <functional>
#include <string>

#include "base/Color.h"
#include "scene/Layer.h"

// A game of three screens for the runner's own tests: a title screen with a Play button (the
// back key there ends the process), a game screen reached through a fade (its album report
// shows as a caption, the back key opens a confirmation layer on top), and nothing else. It starts the way the real one does, through
// a native start hook that makes its application.
namespace tiny {

// A labelled box that reports a finger lifted inside it.
class Button : public engine::Node {
public:
    static Button* create(const std::string& label, const engine::Size& size, std::function<void()> pressed);
    bool init(const std::string& label, const engine::Size& size, std::function<void()> pressed);
    std::string getDescriptionText() const override { return _label; }
    std::string getDescriptionPicture() const override { return "tiny/button.png"; }
    void draw(engine::Renderer* renderer, const engine::AffineTransform& nodeToTarget) override;

private:
    std::string _label;
    std::function<void()> _pressed;
};

class Caption : public engine::Node {
public:
    static Caption* create(const std::string& text);
    bool init(const std::string& text);
    void setText(const std::string& text) { _text = text; }
    std::string getDescriptionText() const override { return _text; }

private:
    std::string _text;
};

class TitleLayer : public engine::Layer {
public:
    bool init() override;
};

class GameLayer : public engine::Layer {
public:
    bool init() override;
    void onEnter() override;
    void onExit() override;
};

class ConfirmLayer : public engine::Layer {
public:
    bool init() override;
};

// The native start hook: registers the game's native entry points with the VM and makes the
// application.
void appInit(JNIEnv* env, jobject thiz);

}  // namespace tiny
