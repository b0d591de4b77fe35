#pragma once

#include <jni.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class JavaCall;
struct JavaVmState;

// A class of the simulated Java side: its name in slash form and the methods the game may
// look up. A method made "missing" (or the whole class) fails its lookup as on a device whose
// Java code lacks it.
class JavaClass {
public:
    // Runs on the thread that called the method; returns the result (zero for void).
    using Handler = std::function<jvalue(JavaCall&)>;

    struct Method {
        JavaClass* owner = nullptr;
        std::string name;
        std::string signature;
        bool isStatic = false;
        std::vector<std::string> params;  // one type per parameter: "Z", "Ljava/lang/String;", "[I"
        char returns = 'V';               // Z B C S I J F D L [ or V
        Handler handler;
    };

    JavaClass(std::string name, JavaVmState& state) : _name(std::move(name)), _state(state) {}
    JavaClass(const JavaClass&) = delete;
    JavaClass& operator=(const JavaClass&) = delete;

    const std::string& name() const { return _name; }

    // Defining a method again replaces its handler; its method ID stays the same.
    JavaClass& addStaticMethod(const std::string& name, const std::string& signature, Handler handler);
    JavaClass& addMethod(const std::string& name, const std::string& signature, Handler handler);

    // Every overload of the name, static or not.
    void setMethodMissing(const std::string& name, bool missing = true);
    bool isMethodMissing(const std::string& name) const;
    void setMissing(bool missing = true);
    bool isMissing() const;

    // The VM's lock must be held for these two. Null when there is no such method or it is missing.
    const Method* findMethodLocked(const std::string& name, const std::string& signature, bool isStatic) const;
    bool isMissingLocked() const { return _missing; }

    // Parses "(ZLjava/lang/String;)V" into parameter types and the return code; false if malformed.
    static bool parseSignature(const std::string& signature, std::vector<std::string>& params, char& returns);

private:
    JavaClass& define(const std::string& name, const std::string& signature, Handler handler, bool isStatic);

    std::string _name;
    JavaVmState& _state;
    std::map<std::pair<std::string, std::string>, std::unique_ptr<Method>> _methods[2];  // [instance, static]
    std::set<std::string> _missingMethods;
    bool _missing = false;
};

}  // namespace engine
