// The driver of the script-level tests. A test is a .cs file, or a folder of
// .cs files that compile as one project, whose comments say what running it
// must give:
//
//   // expect: LINE                  the next line the script prints
//   // expect error: TEXT            the next error of the compile (or of the
//                                    search for the entry); the run ends with
//                                    exit 1
//   // expect logged error: TEXT     the next error the engine logs while the
//                                    run goes on
//   // expect runtime error: TEXT    the uncaught script error that ends the
//                                    run with exit 2
//   // zls run: OPTIONS              (any line) options for zls run, such as
//                                    --entry Class.Function
//   // differs from C#: REASON       (first line) not compared with real C#
//
// stdout must be the expected lines, whole and in order. stderr is read as
// reports: a line tagged "[info] ", "[warning] ", "[error] " (the log) or
// "zls: " (the tool) begins one, and the untagged lines after it (the log's
// continuation lines, the dump of an uncaught error) belong to it.
// Information reports are notices and are not compared; every other report
// must be expected. The error expectations match the reports one to one, in
// the order of the file, the runtime error last (it ends the run): each TEXT
// is the whole first line of its report without the tag (for a runtime
// error, without "zls: uncaught script error: "), so the first report is
// the first expectation. Where a report
// names a source line (a compile error's "@lineN", the innermost running
// expression "<VEXO>:line(A-B)" of a dump), that line must be the
// expectation's: the line of the comment, or for a comment on a line of its
// own the nearest line of code above it. A compile error's position in its
// line (",posM" after "@lineN") is not compared: the token-list stream
// keeps none.
//
// Two modes:
//   script_test --zls ZLS [--stream] TEST
//       runs TEST through `zls run` (with --stream: each file through
//       `zls tokens`, then `zls run --tokens` on the streams) in the test's
//       folder, on the files' bare names, so that reports read the same
//       wherever the tree is, and compares.
//   script_test --mono PRELUDE TEST...
//       compiles each TEST with mcs together with PRELUDE (which defines
//       trace as the engine prints it) and runs it with mono, several at a
//       time, and compares stdout and how the run ended.
// Exit 0 when everything matched, 1 on a mismatch (or a test that
// contradicts itself), 77 when the mode cannot run here (no mono; no stream
// form in zls), which CTest reports as skipped.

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
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kSkip = 77;
constexpr int kTimeLimitSeconds = 20;
constexpr std::string_view kUncaught = "uncaught script error: ";

enum class Stage { Compile, Logged, Runtime };

struct ErrorExpectation {
    Stage stage;
    std::string text;
    std::string file;
    int line;  // 1-based
};

struct Expectations {
    std::vector<std::string> lines;
    std::vector<ErrorExpectation> errors;
    std::vector<std::string> options;
    bool differsFromCSharp = false;
    // What contradicts itself (a compile error and a runtime error, ...).
    std::string invalid;

    bool compileFails() const {
        return std::any_of(errors.begin(), errors.end(),
                           [](const ErrorExpectation& e) { return e.stage == Stage::Compile; });
    }
    bool runtimeFails() const {
        return std::any_of(errors.begin(), errors.end(),
                           [](const ErrorExpectation& e) { return e.stage == Stage::Runtime; });
    }
    int exitCode() const { return compileFails() ? 1 : runtimeFails() ? 2 : 0; }
};

struct Outcome {
    int exitCode = -1;
    bool timedOut = false;
    std::string out;
    std::string err;
};

