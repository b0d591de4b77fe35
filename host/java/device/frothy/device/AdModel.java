package frothy.device;

import java.util.function.Consumer;

/**
 * What one ad kind's bridge object does: loads when asked (failing with "no fill" unless the
 * answer says otherwise) and reports Loaded, Failed, Clicked, Expanded and Collapsed through
 * its class's natives on the device's thread. A banner-like ad that is not loaded loads when
 * asked to show; a full-screen one answers false and loads.
 */
public final class AdModel {
    private final String javaName;
    private final String eventKind;
    private final String kindName;
    private final boolean fullScreen;
    private final Runnable init;
    private final Runnable loaded;
    private final Consumer<String> failed;
    private final Runnable clicked;
    private final Runnable expanded;
    private final Runnable collapsed;

    private String result = "nofill";
    private String error = "";
    private double openSeconds;
    private boolean isLoaded;
    private boolean loading;
    private boolean open;
    private boolean wanted;
    private boolean visible = true;
    private boolean autoShow;

    public AdModel(String javaName, String eventKind, String kindName, boolean fullScreen, Runnable init,
                   Runnable loaded, Consumer<String> failed, Runnable clicked, Runnable expanded,
                   Runnable collapsed) {
        this.javaName = javaName;
        this.eventKind = eventKind;
        this.kindName = kindName;
        this.fullScreen = fullScreen;
        this.init = init;
        this.loaded = loaded;
        this.failed = failed;
        this.clicked = clicked;
        this.expanded = expanded;
        this.collapsed = collapsed;
    }

    public String kindName() {
        return kindName;
    }

    public String className() {
        return "com/common/android/ads/jni/" + javaName;
    }

    /** "Java_com_common_android_ads_jni_<Class>_nativeOn<Kind><event>". */
    public String nativeName(String event) {
        return "Java_com_common_android_ads_jni_" + javaName + "_nativeOn" + eventKind + event;
    }

    synchronized boolean setAnswer(String mode, String failure, double seconds) {
        switch (mode) {
            case "fill": case "nofill": case "fail": case "open": break;
            default: return false;
        }
        result = mode.equals("open") ? "fill" : mode;
        error = failure == null ? "" : failure;
        openSeconds = mode.equals("open") ? seconds : 0;
        return true;
    }

    /** Whether a load fills, and the failure text when it does not. */
    public synchronized boolean fills() {
        return result.equals("fill");
    }

    public synchronized String failureText() {
        return result.equals("fail") ? error : "no fill";
    }

    void handOver() {
        Device.schedule(0, () -> {
            Device.nativeCalled("Java_com_common_android_ads_jni_" + javaName + "_nativeInit", "()V");
            init.run();
        });
    }

    public void preload() {
        Device.called(className(), "preload", "()V");
        load();
    }

    public void setAutoShow(boolean on) {
        Device.called(className(), "setAutoShow", "(Z)V", on);
        synchronized (this) {
            autoShow = on;
        }
    }

    public boolean showFullScreen() {
        Device.called(className(), "show", "()Z");
        boolean opened = false;
        boolean needsLoad = false;
        double seconds = 0;
        synchronized (this) {
            if (!open && isLoaded) {
                isLoaded = false;
                open = opened = true;
                seconds = openSeconds;
            } else {
                needsLoad = !open;
            }
        }
        if (needsLoad) load();
        if (opened) {
            deliver(0, "Expanded", expanded);
            deliver(seconds, "Collapsed", collapsed);
        }
        return opened;
    }

    public void showPlaced() {
        Device.called(className(), "show", "()V");
        boolean needsLoad;
        synchronized (this) {
            wanted = true;
            needsLoad = !isLoaded;
        }
        if (needsLoad) load();
    }

    public void setVisible(boolean on) {
        Device.called(className(), "setVisible", "(Z)V", on);
        synchronized (this) {
            visible = on;
        }
    }

    public void remove() {
        Device.called(className(), "remove", "()V");
        synchronized (this) {
            wanted = false;
        }
    }

    /** A banner-like ad asked to show, loaded and visible. */
    public synchronized boolean isOnScreen() {
        return !fullScreen && wanted && isLoaded && visible;
    }

    /** Clicked; a banner-like ad then opens its page and closes it after the open time. */
    void click() {
        deliver(0, "Clicked", clicked);
        if (fullScreen) return;
        double seconds;
        synchronized (this) {
            seconds = openSeconds;
        }
        deliver(0, "Expanded", expanded);
        deliver(seconds, "Collapsed", collapsed);
    }

    private void load() {
        boolean filled;
        String text;
        synchronized (this) {
            if (isLoaded || loading) return;
            loading = true;
            filled = result.equals("fill");
            text = result.equals("fail") ? error : "no fill";
        }
        Device.schedule(0, () -> {
            synchronized (this) {
                loading = false;
                isLoaded = filled;
                if (filled && autoShow && !fullScreen) wanted = true;
            }
            if (filled) {
                Device.nativeCalled(nativeName("Loaded"), "()V");
                loaded.run();
            } else {
                Device.nativeCalled(nativeName("Failed"), "(Ljava/lang/String;)V", text);
                failed.accept(text);
            }
        });
    }

    private void deliver(double delay, String event, Runnable report) {
        Device.schedule(delay, () -> {
            if (event.equals("Collapsed")) {
                synchronized (this) {
                    open = false;
                }
            }
            Device.nativeCalled(nativeName(event), "()V");
            report.run();
        });
    }
}
