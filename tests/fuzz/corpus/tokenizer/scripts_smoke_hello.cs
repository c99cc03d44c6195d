class Program { static void Main() { trace("hi", 1 + 2); } } // expect: trace:hi,3