std::string readFile(const fs::path& path) {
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

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string_view trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The files of a test: the file itself, or the .cs files of its folder in
// name order.
std::vector<fs::path> filesOf(const fs::path& test) {
    if (!fs::is_directory(test)) return {test};
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(test))
        if (e.path().extension() == ".cs") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

void readExpectations(const fs::path& file, Expectations& e) {
    const std::vector<std::string> lines = splitLines(readFile(file));
    if (!lines.empty() && startsWith(lines[0], "// differs from C#:")) e.differsFromCSharp = true;
    static const std::pair<std::string_view, Stage> kErrorTags[] = {
        {"// expect error: ", Stage::Compile},
        {"// expect logged error: ", Stage::Logged},
        {"// expect runtime error: ", Stage::Runtime},
    };
    int codeLine = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const int number = static_cast<int>(i) + 1;
        const std::string_view code = trimmed(line);
        const bool commentOnly = startsWith(code, "//");
        if (!code.empty() && !commentOnly) codeLine = number;
        auto after = [&line](std::string_view tag) -> std::optional<std::string> {
            const std::size_t at = line.find(tag);
            if (at == std::string::npos) return std::nullopt;
            return line.substr(at + tag.size());
        };
        if (auto text = after("// expect: ")) {
            e.lines.push_back(*text);
            continue;
        }
        if (auto text = after("// zls run: ")) {
            std::istringstream words(*text);
            for (std::string w; words >> w;) e.options.push_back(w);
            continue;
        }
        for (const auto& [tag, stage] : kErrorTags)
            if (auto text = after(tag))
                e.errors.push_back(
                    {stage, *text, file.filename().string(), commentOnly ? codeLine : number});
    }
}

Expectations expectationsOf(const fs::path& test) {
    Expectations e;
    for (const fs::path& file : filesOf(test)) readExpectations(file, e);
    if (e.compileFails() && e.runtimeFails())
        e.invalid = "expects both a compile error and a runtime error\n";
    // The uncaught error ends the run, so its report comes last, wherever
    // the file expects it.
    const auto runtime = std::stable_partition(
        e.errors.begin(), e.errors.end(), [](const auto& x) { return x.stage != Stage::Runtime; });
    if (e.errors.end() - runtime > 1) e.invalid += "expects more than one runtime error\n";
    return e;
}

