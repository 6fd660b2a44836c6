package com.morvelt.utils;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.io.StringReader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardOpenOption;
import java.time.Instant;
import java.util.HashMap;
import java.util.Locale;
import java.util.Map;
import java.util.Properties;

/**
 * The desktop side of the game's platform services. The game hosts this
 * class in its own JVM and calls it on its main thread only, so nothing here
 * needs locking. There is no ad network, share sheet or games service on the
 * desktop: those calls do nothing or the nearest local thing.
 */
public final class NativeUtils {
    private NativeUtils() {}

    // The game's settings store, registered by the game (RegisterNatives).
    static native int storeGetInt(String key);
    static native void storeSetInt(String key, int value);
    static native boolean storeGetBool(String key);
    static native void storeSetBool(String key, boolean value);
    static native String storeGetString(String key);
    static native void storeSetString(String key, String value);
    static native boolean storeFlush();
    // Files of the game: its data folder and its asset search.
    static native String dataPath(String name);
    static native String assetPath(String name);

    /** Coins a watched rewarded video earns. */
    static final int REWARD_COINS = 5;
    static final String SHARE_TEXT =
        "I'm building bridges that trucks and trains can cross in Spanwright. Can you beat my levels?";

    // Seconds a simulated rewarded video lasts; 0 when no video is offered.
    private static double rewardSeconds = 0;
    private static long rewardDueNanos = 0;
    private static boolean rewardPlaying = false;

    private static String language = "en";
    private static final Map<String, Properties> texts = new HashMap<>();

    /** Called by the game once its natives are registered. */
    public static void hostStarted() {
        language = languageFor(System.getenv("LC_ALL"), System.getenv("LC_MESSAGES"), System.getenv("LANG"));
        rewardSeconds = rewardSetting(System.getenv("SPANWRIGHT_REWARD_VIDEO"));
        rewardPlaying = false;
        // A video is "ready" exactly while the simulation is switched on.
        storeSetBool("RewardVideoCached", rewardSeconds > 0);
        storeFlush();
    }

    /** Called by the game every frame. */
    public static void onFrame() {
        if (rewardPlaying && System.nanoTime() - rewardDueNanos >= 0) {
            rewardPlaying = false;
            storeSetInt("currentCoins", storeGetInt("currentCoins") + REWARD_COINS);
            storeSetBool("RewardVideoCached", true);
            storeFlush();
            System.out.println("Simulated rewarded video finished: " + REWARD_COINS + " coins granted.");
        }
    }

    // --- Texts ---

    public static String getLocalizedString(byte[] key) {
        if (key == null) return null;
        return textIn(language, new String(key, StandardCharsets.UTF_8));
    }

    /** The text of `name` in the language `code`, English filling any gap. */
    static String textIn(String code, String name) {
        String text = textsFor(code).getProperty(name);
        if (text == null && !code.equals("en")) text = textsFor("en").getProperty(name);
        return text;
    }

    /** The language of the player's locale (LC_ALL, then LC_MESSAGES, then LANG); English by default. */
    static String languageFor(String lcAll, String lcMessages, String lang) {
        String locale = firstSet(lcAll, lcMessages, lang);
        if (locale == null) return "en";
        int end = locale.length();
        for (char stop : new char[] {'_', '.', '@', '-'}) {
            int at = locale.indexOf(stop);
            if (at >= 0 && at < end) end = at;
        }
        String code = locale.substring(0, end).toLowerCase(Locale.ROOT);
        if (code.isEmpty() || code.equals("c") || code.equals("posix") || !code.matches("[a-z]{2,3}")) return "en";
        if (!code.equals("en") && assetPath(textsFile(code)).isEmpty()) return "en";
        return code;
    }

    private static String firstSet(String... values) {
        for (String v : values) {
            if (v != null && !v.isEmpty()) return v;
        }
        return null;
    }

    private static String textsFile(String code) {
        return "texts/strings_" + code + ".properties";
    }

    // Our texts files are a few kilobytes. One far larger is not ours, and
    // reading it would take the whole heap.
    static final int MAX_TEXTS_BYTES = 1 << 20;

    // Each file is read once, whether it could be read or not.
    private static Properties textsFor(String code) {
        Properties p = texts.get(code);
        if (p != null) return p;
        p = new Properties();
        texts.put(code, p);
        String path = assetPath(textsFile(code));
        if (path.isEmpty()) return p;
        try (InputStream in = Files.newInputStream(Paths.get(path))) {
            // Read up to the limit only: a device or a pipe has no size to ask for.
            byte[] bytes = in.readNBytes(MAX_TEXTS_BYTES + 1);
            if (bytes.length > MAX_TEXTS_BYTES) {
                System.err.println("spanwright: the texts " + path + " are larger than " + MAX_TEXTS_BYTES
                                   + " bytes; not read");
                return p;
            }
            p.load(new StringReader(new String(bytes, StandardCharsets.UTF_8)));
        } catch (IOException | IllegalArgumentException e) {
            p.clear();
            System.err.println("spanwright: cannot read the texts " + path + ": " + e.getMessage());
        }
        return p;
    }

