// Uses a class of the other file before that file is compiled.
class Program
{
    static void Main()
    {
        Inventory bag = new Inventory(2);
        bag.Add("apple");
        bag.Add("pear");
        trace(bag.Add("plum"), bag.Count, Inventory.Made); // expect: trace:False,2,1
    }
}
