// zls run [--entry Class.Function] [--tokens] FILE...
//
// Compiles the files (with --tokens: the token-list streams they hold, as
// zls tokens writes them) as one project in a fresh environment that has the
// language library's host types, and calls the static entry function (Program.Main unless --entry
// names another). Only the plain-level log lines, which are the trace lines, go to stdout;
// warnings, errors, information lines and the engine log go to stderr. Exit
// 0 when the entry returns, 1 when the files do not compile (or have no such
// entry), 2 when the script raises an error that nothing catches (the error
// and the dump of the call are written to stderr), 64 for a bad command line
// and 66 for a file that cannot be read.
//
// Everything runs on a thread with a large stack, so that deep but legal
// recursion works; the engine bounds script call depth itself.

#include <pthread.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/zls/commands.h"
#include "app/zls/source_text.h"
#include "app/zls/zls_messages.h"
#include "core/exception.h"
#include "core/utf.h"
#include "engine/log.h"
#include "script/environment/language_library.h"
#include "script/environment/zls_environment.h"
#include "script/runtime/class_type.h"
#include "script/runtime/script_lock.h"

namespace zoka::zls {
namespace {

constexpr std::size_t kScriptStack = 256u * 1024 * 1024;
constexpr std::string_view kDefaultEntry = "Program.Main";

// Plain lines to stdout, warnings and errors to stderr in the engine log's
// form.
class RunLogger final : public IZLS_Logger {
public:
    void Log(std::u16string_view str) override {
        const std::string line = utf16ToUtf8(str) + "\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    void Log_Warn(std::u16string_view str) override { toStderr(engine::LogSeverity::Warning, str); }
    void Log_Error(std::u16string_view str) override { toStderr(engine::LogSeverity::Error, str); }

private:
    static void toStderr(engine::LogSeverity severity, std::u16string_view str) {
        const std::string line = engine::stderrLine(severity, utf16ToUtf8(str));
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
};

struct RunOptions {
    // The files hold token-list streams (as zls tokens writes them), not text.
    bool tokenLists = false;
    std::string entryClass;
    std::string entryFunction;
    std::vector<std::string> files;
};

bool parseOptions(std::span<const std::string_view> args, RunOptions& options) {
    std::string_view entry = kDefaultEntry;
    while (!args.empty() && (args[0] == "--entry" || args[0] == "--tokens")) {
        if (args[0] == "--tokens") {
            options.tokenLists = true;
            args = args.subspan(1);
            continue;
        }
        if (args.size() < 2) return false;
        entry = args[1];
        args = args.subspan(2);
    }
    const std::size_t dot = entry.rfind('.');
    if (args.empty() || dot == std::string_view::npos || dot == 0 || dot + 1 == entry.size())
        return false;
    options.entryClass = entry.substr(0, dot);
    options.entryFunction = entry.substr(dot + 1);
    options.files.assign(args.begin(), args.end());
    return true;
}

// Runs `body` on a thread with the script stack and answers its exit code.
int onScriptThread(const std::function<int()>& body) {
    struct Job {
        const std::function<int()>* body;
        int code;
    } job{&body, kExitSystem};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, kScriptStack);
    pthread_t thread;
    const int started = pthread_create(
        &thread, &attr,
        [](void* p) -> void* {
            auto* j = static_cast<Job*>(p);
            j->code = (*j->body)();
            return nullptr;
        },
        &job);
    pthread_attr_destroy(&attr);
    if (started != 0) {
        printError(std::string(kNoThread) + std::strerror(started));
        return kExitSystem;
    }
    pthread_join(thread, nullptr);
    return job.code;
}

// The tokens of one file: its text tokenized, or the token-list stream it
// holds, which must be all of it.
TokenList fileTokens(ZLS_Environment& env, const std::string& bytes, bool tokenList) {
    if (!tokenList) return env.ParserToken(decodeScriptText(bytes));
    MemoryStream stream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    TokenList tokens = env.tokenParser().ReadTokenList(stream);
    if (stream.remaining() != 0) throwError(ErrorKind::Exception, utf8ToUtf16(kTrailingBytes));
    return tokens;
}

// The project of the files, each under its path as given.
bool readProject(ZLS_Environment& env, const RunOptions& options, ProjectMap& project, int& code) {
    for (const std::string& path : options.files) {
        try {
            const std::string bytes = readFileBytes(path);
            project.set(utf8ToUtf16(path), fileTokens(env, bytes, options.tokenLists));
        } catch (const InputError& e) {
            printError(path + ": " + e.what());
            code = kExitNoInput;
            return false;
        } catch (const HostError& e) {
            printError(path + ": " + utf16ToUtf8(e.message()));
            code = kExitScriptError;
            return false;
        }
    }
    return true;
}

// The class surface of the entry: a static function without parameters.
SType* findEntry(ZLS_Environment& env, const RunOptions& options) {
    const std::string name = options.entryClass + "." + options.entryFunction;
    auto* cls =
        dynamic_cast<ZLS_Type_Class*>(env.GetTypeByKeywordQuiet(utf8ToUtf16(options.entryClass)));
    const SType::Function* f =
        cls ? cls->stype().functions.find(utf8ToUtf16(options.entryFunction)) : nullptr;
    if (!f || !f->bStatic) {
        printError(std::string(kNoEntry) + name);
        return nullptr;
    }
    if (!f->paramNames().empty()) {
        printError(std::string(kEntryParameters) + name);
        return nullptr;
    }
    return &cls->stype();
}

int runEntry(ZLS_Environment& env, SType& entry, const RunOptions& options) {
    const ScriptLock lock;
    const Ref<ZLS_Content> content = env.CreateContent();
    try {
        entry.StaticCall(*content, utf8ToUtf16(options.entryFunction), {}, nullptr);
        collectScriptCycles();
        return kExitOk;
    } catch (const HostError& e) {
        printError(std::string(kUncaught) + e.what());
    } catch (const std::exception& e) {
        printError(std::string(kUncaught) + e.what());
    }
    const std::string dump = utf16ToUtf8(content->Dump());
    std::fwrite(dump.data(), 1, dump.size(), stderr);
    collectScriptCycles();
    return kExitUncaughtError;
}

// The environment of a run, with the one registration of host types a run
// gets besides the built-in ones: the language library.
Ref<ZLS_Environment> makeRunEnvironment() {
    auto env = make<ZLS_Environment>(make<RunLogger>(), [](std::u16string_view text) {
        engine::writeLog(engine::LogSeverity::Information, text);
    });
    registerLanguageLibrary(*env);
    return env;
}

int run(const RunOptions& options) {
    const Ref<ZLS_Environment> env = makeRunEnvironment();
    ProjectMap project;
    int code = kExitOk;
    if (!readProject(*env, options, project, code)) return code;
    try {
        env->Project_Compile(project, true);
    } catch (const HostError& e) {
        printError(utf16ToUtf8(e.message()));
        return kExitScriptError;
    } catch (const std::exception& e) {
        printError(e.what());
        return kExitScriptError;
    }
    SType* entry = findEntry(*env, options);
    return entry ? runEntry(*env, *entry, options) : kExitScriptError;
}

}  // namespace

int runScripts(std::span<const std::string_view> args) {
    RunOptions options;
    if (!parseOptions(args, options)) {
        std::fputs(kUsage.data(), stderr);
        return kExitUsage;
    }
    const int code = onScriptThread([&] { return run(options); });
    std::fflush(stdout);
    return code;
}

}  // namespace zoka::zls
