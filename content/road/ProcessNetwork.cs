// The network-message behaviour of the local road's script bundle: it loads
// its tables, and once the game server's player sync has replaced the
// player object it sets the "Account" object and clears the data-sync flag;
// entering the main scene marks the opening data ready, and both entry
// calls are logged.
class ProcessNetwork
{
    public object gameObject;
    public DynScirptBehaviour dsb;
    object playerBefore;
    bool waiting;
    bool synced;
    int finals;

    void loadCsv()
    {
        playerBefore = Main.globalData.netPlayer;
        waiting = true;
        Main.LogServer("ProcessNetwork", "loadCsv", "");
    }

    void ScriptUpdate(float dt)
    {
        if (!waiting || synced || Main.globalData.netPlayer == playerBefore)
            return;
        synced = true;
        Main.globalData.SetObject("Account", Main.globalData.netPlayer);
        PanelDownloadAndLoading.waittingDataSynFromServer = false;
        Main.LogServer("ProcessNetwork", "player synced", "");
    }

    void OnEnterMainSence()
    {
        Main.globalData.SetInt("KaiFuDataInitFinish", 1);
        Main.LogServer("OnEnterMainSence", "called", "");
    }

    void OnEnterMainSenceFinal()
    {
        finals = finals + 1;
        if (finals == 1)
            Main.LogServer("OnEnterMainSenceFinal", "called", "");
    }
}
