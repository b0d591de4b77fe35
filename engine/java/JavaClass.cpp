#include "java/JavaClass.h"

#include "java/JavaVmState.h"

namespace engine {

bool JavaClass::parseSignature(const std::string& signature, std::vector<std::string>& params, char& returns) {
    params.clear();
    if (signature.empty() || signature[0] != '(') return false;
    // One type starting at i; i ends past it.
    auto type = [&](size_t& i, char& code) {
        if (i >= signature.size()) return false;
        code = signature[i];
        size_t start = i;
        while (i < signature.size() && signature[i] == '[') ++i;
        if (i >= signature.size()) return false;
        char c = signature[i];
        if (c == 'L') {
            size_t end = signature.find(';', i);
            if (end == std::string::npos || end == i + 1) return false;
            i = end + 1;
        } else if (std::string("ZBCSIJFD").find(c) != std::string::npos || (c == 'V' && start == i)) {
            ++i;
        } else {
            return false;
        }
        return true;
    };
    size_t i = 1;
    while (i < signature.size() && signature[i] != ')') {
        char code = 0;
        size_t start = i;
        if (!type(i, code) || code == 'V') return false;
        params.push_back(signature.substr(start, i - start));
    }
    if (i >= signature.size()) return false;
    ++i;
    return type(i, returns) && i == signature.size();
}

JavaClass& JavaClass::addStaticMethod(const std::string& name, const std::string& signature, Handler handler) {
    return define(name, signature, std::move(handler), true);
}

JavaClass& JavaClass::addMethod(const std::string& name, const std::string& signature, Handler handler) {
    return define(name, signature, std::move(handler), false);
}

JavaClass& JavaClass::define(const std::string& name, const std::string& signature, Handler handler, bool isStatic) {
    std::vector<std::string> params;
    char returns = 'V';
    if (!parseSignature(signature, params, returns))
        javaVmDie("%s.%s: malformed signature \"%s\"", _name.c_str(), name.c_str(), signature.c_str());
    std::lock_guard<std::mutex> lock(_state.mutex);
    auto& slot = _methods[isStatic][{name, signature}];
    if (!slot) {
        slot = std::make_unique<Method>();
        slot->owner = this;
        slot->name = name;
        slot->signature = signature;
        slot->isStatic = isStatic;
        slot->params = std::move(params);
        slot->returns = returns;
        _state.methods.insert(slot.get());
    }
    slot->handler = std::move(handler);
    return *this;
}

void JavaClass::setMethodMissing(const std::string& name, bool missing) {
    std::lock_guard<std::mutex> lock(_state.mutex);
    if (missing)
        _missingMethods.insert(name);
    else
        _missingMethods.erase(name);
}

bool JavaClass::isMethodMissing(const std::string& name) const {
    std::lock_guard<std::mutex> lock(_state.mutex);
    return _missingMethods.count(name) != 0;
}

void JavaClass::setMissing(bool missing) {
    std::lock_guard<std::mutex> lock(_state.mutex);
    _missing = missing;
}

bool JavaClass::isMissing() const {
    std::lock_guard<std::mutex> lock(_state.mutex);
    return _missing;
}

const JavaClass::Method* JavaClass::findMethodLocked(const std::string& name, const std::string& signature,
                                                     bool isStatic) const {
    if (_missingMethods.count(name)) return nullptr;
    auto it = _methods[isStatic].find({name, signature});
    return it == _methods[isStatic].end() ? nullptr : it->second.get();
}

}  // namespace engine
