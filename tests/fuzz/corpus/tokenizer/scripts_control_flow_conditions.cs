// if/else chains, the conditional operator, and && and || that stop early.
class Program {
    static int calls = 0;
    static bool Touch(bool v) { calls++; return v; }
    static string Grade(int score) {
        if (score >= 90) return "A";
        else if (score >= 70) return "B";
        else return "C";
    }
    static void Main() {
        trace(Grade(95), Grade(70), Grade(3)); // expect: trace:A,B,C
        int x = 4;
        trace(x > 3 ? "big" : "small", x == 4 && x != 5, !(x > 3)); // expect: trace:big,True,False
        bool r = Touch(false) && Touch(true);
        bool q = Touch(true) || Touch(true);
        trace(r, q, calls); // expect: trace:False,True,2
    }
}
