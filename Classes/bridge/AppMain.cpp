#include <jni.h>

#include "base/Log.h"
#include "frame/GameApp.h"

// The engine's start-up on the Java side calls this once; from then on the engine talks to the
// application object, which it finds itself.
extern "C" JNIEXPORT void JNICALL android_app_init(JNIEnv*, jobject) {
    engine::logPrint(engine::LogPriority::Debug, "main", "android_app_init");
    new GameApp();
}
