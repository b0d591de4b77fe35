/*
 * Reads string arguments and makes string results for a call, both through the VM.
 */
#include "java/JavaCall.h"

#include "java/SimJavaVM.h"

namespace engine {

// An index past the last argument throws, since objectArg uses at().
std::string JavaCall::stringArg(size_t i) const { return _vm.stringValue(objectArg(i)); }

jvalue JavaCall::string(const std::string& utf8) const {
    jvalue v{};
    v.l = _vm.newString(_env, utf8);
    return v;
}

}  // namespace engine
