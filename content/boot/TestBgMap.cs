// The boot script of the default content: the hot-update loader panel.
// When a script behaviour asks for a class, it compiles the text asset of
// that name from the downloaded script bundle and marks the class loaded;
// without a bundle, or without the asset, it reports the class missing.
// Each frame it takes a newly loaded script bundle (state 1 becomes 0).
class TestBgMap
{
    public object gameObject;
    public DynScirptBehaviour dsb;

    void ScriptAwake()
    {
        Main.LogServer("TestBgMap", "the loader panel is up", "");
    }

    void ScriptUpdate(float dt)
    {
        if (Main.globalData.GetInt("CorLoadScriptBundle", 0) == 1)
        {
            Main.globalData.SetInt("CorLoadScriptBundle", 0);
            Main.LogServer("TestBgMap", "script bundle taken", "");
        }
    }

    void LoadScript(string name)
    {
        Bundle bundle = ResourceManager.GetAssetBundle(ResourceManager.AssetKind.Cs);
        if (bundle == null || !bundle.Contains(name))
        {
            Main.LogServer("TestBgMap", "no script bundle carries", name);
            return;
        }
        TextAsset code = bundle.LoadAsset(name);
        Node.find("ForTestScript").send("CompileCode", code.text);
        ForTestScript.AddLoadedScript(name, ForTestScript.GetFreeEnv(), true);
        Main.LogServer("TestBgMap", "script loaded", name);
    }
}
