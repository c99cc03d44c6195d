#pragma once
// PanelDownloadAndLoading: the screen between the login screen and the main
// scene. The SDK bridges switch it on after a channel login; enabling it
// starts the loading sequence (CorStartLoading, loading_sequence.cpp),
// which downloads and loads the missing interface, sound and effect
// bundles, waits for the patch loaders and the scripts, connects, hands the
// channel login to the game server and waits for the scripts' data sync.
// Every frame the screen rotates its tip and moves its bar toward the
// sequence's target (loading_bar.cpp). The player sync calls LoadMainMenu,
// which loads "MainMenu" beside the login scene; once the bar is near its
// end and the main scene is ready, the screen calls the scripts' entry
// functions and unloads "Login", which takes the screen with it.
//
// The progress: `loadingStepLimit` is the target the sequence and the login
// service write, `loadingStep` follows it from below by a share of the gap
// per frame that depends on the state and the frame time, and never goes
// back except when reset to 0. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async_operation.h"
#include "engine/behaviour.h"
#include "engine/float3.h"
#include "engine/routine.h"
#include "engine/ui/widget.h"
#include "engine/web_request.h"
#include "login/asset_content.h"
#include "login/panel_vq_login.h"
#include "shell/script_host_links.h"

namespace zoka::login {

class PanelDownloadAndLoading final : public PanelDownloadAndLoadingLink {
    ZOKA_HOST_CLASS(PanelDownloadAndLoading)

public:
    enum class State : std::uint8_t {
        Start = 0,
        Download = 1,
        Loading = 2,
        LoadingCS = 3,
        Connecting = 4,
        loadingMainMenu = 5,
        Done = 6,
        AllDone = 7,
    };
    static std::u16string_view StateName(State s);

    static constexpr float CHANGE_TIPS_TIME = 3.0f;
    static constexpr float MIN_LOADING_DELAY_TIME = 0.02f;
    static constexpr float MIN_LOADING_DELAY_TIME2 = 0.04f;
    static constexpr std::string_view kCorStartLoading = "CorStartLoading";
    static constexpr std::string_view kCorLoadAB = "CorLoadAB";
    static constexpr std::string_view kMainMenuScene = "MainMenu";
    static constexpr std::string_view kLoginScene = "Login";
    static constexpr double kEntryTimeoutSeconds = 20.0;

    PanelDownloadAndLoading();
    Ref<engine::Attachment> clone() const override { return make<PanelDownloadAndLoading>(*this); }
    void remapRefs(const engine::CloneMap& map) override;

    void onWake() override;
    void onEnable() override;
    void onDestroy() override;
    void onFrame() override;

    // Back to the start: sizes, steps and requests cleared, every routine of
    // the screen stopped.
    void Reset() override;
    // The player has arrived: load the main-menu scene beside the login one.
    void LoadMainMenu();
    // The sequence (loading_sequence.cpp).
    engine::Routine CorStartLoading();
    // Loads one present bundle file and registers it; `iKey` leaves
    // `mLoadingABs` when done (also when the file is no bundle, so the
    // sequence does not wait for ever).
    engine::Routine CorLoadAB(std::int32_t iKey, Ref<AssetContent> ac, AssetKind rt);

    // ---- The partner showcase (partner_showcase.cpp): the texts of one
    // partner of "ST_LodingChar", changed every 10 s.
    static constexpr std::int32_t kPartnerIds[] = {1, 3, 4, 14, 15, 17, 24, 25, 28, 36};
    static constexpr double kShowcaseSeconds = 10.0;
    static constexpr std::string_view kCorUpdate = "CorUpdate";
    engine::Routine CorUpdate();
    // The first fill empties the drawing holder and shows partner 15 while
    // the character bundles are not loaded.
    void FillPartner(bool first);
    // The name split at the middle dot: exactly two parts give the left
    // (right) part, anything else the whole name.
    static std::u16string SetPartnerNameAbbreviation(std::u16string_view name);
    static std::u16string GetPartnerNameAbbreviationRight(std::u16string_view name);
    static void SetLabelStyleWithTuJianType(std::int32_t tujianType, engine::ui::Label* l1,
                                            engine::ui::Label* l2);
    // A copy of the partner drawing `strMob` (else its first 11 characters
    // + ".P", else "charFull001.P") under `t` at `posV3`, `scaleV3`; with
    // `flip` the first child's first child is mirrored. Its skeleton takes
    // the dissolve shader 0.2 s later. None for an empty or unknown name.
    engine::Node* ShowPartnerDrawingByName(engine::Node* t, std::u16string_view strMob,
                                           const engine::Float3& posV3,
                                           const engine::Float3& scaleV3, bool flip);
    static constexpr std::string_view kDefaultDrawing = "charFull001.P";
    static constexpr double kShaderDelay = 0.2;

