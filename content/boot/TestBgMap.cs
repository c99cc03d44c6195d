// The boot script of the default content: the hot-update loader panel.
// A deployment's own boot script loads the downloaded scripts when a script
// behaviour asks for a class; this one has no script bundle to load from,
// so it reports each class asked for and leaves it missing.
class TestBgMap
{
    public object gameObject;
    public DynScirptBehaviour dsb;

    void ScriptAwake()
    {
        Main.LogServer("TestBgMap", "the loader panel is up", "");
    }

    void LoadScript(string name)
    {
        Main.LogServer("TestBgMap", "no script bundle carries", name);
    }
}
