// differs from C#: C# refuses a string variable in an int array when it compiles; the engine, which does not know a variable's type then, refuses it when the element is stored.
class Program {
    static void Main() {
        string s = "two";
        int[] a = new int[] { 1, s }; // expect runtime error: System.InvalidCastException: Object cannot be stored in an array of this type.
        trace(a[0]);
    }
}
