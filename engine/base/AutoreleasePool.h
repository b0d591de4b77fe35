#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// Holds the references handed over by `autorelease` until the end of the frame.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();

    void addObject(Ref* object);
    // Releases every held reference; objects autoreleased while draining wait for the next drain.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

}  // namespace engine
