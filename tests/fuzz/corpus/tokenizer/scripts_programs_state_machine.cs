// A monster's behaviour as a state machine: each state is a class behind an
// interface, the machine keeps them by name, runs the current one each tick
// and changes state when a state asks for it, with enter and exit hooks.
using System.Collections.Generic;
interface IState {
    void Enter(Monster m);
    string Tick(Monster m);
    void Exit(Monster m);
}

class Monster {
    public int hp = 10;
    public int distance = 9;
    public List<string> log = new List<string>();
}

class Idle : IState {
    public void Enter(Monster m) { m.log.Add("idle"); }
    public string Tick(Monster m) { return m.distance < 6 ? "chase" : null; }
    public void Exit(Monster m) { }
}

class Chase : IState {
    public int steps = 0;
    public void Enter(Monster m) { m.log.Add("chase"); steps = 0; }
    public string Tick(Monster m) {
        m.distance -= 2;
        steps++;
        if (m.hp < 4) return "flee";
        return m.distance <= 1 ? "attack" : null;
    }
    public void Exit(Monster m) { m.log.Add("steps:" + steps); }
}

class Attack : IState {
    public void Enter(Monster m) { m.log.Add("attack"); }
    public string Tick(Monster m) {
        m.hp -= 3;
        return m.hp < 4 ? "flee" : null;
    }
    public void Exit(Monster m) { }
}

class Flee : IState {
    public void Enter(Monster m) { m.log.Add("flee"); }
    public string Tick(Monster m) {
        m.distance += 3;
        return m.distance > 8 ? "idle" : null;
    }
    public void Exit(Monster m) { m.hp += 5; }
}

class Machine {
    Dictionary<string, IState> states = new Dictionary<string, IState>();
    IState current;
    public string currentName = "";

    public void Add(string name, IState state) { states.Add(name, state); }

    public void Change(string name, Monster m) {
        if (current != null) current.Exit(m);
        current = states[name];
        currentName = name;
        current.Enter(m);
    }

    public void Tick(Monster m) {
        string next = current.Tick(m);
        if (next != null) Change(next, m);
    }
}

class Program {
    static void Main() {
        Monster m = new Monster();
        Machine machine = new Machine();
        machine.Add("idle", new Idle());
        machine.Add("chase", new Chase());
        machine.Add("attack", new Attack());
        machine.Add("flee", new Flee());
        machine.Change("idle", m);
        for (int tick = 0; tick < 12; tick++) {
            if (tick == 2) m.distance = 5;
            machine.Tick(m);
        }
        trace(machine.currentName, m.hp, m.distance); // expect: trace:idle,6,10
        trace(string.Join(" ", m.log.ToArray())); // expect: trace:idle chase steps:2 attack flee idle
    }
}
