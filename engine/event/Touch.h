#pragma once

#include "base/Geometry.h"
#include "base/Ref.h"

namespace engine {

// One finger on the screen. The same object is handed to the listeners from the finger's began
// to its ended or cancelled; locations are world points in design units (y up).
class Touch : public Ref {
public:
    Touch(int id, const Vec2& location) : _id(id), _start(location), _previous(location), _location(location) {}

    int getId() const { return _id; }
    const Vec2& getLocation() const { return _location; }
    // Where the finger was at the event before this one (at the began: the start location).
    const Vec2& getPreviousLocation() const { return _previous; }
    const Vec2& getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _location - _previous; }

    // The finger moved to `location`; the current location becomes the previous one.
    void moveTo(const Vec2& location) {
        _previous = _location;
        _location = location;
    }

private:
    int _id;
    Vec2 _start;
    Vec2 _previous;
    Vec2 _location;
};

}  // namespace engine
