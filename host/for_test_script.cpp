/*
 * Keeps a pool of script environments that loaders borrow and give back, with a record of which
 * script classes are loaded or being loaded. Init creates the scene object, whose start fills the
 * pool through ResetEnvs; until then there is nothing to borrow. A loader takes an environment
 * with GetFreeEnv, claims a name with AddLoadingScript and reports it with AddLoadedScript, while
 * GetScriptType asks for a missing class and polls until it shows up. The pool's state is shared
 * under one mutex, and RunCode and CompileCode use the first environment under the script lock.
 */
#include "host/for_test_script.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "core/binder.h"
#include "core/exception.h"
#include "core/string.h"
#include "core/utf.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "host/dyn_scirpt_behaviour.h"
#include "host/host_types.h"
#include "host/messages.h"
#include "host/my_thread.h"
#include "host/script_logger.h"
#include "script/runtime/script_lock.h"
#include "shell/logger.h"
#include "shell/main.h"

namespace zoka {
namespace {

// Starting value of mCountSpecial, the number of free environments GetFreeEnv holds back.
constexpr std::int32_t kCountSpecialReset = 4;
// 24 pauses of 200 ms: GetScriptType sleeps at most 4.8 seconds in total before giving up.
constexpr int kLookupPolls = 24;
constexpr std::chrono::milliseconds kLookupPause{200};
// Counts as loaded from the start, because it is the panel that requestLoad asks to load the
// others.
constexpr std::u16string_view kBootScript = u"TestBgMap";
constexpr std::u16string_view kLoaderFunction = u"LoadScript";

// Guarded by mGuard as a whole. envsFree holds members of envs that nobody has borrowed, at most
// once each. In mLoadedScripts the presence of a key is what gets tested, not its number.
struct Pool {
    std::mutex mGuard;
    std::vector<Ref<ZLS_Environment>> envs;
    std::deque<Ref<ZLS_Environment>> envsFree;
    std::map<std::u16string, std::int32_t, std::less<>> mLoadedScripts;
    std::vector<std::u16string> mLoadingScripts;
    std::int32_t mCountSpecial = kCountSpecialReset;
};

Pool& pool() {
    // Allocated and not deleted, so a thread still running at exit does not find the pool
    // destroyed.
    static Pool* p = new Pool;
    return *p;
}

// Main thread only: the live behaviour and its object.
Ref<ForTestScript> mInstance;
Ref<engine::Node> liveObject;
// Says that the last CompileCode has finished, not that it succeeded.
std::atomic<bool> compiled{false};

ForTestScript::Platform& platform() {
    // hardware_concurrency may return 0 when the count is unknown; poolSizeFor and GetThreadCount
    // treat that like one processor.
    static ForTestScript::Platform p{
        [] { return static_cast<int>(std::thread::hardware_concurrency()); },
        [](std::chrono::milliseconds t) { std::this_thread::sleep_for(t); }};
    return p;
}

// False for null and for an environment borrowed before the pool was reset, which is how late
// calls from old loaders are ignored.
bool belongs(const Pool& p, const Ref<ZLS_Environment>& env) {
    return env && std::find(p.envs.begin(), p.envs.end(), env) != p.envs.end();
}

bool isFree(const Pool& p, const Ref<ZLS_Environment>& env) {
    return std::find(p.envsFree.begin(), p.envsFree.end(), env) != p.envsFree.end();
}

// Queues a pool environment once: a second release would lend one
// environment to two loaders.
void queueFree(Pool& p, const Ref<ZLS_Environment>& env) {
    if (isFree(p, env)) {
        engine::writeLog(engine::LogSeverity::Warning, host::msg::kReleasedTwice);
        return;
    }
    // Added at the back while GetFreeEnv takes from the front, so the environments are used in
    // turn.
    p.envsFree.push_back(env);
}

Ref<ZLS_Environment> newEnvironment() {
    auto env = make<ZLS_Environment>(make<ScriptLogger>(), [](std::u16string_view line) {
        engine::writeLog(engine::LogSeverity::Information, line);
    });
    // Host types are registered before the environment is handed out, so no loader gets one
    // without them.
    ForTestScript::init(env);
    return env;
}

std::u16string replaceArg(std::u16string_view format, std::u16string_view arg0,
                          std::u16string_view arg1 = {}) {
    std::u16string s(format);
    // Replaces the first "{0}" and the first "{1}"; 3 is the length of a placeholder. A format
    // lacking one of them is left as it is there.
    if (auto at = s.find(u"{0}"); at != std::u16string::npos) s.replace(at, 3, arg0);
    if (auto at = s.find(u"{1}"); at != std::u16string::npos) s.replace(at, 3, arg1);
    return s;
}

std::u16string countText(std::size_t n) {
    return utf8ToUtf16(std::to_string(n));
}

// Asks the loader panel to load `name`; nothing when it is not registered.
void requestLoad(const std::u16string& name) {
    DynScirptBehaviour* loader = DynScirptBehaviour::GetHotUpdatePanel(kBootScript);
    // Without the panel or its script instance the request is dropped, and a waiting GetScriptType
    // runs into its time limit.
    if (!loader || !loader->instanceHelper) return;
    const Var values[] = {Var(String::make(name))};
    loader->instanceHelper->MemberCall(kLoaderFunction, values);
}

}  // namespace

std::vector<std::u16string> ForTestScript::mNeedLoadedScript;

std::int32_t poolSizeFor(std::int32_t processors) {
    // Gives 6 for one processor, 7 for two and 12 for eight. ResetEnvs keeps five of them out of
    // the free queue, which leaves 1, 2 and 7, the same numbers GetThreadCount returns.
    const std::int32_t n = processors <= 1 ? 5 : processors == 2 ? 6 : processors + 3;
    return n + 1;
}

void ForTestScript::setPlatform(Platform p) {
    Platform& current = platform();
    // An empty function leaves the current one in place, so one of the two can be replaced alone.
    if (p.processorCount) current.processorCount = std::move(p.processorCount);
    if (p.sleep) current.sleep = std::move(p.sleep);
}

// ---- Lifecycle ---------------------------------------------------------------------

void ForTestScript::Init() {
    engine::Engine& e = engine::Engine::running();
    // The old object goes first, so a second Init does not leave two of them. The pool itself is
    // rebuilt later, when the new behaviour starts.
    if (mInstance && mInstance->alive()) Main::DestoryDelay(mInstance->node(), 0.0f);
    mInstance = nullptr;
    engine::Node& node = e.world().create("ForTestScript");
    mInstance = Ref<ForTestScript>(&node.add<ForTestScript>());
    e.world().keepAcrossScenes(node);
}

void ForTestScript::onStart() {
    liveObject = Ref<engine::Node>(node());
    ResetEnvs();
}

engine::Node* ForTestScript::gGo() {
    // Null before the first start and once the object is no longer alive.
    return liveObject && liveObject->alive() ? liveObject.get() : nullptr;
}

void ForTestScript::ResetEnvs() {
    MyThread::Clear(0);  // script threads stop before their environments go
    {
        Pool& p = pool();
        const std::lock_guard lock(p.mGuard);
        p.envsFree.clear();
        p.envs.clear();
        const std::int32_t size = poolSizeFor(platform().processorCount());
        for (std::int32_t i = 0; i < size; ++i) {
            p.envs.push_back(newEnvironment());
            // The first four and the last environment are not lent out from here. With a size of
            // 12, indices 4 to 10 go into the free queue.
            if (i >= 4 && i < size - 1) p.envsFree.push_back(p.envs.back());
        }
    }
    // Called after the block above has released mGuard: ClearLoadScript locks the same mutex,
    // which is not recursive, and would hang.
    ClearLoadScript();
}

void ForTestScript::ClearLoadScript() {
    Pool& p = pool();
    const std::lock_guard lock(p.mGuard);
    p.mLoadedScripts.clear();
    p.mLoadingScripts.clear();
    p.mCountSpecial = kCountSpecialReset;
    p.mLoadedScripts.emplace(kBootScript, 0);
}

bool ForTestScript::takeCodeCompiled() {
    // Reads and clears in one step, so one finished compile is reported to one caller even if two
    // ask at once.
    return compiled.exchange(false);
}

bool ForTestScript::codeCompiled() {
    return compiled.load();
}

// ---- Environments ------------------------------------------------------------------

void ForTestScript::init(const Ref<ZLS_Environment>& env) {
    if (!env) throwError(ErrorKind::NullReference);
    registerHostTypes(*env);
}

std::vector<Ref<ZLS_Environment>> ForTestScript::envs() {
    Pool& p = pool();
    const std::lock_guard lock(p.mGuard);
    // Returns a copy, so callers can walk the list without the lock, and its references keep the
    // environments alive through a reset.
    return p.envs;
}

Ref<ZLS_Environment> ForTestScript::NewEnv(const Ref<ZLS_Environment>& env) {
    // Built before the lock is taken, so other threads do not wait for it. The new environment is
    // not queued as free: the caller has it and gives it back with ReleaseEnv. If `env` is not in
    // the pool, the pool grows by one.
    Ref<ZLS_Environment> fresh = newEnvironment();
    Pool& p = pool();
    const std::lock_guard lock(p.mGuard);
    std::erase(p.envs, env);
    std::erase(p.envsFree, env);
    p.envs.push_back(fresh);
    return fresh;
}

Ref<ZLS_Environment> ForTestScript::GetFreeEnv() {
    Pool& p = pool();
    const std::lock_guard lock(p.mGuard);
    // With 7 free and a count of 4, three can be borrowed before this returns null. The count has
    // no lower limit and can drop below zero, so the test for an empty queue is needed on its own,
    // and the sizes are compared as signed numbers.
    if (p.envsFree.empty() || static_cast<std::int64_t>(p.envsFree.size()) <= p.mCountSpecial)
        return nullptr;
    Ref<ZLS_Environment> env = std::move(p.envsFree.front());
    p.envsFree.pop_front();
    return env;
}

void ForTestScript::ReleaseEnv(const Ref<ZLS_Environment>& env) {
    Pool& p = pool();
    const std::lock_guard lock(p.mGuard);
    if (belongs(p, env)) queueFree(p, env);
}

void ForTestScript::SubCountSpecial(const Ref<ZLS_Environment>& env) {
    Pool& p = pool();
    const std::lock_guard lock(p.mGuard);
    // Each call lets one more environment be borrowed, until ClearLoadScript sets the count back.
    if (belongs(p, env)) --p.mCountSpecial;
}

std::int32_t ForTestScript::GetCountSpecial() {
    Pool& p = pool();
    const std::lock_guard lock(p.mGuard);
    return p.mCountSpecial;
}

std::int32_t ForTestScript::GetThreadCount() {
    const int processors = platform().processorCount();
    return processors <= 1 ? 1 : processors == 2 ? 2 : processors - 1;
}

// ---- Script classes ----------------------------------------------------------------

bool ForTestScript::AddLoadingScript(std::u16string_view strName, const Ref<ZLS_Environment>& env) {
    Pool& p = pool();
    const std::lock_guard lock(p.mGuard);
    // Check and insert share one lock, so of two loaders asking for the same name just one gets
    // true. A name that is already loaded is not refused, which allows loading it again.
    if (!belongs(p, env) || std::find(p.mLoadingScripts.begin(), p.mLoadingScripts.end(),
                                      strName) != p.mLoadingScripts.end())
        return false;
    p.mLoadingScripts.emplace_back(strName);
    return true;
}

void ForTestScript::AddLoadedScript(std::u16string_view strName, const Ref<ZLS_Environment>& env,
                                    bool toFree) {
    Pool& p = pool();
    const std::lock_guard lock(p.mGuard);
    // A result from an environment that has left the pool is not recorded, and its name stays in
    // mLoadingScripts.
    if (!belongs(p, env)) return;
    if (!p.mLoadedScripts.contains(strName)) p.mLoadedScripts.emplace(strName, 1);
    // Done under the same lock as the line above, so no other thread sees the name as neither
    // loading nor loaded.
    std::erase(p.mLoadingScripts, strName);
    if (toFree) queueFree(p, env);
}

bool ForTestScript::IsReady() {
    std::size_t count = 0;
    const std::u16string* missing = nullptr;
    {
        Pool& p = pool();
        const std::lock_guard lock(p.mGuard);
        count = p.mLoadedScripts.size();
        // Stops at the first missing name, the one that gets logged. With an empty list the answer
        // is true.
        for (const std::u16string& name : mNeedLoadedScript)
            if (!p.mLoadedScripts.contains(name)) {
                missing = &name;
                break;
            }
    }
    if (missing) {
        Logger::LogInfo(replaceArg(host::msg::kNotLoadedYet, *missing, countText(count)));
        return false;
    }
    Logger::LogInfo(replaceArg(host::msg::kLoadedCount, countText(count)));
    return true;
}

std::optional<std::u16string> ForTestScript::GetLoadedScript(std::u16string_view strName,
                                                             bool bFirst) {
    // The table has a lock of its own, taken before the pool's.
    const std::u16string mapped =
        Main::globalData()->GetCsvString(u"ST_SpecialPrefabAndCS", strName, u"dst");
    {
        Pool& p = pool();
        const std::lock_guard lock(p.mGuard);
        // The name itself wins over its mapped one. The caller gets back the name that is really
        // loaded and must use that for the type lookup.
        if (p.mLoadedScripts.contains(strName)) return std::u16string(strName);
        if (!mapped.empty() && p.mLoadedScripts.contains(mapped)) return mapped;
    }
    // Runs after the lock is released, because the loader's script may call back into functions
    // that take it. Polling passes bFirst as false, so the load is requested once.
    if (bFirst) requestLoad(mapped.empty() ? std::u16string(strName) : mapped);
    return std::nullopt;
}

TypeRef ForTestScript::GetScriptType(std::u16string_view scriptTypeName,
                                     Ref<ZLS_Content>& content) {
    std::optional<std::u16string> found = GetLoadedScript(scriptTypeName, true);
    for (int i = 0; !found && i < kLookupPolls; ++i) {
        {
            // Gives up the script lock for the sleep, so other threads can run the scripts that do
            // the loading.
            const ScriptUnlock wait;
            platform().sleep(kLookupPause);
        }
        found = GetLoadedScript(scriptTypeName, false);
    }
    if (!found) return nullptr;
    for (const Ref<ZLS_Environment>& env : envs())
        if (IZLS_Type* type = env->GetTypeByKeywordQuiet(*found)) {
            // The content comes from the environment that owns the type. When null is returned,
            // `content` is left untouched.
            content = env->CreateContent();
            return TypeRef(type);
        }
    return nullptr;
}

// ---- Code in environment 0 ---------------------------------------------------------

void ForTestScript::RunCode(std::u16string_view code) {
    const std::vector<Ref<ZLS_Environment>> all = envs();
    if (all.empty()) return;
    const ScriptLock lock;
    ZLS_Environment& env = *all.front();
    // Created outside the try block so the handler can still dump its values and stack.
    const Ref<ZLS_Content> content = env.CreateContent();
    try {
        const ExprRef expr = env.Expr_CompilerToken(env.ParserToken(code));
        if (!expr) throwError(ErrorKind::Exception, host::msg::kNoExpression);
        expr->ComputeValue(*content);
    } catch (const std::exception& e) {
        engine::writeLog(
            engine::LogSeverity::Error,
            content->DumpValue() + content->DumpStack(nullptr) + utf8ToUtf16(e.what()));
    }
}

void ForTestScript::CompileCode(std::u16string_view code) {
    compiled = false;
    const std::vector<Ref<ZLS_Environment>> all = envs();
    try {
        // Thrown inside the try block, so an empty pool is logged like a compile error and the
        // flag is still set below.
        if (all.empty()) throwError(ErrorKind::InvalidOperation, u"the pool has no environment");
        const ScriptLock lock;
        ZLS_Environment& env = *all.front();
        ProjectMap project;
        project.set(u"CompileCode", env.ParserToken(code));
        env.Project_Compile(project, false);
    } catch (const std::exception& e) {
        engine::writeLog(engine::LogSeverity::Error,
                         std::u16string(host::msg::kCompileCodeFailed) + utf8ToUtf16(e.what()));
    }
    // Set after failures too, otherwise whoever waits for the compile would wait forever.
    compiled = true;
}

void ForTestScript::compileMessage(const Var& code) {
    const String* text = code.as<String>();
    // A value that is not text is compiled as empty text, so the flag is still set in the end.
    CompileCode(text ? text->text() : std::u16string_view());
}

const engine::BehaviourTable& ForTestScript::table() const {
    static const engine::BehaviourTable t =
        engine::BehaviourTable::Builder<ForTestScript>()
            .message("CompileCode", &ForTestScript::compileMessage)
            .build();
    return t;
}

const HostType& ForTestScript::staticType() {
    static const HostType type =
        describe<ForTestScript>(u"", u"ForTestScript", [](TypeBuilder<ForTestScript>& b) {
            // Init and init differ just in case: the first recreates the scene object, the second
            // registers the host types in an environment. IsReady is bound as a property, and
            // reading it writes a log line.
            b.base<engine::Behaviour>()
                .staticMethod(u"Init", &ForTestScript::Init)
                .staticMethod(u"init", &ForTestScript::init)
                .staticMethod(u"ResetEnvs", &ForTestScript::ResetEnvs)
                .staticMethod(u"ClearLoadScript", &ForTestScript::ClearLoadScript)
                .staticMethod(u"NewEnv", &ForTestScript::NewEnv)
                .staticMethod(u"GetFreeEnv", &ForTestScript::GetFreeEnv)
                .staticMethod(u"ReleaseEnv", &ForTestScript::ReleaseEnv)
                .staticMethod(u"SubCountSpecial", &ForTestScript::SubCountSpecial)
                .staticMethod(u"GetCountSpecial", &ForTestScript::GetCountSpecial)
                .staticMethod(u"AddLoadingScript",
                              [](std::u16string name, const Ref<ZLS_Environment>& env) {
                                  return ForTestScript::AddLoadingScript(name, env);
                              })
                .staticMethod(
                    u"AddLoadedScript",
                    [](std::u16string name, const Ref<ZLS_Environment>& env, bool toFree) {
                        ForTestScript::AddLoadedScript(name, env, toFree);
                    })
                .staticProperty(u"IsReady", &ForTestScript::IsReady)
                .staticMethod(u"GetThreadCount", &ForTestScript::GetThreadCount)
                .method(u"RunCode",
                        [](ForTestScript& self, std::u16string code) { self.RunCode(code); })
                .method(u"CompileCode",
                        [](ForTestScript& self, std::u16string code) { self.CompileCode(code); });
        });
    return type;
}
ZOKA_DESCRIBE_AT_START(ForTestScript::staticType());

}  // namespace zoka
