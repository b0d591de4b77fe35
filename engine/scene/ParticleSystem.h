#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "data/Value.h"
#include "render/Renderer.h"
#include "scene/Node.h"

namespace engine {

class Texture2D;

// An emitter of small pictures, read from a particle property list (keys, defaults and limits in
// assets/README.md; a number beyond its limit is clamped with one log line). It starts emitting when it is created and runs on its own per-frame update
// while on stage; randomness comes from rand(), which the game seeds. Each particle is the
// texture scaled to the particle's width (height in proportion), centred on the particle,
// tinted and faded by its colour and by the emitter's own colour and opacity.
//
// The emitter may be removed at any time; once its emission has ended and its last particle has
// died it removes itself when auto-remove is on.
class ParticleSystem : public Node {
public:
    // RELATIVE: particles live in the emitter's own space and move with it (what the files mean).
    // FREE: particles stay where they were born in the parent's space when the emitter moves.
    enum class PositionType { FREE, RELATIVE };

    static constexpr float DURATION_INFINITY = -1;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1;

    // nullptr (with one log line naming the file) when the file cannot be read or is no emitter.
    // A picture that cannot be loaded leaves an emitter that draws nothing until given a texture.
    static ParticleSystem* create(const std::string& plistFile);
    // From the emitter keys already read; `name` stands for the file in log lines.
    static ParticleSystem* createWithDictionary(const ValueMap& dictionary, const std::string& name = "<dictionary>");

    bool initWithFile(const std::string& plistFile);
    bool initWithDictionary(const ValueMap& dictionary, const std::string& name);

    // Emission resumes from the start; every live particle goes.
    void resetSystem();
    // Emission ends; live particles run out their lives.
    void stopSystem();
    // True while emitting.
    bool isActive() const { return _active; }
    // Live particles.
    size_t getParticleCount() const { return _particles.size(); }
    bool isFull() const { return int(_particles.size()) >= _totalParticles; }

    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture.get(); }

    void setPositionType(PositionType type) { _positionType = type; }
    PositionType getPositionType() const { return _positionType; }
    void setAutoRemoveOnFinish(bool remove) { _autoRemoveOnFinish = remove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }
    void setBlendAdditive(bool additive) { _additive = additive; }
    bool isBlendAdditive() const { return _additive; }

    int getTotalParticles() const { return _totalParticles; }
    void setTotalParticles(int total);
    float getEmissionRate() const { return _emissionRate; }
    void setEmissionRate(float perSecond) { _emissionRate = perSecond; }
    // Seconds of emission; DURATION_INFINITY emits until stopped.
    float getDuration() const { return _duration; }
    void setDuration(float seconds) { _duration = seconds; }
    float getLife() const { return _life; }
    float getLifeVariance() const { return _lifeVariance; }
    float getSpeed() const { return _speed; }
    float getSpeedVariance() const { return _speedVariance; }
    float getAngle() const { return _angle; }
    float getAngleVariance() const { return _angleVariance; }
    const Vec2& getGravity() const { return _gravity; }
    void setGravity(const Vec2& gravity) { _gravity = gravity; }
    float getStartSize() const { return _startSize; }
    float getEndSize() const { return _endSize; }
    const Color4F& getStartColor() const { return _startColor; }
    const Color4F& getEndColor() const { return _endColor; }
    const Vec2& getPositionVariance() const { return _positionVariance; }
    void setPositionVariance(const Vec2& variance) { _positionVariance = variance; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& nodeToTarget) override;

    std::string getDescriptionPicture() const override;

    ParticleSystem() = default;

private:
    struct Particle {
        Vec2 position;  // in the emitter's space (RELATIVE) or the parent's (FREE)
        Vec2 velocity;
        Color4F color;
        Color4F deltaColor;  // per second
        float size;
        float deltaSize;  // per second
        float timeToLive;
        bool free;  // born under FREE: its position is in the parent's space
    };

    void emitParticle();

    std::vector<Particle> _particles;
    RefPtr<Texture2D> _texture;
    std::string _texturePath;
    PositionType _positionType = PositionType::RELATIVE;
    bool _active = true;
    bool _autoRemoveOnFinish = false;
    bool _additive = false;
    float _elapsed = 0;
    float _emitCounter = 0;

    int _totalParticles = 100;
    float _emissionRate = 100;
    float _duration = DURATION_INFINITY;
    float _life = 1, _lifeVariance = 0;
    float _speed = 0, _speedVariance = 0;
    float _angle = 90, _angleVariance = 0;
    Vec2 _gravity;
    float _startSize = 16, _startSizeVariance = 0;
    float _endSize = START_SIZE_EQUAL_TO_END_SIZE, _endSizeVariance = 0;
    Color4F _startColor{1, 1, 1, 1}, _startColorVariance{0, 0, 0, 0};
    Color4F _endColor{1, 1, 1, 0}, _endColorVariance{0, 0, 0, 0};
    Vec2 _positionVariance;
};

}  // namespace engine
