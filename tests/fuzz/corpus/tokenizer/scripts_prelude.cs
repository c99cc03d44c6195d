// Compiled with every script test when it runs as real C# (mcs and mono):
// trace prints as the engine's trace does, "trace:" and the values' texts
// joined by ",", "null" for none. The run uses the invariant culture, so
// numbers and dates print as the engine prints them.
using System;
using System.Text;

public static class ZokaPrelude {
    public static void trace(params object[] values) {
        StringBuilder line = new StringBuilder("trace:");
        if (values == null) {
            line.Append("null");
        } else {
            for (int i = 0; i < values.Length; i++) {
                if (i > 0) line.Append(',');
                line.Append(values[i] == null ? "null" : values[i].ToString());
            }
        }
        Console.WriteLine(line.ToString());
    }
}
