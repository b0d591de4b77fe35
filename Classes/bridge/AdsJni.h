#pragma once

#include "bridge/JavaBridgeObject.h"
#include "frame/AdsManager.h"

// The bridge objects of the six ad kinds (package com.common.android.ads.jni), each handed over
// by its class's nativeInit. The classes' nativeOn... events are passed to AdsManager on the
// engine thread.
class AdsJni {
public:
    static JavaBridgeObject& object(ADS_TYPE kind);
    // The Java class's short name, "BannerAdsJni", for log lines.
    static const char* className(ADS_TYPE kind);
};
