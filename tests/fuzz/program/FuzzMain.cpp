// One libFuzzer program per loader; FROTHY_FUZZ_ENTRY names its entry in FuzzTargets.h.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::FROTHY_FUZZ_ENTRY(data, size); }
