/*
 * Turns a dictionary of emitter settings into a running particle effect. The init functions read
 * the settings, give the emitter its texture, clear its run state and schedule the per-frame
 * update. From then on update emits new particles, ages and moves the live ones and drops the
 * dead, while draw only reads the list that update leaves behind. That list stays in order of
 * birth, and compaction, drawing order and the trimming in setTotalParticles all depend on it.
 */
#include "scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/Log.h"
#include "data/PlistReader.h"
#include "platform/FileUtils.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace engine {

namespace {

// Evenly from −1 to 1, from the game-seeded generator.
float randomMinus1To1() { return float(std::rand()) / float(RAND_MAX) * 2.0f - 1.0f; }

// Sane bounds for what an emitter file may say, well beyond what the pack's emitters use (at
// most 150 particles, sizes up to 40 points, speeds and distances in the hundreds): every particle
// is reserved up front and drawn every frame, so more or larger ones would make frames slow, and
// larger numbers overflow the float arithmetic of a frame.
constexpr float kMaxParticles = 500;
constexpr float kMaxSize = 256;
constexpr float kMaxMagnitude = 1e6f;

// A number of the file within lo to hi: one that is not a number or lies outside is logged
// (naming the file and the key) and replaced by the fallback or clamped.
float checked(double v, const char* key, float fallback, const std::string& file, float lo, float hi) {
    // Tested first because comparisons with NaN are false, so it would pass the range test below
    // and spread through the particle arithmetic.
    if (std::isnan(v)) {
        log("ParticleSystem: \"%s\": \"%s\" is not a number; using %g", file.c_str(), key, double(fallback));
        return fallback;
    }
    // Infinities are caught here too. With bounds 0 to 500, a value of 800 becomes 500 and -3
    // becomes 0.
    if (v < lo || v > hi) {
        const float clamped = v < lo ? lo : hi;
        log("ParticleSystem: \"%s\": \"%s\" %g is outside %g to %g; using %g", file.c_str(), key, v, double(lo),
            double(hi), double(clamped));
        return clamped;
    }
    // Narrowed only after the range test, since converting a double too large for a float is
    // undefined.
    return float(v);
}

// A missing key returns the fallback as it is, with no range check and no log line, so callers
// must pass a fallback that already lies within the bounds.
float number(const ValueMap& dict, const char* key, float fallback, const std::string& file,
             float lo = -kMaxMagnitude, float hi = kMaxMagnitude) {
    auto it = dict.find(key);
    return it == dict.end() ? fallback : checked(it->second.asDouble(), key, fallback, file, lo, hi);
}

bool flag(const ValueMap& dict, const char* key, bool fallback) {
    auto it = dict.find(key);
    return it == dict.end() ? fallback : it->second.asBool();
}

// Falls back component by component: an array of two numbers sets red and green and leaves blue
// and alpha at the fallback. Extra entries are ignored.
Color4F colour(const ValueMap& dict, const char* key, const Color4F& fallback, const std::string& file) {
    auto it = dict.find(key);
    if (it == dict.end()) return fallback;
    const ValueVector& v = it->second.asValueVector();
    // Components are 0 to 1; a variance of one may reach from -1 to 1.
    auto at = [&](size_t i, float f) { return i < v.size() ? checked(v[i].asDouble(), key, f, file, -1, 1) : f; };
    return {at(0, fallback.r), at(1, fallback.g), at(2, fallback.b), at(3, fallback.a)};
}

float unit(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Each channel gets its own random draw, so a variance shifts the hue as well as the brightness.
// The clamp holds sums such as 0.9 + 0.3 at 1.
Color4F varied(const Color4F& c, const Color4F& variance) {
    return {unit(c.r + variance.r * randomMinus1To1()), unit(c.g + variance.g * randomMinus1To1()),
            unit(c.b + variance.b * randomMinus1To1()), unit(c.a + variance.a * randomMinus1To1())};
}

// Rounds to nearest rather than truncating: 0.5 gives 127.5, which becomes 128.
uint8_t toByte(float v) { return uint8_t(std::lround(unit(v) * 255.0f)); }

// Runs one of the init functions on a new emitter: autoreleased when it succeeds, freed if not.
template <class Init>
ParticleSystem* made(const Init& init) {
    auto* system = new ParticleSystem();
    if (init(system)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return made([&](ParticleSystem* p) { return p->initWithFile(plistFile); });
}

ParticleSystem* ParticleSystem::createWithDictionary(const ValueMap& dictionary, const std::string& name) {
    return made([&](ParticleSystem* p) { return p->initWithDictionary(dictionary, name); });
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    // The reader logs the file and what is wrong with it.
    Value root = PlistReader::readValueFromFile(plistFile);
    if (root.isNull()) return false;
    if (root.getType() != Value::Type::Map) {
        log("ParticleSystem: \"%s\": not an emitter (the root is no <dict>)", plistFile.c_str());
        return false;
    }
    return initWithDictionary(root.asValueMap(), plistFile);
}

bool ParticleSystem::initWithDictionary(const ValueMap& dict, const std::string& name) {
    if (!Node::init()) return false;
    auto texture = dict.find("texture");
    // The texture key is what marks a dictionary as an emitter, so it is required before any
    // setting is read. All other keys have defaults.
    if (texture == dict.end() || texture->second.asString().empty()) {
        log("ParticleSystem: \"%s\": not an emitter (no \"texture\")", name.c_str());
        return false;
    }
    auto read = [&](const char* key, float fallback) { return number(dict, key, fallback, name); };
    // The lower bound of 0 matters for the reserve below, where a negative count would turn into a
    // huge size_t. Fractions are cut off: 99.9 gives 99.
    _totalParticles = int(number(dict, "maxParticles", 100, name, 0, kMaxParticles));
    _life = std::max(0.0f, read("life", 1));
    _lifeVariance = read("lifeVariance", 0);
    // The default rate replaces particles about as fast as they die: 100 particles living 2
    // seconds give 50 per second. The fallback skips the range check, so a very short life is
    // capped here, and a life of 0 must not be divided by.
    _emissionRate = read("emissionRate", _life > 0 ? std::min(float(_totalParticles) / _life, kMaxMagnitude) : 0);
    _duration = read("duration", DURATION_INFINITY);
    _speed = read("speed", 0);
    _speedVariance = read("speedVariance", 0);
    _angle = read("angle", 90);
    _angleVariance = read("angleVariance", 0);
    _gravity = Vec2(read("gravityX", 0), read("gravityY", 0));
    // Negative sizes are let through because endSize uses -1 as a marker; emitParticle cuts the
    // resulting sizes to 0.
    auto size = [&](const char* key, float fallback) { return number(dict, key, fallback, name, -kMaxSize, kMaxSize); };
    _startSize = size("startSize", 16);
    _startSizeVariance = size("startSizeVariance", 0);
    _endSize = size("endSize", START_SIZE_EQUAL_TO_END_SIZE);
    _endSizeVariance = size("endSizeVariance", 0);
    _startColor = colour(dict, "startColor", {1, 1, 1, 1}, name);
    _startColorVariance = colour(dict, "startColorVariance", {0, 0, 0, 0}, name);
    _endColor = colour(dict, "endColor", {1, 1, 1, 0}, name);
    _endColorVariance = colour(dict, "endColorVariance", {0, 0, 0, 0}, name);
    _positionVariance = Vec2(read("positionVarianceX", 0), read("positionVarianceY", 0));
    _additive = flag(dict, "additive", false);
    _autoRemoveOnFinish = flag(dict, "removeWhenDone", false);
    _particles.reserve(size_t(_totalParticles));

    _texturePath = texture->second.asString();
    // A missing picture is logged by the cache; the emitter still runs and can be given one.
    setTexture(TextureCache::getInstance()->addImage(_texturePath));

    resetSystem();
    scheduleUpdate();
    return true;
}

void ParticleSystem::setTotalParticles(int total) {
    _totalParticles = std::max(0, total);
    // Shrinking cuts from the back, so the youngest particles go and the oldest stay.
    if (int(_particles.size()) > _totalParticles) _particles.resize(size_t(_totalParticles));
}

void ParticleSystem::setTexture(Texture2D* texture) { _texture = RefPtr<Texture2D>(texture); }

// Restarts only the run state. Settings, texture and live scheduling are left alone, so an emitter
// whose update has been unscheduled does not move until it is scheduled again, as onEnter does.
void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    _particles.clear();
}

void ParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _duration;
    _emitCounter = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // A removal with cleanup drops the update; an emitter put on stage again runs again.
    scheduleUpdate();
}

// Called from update before the ageing pass, so a new particle is aged by the whole frame in which
// it is born. The random draws come from the shared rand() sequence: adding or removing one
// changes the later values for the same seed.
void ParticleSystem::emitParticle() {
    Particle p;
    Vec2 birth(_positionVariance.x * randomMinus1To1(), _positionVariance.y * randomMinus1To1());
    // Stored per particle, so changing the position type later affects only particles born after
    // the change.
    p.free = _positionType == PositionType::FREE;
    p.position = p.free ? getNodeToParentTransform().apply(birth) : birth;

    p.timeToLive = std::max(0.0f, _life + _lifeVariance * randomMinus1To1());
    // Stands in for a zero life so that the per-second rates below do not divide by zero. Such a
    // particle is dropped by the same update, before it can be drawn.
    const float life = p.timeToLive > 0 ? p.timeToLive : 1;

    p.color = varied(_startColor, _startColorVariance);
    Color4F end = varied(_endColor, _endColorVariance);
    // Change per second over the particle's own life: alpha going from 1 to 0 in 2 seconds gives
    // -0.5.
    p.deltaColor = {(end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                    (end.a - p.color.a) / life};

    p.size = std::max(0.0f, _startSize + _startSizeVariance * randomMinus1To1());
    if (_endSize == START_SIZE_EQUAL_TO_END_SIZE) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.0f, _endSize + _endSizeVariance * randomMinus1To1());
        // Start size 16, end size 0 and a life of 2 seconds give -8 per second.
        p.deltaSize = (endSize - p.size) / life;
    }