    // --- Sharing ---

    public static void showShare(String what, long value) {
        if (copyToClipboard(SHARE_TEXT)) {
            System.out.println("Copied to the clipboard: " + SHARE_TEXT);
        } else {
            System.out.println("Share: " + SHARE_TEXT);
        }
    }

    private static boolean copyToClipboard(String text) {
        if (isEmpty(System.getenv("DISPLAY")) && isEmpty(System.getenv("WAYLAND_DISPLAY"))) return false;
        String[][] tools = {{"xclip", "-selection", "clipboard"}, {"xsel", "--clipboard", "--input"}};
        for (String[] tool : tools) {
            if (onPath(tool[0]) == null) continue;
            try {
                ProcessBuilder pb = new ProcessBuilder(tool);
                pb.redirectOutput(ProcessBuilder.Redirect.DISCARD);
                pb.redirectError(ProcessBuilder.Redirect.DISCARD);
                Process process = pb.start();
                // The tool keeps serving the clipboard after we leave; never wait for it.
                try (OutputStream out = process.getOutputStream()) {
                    out.write(text.getBytes(StandardCharsets.UTF_8));
                }
                return true;
            } catch (IOException e) {
                // Try the next tool, or print instead.
            }
        }
        return false;
    }

    private static Path onPath(String program) {
        String path = System.getenv("PATH");
        if (path == null) return null;
        for (String dir : path.split(":")) {
            if (dir.isEmpty()) continue;
            Path candidate = Paths.get(dir, program);
            if (Files.isExecutable(candidate)) return candidate;
        }
        return null;
    }

    private static boolean isEmpty(String s) {
        return s == null || s.isEmpty();
    }

    // --- Ads and rewarded videos ---

    /** The desktop shows no ads. */
    public static void showAd(String what, int kind) {}

    public static void hideAd(String what, int kind) {}

    public static void initAd() {}

    public static void showRewards() {
        if (rewardSeconds <= 0 || rewardPlaying) return;
        rewardPlaying = true;
        rewardDueNanos = System.nanoTime() + (long) (rewardSeconds * 1e9);
        storeSetBool("RewardVideoCached", false);
        storeFlush();
        System.out.println("Simulated rewarded video playing for " + rewardSeconds + " s.");
    }

    /** SPANWRIGHT_REWARD_VIDEO: seconds of a simulated video; unset, 0 or not a number: none. */
    static double rewardSetting(String value) {
        if (isEmpty(value)) return 0;
        try {
            double seconds = Double.parseDouble(value.trim());
            if (seconds > 0 && seconds <= 3600) return seconds;
        } catch (NumberFormatException e) {
            // reported below
        }
        if (!value.trim().equals("0")) {
            System.err.println("spanwright: SPANWRIGHT_REWARD_VIDEO=" + value
                + " is not a number of seconds (0 < s <= 3600); no rewarded video.");
        }
        return 0;
    }

    // --- Analytics, kept in the data folder and never sent anywhere ---

    public static void SubmitAnaltyics(String event, long level) {
        record(event, level);
        if (level > storeGetInt("lastlevelcomplete") && level <= Integer.MAX_VALUE) {
            storeSetInt("lastlevelcomplete", (int) level);
            storeFlush();
        }
    }

    public static void SubmitLevelDrop(String event, long level) {
        record(event, level);
    }

    static final String ANALYTICS_FILE = "analytics.jsonl";

    private static void record(String event, long level) {
        String path = dataPath(ANALYTICS_FILE);
        if (path.isEmpty()) return;
        String line = "{\"event\":" + jsonString(event == null ? "" : event) + ",\"level\":" + level
            + ",\"time\":\"" + Instant.now() + "\"}\n";
        try {
            Files.write(Paths.get(path), line.getBytes(StandardCharsets.UTF_8),
                StandardOpenOption.CREATE, StandardOpenOption.APPEND);
        } catch (IOException e) {
            System.err.println("spanwright: cannot record the event in " + path + ": " + e.getMessage());
        }
    }

    static String jsonString(String s) {
        StringBuilder b = new StringBuilder("\"");
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            if (c == '"' || c == '\\') {
                b.append('\\').append(c);
            } else if (c < 0x20) {
                b.append(String.format("\\u%04x", (int) c));
            } else {
                b.append(c);
            }
        }
        return b.append('"').toString();
    }

    // --- Games service: none on the desktop ---

    public static void signIn() {}

    public static void signOut() {}

    public static boolean isSignedIn() {
        return false;
    }

    public static void submitScore(String leaderboard, long score) {}

    public static void unlockAchievement(String achievement) {}

    public static void showAchievements() {}

    public static void showLeaderboards() {}
}
