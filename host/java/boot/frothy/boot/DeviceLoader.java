package frothy.boot;

import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.UncheckedIOException;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.jar.JarEntry;
import java.util.jar.JarFile;

/**
 * The system class loader of a run on a real Java VM: it defines every class of the device's
 * jar (named by the property frothy.device.jar) itself, so that the game's FindClass and the
 * device's own code see one and the same class. A method marked missing before its class is
 * first loaded is left out of the class, as on a device whose Java code lacks it.
 */
public final class DeviceLoader extends ClassLoader {
    static {
        registerAsParallelCapable();
    }

    private static final Set<String> missing = ConcurrentHashMap.newKeySet();
    private static volatile DeviceLoader instance;

    private final JarFile jar;

    public DeviceLoader(ClassLoader parent) {
        super(parent);
        try {
            jar = new JarFile(System.getProperty("frothy.device.jar"));
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
        instance = this;
    }

    /**
     * From now on `method` (every overload) of the class (slash form) is missing. False when
     * the class is loaded already: a loaded class keeps its methods.
     */
    public static boolean markMissing(String className, String method) {
        DeviceLoader loader = instance;
        if (loader == null) return false;
        String name = className.replace('/', '.');
        synchronized (loader.getClassLoadingLock(name)) {
            if (loader.findLoadedClass(name) != null) return false;
            missing.add(className.replace('.', '/') + "." + method);
            return true;
        }
    }

    @Override
    protected Class<?> loadClass(String name, boolean resolve) throws ClassNotFoundException {
        synchronized (getClassLoadingLock(name)) {
            Class<?> c = findLoadedClass(name);
            if (c == null) {
                String path = name.replace('.', '/');
                JarEntry entry = jar.getJarEntry(path + ".class");
                if (entry == null) return super.loadClass(name, resolve);
                byte[] bytes;
                try (InputStream in = jar.getInputStream(entry)) {
                    bytes = withoutMissing(in.readAllBytes(), path);
                } catch (IOException e) {
                    throw new ClassNotFoundException(name, e);
                }
                c = defineClass(name, bytes, 0, bytes.length);
            }
            if (resolve) resolveClass(c);
            return c;
        }
    }

    // The class file with the methods marked missing left out.
    private static byte[] withoutMissing(byte[] classFile, String path) throws IOException {
        boolean any = false;
        for (String m : missing) any |= m.startsWith(path + ".");
        if (!any) return classFile;
        DataInputStream in = new DataInputStream(new ByteArrayInputStream(classFile));
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        DataOutputStream out = new DataOutputStream(bytes);
        copy(in, out, 8);  // magic, minor and major version
        int poolCount = in.readUnsignedShort();
        out.writeShort(poolCount);
        String[] utf8 = new String[poolCount];
        for (int i = 1; i < poolCount; i++) {
            int tag = in.readUnsignedByte();
            out.writeByte(tag);
            switch (tag) {
                case 1:
                    utf8[i] = in.readUTF();
                    out.writeUTF(utf8[i]);
                    break;
                case 5: case 6:  // long and double take two entries
                    copy(in, out, 8);
                    i++;
                    break;
                case 7: case 8: case 16: case 19: case 20:
                    copy(in, out, 2);
                    break;
                case 15:
                    copy(in, out, 3);
                    break;
                case 3: case 4: case 9: case 10: case 11: case 12: case 17: case 18:
                    copy(in, out, 4);
                    break;
                default:
                    throw new IOException(path + ": constant pool tag " + tag);
            }
        }
        copy(in, out, 6);  // access, this class, super class
        int interfaces = in.readUnsignedShort();
        out.writeShort(interfaces);
        copy(in, out, 2 * interfaces);
        int fields = in.readUnsignedShort();
        out.writeShort(fields);
        for (int i = 0; i < fields; i++) copyMember(in, out);
        int methods = in.readUnsignedShort();
        ByteArrayOutputStream kept = new ByteArrayOutputStream();
        DataOutputStream keptOut = new DataOutputStream(kept);
        int keptCount = 0;
        for (int i = 0; i < methods; i++) {
            ByteArrayOutputStream one = new ByteArrayOutputStream();
            DataOutputStream oneOut = new DataOutputStream(one);
            int nameIndex = copyMember(in, oneOut);
            if (missing.contains(path + "." + utf8[nameIndex])) continue;
            one.writeTo(keptOut);
            keptCount++;
        }
        out.writeShort(keptCount);
        kept.writeTo(out);
        out.write(in.readAllBytes());  // the class's attributes
        return bytes.toByteArray();
    }

    // A field or method: access, name, descriptor and attributes. Returns the name's index.
    private static int copyMember(DataInputStream in, DataOutputStream out) throws IOException {
        int access = in.readUnsignedShort();
        int name = in.readUnsignedShort();
        out.writeShort(access);
        out.writeShort(name);
        copy(in, out, 2);
        int attributes = in.readUnsignedShort();
        out.writeShort(attributes);
        for (int i = 0; i < attributes; i++) {
            copy(in, out, 2);
            int length = in.readInt();
            out.writeInt(length);
            copy(in, out, length);
        }
        return name;
    }

    private static void copy(DataInputStream in, DataOutputStream out, int count) throws IOException {
        byte[] b = new byte[count];
        in.readFully(b);
        out.write(b);
    }
}