    // Degrees counter-clockwise from the positive x axis, so 90 points along positive y, unlike a
    // node's clockwise rotation. The velocity is not turned by the emitter's rotation for FREE
    // particles, which move in the parent's space.
    const float radians = (_angle + _angleVariance * randomMinus1To1()) * float(M_PI) / 180.0f;
    const float speed = _speed + _speedVariance * randomMinus1To1();
    p.velocity = Vec2(std::cos(radians), std::sin(radians)) * speed;
    _particles.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (_active) {
        if (_emissionRate > 0) {
            const float interval = 1.0f / _emissionRate;
            // Time is saved up only while there is room; otherwise a full emitter would release a
            // burst as soon as particles died.
            if (!isFull()) _emitCounter += dt;
            // At 50 per second the interval is 0.02, so a frame of 0.05 emits two particles and
            // carries 0.01 over to the next frame.
            while (!isFull() && _emitCounter > interval) {
                emitParticle();
                _emitCounter -= interval;
            }
        }
        _elapsed += dt;
        // Checked after emission, so the frame that passes the duration can still emit. A duration
        // of 0 therefore allows one emitting frame.
        if (_duration != DURATION_INFINITY && _elapsed > _duration) stopSystem();
    }

    // Dead particles drop out; the living keep their order (the older ones are drawn first).
    size_t kept = 0;
    // Compacts in place: kept never runs ahead of the particle being read, so no unread one is
    // overwritten. If the second of four dies, the third moves to slot 1, the fourth to slot 2,
    // and the list shrinks to three.
    for (Particle& p : _particles) {
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) continue;
        // Velocity changes before position, so gravity acts within the same frame: from rest, -100
        // over 0.1 seconds gives a velocity of -10 and a move of -1.
        p.velocity += _gravity * dt;
        p.position += p.velocity * dt;
        p.color.r = unit(p.color.r + p.deltaColor.r * dt);
        p.color.g = unit(p.color.g + p.deltaColor.g * dt);
        p.color.b = unit(p.color.b + p.deltaColor.b * dt);
        p.color.a = unit(p.color.a + p.deltaColor.a * dt);
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        _particles[kept++] = p;
    }
    _particles.resize(kept);

    // Tested after compaction, so removal happens in the very frame the last particle dies. A
    // resetSystem call before then makes the emitter active again and prevents it.
    if (!_active && _particles.empty() && _autoRemoveOnFinish) {
        unscheduleUpdate();
        // The scheduler keeps the emitter alive until this call returns.
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& nodeToTarget) {
    if (!_texture || _particles.empty()) return;
    const Size picture = _texture->getContentSize();
    // The width is a divisor in the quad's proportions below.
    if (picture.width <= 0 || picture.height <= 0) return;
    const Rect whole(Vec2::ZERO(), picture);
    const BlendMode blend = _additive ? BlendMode::Additive : BlendMode::Normal;
    const Color3B& tint = getColor();
    const float opacity = getOpacity() / 255.0f;
    bool haveParentMap = false;
    AffineTransform parentToTarget;
    for (const Particle& p : _particles) {
        if (p.size <= 0) continue;
        const uint8_t alpha = toByte(p.color.a * opacity);
        if (alpha == 0) continue;
        if (p.free && !haveParentMap) {
            // Going from parent to node and then to target cancels the emitter's own transform,
            // leaving the parent's mapping. It is worked out at most once per draw, and only when
            // a FREE particle is visible.
            parentToTarget = nodeToTarget.concat(getParentToNodeTransform());
            haveParentMap = true;
        }
        // A 64 by 16 picture on a particle of size 32 gives a quad of 32 by 8.
        const Size quad(p.size, p.size * picture.height / picture.width);
        const AffineTransform& base = p.free ? parentToTarget : nodeToTarget;
        // The shift by half the quad happens before the base mapping, so the quad stays centred
        // under scale and rotation. The emitter's own scale therefore enlarges RELATIVE particles
        // but not FREE ones.
        const AffineTransform at = base.concat(
            AffineTransform::translation(p.position.x - quad.width / 2, p.position.y - quad.height / 2));
        // The products are computed as int, so they do not overflow a byte: 128 with a tint of 200
        // gives 100, and a tint of 255 changes nothing.
        const Color3B colour(uint8_t(toByte(p.color.r) * tint.r / 255), uint8_t(toByte(p.color.g) * tint.g / 255),
                             uint8_t(toByte(p.color.b) * tint.b / 255));
        renderer->drawTexture(_texture.get(), whole, quad, at, colour, alpha, blend);
    }
}

// Reports the path relative to the first search path that is a prefix of it: "assets/fx/a.png"
// with search path "assets/" gives "fx/a.png". A texture without a file path is reported under the
// name the settings gave.
std::string ParticleSystem::getDescriptionPicture() const {
    if (!_texture) return {};
    const std::string& path = _texture->getFilePath();
    if (path.empty()) return _texturePath;
    for (const std::string& dir : FileUtils::getInstance()->getSearchPaths()) {
        if (path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0) return path.substr(dir.size());
    }
    return path;
}

}  // namespace engine