    // loadingStepIn: adds `v` to the limit, cut to 0..1.
    float loadingStepIn() const noexcept { return loadingStepLimit; }
    void setLoadingStepIn(float v);
    // percent: the bar's fill.
    void setPercent(float p);
    void setState(State s);

    // ---- Widgets, set by the screen's template.
    Ref<engine::ui::Label> tips;
    Ref<engine::ui::Label> downloadOrLoading;
    Ref<engine::ui::Label> loadingOrDownloading;
    Ref<engine::ui::BasicSprite> bar;
    Ref<engine::ui::Label> loading;
    Ref<engine::Node> charActor;
    Ref<engine::ui::SpriteWidget> spriteCharQuality;
    Ref<engine::ui::SpriteWidget> spriteCharQualityBg;
    Ref<engine::ui::Label> charNameL;
    Ref<engine::ui::Label> charQianZhui;
    Ref<engine::ui::Label> charNameR;
    Ref<engine::ui::Label> charLove;
    Ref<engine::ui::Label> charCharacter;
    Ref<engine::ui::Label> charIntro;
    Ref<engine::ui::Label> charHeldWeapon;
    Ref<engine::ui::TextureWidget> texBg;
    Ref<engine::ui::TextureWidget> texCharWeapon1;  // the head, masked
    Ref<engine::ui::TextureWidget> texCharWeapon2;
    Ref<engine::ui::TextureWidget> texCharFull;
    Ref<engine::Node> comfirm;  // its position tweens replay at each change
    Ref<engine::ui::TextureWidget> texRecommend1CharHead1;
    Ref<engine::ui::TextureWidget> texRecommend1CharHead2;
    Ref<engine::ui::TextureWidget> texRecommend2CharHead1;
    Ref<engine::ui::TextureWidget> texRecommend2CharHead2;
    Ref<engine::ui::Label> recommendCharName1;
    Ref<engine::ui::Label> recommendCharName2;
    Ref<engine::ui::Label> recommendCharDesc1;
    Ref<engine::ui::Label> recommendCharDesc2;

    // ---- State.
    std::int32_t charid = 1;
    std::int32_t mTotalDownloadSize = 0;
    std::int32_t mDownloadedSize = 0;
    float mChangeTipsTime = 0.0f;
    bool isUpdate = false;
    float loadingStep = 0.0f;
    float loadingStepLimit = 0.0f;
    Ref<engine::AsyncOperation> mAoLoadingMainMenu;
    State state = State::Start;
    Ref<engine::WebRequest> mUWR;
    Ref<AssetContent> currentAC;
    float mLoadingStep = 0.0f;
    std::vector<std::int32_t> mLoadingABs;
    bool bInitMain = false;
    bool bEnterMain = false;
    // Local ticks of the engine's clock.
    std::int64_t mTimeout = 0;

    // The screen that exists, none otherwise (the network's callbacks reach it).
    static PanelDownloadAndLoading* instance() noexcept { return instance_; }
    // Adds the network's login-accepted and player-arrived steps to its
    // hooks (once at start, after the network installed its own).
    static void installNetworkSteps();

private:
    void changeTips();
    void moveBar(float dt);
    void show(float p);
    void mainSceneSteps(float dt);
    void leaveLoginScene();
    // The first condition of entering the main scene that does not hold,
    // empty when all hold.
    static std::u16string unmetEntryCondition();
    void failureBox();
    // Asks the image loader for the picture `path`/`fileName` on `tex`,
    // through the shader `material` with `mask` when a material is given.
    static void showPicture(engine::ui::TextureWidget& tex, std::string_view path,
                            std::string_view fileName, std::string_view material = {},
                            std::string_view mask = {});
    // The recommended partners of the row `key` (partner_showcase.cpp).
    void fillRecommended(std::u16string_view key);
    engine::Routine DelayShowShader(Ref<engine::Node> go);

    static inline PanelDownloadAndLoading* instance_ = nullptr;

public:
    // The never-destroyed "ProcessNetwork" behaviour, none without one.
    static ScriptBehaviourLink* processNetwork() {
        const auto hook = scriptHostHooks().processNetwork;
        return hook ? hook() : nullptr;
    }
};

}  // namespace zoka::login