// Runs a program in `dir` (the driver's own when empty) with the given
// arguments and environment additions, collecting its output; kills it at
// the time limit.
Outcome runProgram(const std::vector<std::string>& argv, const fs::path& dir = {},
                   const std::vector<std::string>& env = {}) {
    Outcome o;
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return o;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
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

// ---- Reports on stderr ------------------------------------------------------------

struct Report {
    std::string tag;  // "[info] ", "[warning] ", "[error] ", "zls: ", or "" for stray lines
    std::string text;
    std::vector<std::string> body;

    // The source lines the report names: a compile error's "@lineN", else
    // the innermost running expression of its dump.
    std::optional<std::pair<int, int>> namedLines() const {
        static const std::regex at(R"(@line(\d+))");
        static const std::regex vexo(R"(^<VEXO>:line\((\d+)-(\d+)\))");
        std::smatch m;
        if (std::regex_search(text, m, at)) return std::pair{std::stoi(m[1]), std::stoi(m[1])};
        for (const std::string& line : body) {
            const std::string rest(trimmed(line));
            if (std::regex_search(rest, m, vexo))
                return std::pair{std::stoi(m[1]), std::stoi(m[2])};
        }
        return std::nullopt;
    }
};

// A compile error's "@lineN,posM" read as "@lineN": the line is checked on
// its own, and a run from the token-list stream, which keeps no positions,
// must read the same.
std::string withoutPosition(const std::string& text) {
    static const std::regex place(R"((@line\d+),pos\d+)");
    return std::regex_replace(text, place, "$1");
}

std::vector<Report> reportsOf(const std::string& err) {
    static const std::string_view kTags[] = {"[info] ", "[warning] ", "[error] ", "zls: "};
    std::vector<Report> reports;
    for (const std::string& line : splitLines(err)) {
        const auto tag = std::find_if(std::begin(kTags), std::end(kTags),
                                      [&line](std::string_view t) { return startsWith(line, t); });
        if (tag != std::end(kTags))
            reports.push_back({std::string(*tag), withoutPosition(line.substr(tag->size())), {}});
        else if (!reports.empty())
            reports.back().body.push_back(line);
        else
            reports.push_back({"", line, {}});
    }
    return reports;
}

// Whether `r` is the report `x` expects; `why` says what differs when only
// the line does.
bool reportMatches(const Report& r, const ErrorExpectation& x, std::string& why) {
    switch (x.stage) {
        case Stage::Compile:
            if ((r.tag != "[error] " && r.tag != "zls: ") || r.text != x.text) return false;
            break;
        case Stage::Logged:
            if (r.tag != "[error] " || r.text != x.text) return false;
            break;
        case Stage::Runtime:
            if (r.tag != "zls: " || r.text != std::string(kUncaught) + x.text) return false;
            break;
    }
    if (const auto lines = r.namedLines();
        lines && (x.line < lines->first || x.line > lines->second))
        why = x.file + ":" + std::to_string(x.line) + ": the report names line " +
              (lines->first == lines->second
                   ? std::to_string(lines->first)
                   : std::to_string(lines->first) + "-" + std::to_string(lines->second)) +
              ": " + r.text + "\n";
    return true;
}

std::string compareReports(const Expectations& e, const std::string& err) {
    std::vector<Report> reports = reportsOf(err);
    std::erase_if(reports, [](const Report& r) { return r.tag == "[info] "; });
    std::ostringstream why;
    const std::size_t n = std::max(reports.size(), e.errors.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (i >= reports.size()) {
            why << e.errors[i].file << ":" << e.errors[i].line
                << ": stderr lacks the expected error: " << e.errors[i].text << "\n";
            continue;
        }
        const Report& r = reports[i];
        if (i >= e.errors.size()) {
            why << "unexpected on stderr: " << r.tag << r.text << "\n";
            continue;
        }
        std::string lineWhy;
        if (!reportMatches(r, e.errors[i], lineWhy))
            why << e.errors[i].file << ":" << e.errors[i].line
                << ": expected error: " << e.errors[i].text << "\n  got: " << r.tag << r.text
                << "\n";
        why << lineWhy;
    }
    return why.str();
}

// What went wrong with one run, or nothing when it matched. `exact`: the
// reports and the exit code are compared (zls); otherwise only whether the
// run failed (mono).
std::string compare(const Expectations& e, const Outcome& o, bool exact) {
    if (o.timedOut) return "did not finish within " + std::to_string(kTimeLimitSeconds) + " s";
    const std::vector<std::string> got = splitLines(o.out);
    std::ostringstream why;
    if (got != e.lines) {
        why << "stdout differs\n--- expected\n";
        for (const std::string& l : e.lines) why << l << "\n";
        why << "--- got\n" << o.out;
    }
    if (exact) {
        if (o.exitCode != e.exitCode())
            why << "exit code " << o.exitCode << ", expected " << e.exitCode() << "\n";
        why << compareReports(e, o.err);
    } else if ((o.exitCode != 0) != e.runtimeFails()) {
        why << "exit code " << o.exitCode << ", expected "
            << (e.runtimeFails() ? "an uncaught error" : "0") << "\n";
    }
    if (!why.str().empty()) why << "--- stderr\n" << o.err;
    return why.str();
}

// ---- zls --------------------------------------------------------------------------

int runZls(const std::string& zls, bool stream, const fs::path& test) {
    const Expectations e = expectationsOf(test);
    if (!e.invalid.empty()) {
        std::cerr << test.string() << ": " << e.invalid;
        return 1;
    }
    const std::vector<fs::path> files = filesOf(test);
    std::vector<std::string> args{zls, "run"};
    args.insert(args.end(), e.options.begin(), e.options.end());
    Outcome o;
    if (!stream) {
        for (const fs::path& f : files) args.push_back(f.filename().string());
        o = runProgram(args, files.front().parent_path());
    } else {
        // The usage text lists the forms zls knows.
        if (runProgram({zls}).err.find("--tokens") == std::string::npos) {
            std::cout << "skipped: zls run has no --tokens form to run a token-list stream\n";
            return kSkip;
        }
        // Each stream under its source's name, so that reports name it alike.
        const fs::path dir =
            fs::temp_directory_path() / ("zoka-stream-" + std::to_string(getpid()));
        fs::create_directories(dir);
        args.push_back("--tokens");
        for (const fs::path& f : files) {
            const Outcome tokens = runProgram({zls, "tokens", f.string()});
            if (tokens.exitCode != 0) {
                std::cerr << f.string() << ": zls tokens failed:\n" << tokens.err;
                fs::remove_all(dir);
                return 1;
            }
            std::ofstream(dir / f.filename(), std::ios::binary) << tokens.out;
            args.push_back(f.filename().string());
        }
        o = runProgram(args, dir);
        fs::remove_all(dir);
    }
    const std::string why = compare(e, o, true);
    if (why.empty()) return 0;
    std::cerr << test.string() << (stream ? " (token-list stream)" : "") << ": " << why;
    return 1;
}

// ---- mono ---------------------------------------------------------------------------

bool onPath(const std::string& program) {
    const Outcome o = runProgram({"sh", "-c", "command -v " + program});
    return o.exitCode == 0;
}

// Compiles and runs one test as C#; the reason of a mismatch, or nothing.
std::string checkWithMono(const std::string& prelude, const fs::path& test, const fs::path& work) {
    const Expectations e = expectationsOf(test);
    const std::string stem =
        test.parent_path().filename().string() + "_" + test.filename().stem().string();
    const fs::path exe = work / (stem + ".exe");
    std::vector<std::string> args{"mcs", "-nologo", "-warn:0", "-out:" + exe.string(), prelude};
    for (const fs::path& f : filesOf(test)) {
        // The prelude's trace is reached unqualified, as scripts call it.
        const fs::path source = work / (stem + "_" + f.filename().string());
        std::ofstream(source) << "using static ZokaPrelude;\n" << readFile(f);
        args.push_back(source.string());
    }
    const Outcome built = runProgram(args);
    if (e.compileFails())
        return built.exitCode != 0 ? "" : "compiled as C#, but a compile error is expected\n";
    if (built.exitCode != 0) return "mcs failed:\n" + built.out + built.err;
    const Outcome ran =
        runProgram({"mono", exe.string()}, {}, {"LC_ALL=C.UTF-8", "LANG=C.UTF-8", "TZ=UTC"});
    return compare(e, ran, false);
}

int runMono(const std::string& prelude, const std::vector<std::string>& tests) {
    if (!onPath("mcs") || !onPath("mono")) {
        std::cout << "skipped: mcs and mono are not installed (scripts/install-deps installs "
                     "mono-mcs and mono-runtime)\n";
        return kSkip;
    }
    const fs::path work = fs::temp_directory_path() / ("zoka-mono-" + std::to_string(getpid()));
    fs::create_directories(work);
    std::atomic<std::size_t> next{0};
    std::mutex report;
    int failed = 0;
    int compared = 0;
    auto worker = [&] {
        for (std::size_t i; (i = next++) < tests.size();) {
            const fs::path test = tests[i];
            if (expectationsOf(test).differsFromCSharp) continue;
            const std::string why = checkWithMono(prelude, test, work);
            std::lock_guard lock(report);
            ++compared;
            if (why.empty()) continue;
            ++failed;
            std::cerr << test.string() << " (C#): " << why << "\n";
        }
    };
    const unsigned n = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < n; ++t) threads.emplace_back(worker);
    for (std::thread& t : threads) t.join();
    fs::remove_all(work);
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
    std::cerr << "usage: script_test --zls ZLS [--stream] TEST\n"
                 "       script_test --mono PRELUDE TEST...\n";
    return 2;
}
