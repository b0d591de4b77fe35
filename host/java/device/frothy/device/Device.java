package frothy.device;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.List;

import com.common.alumn.AlumnAdapter;
import com.common.android.ads.jni.BannerAdsJni;
import com.common.android.ads.jni.CrosspromoAdsJni;
import com.common.android.ads.jni.InterstitialAdsJni;
import com.common.android.ads.jni.NativeBannerAdsJni;
import com.common.android.ads.jni.RectAdsJni;
import com.common.android.ads.jni.RewardedAdsJni;
import com.common.android.jni.AndroidAdManager;
import com.common.android.jni.VbSystemFunction;
import com.common.camera.CameraInterface;

/**
 * The device around the game on a real Java VM: the app's own thread, which reports to the
 * game through its natives, and the settings and answers the host gives it.
 *
 * What the device does of its own accord runs on its thread at game time: work is scheduled
 * for a moment of game time and the host calls advance(gameSeconds), which runs everything
 * due and returns when it has run. Nothing reads the wall clock, so a run is the same every
 * time. Every call the game makes, and every native the device calls, is logged for the host.
 */
public final class Device {
    private Device() {}

    private static final class Pending {
        final double due;
        final long order;
        final Runnable work;

        Pending(double due, long order, Runnable work) {
            this.due = due;
            this.order = order;
            this.work = work;
        }
    }

    private static final Object lock = new Object();
    private static double now;
    private static long order;
    private static final List<Pending> pending = new ArrayList<>();
    private static int runsAsked;
    private static boolean running;
    private static Thread thread;

    private static final List<String> calls = new ArrayList<>();

    private static String storage = "";
    private static boolean tablet;
    private static float density = 2.0f;
    private static String cameraPicture;
    private static boolean cameraFlag = true;
    private static String albumChoice;

    private static VbSystemFunction systemFunction;
    private static AndroidAdManager adManager;
    private static AdModel[] ads = new AdModel[0];
    private static RewardedAdsJni rewarded;

    /**
     * A fresh device (the camera's picture and the album's choice stay as set): loads the game's
     * library (its natives are found by their names), makes the bridge objects and hands them
     * over on the device's thread; returns when that has run.
     */
    public static void start(String storagePath, boolean isTablet, float densityScale) {
        System.loadLibrary("frothymix");
        synchronized (lock) {
            now = 0;
            order = 0;
            pending.clear();
            storage = storagePath;
            tablet = isTablet;
            density = densityScale;
            if (thread == null) {
                thread = new Thread(Device::loop, "device");
                thread.setDaemon(true);
                thread.start();
            }
        }
        synchronized (calls) {
            calls.clear();
        }
        systemFunction = new VbSystemFunction();
        adManager = new AndroidAdManager();
        rewarded = new RewardedAdsJni();
        ads = new AdModel[] {new BannerAdsJni().model, new RectAdsJni().model, new InterstitialAdsJni().model,
                             new CrosspromoAdsJni().model, rewarded.model, new NativeBannerAdsJni().model};
        VbSystemFunction system = systemFunction;
        schedule(0, () -> {
            nativeCalled("Java_com_common_android_jni_VbSystemFunction_nativeInit", "()V");
            system.nativeInit();
        });
        for (AdModel ad : ads) ad.handOver();
        AndroidAdManager manager = adManager;
        schedule(0, () -> {
            nativeCalled("Java_com_common_android_jni_AndroidAdManager_nativeInit", "()V");
            manager.nativeInit();
        });
        advance(gameTime());
    }

    /** Takes the system-function object and the older ads object back; returns when that has run. */
    public static void stop() {
        VbSystemFunction system = systemFunction;
        AndroidAdManager manager = adManager;
        if (system != null) {
            schedule(0, () -> {
                nativeCalled("Java_com_common_android_jni_VbSystemFunction_nativeDestroy", "()V");
                system.nativeDestroy();
                nativeCalled("Java_com_common_android_jni_AndroidAdManager_nativeDestroy", "()V");
                manager.nativeDestroy();
            });
        }
        advance(gameTime());
    }

    /** Runs `work` on the device's thread once game time reaches now + delay. */
    public static void schedule(double delay, Runnable work) {
        synchronized (lock) {
            pending.add(new Pending(now + Math.max(0, delay), order++, work));
        }
    }

    public static double gameTime() {
        synchronized (lock) {
            return now;
        }
    }

    /** Moves game time forward (never back) and runs what is due on the device's thread. */
    public static void advance(double gameSeconds) {
        synchronized (lock) {
            now = Math.max(now, gameSeconds);
            runsAsked++;
            lock.notifyAll();
            boolean interrupted = false;
            while (runsAsked > 0 || running) {
                try {
                    lock.wait();
                } catch (InterruptedException e) {
                    interrupted = true;
                }
            }
            if (interrupted) Thread.currentThread().interrupt();
        }
    }

    private static void loop() {
        for (;;) {
            synchronized (lock) {
                while (runsAsked == 0) {
                    try {
                        lock.wait();
                    } catch (InterruptedException e) {
                        return;
                    }
                }
                runsAsked = 0;
                running = true;
            }
            try {
                runDue();
            } finally {
                synchronized (lock) {
                    running = false;
                    lock.notifyAll();
                }
            }
        }
    }

