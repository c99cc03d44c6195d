// The driver of the script-level tests. A test is a .cs file whose comments
// say what running it must give:
//
//   // expect: LINE                  the next line the script prints (in order)
//   // expect error: TEXT            the files do not compile; stderr holds TEXT
//   // expect runtime error: TEXT    an uncaught script error; stderr holds TEXT
//   // differs from C#: REASON       (first line) not compared with real C#
//
// Two modes:
//   script_test --zls ZLS [--stream] FILE
//       runs FILE through `zls run` (with --stream: through `zls tokens`, then
//       `zls run --tokens` on the stream) and compares.
//   script_test --mono PRELUDE FILE...
//       compiles each FILE with mcs together with PRELUDE (which defines
//       trace as the engine prints it) and runs it with mono, several at a
//       time, and compares with the same expectations.
// Exit 0 when everything matched, 1 on a mismatch, 77 when the mode cannot
// run here (no mono; no stream form in zls), which CTest reports as skipped.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr int kSkip = 77;
constexpr int kTimeLimitSeconds = 20;

struct Expectations {
    std::vector<std::string> lines;
    std::string compileError;  // set when the file must not compile
    std::string runtimeError;  // set when the run must end in an uncaught error
    bool differsFromCSharp = false;
};

struct Outcome {
    int exitCode = -1;
    bool timedOut = false;
    std::string out;
    std::string err;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

Expectations expectationsOf(const std::string& source) {
    Expectations e;
    const std::vector<std::string> lines = splitLines(source);
    e.differsFromCSharp = !lines.empty() && lines[0].rfind("// differs from C#:", 0) == 0;
    for (const std::string& line : lines) {
        auto after = [&line](const std::string& tag, std::string& out) {
            const std::size_t at = line.find(tag);
            if (at == std::string::npos) return false;
            out = line.substr(at + tag.size());
            return true;
        };
        std::string text;
        if (after("// expect: ", text))
            e.lines.push_back(text);
        else if (after("// expect error: ", text))
            e.compileError = text;
        else if (after("// expect runtime error: ", text))
            e.runtimeError = text;
    }
    return e;
}

// Runs a program with the given arguments and environment additions,
// collecting its output; kills it at the time limit.
Outcome runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
    Outcome o;
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return o;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    envStrings.insert(envStrings.end(), env.begin(), env.end());
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envs;
    for (const std::string& e : envStrings) envs.push_back(const_cast<char*>(e.c_str()));
    envs.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envs.data());
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    if (spawned != 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        o.err = "cannot start " + argv[0];
        return o;
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(kTimeLimitSeconds);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&o.out, &o.err};
    int open = 2;
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            o.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        if (poll(fds, 2, static_cast<int>(left.count())) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buf[4096];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (pollfd& f : fds)
        if (f.fd >= 0) close(f.fd);
    int status = 0;
    waitpid(pid, &status, 0);
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

// What went wrong with one run, or nothing when it matched.
std::string compare(const Expectations& e, const Outcome& o, bool exactErrors) {
    if (o.timedOut) return "did not finish within " + std::to_string(kTimeLimitSeconds) + " s";
    const std::vector<std::string> got = splitLines(o.out);
    std::ostringstream why;
    if (got != e.lines) {
        why << "stdout differs\n--- expected\n";
        for (const std::string& l : e.lines) why << l << "\n";
        why << "--- got\n" << o.out;
    }
    if (!e.compileError.empty()) {
        if (o.exitCode != 1) why << "exit code " << o.exitCode << ", expected 1 (compile error)\n";
        if (exactErrors && o.err.find(e.compileError) == std::string::npos)
            why << "stderr lacks the compile error: " << e.compileError << "\n";
    } else if (!e.runtimeError.empty()) {
        if (o.exitCode == 0) why << "exit code 0, expected an uncaught error\n";
        if (exactErrors && o.exitCode != 2) why << "exit code " << o.exitCode << ", expected 2\n";
        if (o.err.find(e.runtimeError) == std::string::npos)
            why << "stderr lacks the runtime error: " << e.runtimeError << "\n";
    } else if (o.exitCode != 0) {
        why << "exit code " << o.exitCode << ", expected 0\n";
    }
    if (!why.str().empty()) why << "--- stderr\n" << o.err;
    return why.str();
}

// ---- zls --------------------------------------------------------------------------

int runZls(const std::string& zls, bool stream, const std::string& file) {
    const Expectations e = expectationsOf(readFile(file));
    Outcome o;
    if (!stream) {
        o = runProgram({zls, "run", file});
    } else {
        // The usage text lists the forms zls knows.
        if (runProgram({zls}).err.find("--tokens") == std::string::npos) {
            std::cout << "skipped: zls run has no --tokens form to run a token-list stream\n";
            return kSkip;
        }
        const Outcome tokens = runProgram({zls, "tokens", file});
        if (tokens.exitCode != 0) {
            std::cerr << file << ": zls tokens failed:\n" << tokens.err;
            return 1;
        }
        const std::string path =
            std::filesystem::temp_directory_path() / (std::filesystem::path(file).stem().string() +
                                                      "." + std::to_string(getpid()) + ".tokens");
        std::ofstream(path, std::ios::binary) << tokens.out;
        o = runProgram({zls, "run", "--tokens", path});
        std::filesystem::remove(path);
    }
    const std::string why = compare(e, o, true);
    if (why.empty()) return 0;
    std::cerr << file << (stream ? " (token-list stream)" : "") << ": " << why;
    return 1;
}

// ---- mono ---------------------------------------------------------------------------

bool onPath(const std::string& program) {
    const Outcome o = runProgram({"sh", "-c", "command -v " + program});
    return o.exitCode == 0;
}

// Compiles and runs one file as C#; the reason of a mismatch, or nothing.
std::string checkWithMono(const std::string& prelude, const std::string& file,
                          const std::filesystem::path& work) {
    const Expectations e = expectationsOf(readFile(file));
    const std::string stem = std::filesystem::path(file).parent_path().filename().string() + "_" +
                             std::filesystem::path(file).stem().string();
    const std::filesystem::path source = work / (stem + ".cs");
    const std::filesystem::path exe = work / (stem + ".exe");
    // The prelude's trace is reached unqualified, as scripts call it.
    std::ofstream(source) << "using static ZokaPrelude;\n" << readFile(file);
    const Outcome built =
        runProgram({"mcs", "-nologo", "-warn:0", "-out:" + exe.string(), prelude, source.string()});
    if (!e.compileError.empty())
        return built.exitCode != 0 ? "" : "compiled as C#, but a compile error is expected\n";
    if (built.exitCode != 0) return "mcs failed:\n" + built.out + built.err;
    const Outcome ran =
        runProgram({"mono", exe.string()}, {"LC_ALL=C.UTF-8", "LANG=C.UTF-8", "TZ=UTC"});
    return compare(e, ran, false);
}

int runMono(const std::string& prelude, const std::vector<std::string>& files) {
    if (!onPath("mcs") || !onPath("mono")) {
        std::cout << "skipped: mcs and mono are not installed (scripts/install-deps installs "
                     "mono-mcs and mono-runtime)\n";
        return kSkip;
    }
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("zoka-mono-" + std::to_string(getpid()));
    std::filesystem::create_directories(work);
    std::atomic<std::size_t> next{0};
    std::mutex report;
    int failed = 0;
    int compared = 0;
    auto worker = [&] {
        for (std::size_t i; (i = next++) < files.size();) {
            const std::string& file = files[i];
            if (expectationsOf(readFile(file)).differsFromCSharp) continue;
            const std::string why = checkWithMono(prelude, file, work);
            std::lock_guard lock(report);
            ++compared;
            if (why.empty()) continue;
            ++failed;
            std::cerr << file << " (C#): " << why << "\n";
        }
    };
    const unsigned n = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < n; ++t) threads.emplace_back(worker);
    for (std::thread& t : threads) t.join();
    std::filesystem::remove_all(work);
    std::cout << compared - failed << " passed, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 3 && args[0] == "--zls") {
        const bool stream = args[2] == "--stream";
        if (stream && args.size() == 4) return runZls(args[1], true, args[3]);
        if (!stream && args.size() == 3) return runZls(args[1], false, args[2]);
    }
    if (args.size() >= 3 && args[0] == "--mono")
        return runMono(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
    std::cerr << "usage: script_test --zls ZLS [--stream] FILE\n"
                 "       script_test --mono PRELUDE FILE...\n";
    return 2;
}
