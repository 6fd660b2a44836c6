package spanwright.test;

import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.util.Properties;

/** Static methods the bridge tests call: each shows one way a call can go. */
public final class JniProbe {
    private JniProbe() {}

    static String lastText = "";
    static long lastLong = 0;
    static int lastInt = 0;
    static int calls = 0;

    public static void touch() {
        calls++;
    }

    public static int callCount() {
        return calls;
    }

    public static void take(String text, long value) {
        lastText = text;
        lastLong = value;
        calls++;
    }

    public static void takeInt(String text, int value) {
        lastText = text;
        lastInt = value;
        calls++;
    }

    public static String lastText() {
        return lastText;
    }

    public static long lastLong() {
        return lastLong;
    }

    public static int lastInt() {
        return lastInt;
    }

    public static boolean isTrue() {
        return true;
    }

    public static int answer() {
        return 42;
    }

    public static String nothing() {
        return null;
    }

    public static String nothingFor(byte[] key) {
        return null;
    }

    public static String echo(String text) {
        return text;
    }

    /** The bytes as received, in hex, with their count: proves no terminator and no recoding. */
    public static String hexOf(byte[] bytes) {
        StringBuilder b = new StringBuilder();
        b.append(bytes.length).append(':');
        for (byte x : bytes) b.append(String.format("%02x", x & 0xff));
        return b.toString();
    }

    /** The UTF-16 units of a string, in hex. */
    public static String unitsOf(String text) {
        StringBuilder b = new StringBuilder();
        for (int i = 0; i < text.length(); i++) {
            if (i > 0) b.append(' ');
            b.append(String.format("%04x", (int) text.charAt(i)));
        }
        return b.toString();
    }

    public static String fromUnits(String hex) {
        StringBuilder b = new StringBuilder();
        for (String unit : hex.split(" ")) b.append((char) Integer.parseInt(unit, 16));
        return b.toString();
    }

    public static int fails() {
        throw new IllegalStateException("probe failure");
    }

    public static String utf8Of(String text) {
        return hexOf(text.getBytes(StandardCharsets.UTF_8));
    }

    /** What java.util.Properties reads from UTF-8 bytes: per entry the key, U+0001, the value, U+0002. */
    public static String propertiesOf(byte[] bytes) throws IOException {
        Properties p = new Properties();
        p.load(new InputStreamReader(new ByteArrayInputStream(bytes), StandardCharsets.UTF_8));
        StringBuilder b = new StringBuilder();
        for (String key : p.stringPropertyNames()) {
            b.append(key).append('\u0001').append(p.getProperty(key)).append('\u0002');
        }
        return b.toString();
    }
}