    // Earliest first, in the order scheduled among equals; work scheduled meanwhile and due
    // already runs in the same pass.
    private static void runDue() {
        for (;;) {
            Pending next = null;
            synchronized (lock) {
                for (Pending p : pending) {
                    if (p.due > now) continue;
                    if (next == null || p.due < next.due || (p.due == next.due && p.order < next.order)) next = p;
                }
                if (next == null) return;
                pending.remove(next);
            }
            try {
                next.work.run();
            } catch (RuntimeException | Error e) {
                System.err.println("Java side: " + e);
            }
        }
    }

    // --- the call log -------------------------------------------------------------------

    private static final char SEPARATOR = '\u001f';

    /** The game called a Java method of the device. */
    public static void called(String className, String method, String signature, Object... args) {
        log("J", className, method, signature, args);
    }

    /** The device is about to call one of the game's natives. */
    public static void nativeCalled(String symbol, String signature, Object... args) {
        log("N", "", symbol, signature, args);
    }

    private static void log(String kind, String className, String method, String signature, Object[] args) {
        StringBuilder line = new StringBuilder(kind);
        for (String field : new String[] {className, method, signature}) line.append(SEPARATOR).append(field);
        for (Object arg : args) line.append(SEPARATOR).append(render(arg));
        synchronized (calls) {
            calls.add(line.toString());
        }
    }

    private static String render(Object arg) {
        if (arg == null) return "null";
        if (!(arg instanceof String)) return String.valueOf(arg);
        StringBuilder out = new StringBuilder("\"");
        for (char c : ((String) arg).toCharArray()) {
            if (c == '"' || c == '\\') out.append('\\');
            out.append(c);
        }
        return out.append('"').toString();
    }

    /**
     * The calls logged since the last take, oldest first: kind ("J" a Java method, "N" a
     * native), class, method or symbol, signature and the rendered arguments, separated by
     * U+001F.
     */
    public static String[] takeCalls() {
        synchronized (calls) {
            String[] out = calls.toArray(new String[0]);
            calls.clear();
            return out;
        }
    }

    // --- what the host sets and asks for ------------------------------------------------

    public static String storagePath() {
        synchronized (lock) {
            return storage;
        }
    }

    public static boolean isTablet() {
        synchronized (lock) {
            return tablet;
        }
    }

    public static float densityScale() {
        synchronized (lock) {
            return density;
        }
    }

    /** The mail app reads the attachment when it opens, so it is copied at once into <storage>/outbox. */
    public static void sendEmail(String subject, String body, String file) {
        try {
            Path outbox = Paths.get(storagePath(), "outbox");
            Files.createDirectories(outbox);
            Path source = Paths.get(file);
            Files.copy(source, outbox.resolve(source.getFileName()), StandardCopyOption.REPLACE_EXISTING);
        } catch (IOException | RuntimeException e) {
            System.err.println("Java side: the e-mail attachment " + file + " could not be copied: " + e);
        }
    }

    /** The file that a capture reports as saved, and its flag; null: a capture reports nothing. */
    public static void setCameraPicture(String path, boolean flag) {
        synchronized (lock) {
            cameraPicture = path;
            cameraFlag = flag;
        }
    }

    public static String cameraPicture() {
        synchronized (lock) {
            return cameraPicture;
        }
    }

    public static boolean cameraFlag() {
        synchronized (lock) {
            return cameraFlag;
        }
    }

    /** The picture the player chooses each time the album opens; null cancels. */
    public static void setAlbumChoice(String path) {
        synchronized (lock) {
            albumChoice = path;
        }
    }

    public static String albumChoice() {
        synchronized (lock) {
            return albumChoice;
        }
    }

    /** A camera picture reported at the next advance, whether or not one was asked for. */
    public static void deliverCameraPicture(String path, boolean flag) {
        CameraInterface.report(path, flag);
    }

    /** An album choice reported at the next advance. */
    public static void deliverAlbumChoice(String path) {
        AlumnAdapter.report(path);
    }

    /** The ad kind named "banner", "rect", "interstitial", "crosspromo", "rewarded" or "native". */
    public static AdModel ad(String kind) {
        for (AdModel ad : ads)
            if (ad.kindName().equals(kind)) return ad;
        return null;
    }

    /** "fill", "nofill", "fail" (with the error text) or "open" for `seconds`; false for an unknown kind or mode. */
    public static boolean setAdAnswer(String kind, String mode, String error, double seconds) {
        AdModel ad = ad(kind);
        return ad != null && ad.setAnswer(mode, error, seconds);
    }

    /** The player taps the ad of the kind. */
    public static boolean clickAd(String kind) {
        AdModel ad = ad(kind);
        if (ad == null) return false;
        ad.click();
        return true;
    }

    /** The rewarded ad grants its reward. */
    public static void rewardAd(String item, int amount, boolean success) {
        rewarded.grant(item, amount, success);
    }
}
