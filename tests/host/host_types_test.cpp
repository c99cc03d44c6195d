// The host-type table as the script host and the layers below it see it:
// which rows resolve (the rows of the login and SDK layers are checked by the
// all-layer test in tests/app), what every environment
// registers, the spellings that name one type, the delegate bindings with
// "+=" and "-=" on events, and script snippets that use each group.

#include "host/host_types.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "codec/ahuffman.h"
#include "core/binder.h"
#include "core/collections.h"
#include "core/delegate.h"
#include "core/file_stream.h"
#include "core/reflection.h"
#include "core/utf.h"
#include "engine/bundle.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/screen.h"
#include "engine/ui/events.h"
#include "host/dyn_net_group.h"
#include "host/dyn_net_object.h"
#include "host/dyn_object.h"
#include "host/dyn_scirpt_behaviour.h"
#include "host/for_test_script.h"
#include "host/my_thread.h"
#include "host/script_events.h"
#include "script/environment/zls_environment.h"
#include "script/runtime/class_type.h"
#include "script/runtime/delegate_types.h"
#include "script/runtime/reg_helper_type.h"
#include "shell/global_data.h"
#include "shell/logger.h"
#include "tests/engine/client_folders.h"
#include "tests/host/expected_missing_types.h"
#include "tests/support/test_environment.h"

namespace zoka {
namespace {

using enum HostTypeGroup;

// The rows whose types belong to layers above the script host that this
// program does not link (login, patch and loading; the SDK bridges). They
// are not missing: the all-layer test (tests/app) links every layer and
// checks them with the rest of the table.
const std::set<std::u16string_view> kHigherLayers = {u"PanelVQLogin",
                                                     u"PanelVQLogin.AssetContent",
                                                     u"ServerList",
                                                     u"PanelConfrimUpdate",
                                                     u"PanelDownloadAndLoading",
                                                     u"PanelUser",
                                                     u"UserSystem",
                                                     u"LoginHash",
                                                     u"PanelVQHorseLight",
                                                     u"PanelVQHorseLight.OneHorseLight",
                                                     u"PanelVQWorldHorseLight",
                                                     u"KestravSDK",
                                                     u"IAPApple"};

// The group is tested as well as the keyword, so a row of another group that happened to carry one
// of these keywords would still count as missing. Both spellings must match exactly; blanks are
// not dropped here as they are for registered keywords.
bool higherLayer(const HostTypeRow& row) {
    return row.group == Own && kHigherLayers.contains(row.keyword);
}

// Keywords, type names and log texts are UTF-16, while the expectations and the failure messages
// are narrow strings, so whatever is compared or printed passes through here.
std::string utf8(std::u16string_view s) {
    return utf16ToUtf8(s);
}

// An environment with the table registered, and what it logged.
struct Registered {
    // The members are built in the order of their declaration, not of this list: the log and
    // `info` exist before the environment, whose info callback writes into `info`, and
    // registration comes last because it needs the environment. The callback captures `this`, so a
    // copied or moved object would leave it writing into the old one.
    Registered()
        : log(make<test::CaptureLogger>()),
          env(make<ZLS_Environment>(log,
                                    [this](std::u16string_view s) { info.push_back(utf8(s)); })),
          registration(registerHostTypes(*env)) {}

    // Goes from the keyword to the environment's binding, from there to the script type and then
    // to the host type. Null stands both for a keyword that is not registered and for a binding
    // with no type behind it, so a test that compares two results should first check that one of
    // them is not null.
    const HostType* hostOf(std::u16string_view keyword) {
        IZLS_Type* t = env->GetTypeByKeywordQuiet(keyword);
        return t && t->type() ? t->type()->type() : nullptr;
    }

    Ref<test::CaptureLogger> log;
    // Declared ahead of `env` on purpose: messages can arrive while the environment is still being
    // constructed, and they also need this vector until the environment is destroyed, which
    // happens before `info` goes.
    std::vector<std::string> info;
    Ref<ZLS_Environment> env;
    // What registration reported: the count of registered entries and the list of missing ones.
    // The first test holds both against its own walk over the table.
    HostTypeRegistration registration;
};

TEST(HostTypeTable, RowsResolveExceptTheExpectedMissingOnes) {
    // Without an environment in place the walk below would find the language's rows without their
    // types; `r` also supplies the registration report compared at the end.
    Registered r;  // the language library describes the language's types
    std::map<HostTypeGroup, std::size_t> missing;
    std::size_t higher = 0;
    for (const HostTypeRow& row : hostTypeTable()) {
        const bool resolved = resolveHostType(row) != nullptr;
        // For two bools "not equal" means that exactly one holds. A row that fails to resolve and
        // is not listed breaks the test, and so does a listed row that has begun to resolve, which
        // keeps both lists of exceptions up to date.
        EXPECT_NE(resolved, test::expectedMissing(row) || higherLayer(row)) << utf8(row.keyword);
        if (resolved) continue;
        if (higherLayer(row))
            ++higher;
        else
            ++missing[row.group];
    }
    // Entries (not keywords) missing, by group: none.
    EXPECT_EQ(missing, (std::map<HostTypeGroup, std::size_t>{}));
    // kHigherLayers has 13 keywords, and the one registered twice adds a row: 13 + 1 = 14. A
    // keyword added to the set needs its rows added to this figure and to the two below.
    EXPECT_EQ(higher, 14u);  // PanelDownloadAndLoading is registered twice
    EXPECT_EQ(r.registration.missing.size(), 14u);
    // Registered and missing entries together make 391, so 377 are registered. Adding a row to the
    // table or taking one out changes the 391.
    EXPECT_EQ(r.registration.registered, 391u - 14u);
}

TEST(HostTypeTable, EveryEnvironmentResolvesEveryResolvableKeywordToItsType) {
    // Three environments one after another show that registration does not depend on being the
    // first in the process: a type described once and kept in a static must serve the later ones
    // too.
    for (int n = 0; n < 3; ++n) {
        Registered r;
        // A keyword registered twice joins the parser's type names once.
        std::map<std::u16string_view, int> named;
        // The map's keys are views of the names, not copies. Counting them shows how often the
        // parser was told of a name, which a lookup by keyword could not reveal.
        for (const std::u16string& name : r.env->tokenParser().types().items()) ++named[name];
        for (const HostTypeRow& row : hostTypeTable()) {
            const HostType* type = resolveHostType(row);
            if (!type) continue;
            // The environment knows the keyword without its blanks, so both the lookup and the
            // count have to use this form and not row.keyword.
            const std::u16string keyword = registeredKeyword(row);
            SCOPED_TRACE(utf8(keyword));
            // Compares addresses: the binding must lead to the very type object the row resolves
            // to, not to another description with the same name.
            EXPECT_EQ(r.hostOf(keyword), type);
            // A name the parser does not have is inserted by operator[] with the count 0, so an
            // absent name fails here just as a doubled one does. For a keyword with two rows the
            // check runs twice and expects 1 both times.
            EXPECT_EQ(named[keyword], 1);
        }
        // Registration and the lookups must leave the script log empty; a row that registers but
        // logs a complaint fails here.
        EXPECT_TRUE(r.log->lines.empty());
    }
}

TEST(HostTypeTable, ResolvedTypesHaveTheBindingKindOfTheirRow) {
    Registered r;
    // Counted by row, so a delegate keyword with two rows would add 2 to the total.
    std::size_t delegates = 0;
    for (const HostTypeRow& row : hostTypeTable()) {
        const HostType* type = resolveHostType(row);
        if (!type) continue;
        SCOPED_TRACE(utf8(row.keyword));
        const bool isDelegate = row.binding == HostTypeBinding::Delegate;
        // The kind is checked from two sides: what the host type says of itself, and which binding
        // class the environment made for it. The two could disagree if a row had the wrong binding
        // value.
        EXPECT_EQ(type->isDelegate(), isDelegate);
        IZLS_Type* binding = r.env->GetTypeByKeywordQuiet(registeredKeyword(row));
        // The cast of a null binding is null, so for a general row a keyword that is not
        // registered would pass this line; the test before this one is what finds that.
        EXPECT_EQ(dynamic_cast<RegHelper_DeleAction*>(binding) != nullptr, isDelegate);
        delegates += isDelegate ? 1 : 0;
    }
    // The script events, the event listener's and the box buttons' three.
    EXPECT_EQ(delegates, kScriptEventCount + 1 + 3);
}

TEST(HostTypeTable, TwoSpellingsNameOneType) {
    Registered r;
    // The type objects are compared by address, which is how the host tells types apart. Two equal
    // descriptions at different addresses would be different types to the binder.
    EXPECT_EQ(r.hostOf(u"string"), &types::string());
    EXPECT_EQ(r.hostOf(u"String"), &types::string());
    // The element type's spelling must be settled before the generic instance is looked up,
    // otherwise List<string> and List<String> would become two instances that could not be
    // assigned to one another.
    EXPECT_EQ(r.hostOf(u"List<string>"), &List::typeOf(types::string()));
    EXPECT_EQ(r.hostOf(u"List<String>"), &List::typeOf(types::string()));
    // The toolkit's pivot goes by two widget names.
    std::set<std::u16string_view> pivots;
    // Gathers the type names behind the keywords that end in ".Pivot". A set of size 1 means that
    // at least one such row exists and that they name the same type.
    for (const HostTypeRow& row : hostTypeTable())
        if (row.keyword.ends_with(u".Pivot")) pivots.insert(row.typeName);
    EXPECT_EQ(pivots.size(), 1u);
    // Checked first because two unknown keywords both give null and would compare equal on the
    // next line, and because the last line reads through the pointer.
    ASSERT_NE(r.hostOf(u"Widget.Pivot"), nullptr);
    EXPECT_EQ(r.hostOf(u"Widget.Pivot"), r.hostOf(u"Label.Pivot"));
    EXPECT_TRUE(r.hostOf(u"Widget.Pivot")->isEnum());
}

TEST(HostTypeTable, BlanksAreDroppedFromKeywords) {
    const HostTypeRow* grid = nullptr;
    // The loop keeps a pointer to the row and uses it after the walk, which relies on the table
    // outliving the loop. If several rows matched, the last one would be taken.
    for (const HostTypeRow& row : hostTypeTable())
        if (row.keyword == u"DynScirptBehaviour [,]") grid = &row;
    ASSERT_NE(grid, nullptr);
    // The row's own keyword keeps its blank; only the registered form loses it.
    EXPECT_EQ(registeredKeyword(*grid), u"DynScirptBehaviour[,]");
    // An array or generic keyword with blanks resolves as without them.
    Registered r;
    // This row is not part of the table. It has blanks in three places, after the comma, before
    // "<" and before "[]", and an empty type name, so that the keyword alone has to lead to the
    // type.
    const HostTypeRow spaced{OwnCollections, HostTypeBinding::General,
                             u"Dictionary<int, List <DynNetObject>> []", u""};
    EXPECT_EQ(registeredKeyword(spaced), u"Dictionary<int,List<DynNetObject>>[]");
    const HostType& list = List::typeOf(DynNetObject::staticType());
    // The keyword is resolved from the inside out: List<DynNetObject> first, then the dictionary
    // from int to that list, then the array of such dictionaries. Each step must find the existing
    // instance, since the result is compared by address.
    EXPECT_EQ(resolveHostType(spaced),
              &HostType::arrayOf(Dictionary::typeOf(*types::scalar(Kind::Int32), list)));
}

TEST(HostTypeTable, KeywordsThatNameNoTypeResolveToNone) {
    Registered r;
    // The keywords fail in different ways: an unknown element name, alone or nested three deep;
    // brackets that do not balance; an empty argument list; too few or too many type arguments;
    // and a generic or array part with nothing in front. Each must give null rather than a partly
    // built type or an exception.
    for (const char16_t* keyword : {u"List<Nowhere>", u"Nowhere[]", u"List<int", u"List<int>>",
                                    u"<int>", u"List<>", u"Dictionary<int>", u"List<int,int>",
                                    u"Nowhere[,]", u"[,]", u"Queue<List<List<Nowhere>>>"}) {
        SCOPED_TRACE(utf8(keyword));
        EXPECT_EQ(resolveHostType(HostTypeRow{Language, HostTypeBinding::General, keyword, u""}),
                  nullptr);
    }
    // This row carries a type name of its own, so it follows the other way to a type; a name that
    // leads nowhere must give null here as well.
    EXPECT_EQ(resolveHostType(HostTypeRow{Own, HostTypeBinding::General, u"X", u"Nowhere.X"}),
              nullptr);
}

TEST(HostTypeTable, LanguageKeywordsKeepTheEnvironmentsOwnTypes) {
    // The environment is built by hand because Registered would already have registered the table,
    // and the bindings have to be read once before that happens.
    auto env = make<ZLS_Environment>(make<test::CaptureLogger>(), InfoLog{});
    IZLS_Type* stringBefore = env->GetTypeByKeywordQuiet(u"string");
    IZLS_Type* listBefore = env->GetTypeByKeywordQuiet(u"List");
    (void)registerHostTypes(*env);
    // The binding itself is compared, not only the host type behind it. A second binding for the
    // same host type would satisfy hostOf but fails here.
    EXPECT_EQ(env->GetTypeByKeywordQuiet(u"string"), stringBefore);
    EXPECT_EQ(env->GetTypeByKeywordQuiet(u"List"), listBefore);
    // The language library's own entries beyond the table stay registered.
    EXPECT_TRUE(env->GetTypeByKeywordQuiet(u"Queue<object>"));
    // The type is looked up after registration, so an entry that registration had dropped or
    // overwritten with nothing would show as null.
    EXPECT_TRUE(env->GetTypeByKeywordQuiet(u"KeyNotFoundException"));
}

// ---- Script events ------------------------------------------------------------------------

// A host object with events of the script event types, as the script threads
// will have them.
class EventSource final : public Object {
    // The macro declares staticType, which is defined below; without it the class could not be
    // registered or used in a Var.
    ZOKA_HOST_CLASS(EventSource)

public:
    // An event is a single delegate reference. It is null while no handler is attached, which is
    // also the state after the last handler has been taken off.
    Ref<Delegate> onEvenVoid, onEvenInt, onEvenString, onEvenDynObject;

    // Raising an event without handlers does nothing. The script test depends on this when it
    // fires the int event again after its handler was removed.
    static void fire(const Ref<Delegate>& d, std::span<const Var> args) {
        if (d) d->invoke(args);
    }
};

const HostType& EventSource::staticType() {
    // The description is built on the first call and kept for the life of the process, so the
    // environments of later tests share one type object and comparisons by address hold.
    static const HostType type =
        describe<EventSource>(u"Test", u"EventSource", [](TypeBuilder<EventSource>& b) {
            // Each event ties a name to its field and to one of the table's script event types.
            // That delegate type is what a script function is turned into on "+=", so it has to
            // match the arguments the Fire method of the same kind passes. The Fire methods let a
            // script raise the events itself.
            b.ctor<>()
                .event(u"onEvenVoid", &EventSource::onEvenVoid, scriptEventType(ScriptEvent::Void))
                .event(u"onEvenInt", &EventSource::onEvenInt, scriptEventType(ScriptEvent::Int))
                .event(u"onEvenString", &EventSource::onEvenString,
                       scriptEventType(ScriptEvent::String))
                .event(u"onEvenDynObject", &EventSource::onEvenDynObject,
                       scriptEventType(ScriptEvent::DynObject))
                .method(u"FireVoid", [](EventSource& s) { fire(s.onEvenVoid, {}); })
                .method(u"FireInt",
                        [](EventSource& s, std::int32_t v) {
                            // The arguments are held in a named array because the span passed to
                            // fire only views them; they stay alive until the handlers have
                            // returned.
                            const Var args[] = {Var(v)};
                            fire(s.onEvenInt, args);
                        })
                .method(u"FireString",
                        [](EventSource& s, Ref<String> v) {
                            // The text is wrapped as a value of its own, so the handler receives
                            // one string argument. A null string would still be one argument, not
                            // an empty list.
                            const Var args[] = {Var(v)};
                            fire(s.onEvenString, args);
                        })
                .method(u"FireDynObject", [](EventSource& s, Ref<DynObject> v) {
                    const Var args[] = {Var(v)};
                    fire(s.onEvenDynObject, args);
                });
        });
    return type;
}

// Compiles one file into a registered environment and runs Program.Main.
struct Script : Registered {
    // The base has already built the environment and registered the table when this runs.
    // EventSource is not in the table, so it is added by hand, before a script that names it is
    // tokenized and compiled.
    Script() { env->RegType(RegHelper_Type::MakeType(EventSource::staticType(), u"EventSource")); }

    // The trace lines, or the error that ended the run.
    std::vector<std::string> run(std::string_view source) {
        // The source is tokenized by the environment that will compile it, because its parser
        // knows the registered type names.
        return runTokens(env->ParserToken(utf8ToUtf16(source)));
    }
    // Compiles one file; then `call` runs a static function of its Program.
    void compile(std::string_view source) {
        // Unlike run, this catches nothing: a compile error leaves as an exception and ends the
        // test, as there are no result lines in which it could be returned.
        ProjectMap project;
        project.set(u"Program.cs", env->ParserToken(utf8ToUtf16(source)));
        env->Project_Compile(project, true);
    }
    // Looks the class up again on each call and gives the call a content of its own. Static fields
    // belong to the compiled class, so they last between calls: a total changed in one call is
    // seen by the next. Requires a compile beforehand and throws when there is no Program.
    ValueRef call(std::u16string_view function, Params args = {}) {
        auto* program = dynamic_cast<ZLS_Type_Class*>(env->GetTypeByKeywordQuiet(u"Program"));
        if (!program) throw std::runtime_error("no Program");
        return program->stype().StaticCall(*env->CreateContent(), function, args, nullptr);
    }
    // The common path of the running tests: compile the tokens as Program.cs, call Main, and turn
    // what was logged into lines. It takes tokens rather than text so that a test can rewrite them
    // before they are compiled.
    std::vector<std::string> runTokens(TokenList tokens) {
        ProjectMap project;
        project.set(u"Program.cs", std::move(tokens));
        // Taken before the compile, so what the compiler logs is part of the result, while lines
        // from an earlier run of the same environment are left out.
        const std::size_t from = log->lines.size();
        try {
            env->Project_Compile(project, true);
            auto* program = dynamic_cast<ZLS_Type_Class*>(env->GetTypeByKeywordQuiet(u"Program"));
            if (!program) return {"<no Program>"};
            program->stype().StaticCall(*env->CreateContent(), u"Main", {}, nullptr);
        } catch (const HostError& e) {
            // An error replaces the trace lines written before it: the result is then this one
            // line. Only host errors are turned into text; another exception goes on to the test
            // framework.
            return {std::string("<error> ") + e.what()};
        }
        std::vector<std::string> out;
        // Trace output is logged at the plain level and is returned as it is. Lines of other
        // levels get the "<log> " prefix, so an unexpected warning makes a comparison with the
        // expected lines fail instead of passing for a trace.
        for (std::size_t i = from; i < log->lines.size(); ++i)
            out.push_back(
                (log->lines[i].level == test::CaptureLogger::Level::Plain ? "" : "<log> ") +
                utf8(log->lines[i].text));
        return out;
    }
};

TEST(HostTypeScripts, EventsTakeAndDropHandlersThroughTheEventDelegateTypes) {
    Script s;
    // OnInt is attached for FireInt(3) and gone before FireInt(4), so "int" is traced once and the
    // total ends at 3. The lambdas for the void and bag events show that handlers without a
    // function name fit the same delegate types; the parameter d gets its type from the event.
    const std::vector<std::string> out = s.run(R"(
class Program {
    static int total = 0;
    static void OnInt(int iValue) { total = total + iValue; trace("int", iValue); }
    static void OnText(string strValue) { trace("text", strValue); }
    static void Main() {
        EventSource source = new EventSource();
        source.onEvenInt += OnInt;
        source.FireInt(3);
        source.onEvenInt -= OnInt;
        source.FireInt(4);
        source.onEvenString += OnText;
        source.onEvenVoid += () => { trace("void"); };
        source.onEvenDynObject += (d) => { trace("bag", d.GetInt("n", 0)); };
        source.FireString("x");
        source.FireVoid();
        DynObject bag = DynObject.NewInstance(DynObjectDataType.DT_ALL);
        bag.SetInt("n", 9);
        source.FireDynObject(bag);
        trace(total);
        // The lambdas hold this content, which holds the source: let it go.
        source = null;
    }
}
)");
    // The order matters too: the handlers run inside the Fire calls, so their lines come in firing
    // order, and the total is traced after them.
    EXPECT_EQ(out, (std::vector<std::string>{"trace:int,3", "trace:text,x", "trace:void",
                                             "trace:bag,9", "trace:3"}));
    // The events found the registered bindings: none was registered on the spot.
    for (const std::string& line : s.info)
        EXPECT_EQ(line.find("OnEven"), std::string::npos) << line;
    // For each script event the binding found from the host type must be the one registered under
    // its keyword; otherwise "+=" on an event and a variable declared by keyword would use
    // different delegate types.
    for (std::size_t k = 0; k < kScriptEventCount; ++k) {
        const HostType& type = scriptEventType(static_cast<ScriptEvent>(k));
        std::u16string keyword = type.name();
        // Host names join a nested type with "+", keywords with ".": DynScirptBehaviour+OnEvenInt
        // becomes DynScirptBehaviour.OnEvenInt. The name of each script event type has to contain
        // a "+", since the result of find is used as an index without a check.
        keyword[keyword.find(u'+')] = u'.';
        EXPECT_EQ(s.env->GetType(ZLType::From(type)), s.env->GetTypeByKeywordQuiet(keyword));
    }
}

// The script thread's events take and drop a script function through the
// DynScirptBehaviour.OnEvenInt binding; the thread's own field shows it.
TEST(HostTypeScripts, AThreadsIntEventTakesAndDropsAFunctionByTheEventsKeyword) {
    Script s;
    // Added attaches the function through a variable of the delegate type, while Dropped removes
    // it by its bare name in a later call. The "-=" therefore works with a newly converted
    // delegate and has to recognise the same function, not the same delegate object.
    s.compile(R"(
class Program {
    static int total = 0;
    static void OnInt(int iValue) { total = total + iValue; }
    static MyThread Added() {
        MyThread mt = new MyThread();
        DynScirptBehaviour.OnEvenInt handler = OnInt;
        mt.onEvenInt += handler;
        return mt;
    }
    static void Dropped(MyThread mt) { mt.onEvenInt -= OnInt; }
    static int Total() { return total; }
}
)");
    // The reference keeps the thread object alive after the value returned by the call is gone;
    // the rest of the test works on its field directly.
    const Ref<MyThread> mt(s.call(u"Added")->value.as<MyThread>());
    ASSERT_TRUE(mt);
    ASSERT_TRUE(mt->onEvenInt);
    // The field must hold a delegate of the table's own int event type, not of a type made up for
    // this one assignment.
    EXPECT_EQ(&mt->onEvenInt->hostType(), &scriptEventType(ScriptEvent::Int));
    const Var five[] = {Var(std::int32_t{5})};
    // Raised from the host side with a script function as its target, so the argument crosses into
    // the script and the static total goes from 0 to 5.
    mt->onEvenInt->invoke(five);
    EXPECT_EQ(s.call(u"Total")->value.asInt32(), 5);
    // The object is handed back to the script as a value with its type stated, so that it fits the
    // MyThread parameter of Dropped.
    const ValueRef thread[] = {Value::make(ZLType::From(MyThread::staticType()), Var(mt))};
    s.call(u"Dropped", thread);
    // Taking off the only handler must leave the field null, not a delegate with an empty list,
    // because null is how an event without handlers is recognised.
    EXPECT_FALSE(mt->onEvenInt);
    EXPECT_TRUE(s.log->lines.empty());
}

// Functions and lambdas become host delegates of every delegate keyword that
// scripts can write (the message boxes' outer names are no type keywords).
TEST(HostTypeScripts, FunctionsAndLambdasTakeEachDelegateKeyword) {
    Script s;
    // The script creates nodes, and those need a live engine. It is declared after the script, so
    // it is destroyed first.
    engine::Engine engine;
    // Each delegate is declared by its keyword, given a function or a lambda, and called once; Add
    // appends what arrived. The lambda bodies index lists, read maps and call bag methods, which
    // works only if their parameters took the types of the delegate's signature.
    const std::vector<std::string> out = s.run(R"(
class Program {
    static string got = "";
    static void Add(string part) { got = got + part + ";"; }
    static void OnNode(Node n) { Add(n.name); }
    static void Main() {
        EventListener.NodeDelegate node = OnNode;
        node(new Node("B"));
        DynScirptBehaviour.OnEvenVoid none = () => { Add("void"); };
        none();
        DynScirptBehaviour.OnEvenInt i = (iValue) => { Add("" + iValue); };
        i(3);
        DynScirptBehaviour.OnEvenFloat f = (fValue) => { Add("" + fValue); };
        f(1.5f);
        DynScirptBehaviour.OnEvenBool b = (bValue) => { Add("" + bValue); };
        b(true);
        DynScirptBehaviour.OnEvenString t = (strValue) => { Add(strValue); };
        t("x");
        List<int> ints = new List<int>();
        ints.Add(4);
        DynScirptBehaviour.OnEvenIntList il = (iValues) => { Add("" + iValues[0]); };
        il(ints);
        List<string> texts = new List<string>();
        texts.Add("y");
        DynScirptBehaviour.OnEvenStringList sl = (strValues) => { Add(strValues[0]); };
        sl(texts);
        Dictionary<int,int> intMap = new Dictionary<int,int>();
        intMap[5] = 6;
        DynScirptBehaviour.OnEvenIntMap im = (iValues) => { Add("" + iValues[5]); };
        im(intMap);
        Dictionary<string,string> textMap = new Dictionary<string,string>();
        textMap["k"] = "v";
        DynScirptBehaviour.OnEvenStringMap sm = (strValues) => { Add(strValues["k"]); };
        sm(textMap);
        DynObject bag = new DynObject(DynObjectDataType.DT_ALL);
        bag.SetInt("n", 7);
        DynScirptBehaviour.OnEvenDynObject d = (doValue) => { Add("" + doValue.GetInt("n", 0)); };
        d(bag);
        trace(got);
    }
}
)");
    // One string holds the eleven results in calling order, so a missing, doubled or misplaced
    // call shows at once. The int map gives 6 because 5 is the key and 6 the value; the bool is
    // written "True", as C# writes it.
    EXPECT_EQ(out, std::vector<std::string>{"trace:B;void;3;1.5;True;x;4;y;6;v;7;"});
}

// ForTestScript.init is the table's one registration, and scripts reach it.
TEST(HostTypeScripts, InitRegistersTheTableWithAnEnvironment) {
    Script s;
    // Register returns what it saw instead of tracing it: whether DynNetObject was unknown before
    // init, and whether init with null raised a null reference the script could catch.
    s.compile(R"(
class Program {
    static string Register(ZLS_Environment other) {
        string before = "" + (other.GetTypeByKeywordQuiet("DynNetObject") == null);
        ForTestScript.init(other);
        try { ForTestScript.init(null); } catch (NullReferenceException e) { before = before + ",null"; }
        return before;
    }
}
)");
    // A bare environment, with only what it registers for itself, so that the table can have come
    // from nowhere but the script's call.
    auto other = make<ZLS_Environment>(make<test::CaptureLogger>(), InfoLog{});
    const ValueRef args[] = {Value::make(ZLType::From(ZLS_Environment::staticType()), Var(other))};
    // "True" says the keyword was unknown before the call, ",null" that the null environment was
    // refused with the expected exception.
    EXPECT_EQ(utf8(reflect::textOf(s.call(u"Register", args)->value)->view()), "True,null");
    for (const HostTypeRow& row : hostTypeTable()) {
        const HostType* type = resolveHostType(row);
        if (!type) continue;
        IZLS_Type* binding = other->GetTypeByKeywordQuiet(registeredKeyword(row));
        // A fatal check, because the next line reads through both pointers; the keyword in the
        // message tells which row is absent.
        ASSERT_TRUE(binding && binding->type()) << utf8(row.keyword);
        EXPECT_EQ(binding->type()->type(), type) << utf8(row.keyword);
    }
}

TEST(HostTypeScripts, BothSpellingsOfTextAreOneTypeInScripts) {
    Script s;
    // Both list variables refer to one object, so adding through `lower` makes upper.Count 2. That
    // assignment compiles only if the two spellings give the same list type. The static calls go
    // crosswise as well: Format through String and Join through string.
    const std::vector<std::string> out = s.run(R"(
class Program {
    static void Main() {
        String a = "abc";
        string b = a;
        List<String> upper = new List<String>();
        upper.Add(a);
        List<string> lower = upper;
        lower.Add(b);
        trace(upper.Count, upper[1].Length, a is string, b is String, String.IsNullOrEmpty(string.Empty));
        trace(String.Format("{0}-{1}", 1, 2), string.Join(",", lower.ToArray()));
    }
}
)");
    EXPECT_EQ(out, (std::vector<std::string>{"trace:2,3,True,True,True", "trace:1-2,abc,abc"}));
}

TEST(HostTypeScripts, GameTypes) {
    Script s;
    // The rename tables and the object registry are process-wide, and this test does not use a
    // fixture that empties them. A mapped name or an object left by an earlier test could change
    // what the script reads.
    GlobalData::ClearRenameTables();
    DynNetObject::ClearAll();
    // The reply has the server's shape: "Items" is a text of pairs, separated by blanks, with a
    // comma between key and value, so "1,2 3,4" gives items[3] = 4. "Gold" arrives as 12.5 and is
    // read as an int.
    const std::vector<std::string> out = s.run(R"(
class Program {
    static void Main() {
        Hashtable reply = JsonEx.decode("{\"RPCNetID\":\"2,8\",\"ClassID\":3,\"Gold\":12.5,\"Items\":\"1,2 3,4\"}");
        DynNetObject role = DynNetObject.CreateOrUpdate(reply, true);
        trace(role.RPCNetID, role.ClassID, role.GetInt("Gold", 0));
        Dictionary<int,int> items = role.getDictionary("Items", "");
        trace(items[3]);
        role.SetMask("flags", 33, true);
        trace(role.GetMask("flags", 1, false), role.GetMaskEx("ex", 5, false));
        List<DynNetObject> list = new List<DynNetObject>();
        list.Add(role);
        list.Add(role.Clone());
        trace(list.Count, list[1].RPCNetID);
        DynNetGroup group = new DynNetGroup("[{\"id\":1},{\"id\":2}]");
        trace(group.Count(), group.GetChild(1).GetInt("id", 0));
        Dictionary<int,DynObject> bags = new Dictionary<int,DynObject>();
        bags[1] = new DynObject(DynObjectDataType.DT_INT);
        bags[1].SetString("s", "t");
        trace(bags[1].GetString("s", ""), bags[1].getMask("m", 1));
        GlobalData store = new GlobalData();
        store.SetInt("k", 5);
        trace(store.GetInt("k", 0));
    }
}
)");
    // GetInt gives 12 for the 12.5. The copy made by Clone has "clone" as its RPCNetID in place of
    // "2,8". The bag was created as DT_INT and still takes and returns a string, and a mask on a
    // key that was not set reads as False.
    EXPECT_EQ(out,
              (std::vector<std::string>{"trace:2,8,3,12", "trace:4", "trace:True,False",
                                        "trace:2,clone", "trace:2,2", "trace:t,False", "trace:5"}));
    // The role was created with the registry in use, so it is taken out again for the tests that
    // follow.
    DynNetObject::ClearAll();
}

// The constructors are chosen by what the arguments hold, as a static call
// chooses its method: a table read into an `object` makes the object or the
// group from that table, and a null table gives the empty group. Members of
// a null object are null references.
TEST(HostTypeScripts, DataConstructorsChooseByTheArgumentsValues) {
    // One constructor call or a small group of them, wrapped into a Main of its own. `warnings`
    // defaults to 0, so a case that says nothing about it also asserts that the warning did not
    // appear.
    struct Case {
        const char* body;
        std::vector<std::string> expected;
        std::size_t warnings = 0;  // "DynNetGroup:ArrayList is null" on the engine log
    };
    // The variables are declared as object on purpose, so the compiler cannot pick the constructor
    // from the declared type. In the third case the list has two entries and one RPCNetID: the
    // plain group counts 1, while the third argument false takes both and counts 2.
    const Case cases[] = {
        {R"(object x = JsonEx.decode("{\"RPCNetID\":\"1,2\",\"ClassID\":4}");
            DynNetObject o = new DynNetObject(x);
            trace(o.RPCNetID, o.ClassID);)",
         {"trace:1,2,4"}},
        {R"(object x = JsonEx.decode("{\"ClassID\":4}");
            trace(new DynNetObject(x).ClassID, DynNetObject.CreateOrUpdate(x, false).ClassID);)",
         {"trace:4,4"}},
        {R"(object x = JsonEx.decode("{\"l\":[{\"RPCNetID\":\"3,1\"},{\"id\":2}]}");
            DynNetGroup g = new DynNetGroup(x, "l");
            DynNetGroup all = new DynNetGroup(x, "l", false);
            trace(g.Count(), g.GetChild(0).RPCNetID, all.Count());)",
         {"trace:1,3,1,2"}},
        {R"(object s = "[{\"id\":1},{\"id\":2}]";
            trace(new DynNetGroup(s).Count());)",
         {"trace:2"}},
        {R"(DynNetGroup g = new DynNetGroup(null, "l");
            DynNetGroup h = new DynNetGroup(null, "l", true);
            trace(g.Count(), h.Count(), g.GetChild(0) == null);)",
         {"trace:0,0,True"}},
        {R"(Hashtable t = null;
            trace(new DynNetGroup(t, "l").Count());)",
         {"trace:0"}},
        // The text constructor, the only one of one parameter, decodes nothing.
        {R"(trace(new DynNetGroup(null).Count());)", {"trace:0"}, 1},
        // The table constructor, first of those a null fits, reads the table.
        {R"(DynNetObject o = new DynNetObject(null);)",
         {"<error> System.NullReferenceException: Object reference not set to an instance of an "
          "object."}},
        {R"(DynNetGroup g = new DynNetGroup();
            try { string id = g.GetChild(0).RPCNetID; }
            catch (NullReferenceException e) { trace("read"); }
            try { g.GetChild(0).ClassID = 1; }
            catch (NullReferenceException e) { trace("write"); }
            try { g.GetChild(0).SetInt("k", 1); }
            catch (NullReferenceException e) { trace("call"); })",
         {"trace:read", "trace:write", "trace:call"}},
    };
    for (const Case& c : cases) {
        // Each case gets a new environment, because each compiles a class named Program, and an
        // empty registry, because some of the tables carry an RPCNetID.
        Script s;
        DynNetObject::ClearAll();
        engine::CaptureLogSink capture;
        // Declared after the sink it installs, so it is removed first and the engine log does not
        // write to a destroyed sink.
        engine::ScopedLogSink guard(capture);
        const std::string program =
            std::string("class Program { static void Main() {\n") + c.body + "\n} }\n";
        EXPECT_EQ(s.run(program), c.expected) << c.body;
        std::size_t warnings = 0;
        // These warnings go to the engine's log, not to the script log that run returns, so they
        // are counted apart. Only the beginning of the text is compared, as warnings on that log
        // carry a time at the end.
        for (const engine::CaptureLogSink::Entry& e : capture.entries())
            if (e.severity == engine::LogSeverity::Warning &&
                e.text.starts_with("DynNetGroup:ArrayList is null"))
                ++warnings;
        EXPECT_EQ(warnings, c.warnings) << c.body;
    }
    DynNetObject::ClearAll();
}

TEST(HostTypeScripts, ShellAndNetworkTypes) {
    Script s;
    // Walks through the logger, the platform paths, the checksum, both ciphers, a packet's life
    // and the network objects. The script puts the log level back itself, since it is shared by
    // the whole process.
    const std::vector<std::string> out = s.run(R"(
class Program {
    static void Main() {
        int level = Logger.LOG_LEVEL;
        Logger.LOG_LEVEL = 1;
        trace(level, Logger.LOG_LEVEL);
        Logger.LOG_LEVEL = level;
        Logger.LogInfo("shown on the engine log");
        string assets = DiversePlatformPath.GetStreamingAssetsPath();
        trace(assets.StartsWith("jar:file://"), assets.EndsWith("!/assets/"),
              assets == "jar:file://" + DiversePlatformPath.GetStreamingAssetsPathNoPrefix(),
              DiversePlatformPath.GetLocalDataPath().EndsWith("/"));
        byte[] digits = new byte[9];
        for (int i = 0; i < 9; i++) digits[i] = (byte)(49 + i);
        trace(CRC.CRC32(digits, 0, 9), CRC.CRC32(digits, 4, 8), CRC.CRC32(digits, 4, 4));
        byte[] data = new byte[32];
        for (int i = 0; i < 32; i++) data[i] = (byte)i;
        NetCipher.Encrypt(data, 32, 4294967295);
        trace(data[1] == 1 && data[31] == 31);
        NetCipher.Decrypt(data, 32, 4294967295);
        trace(data[1], data[31]);
        byte[] plain = DataCipher.Decrypt(data, 32, 4294967295);
        trace(plain.Length, data[1], plain[1] == 1 && plain[31] == 31);
        PacketBuff buff = PacketBuff.CreateInstance();
        buff.WritePackHeader(5, new RPCContext());
        buff.Write(123);
        buff.Write("ab");
        buff.WritePackSize();
        trace(buff.GetSize(), buff.GetCursor());
        MiddleFilter.UpdateCRC(buff);
        trace(MiddleFilter.IsValidCRC(buff));
        MiddleFilter.Compress(buff);
        MiddleFilter.Decompress(buff);
        trace(MiddleFilter.IsValidCRC(buff), buff.GetSize());
        buff.SetCursor(22);
        buff.Write(124);
        trace(MiddleFilter.IsValidCRC(buff));
        MiddleFilter.Encrypt(null, 7);
        PacketBuff.ReleaseInstance(buff);
        NetGroup group = new NetGroup();
        group.Add(new NetObject());
        trace(group.GetCount(), group.GetChild(0).classId, group.GetChild(1) == null);
        RPCManager manager = RPCManager.GetInstance();
        manager.ExecutePackets();
        trace(manager == RPCManager.GetInstance(), manager.isRunning);
    }
}
)");
    // The bytes 49 to 57 are the digits 1 to 9, and 3421780262 is the well-known CRC-32 of that
    // text. The last argument is an end position, so 4 to 4 is empty and gives 0. NetCipher works
    // in place: the bytes differ, then return. DataCipher.Decrypt gives a new array and leaves its
    // input as it was. Writing at 22 after UpdateCRC turns the check to False.
    EXPECT_EQ(out, (std::vector<std::string>{
                       "trace:3,1", "trace:True,True,True,True", "trace:3421780262,2119325191,0",
                       "trace:False", "trace:1,31", "trace:32,1,False", "trace:32,32", "trace:True",
                       "trace:True,32", "trace:False", "trace:1,0,True", "trace:True,True"}));
    // Also confirms the level of 3 that the first traced line starts from, so a script that
    // stopped before restoring it is noticed here and not in a later test.
    EXPECT_EQ(Logger::LOG_LEVEL.load(), 3);
}

TEST(HostTypeScripts, WireRecordsAreValues) {
    Script s;
    // Each record is written into one buffer, the cursor is set back to 0, and new records read it
    // in the same order. The order has to match, since nothing in the reads says which record
    // comes next.
    const std::vector<std::string> out = s.run(R"(
class Program {
    static void Main() {
        RPCNetID a = new RPCNetID((byte)3, (uint)7);
        trace(a.srvId, a.objId, a.IsValid(), new RPCNetID((byte)0, (uint)5).IsValid(), new RPCNetID().IsValid());
        RPCNetID c = new RPCNetID((byte)3, (uint)7);
        RPCNetID d = new RPCNetID((byte)7, (uint)3);
        trace(a.Equals(c), a.Equals(d), a.GetHashCode() == d.GetHashCode(), a.Equals("3,7"));
        RPCMask mask = new RPCMask();
        mask.low = 4;
        mask.high = 1;
        trace(mask.IsUpdated(2), mask.IsUpdated(3), mask.IsUpdated(64), mask.IsUpdated(200),
              mask.IsUpdated(256));
        PacketBuff buff = new PacketBuff();
        RPCHeader header = new RPCHeader();
        header.uCRC = 258;
        header.RPCID = 2214;
        header.Write(buff);
        SessionID session = new SessionID();
        session.serviceId = 9;
        session.ticketId = 65536;
        session.Write(buff);
        a.Write(buff);
        mask.Write(buff);
        trace(buff.GetSize());
        buff.SetCursor(0);
        RPCHeader header2 = new RPCHeader();
        header2.Read(buff);
        SessionID session2 = new SessionID();
        session2.Read(buff);
        RPCNetID id2 = new RPCNetID();
        id2.Read(buff);
        RPCMask mask2 = new RPCMask();
        mask2.Read(buff);
        trace(header2.uCRC, header2.RPCID, session2.serviceId, session2.socketId, session2.ticketId);
        trace(id2.Equals(a), mask2.low, mask2.high, buff.GetCursor());
    }
}
)");
    // The ids 3,7 and 7,3 share a hash code but are not equal, so Equals has to decide. In the
    // mask, low = 4 sets index 2 and high = 1 sets index 64; 256 reads as set like 64, while 200
    // does not. The cursor ends at 36, the size written, so the reads took exactly what the writes
    // put in. The socketId was not assigned and comes back as 0.
    EXPECT_EQ(out,
              (std::vector<std::string>{"trace:3,7,True,False,False", "trace:True,False,True,False",
                                        "trace:True,False,True,False,True", "trace:36",
                                        "trace:258,2214,9,0,65536", "trace:True,4,1,36"}));
}

// The engine's value types used as the same C# uses them: ints for narrow
// parameters, a hit as a condition, vectors copied as values.
TEST(HostTypeScripts, EngineValuesBehaveAsInCSharp) {
    Script s;
    // The literals 3 and 7 are ints passed to narrower parameters without a cast. An empty RayHit2
    // stands for no hit and counts as false in an if, after "!", before "?" and in "||". The
    // vector and colour lines change one copy after the assignment and look at the other.
    const std::vector<std::string> out = s.run(R"(
class Program {
    static void Main() {
        RPCNetID id = new RPCNetID(3, 7);
        trace(id.srvId, id.objId, id.IsValid());
        RayHit2 miss = new RayHit2();
        if (miss) trace("hit"); else trace("miss");
        trace(!miss, miss ? 1 : 2, miss || true);
        Vector3 a = new Vector3(1, 2, 3);
        Vector3 b = a;
        b.x = 9;
        List<Vector3> l = new List<Vector3>();
        l.Add(a);
        a.y = 0;
        trace(a.y, b.x, b.y, l[0].x, l[0].y);
        Color32 c = new Color32(1, 2, 3, 4);
        Color32 d = c;
        d.r = 200;
        trace(c.r, d.r);
    }
}
)");
    // The list took a copy of the vector before a.y became 0, so l[0].y is still 2, and b changed
    // only its own x to 9. A value type handled as a reference would show 0 or 9 in the wrong
    // places.
    EXPECT_EQ(out, (std::vector<std::string>{"trace:3,7,True", "trace:miss", "trace:True,2,True",
                                             "trace:0,9,2,1,2", "trace:1,200"}));
}

TEST(HostTypeScripts, SkeletalTypes) {
    Script s;
    // World positions exist only after UpdateWorldTransform, so the local values are set before
    // it. SetAttachment is tried before the skin is assigned and again after, because the skeleton
    // finds attachments through its skin.
    const std::vector<std::string> out = s.run(R"(
class Program {
    static void Main() {
        Skeleton skeleton = new Skeleton();
        Bone root = skeleton.AddBone("root", null);
        Bone arm = skeleton.AddBone("arm", root);
        root.x = 10;
        root.scaleX = 2;
        arm.x = 2;
        skeleton.UpdateWorldTransform();
        trace(arm.worldX, arm.worldY, arm.parent.name, root.parent == null, skeleton.FindBone("arm") == arm);
        Slot slot = skeleton.AddSlot("hit", arm);
        HitBoxAttachment box = new HitBoxAttachment("box");
        box.vertices = new float[] { -1, -1, 1, -1, 1, 1, -1, 1 };
        Skin skin = new Skin("default");
        skin.SetAttachment("hit", box);
        trace(skeleton.SetAttachment("hit", "box"), slot.attachment == null);
        skeleton.skin = skin;
        trace(skeleton.SetAttachment("hit", "box"), slot.attachment.name, slot.attachment.kind == AttachmentKind.HitBox);
        trace(box.ContainsPoint(slot, 14.5f, 0.5f), box.ContainsPoint(slot, 17f, 0f));
        float[] placed = box.ComputeWorldVertices(slot);
        trace(placed.Length, placed[0], placed[1], placed[4]);
        MeshAttachment mesh = new MeshAttachment("m");
        ImageAttachment image = new ImageAttachment("i");
        image.width = 3;
        trace(mesh.kind, image.kind, image.width, (int)AtlasFormat.RGBA8888, AtlasFilter.Linear);
    }
}
)");
    // The arm lies at 10 + 2 * 2 = 14, its offset scaled by the root. The box corners at -1 and 1
    // are stretched the same way to 12 and 16, while y keeps -1 to 1; so x = 14.5 is inside and 17
    // outside. Four corners give 8 floats, with placed[4] the x of the third corner.
    EXPECT_EQ(out, (std::vector<std::string>{"trace:14,0,root,True,True", "trace:False,True",
                                             "trace:True,box,True", "trace:True,False",
                                             "trace:8,12,-1,16", "trace:Mesh,Image,3,6,Linear"}));
}

TEST(HostTypeScripts, SkeletonsReadFromTheirSource) {
    Script s;
    // The slot names its attachment one line before the image is described, so the link has to be
    // made whatever the order of the lines. The second source repeats a bone name and must raise
    // an exception the script can catch.
    const std::vector<std::string> out = s.run(R"(
class Program {
    static void Main() {
        SkeletonSource source = new SkeletonSource("bone root x=4\nbone arm parent=root x=1\nslot s bone=arm attachment=i\nimage i slot=s width=3");
        Skeleton skeleton = source.skeletonData.NewSkeleton();
        Bone arm = skeleton.FindBone("arm");
        trace(arm.worldX, arm.parent.name, skeleton.FindSlot("s").attachment.name);
        try { new SkeletonSource("bone root\nbone root"); } catch (FormatException e) { trace(e.Message); }
    }
}
)");
    EXPECT_EQ(out,
              (std::vector<std::string>{
                  "trace:5,root,i", "trace:skeleton source line 2: a bone of that name exists"}));
}

TEST(HostTypeScripts, SkeletalPoseTypes) {
    Script s;
    // Update only moves time forward; the pose reaches the bones through Apply, so the rotation is
    // read after both. The event sits at the very end of the animation, which the second Update
    // passes.
    const std::vector<std::string> out = s.run(R"(
class Program {
    static void Main() {
        PoseStateData data = new PoseStateData();
        data.SetMix("rest", "raise", 0.5f);
        PoseAnimation raise = new PoseAnimation("raise");
        raise.AddRotateKey("arm", 0f, 0f);
        raise.AddRotateKey("arm", 1f, 90f);
        PoseEventData top = new PoseEventData("top");
        top.intValue = 3;
        raise.AddEvent(1f, top);
        PoseState state = new PoseState(data);
        PoseTrack track = state.SetAnimation(0, raise, false);
        Skeleton skeleton = new Skeleton();
        Bone arm = skeleton.AddBone("arm", null);
        state.Update(0.5f);
        state.Apply(skeleton);
        trace(arm.rotation, raise.duration, track.trackTime, track.IsComplete(), data.GetMix("rest", "raise"));
        state.Update(1f);
        List<PoseEvent> fired = state.TakeEvents();
        trace(fired.Count, fired[0].data.name, fired[0].intValue, fired[0].time, track.IsComplete());
        state.ClearTrack(0);
        trace(state.GetCurrent(0) == null, state.TakeEvents().Count);
        SkeletonData shared = new SkeletonData();
        shared.AddBone("arm", "", 3f, 4f, 0f);
        shared.AddAnimation(raise);
        Skeleton made = shared.NewSkeleton();
        trace(made.FindBone("arm").worldY, shared.FindAnimation("raise") == raise, shared.FindSkin("default") == null);
        SkeletonView view = null;
        BoneAnchor anchor = null;
        trace(view == null, anchor == null);
    }
}
)");
    // Half way between 0 and 90 degrees the arm is at 45. The second update brings the time to
    // 1.5, past the length of 1, so the track is complete and the event has fired once, reporting
    // its own time 1 and not 1.5. TakeEvents hands the events over, so the next call finds none.
    // FindAnimation returns the shared object itself.
    EXPECT_EQ(out,
              (std::vector<std::string>{"trace:45,1,0.5,False,0.5", "trace:1,top,3,1,True",
                                        "trace:True,0", "trace:4,True,True", "trace:True,True"}));
}

TEST(HostTypeScripts, LanguageLibraryTypes) {
    Script s;
    // The keys go into the sorted dictionary as b, a and must come out as a, b, which the joined
    // text shows; l[0] is 1 only after the sort.
    const std::vector<std::string> out = s.run(R"(
class Program {
    static void Main() {
        List<int> l = new List<int>();
        l.Add(3);
        l.Add(1);
        l.Sort();
        SortedDictionary<string,int> m = new SortedDictionary<string,int>();
        m["b"] = 2;
        m["a"] = 1;
        StringBuilder sb = new StringBuilder();
        foreach (KeyValuePair<string,int> p in m) sb.Append(p.Key);
        int[] a = new int[2];
        trace(l[0], sb.ToString(), a.Length, Math.Max(2, 5), Convert.ToInt32("7"));
        Queue<string> q = new Queue<string>();
        q.Enqueue("x");
        trace(q.Dequeue(), new DateTime(2020, 1, 2).Day);
    }
}
)");
    EXPECT_EQ(out, (std::vector<std::string>{"trace:1,ab,2,5,7", "trace:x,2"}));
}

TEST(HostTypeScripts, ScriptEngineAndEngineTypes) {
    Script s;
    // The nulls assigned to engine types check that their keywords can be written in a
    // declaration; such objects are not created here. isAlive gets one null object and one that
    // was just made.
    const std::vector<std::string> out = s.run(R"(
class Program {
    static void Main() {
        List<IZLS_Type> types = new List<IZLS_Type>();
        List<ZLS_Environment> envs = new List<ZLS_Environment>();
        TextAsset text = null;
        Bundle bundle = null;
        AsyncOperation op = null;
        trace(types.Count, envs.Count, text == null, bundle == null, op == null);
        List<Vector3> path = new List<Vector3>();
        path.Add(new Vector3(1, 2, 3));
        path.Add(Quaternion.Euler(0, 90, 0) * Vector3.one);
        List<Vector2> marks = new List<Vector2>();
        marks.Add(new Vector2(3, 4));
        Mat4 move = Mat4.Translate(path[0]);
        trace(path.Count, marks[0].magnitude, move.MultiplyPoint3x4(Vector3.zero).ToString(), MathF.Clamp01(2.5f));
        trace(new Vec3Int(1, 2, 3).ToString(), new Color32(1, 2, 3, 4).ToString(), ScreenOrientation.Portrait);
        Contact2 flat = null;
        Contact3 solid = null;
        WaitSeconds pause = new WaitSeconds(1.5f);
        trace(flat == null, solid == null, pause.seconds);
        EngineObject asset = text;
        trace(EngineObject.isAlive(asset), EngineObject.isAlive(new Texture2(1, 1)));
    }
}
)");
    // The magnitude of (3, 4) is 5, moving the zero point by path[0] gives (1, 2, 3) back, and 2.5
    // is clamped to 1. A null reference counts as not alive, without an exception.
    EXPECT_EQ(out, (std::vector<std::string>{"trace:0,0,True,True,True", "trace:2,5,(1, 2, 3),1",
                                             "trace:(1, 2, 3),RGBA(1, 2, 3, 4),Portrait",
                                             "trace:True,True,1.5", "trace:False,True"}));
}

// Every environment of the script pool compiles and runs one snippet that
// writes keywords of each group of the table.
TEST(HostTypeScripts, EveryPoolEnvironmentRunsASnippetOfEachGroup) {
    // The first function returns a fixed 1, the figure given to poolSizeFor below, so the pool's
    // size does not depend on the machine. The second takes a wait and returns at once.
    ForTestScript::setPlatform({[] { return 1; }, [](std::chrono::milliseconds) {}});
    // The pool has to be rebuilt after the platform functions are replaced; environments made
    // earlier would have been sized by the old ones.
    ForTestScript::ResetEnvs();
    const std::vector<Ref<ZLS_Environment>> envs = ForTestScript::envs();
    ASSERT_EQ(envs.size(), static_cast<std::size_t>(poolSizeFor(1)));
    // The environments do not share compiled classes, so each can hold its own Program. An
    // environment that missed part of the registration fails in its own round.
    for (const Ref<ZLS_Environment>& env : envs) {
        ProjectMap project;
        // Main returns one string built from each value it made, so a single comparison covers the
        // table's groups. The declarations mix spellings on purpose: List<String> gets a
        // List<string>, and a Label.Pivot gets a Widget.Pivot.
        project.set(u"Program.cs", env->ParserToken(uR"(
class Program {
    static string Main() {
        Hashtable reply = JsonEx.decode("{\"RPCNetID\":\"4,2\",\"Items\":\"1,2 1,3 4,5\"}");
        DynNetObject role = DynNetObject.CreateOrUpdate(reply, false);
        Dictionary<int,int> items = role.getDictionary("Items", "");
        DynObject bag = DynObject.NewInstance(DynObjectDataType.DT_INT);
        bag.SetInt("m", 6);
        List<String> names = new List<string>();
        names.Add(role.RPCNetID);
        StringBuilder sb = new StringBuilder();
        sb.Append(names[0]);
        List<Token> tokens = new List<Token>();
        Vector3 v = new Vector3(1, 2, 3);
        Label.Pivot pivot = Widget.Pivot.BottomRight;
        Skeleton skeleton = new Skeleton();
        Bone root = skeleton.AddBone("root", null);
        Dictionary<string,List<DynNetGroup>> notices = new Dictionary<string,List<DynNetGroup>>();
        notices["n"] = new List<DynNetGroup>();
        notices["n"].Add(new DynNetGroup("[{\"id\":1}]"));
        return sb.ToString() + " " + items.Count + " " + items[1] + " " + bag.getMask("m", 4) +
            " " + tokens.Count + " " + v.ToString() + " " + pivot + " " + root.name + " " +
            notices["n"][0].GetChild(0).GetInt("id", 0);
    }
}
)"));
        env->Project_Compile(project, true);
        auto* program = dynamic_cast<ZLS_Type_Class*>(env->GetTypeByKeywordQuiet(u"Program"));
        ASSERT_NE(program, nullptr);
        const ValueRef result =
            program->stype().StaticCall(*env->CreateContent(), u"Main", {}, nullptr);
        // The pairs "1,2 1,3 4,5" repeat key 1: two entries remain and the first value, 2, is
        // kept. The mask value 6 is binary 110 and so contains 4, which gives True.
        EXPECT_EQ(utf8(reflect::textOf(result->value)->view()),
                  "4,2 2 2 True 0 (1, 2, 3) BottomRight root 1");
        // A generic instance the table does not list is built on demand.
        IZLS_Type* notices = env->GetTypeByKeywordQuiet(u"Dictionary<string,List<DynNetGroup>>");
        // Both parts are checked first, because the comparison that follows reads through the
        // binding to the host type.
        ASSERT_TRUE(notices && notices->type());
        EXPECT_EQ(notices->type()->type(),
                  &Dictionary::typeOf(types::string(), List::typeOf(DynNetGroup::staticType())));
    }
}

// A snippet compiled into an environment of the script pool reads the
// engine's pointer events by the table's keywords, between frames of a live
// engine that latch the process-wide input.
TEST(HostTypeScripts, PointerEventsFromAPoolEnvironment) {
    // The same setup as in the pool test before this one: a fixed figure for the pool's size and a
    // wait that returns at once, set before the pool is rebuilt.
    ForTestScript::setPlatform({[] { return 1; }, [](std::chrono::milliseconds) {}});
    ForTestScript::ResetEnvs();
    const Ref<ZLS_Environment> env = ForTestScript::envs().front();
    ProjectMap project;
    // Read turns the event of one button into text, or "none" when there is none. Main asks for a
    // button that this test does not press and for the left one, so each reading shows both
    // answers.
    project.set(u"Program.cs", env->ParserToken(uR"(
class Program {
    static string Read(PointerButton button) {
        PointerEvent e = Input.GetPointerEvent(button);
        if (e == null) return "none";
        return e.button + " " + e.isHeld + " " + e.clickCount + " " + e.clickTime + " " +
            e.pressPosition.ToString() + " " + e.position.ToString() + " " + e.delta.ToString();
    }
    static string Main() { return Read(PointerButton.Middle) + " / " + Read(PointerButton.Left); }
}
)"));
    env->Project_Compile(project, true);
    auto* program = dynamic_cast<ZLS_Type_Class*>(env->GetTypeByKeywordQuiet(u"Program"));
    ASSERT_NE(program, nullptr);
    // Runs the compiled Main anew on each use, so it sees the input as the last frame latched it.
    // Calling it before the next frame would give the old state.
    const auto read = [&] {
        return utf8(
            reflect::textOf(
                program->stype().StaticCall(*env->CreateContent(), u"Main", {}, nullptr)->value)
                ->view());
    };

    using engine::PointerButton;
    engine::Engine engine;
    engine::Input& in = engine::input();
    // A sixteenth of a second is exact in binary, so the frame times add up without rounding and
    // print as 0.0625 and 0.25.
    constexpr double kFrame = 0.0625;
    in.setPointerPosition(engine::Vector2(40, 30));
    in.setPointerButtonDown(PointerButton::Left, true);
    // Press and release arrive before the same frame. Both must be taken in: the button is up
    // again, yet the click is counted and timed at that frame.
    in.setPointerButtonDown(PointerButton::Left, false);
    engine.runFrames(1, kFrame);
    EXPECT_EQ(read(), "none / Left False 1 0.0625 (40, 30) (40, 30) (0, 0)");
    in.setPointerButtonDown(PointerButton::Left, true);
    engine.runFrames(1, kFrame);
    // While the button is down for the second time the count stays 1 and the click time stays at
    // the first click; the release is what completes a click.
    EXPECT_EQ(read(), "none / Left True 1 0.0625 (40, 30) (40, 30) (0, 0)");
    in.setPointerPosition(engine::Vector2(46, 38));
    engine.runFrames(1, kFrame);
    // The pointer went from (40, 30) to (46, 38), a delta of (6, 8) for this frame only. The press
    // position stays where the button went down.
    EXPECT_EQ(read(), "none / Left True 1 0.0625 (40, 30) (46, 38) (6, 8)");
    in.setPointerButtonDown(PointerButton::Left, false);
    engine.runFrames(1, kFrame);
    // The fourth frame ends at 4 * 0.0625 = 0.25, which becomes the time of the second click. The
    // pointer did not move in this frame, so the delta is back to zero, and the drag did not
    // prevent the click from counting.
    EXPECT_EQ(read(), "none / Left False 2 0.25 (40, 30) (46, 38) (0, 0)");
}

// The toolkit snippets run on a live engine, whose world their nodes join.
// The engine's vectors and colours are not reachable by keyword yet, nor a
// node's transform, so the snippets take vectors from toolkit members and
// the test reads where the nodes went.
struct ToolkitScript : Script {
    // Built after the environment and destroyed before it, so the world the script's nodes join is
    // gone by the time the environment is taken down.
    engine::Engine engine;

    // A node that does not exist gives (-1, -1, -1), a place no test here expects, so a wrong name
    // shows as a failed comparison and not as a crash. The position is local to the parent.
    engine::Float3 positionOf(const char* name) {
        const engine::Node* n = engine.world().find(name);
        return n ? n->localPosition() : engine::Float3{-1, -1, -1};
    }

    // The trace lines; after an error, what the compiler logged as well.
    std::vector<std::string> run(std::string_view source) {
        // Hides the run of the base and is not virtual, so the extra lines appear only when it is
        // called on a ToolkitScript.
        std::vector<std::string> out = Script::run(source);
        // A failed run is a single line that begins with "<error>". The whole log is added to it,
        // including the lines from before this run, because the reason for a compile error is
        // written there.
        if (!out.empty() && out[0].starts_with("<error>"))
            for (const auto& line : log->lines) out.push_back(utf8(line.text));
        return out;
    }
};

TEST(HostTypeScripts, ToolkitLayoutTypes) {
    ToolkitScript s;
    // The size is set once the engine exists and before the script runs, since the root and the
    // anchor work out their sizes from the screen when they are asked.
    engine::screen().setSize(1280, 720);
    // The labels are 40, 60 and 80 wide, so with two columns the third cell, not the first,
    // decides the width of the first column. The table is laid out through a variable of its base
    // type, and the anchor and the stretch are applied by direct calls, so no frame has to run.
    const std::vector<std::string> out = s.run(R"(
class Program {
    static void Main() {
        Node table = new Node("Table");
        WidgetTable t = table.addAttachment<WidgetTable>();
        t.columns = 2;
        for (int i = 0; i < 3; i++) {
            Node cell = new Node("c" + i);
            cell.setParent(table);
            Label l = cell.addAttachment<Label>();
            l.width = 40 + i * 20;
            l.height = 30;
        }
        WidgetContainer c = t;
        c.reposition();
        trace(t.direction == WidgetTable.Direction.Down, table.childCount);
        Node ui = new Node("Root");
        WidgetRoot root = ui.addAttachment<WidgetRoot>();
        root.manualHeight = 1440;
        Node corner = new Node("Corner");
        corner.setParent(ui);
        WidgetAnchor a = corner.addAttachment<WidgetAnchor>();
        a.side = WidgetAnchor.Side.TopRight;
        a.Apply();
        trace(root.activeHeight, root.pixelSizeAdjustment);
        WidgetStretch st = corner.addAttachment<WidgetStretch>();
        Label bg = corner.addAttachment<Label>();
        st.style = WidgetStretch.Style.Horizontal;
        st.Apply();
        trace(bg.width, WidgetRoot.GetPixelSizeAdjustment(corner));
    }
}
)");
    // A height of 1440 on a screen of 720 makes one real pixel 2 virtual ones; the width is
    // therefore 1280 * 2 = 2560, which the stretched label takes on.
    EXPECT_EQ(out, (std::vector<std::string>{"trace:True,3", "trace:1440,2", "trace:2560,2"}));
    // Two columns, 80 (the third cell's) and 60 wide; rows 30 high.
    EXPECT_EQ(s.positionOf("c1"), (engine::Float3{80, 0, 0}));
    // The third cell starts the second row, back at x = 0 and one row height of 30 further down; y
    // grows upwards.
    EXPECT_EQ(s.positionOf("c2"), (engine::Float3{0, -30, 0}));
    // The top right corner of the 2560 x 1440 virtual screen.
    EXPECT_EQ(s.positionOf("Corner"), (engine::Float3{1280, 720, 0}));
}

TEST(HostTypeScripts, ToolkitControlTypes) {
    ToolkitScript s;
    // The label is set back to a width of 200 before the scroll bar gets it, because the bar takes
    // the label's width at that moment as its full size. The popup list is given a value it does
    // not contain, to show that this is ignored.
    const std::vector<std::string> out = s.run(R"(
class Program {
    static void Main() {
        Node bar = new Node("Bar");
        Node fill = new Node("Fill");
        fill.setParent(bar);
        Label l = fill.addAttachment<Label>();
        l.width = 200;
        ProgressBar p = bar.addAttachment<ProgressBar>();
        p.foregroundWidget = l;
        p.numberOfSteps = 5;
        p.value = 0.3;
        trace(p.value, l.width, p.fillDirection == ProgressBar.FillDirection.LeftToRight);
        ScrollBar sb = bar.addAttachment<ScrollBar>();
        Slider asSlider = sb;
        l.width = 200;
        sb.foregroundWidget = l;
        sb.barSize = 0.25;
        sb.value = 1;
        trace(l.width, asSlider.fullSize);
        PopupList list = bar.addAttachment<PopupList>();
        list.AddItem("Easy");
        list.AddItem("Hard");
        list.position = PopupList.Position.Above;
        list.value = "Hard";
        list.value = "Nowhere";
        trace(list.value, list.items.Count, list.isAbove);
        InputField f = bar.addAttachment<InputField>();
        f.validation = InputField.Validation.Integer;
        f.characterLimit = 4;
        f.value = "-12a-345";
        trace(f.value, f.Validate("x1.5"), InputField.KeyboardType.NumberPad, InputField.InputType.Password);
        ScrollView view = bar.addAttachment<ScrollView>();
        view.movement = ScrollView.Movement.Custom;
        trace(view.movement, view.dragEffect, view.showScrollBars, view.customMovement.x);
    }
}
)");
    // Five steps allow 0, 0.25, 0.5, 0.75 and 1, so 0.3 becomes 0.25 and the fill is 200 * 0.25 =
    // 50 wide. fullSize stays 200 while the thumb is 50. For integers "-12a-345" loses the letter
    // and the inner minus and is cut to four characters, "-123"; "x1.5" keeps only 15.
    EXPECT_EQ(out,
              (std::vector<std::string>{"trace:0.25,50,True", "trace:50,200", "trace:Hard,2,True",
                                        "trace:-123,15,NumberPad,Password",
                                        "trace:Custom,MomentumAndSpring,OnlyIfNeeded,1"}));
    // The thumb, a quarter of the bar, at the far end.
    EXPECT_EQ(s.positionOf("Fill"), (engine::Float3{150, 0, 0}));
}

TEST(HostTypeScripts, ToolkitButtonAndTweenTypes) {
    ToolkitScript s;
    // The tweens started with a duration of 0 are expected to reach their targets at once, so the
    // script reads the results without a frame in between. scale.hover serves as the target of the
    // rotation only because a vector is needed.
    const std::vector<std::string> out = s.run(R"(
class Program {
    static void Main() {
        Node button = new Node("Button");
        Label l = button.addAttachment<Label>();
        ButtonColour tint = button.addAttachment<ButtonColour>();
        tint.hover = ToolkitMath.IntToColor(-16776961);
        tint.SetState(ButtonColour.State.Hover, true);
        trace(l.color.r, l.color.g, tint.state);
        tint.isEnabled = false;
        trace(tint.state, tint.defaultColor.g);
        ButtonScale scale = button.addAttachment<ButtonScale>();
        scale.SetState(ButtonColour.State.Pressed, true);
        Node panel = new Node("Panel");
        ButtonActivate act = button.addAttachment<ButtonActivate>();
        act.target = panel;
        act.state = false;
        WidthTween w = WidthTween.Begin(button, 0, 64);
        ColourTween c = ColourTween.Begin(button, 0, ToolkitMath.IntToColor(65408));
        RotationTween r = RotationTween.Begin(button, 0, scale.hover);
        trace(l.width, l.color.b, l.alpha, w.enabled, c.value.b);
        AlphaTween fade = button.addAttachment<AlphaTween>();
        fade.tweenGroup = 3;
        fade.from = 1;
        fade.to = 0;
        PlayTween play = button.addAttachment<PlayTween>();
        play.tweenGroup = 3;
        play.playDirection = PlayDirection.Reverse;
        play.Play(true);
        trace(fade.enabled, fade.forward, play.trigger == PlayTrigger.OnClick);
        Node cam = new Node("Camera");
        ViewCamera vc = cam.addAttachment<ViewCamera>();
        FovTween.Begin(cam, 0, 30);
        OrthoSizeTween.Begin(cam, 0, 4);
        trace(vc.fieldOfView, vc.orthographicSize);
    }
}
)");
    // The number -16776961 is FF0000FF in hexadecimal and gives full red and no green, so the
    // channels run red, green, blue, alpha. 65408 is 0000FF80: blue 1 and an alpha of 128 / 255 =
    // 0.5019608. The finished tween is no longer enabled, while the fade started by PlayTween is
    // enabled and runs backwards.
    EXPECT_EQ(out, (std::vector<std::string>{"trace:1,0,Hover", "trace:Disabled,1",
                                             "trace:64,1,0.5019608,False,1",
                                             "trace:True,False,True", "trace:30,4"}));
    // The nodes outlive the script run because the engine's world holds them, so the test can find
    // them by name and go on working with them.
    engine::Node* button = s.engine.world().find("Button");
    engine::Node* panel = s.engine.world().find("Panel");
    ASSERT_TRUE(button && panel);
    // The pressed scale is in force, since Pressed was the last state set; the rotation below
    // holds the hover scale of 1.1 that the script passed as its target.
    EXPECT_EQ(button->localScale(), (engine::Float3{1.05f, 1.05f, 1.05f}));
    EXPECT_EQ(button->localEuler(), (engine::Float3{1.1f, 1.1f, 1.1f}));
    // The wired button deactivates its target on a click.
    EXPECT_TRUE(panel->activeOwn());
    // The click comes from the host side, through the toolkit's own path, and must reach the
    // ButtonActivate that the script attached. The panel is checked just before, so it is the
    // click that switches it off.
    engine::ui::ToolkitCamera::click(*button);
    EXPECT_FALSE(panel->activeOwn());
}

TEST(HostTypeScripts, ToolkitEnumerationsAndTools) {
    ToolkitScript s;
    // Uses the nested enumerations by their keywords, the number and colour helpers, both kinds of
    // font and the atlas. The pivot is stored in a variable of one widget's type from the other's
    // constant, then assigned to a label.
    const std::vector<std::string> out = s.run(R"(
class Program {
    static void Main() {
        Label.Pivot p = Widget.Pivot.BottomRight;
        Node n = new Node("L");
        Label l = n.addAttachment<Label>();
        l.pivot = p;
        l.modifier = Label.Modifier.ToUppercase;
        l.overflowMethod = Label.Overflow.ResizeFreely;
        l.effectStyle = Label.Effect.Outline;
        l.text = "ab\ncde";
        trace(l.pivotOffset.x, l.pivotOffset.y, l.processedText.Length, l.processedText.Substring(3), l.width, l.height);
        trace(BasicSprite.Type.Filled, BasicSprite.FillDirection.Radial90, BasicSprite.Flip.Both);
        trace(ToolkitMath.RepeatIndex(-1, 5), ToolkitMath.WrapAngle(270), ToolkitMath.DecimalToHex24(11259375), ToolkitMath.ColorToInt(ToolkitMath.IntToColor(-16776961)));
        ToolkitCamera.Touch t = ToolkitCamera.currentTouch;
        trace(t.totalDelta.x, ScrollView.DragEffect.None, WidgetTable.Direction.Up, WidgetAnchor.Side.Bottom);
        BitmapFont font = new BitmapFont();
        font.AddGlyph('a', 7);
        font.lineHeight = 20;
        Font dyn = new Font("Arial");
        dyn.RequestCharactersInTexture("hi");
        trace(font.CalculatePrintedWidth("[ff0000]aa[-]\na"), font.CalculatePrintedHeight("a\na"), dyn.HasCharacter('h'), dyn.HasCharacter('x'));
        Atlas atlas = new Atlas();
        AtlasSprite pic = new AtlasSprite();
        pic.name = "icon";
        pic.width = 30;
        pic.borderLeft = 2;
        atlas.AddSprite(pic);
        trace(atlas.GetSprite("icon").width, atlas.GetSprite("icon").hasBorder, atlas.GetSprite("none") == null);
        ColourTween[] tweens = new ColourTween[2];
        trace(tweens.Length, DragDropRoot.root == null, InputField.Validation.Name);
    }
}
)");
    // The upper-case text has 6 characters with the line break, so Substring(3) is CDE. Wrapping
    // turns -1 of 5 into 4 and 270 degrees into -90; 11259375 is ABCDEF. Colour codes take no
    // width: the longest line is "aa", 2 * 7 = 14, and two lines of 20 make 40. The dynamic font
    // has only the characters it was asked for, h and i.
    EXPECT_EQ(out, (std::vector<std::string>{"trace:1,0,6,CDE,48,32", "trace:Filled,Radial90,Both",
                                             "trace:4,-90,ABCDEF,-16776961",
                                             "trace:0,None,Up,Bottom", "trace:14,40,True,False",
                                             "trace:30,True,True", "trace:2,True,Name"}));
}

// ---- The coder, two-dimensional arrays and file streams ------------------------------------

// The coder codes in place and returns its result; the size it writes back
// stays with the call, so the script is told the code's length (worked out
// here by a coder of its own) as the server's frame would tell it.
TEST(HostTypeScripts, TheCoderCodesInPlaceAndRoundTrips) {
    std::vector<std::uint8_t> plain;
    // The values stay between 0 and 9, so the coder has repetition to work with; data without it
    // might not come out shorter. The script builds the same bytes with the same formula, which
    // both sides must keep alike.
    for (int i = 0; i < 300; ++i) plain.push_back(static_cast<std::uint8_t>((i * i) % 7 + i / 50));
    AHuffman reference;
    std::vector<std::uint8_t> code(1024);
    // Holds the room in the buffer before the call and the length of the code after it.
    std::size_t codeSize = code.size();
    ASSERT_TRUE(reference.Encode(plain, code, codeSize));
    // Makes sure that the data is really compressed; a coder that merely copied its input would
    // pass a round trip too.
    ASSERT_LT(codeSize, plain.size());
    Script s;
    // The output arrays are filled with a marker or are longer than needed, so bytes written past
    // the result would show. Encoding and decoding use different coder objects, so what the
    // decoder knows has to come from the bytes alone.
    std::string source = R"(
class Program {
    static void Main() {
        byte[] aa = new byte[] { 65, 65 };
        byte[] out = new byte[] { 238, 238, 238, 238 };
        AHuffman a = new AHuffman();
        trace(a.Encode(aa, 2, out, 4), out[0], out[1], out[2], out[3]);
        byte[] back = new byte[] { 7, 7, 7 };
        trace(new AHuffman().Decode(out, 2, back, 3), back[0], back[1], back[2]);
        trace(new AHuffman().Encode(aa, 2, new byte[1], 1), AHuffman.AH_TABLE_SIZE);
        byte[] plain = new byte[300];
        for (int i = 0; i < 300; i++) plain[i] = (byte)((i * i) % 7 + i / 50);
        byte[] code = new byte[1024];
        AHuffman enc = new AHuffman();
        AHuffman dec = new AHuffman();
        trace(enc.Encode(plain, 300, code, 1024));
        byte[] plain2 = new byte[400];
        trace(dec.Decode(code, CODE_SIZE, plain2, 400));
        int same = 0;
        for (int i = 0; i < 300; i++) if (plain2[i] == plain[i]) same++;
        trace(same, plain2[300]);
        try { enc.Encode(plain, 301, code, 1024); } catch (ArgumentOutOfRangeException e) { trace("range"); }
        try { enc.Encode(null, 0, code, 1024); } catch (ArgumentNullException e) { trace("null"); }
    }
}
)";
    // The placeholder occurs once and is 9 characters long. The script cannot learn the length
    // from its own Encode call, so it receives the reference coder's, which holds as long as both
    // produce the same code.
    source.replace(source.find("CODE_SIZE"), 9, std::to_string(codeSize));
    // Two bytes of code replace the first two markers and 238 stays in the rest. A one-byte output
    // gives False and no exception. 301 bytes of a 300-byte array is an argument out of range, and
    // a null array is refused even with a count of 0.
    EXPECT_EQ(s.run(source),
              (std::vector<std::string>{"trace:True,65,1,238,238", "trace:True,65,65,7",
                                        "trace:False,513", "trace:True", "trace:True",
                                        "trace:300,0", "trace:range", "trace:null"}));
}

// Scripts write no "[,]", but a token list may name the type by its
// keyword; these tokens are what the tokenizer gives with "T [ , ]" joined.
TokenList withGridKeyword(TokenList tokens, std::u16string_view element) {
    // Copies the list and, wherever the element name is followed by "[", "," and "]", puts one
    // token in place of the four. Other uses of the name, such as the loop variable's type in the
    // test below, pass through as they are.
    TokenList joined;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // The length is checked before the three following tokens are read, so a name near the end
        // of the list is simply copied.
        if (tokens[i].text == element && i + 3 < tokens.size() && tokens[i + 1].text == u"[" &&
            tokens[i + 2].text == u"," && tokens[i + 3].text == u"]") {
            // The first token is copied and its text extended, so whatever else it carries stays
            // that of the element name.
            joined.push_back(tokens[i]);
            joined.back().text += u"[,]";
            // Skips the three joined tokens; the loop's own step moves past the name.
            i += 3;
            continue;
        }
        joined.push_back(tokens[i]);
    }
    return joined;
}

TEST(HostTypeScripts, TwoDimensionalArraysByTheirKeyword) {
    Script s;
    // The tokens go to runTokens directly, because run takes text and would split the keyword
    // again. The script then covers creation, reading, writing, iteration and the four failures,
    // each caught by its own exception type.
    const auto out = s.runTokens(withGridKeyword(s.env->ParserToken(utf8ToUtf16(R"(
class Program {
    static void Main() {
        DynScirptBehaviour [,] grid = new DynScirptBehaviour [,](2, 3);
        trace(grid.Rank, grid.Length, grid.GetLength(0), grid.GetLength(1), grid.GetValue(1, 2) == null);
        grid.SetValue(null, 1, 2);
        int n = 0;
        foreach (DynScirptBehaviour b in grid) n++;
        trace(n);
        try { grid.GetValue(2, 0); } catch (IndexOutOfRangeException e) { trace(e.Message); }
        try { grid.GetLength(2); } catch (IndexOutOfRangeException e) { trace("rank"); }
        try { grid.SetValue("x", 0, 0); } catch (InvalidCastException e) { trace("cast"); }
        try { new DynScirptBehaviour [,](-1, 2); } catch (OverflowException e) { trace("overflow"); }
    }
}
)")),
                                                 u"DynScirptBehaviour"));
    // A grid of 2 by 3 has rank 2 and 6 elements, and the loop visits them even though they are
    // null. Row 2 and dimension 2 are both one past the end, since counting starts at 0.
    EXPECT_EQ(out, (std::vector<std::string>{"trace:2,6,2,3,True", "trace:6",
                                             "trace:Index was outside the bounds of the array.",
                                             "trace:rank", "trace:cast", "trace:overflow"}));
    const HostType* grid = s.hostOf(u"DynScirptBehaviour[,]");
    ASSERT_NE(grid, nullptr);
    // The keyword must lead to the one two-dimensional array type of this element, not to the type
    // of an ordinary array.
    EXPECT_EQ(grid, &HostType::array2DOf(DynScirptBehaviour::staticType()));
}

// The client's own check: paths inside its folders (engine folders under a
// temporary folder here), as the client program installs it.
std::optional<std::filesystem::path> insideFolders(std::string_view path) {
    // A refused path comes as an exception from the engine and is turned into an empty optional,
    // which the file stream takes as a refusal; the script then sees an
    // UnauthorizedAccessException. Other exceptions pass through. The folders are looked up on
    // each call, so the ones set up by the running test apply.
    try {
        return engine::folders().checkedPath(path);
    } catch (const engine::FolderError&) {
        return std::nullopt;
    }
}

TEST(HostTypeScripts, FileStreamsStayInsideTheClientsFolders) {
    test::ClientFolders folders;
    // The check is process-wide and has to be installed before the script opens its first stream.
    // It is taken out again once the script has run.
    setFilePathCheck(&insideFolders);
    Script s;
    // Offsets and counts are chosen to differ: Write(data, 1, 3) stores 2, 3, 4, and Read(back, 2,
    // 6) asks for 6 bytes, gets 3 and puts them from index 2 on. Read(back, 4, 5) would end at 9
    // in an array of 8. The refused paths go out of the folder once through ".." and once by an
    // absolute path.
    std::string source = R"(
class Program {
    static void Main() {
        string path = "LOCAL/save.bin";
        FileStream f = new FileStream(path, FileMode.Create);
        byte[] data = new byte[] { 1, 2, 3, 4, 5 };
        f.Write(data, 1, 3);
        trace(f.Length, f.Position, f.CanRead, f.CanWrite);
        f.Position = 0;
        byte[] back = new byte[8];
        trace(f.Read(back, 2, 6), back[2], back[3], back[4], back[5]);
        f.Flush();
        f.Close();
        try { f.Read(back, 0, 1); } catch (ObjectDisposedException e) { trace(e.Message); }
        FileStream r = new FileStream(path, FileMode.Open, FileAccess.Read);
        try { r.Write(data, 0, 1); } catch (NotSupportedException e) { trace(e.Message); }
        try { r.Read(back, 4, 5); } catch (ArgumentException e) { trace("range"); }
        r.Dispose();
        try { new FileStream("LOCAL/../outside.bin", FileMode.Create); } catch (UnauthorizedAccessException e) { trace("refused"); }
        try { new FileStream("/etc/hostname", FileMode.Open, FileAccess.Read); } catch (UnauthorizedAccessException e) { trace("refused"); }
        try { new FileStream(path, FileMode.Append, FileAccess.ReadWrite); } catch (ArgumentException e) { trace(e.Message); }
        try { new FileStream(path, FileMode.Create, FileAccess.Read); } catch (ArgumentException e) { trace(e.Message); }
        try { new FileStream("LOCAL/none.bin", FileMode.Open); } catch (FileNotFoundException e) { trace("missing"); }
    }
}
)";
    const std::string local = folders.local().string();
    // Replaces each placeholder of 5 characters by the real folder. The search starts from the
    // beginning after each replacement, so it ends only because the folder's path does not itself
    // contain the word LOCAL.
    for (std::size_t at; (at = source.find("LOCAL")) != std::string::npos;)
        source.replace(at, 5, local);
    const auto out = s.run(source);
    // Removed before the results are compared, so the check does not stay behind for other tests,
    // whose folders are different ones.
    setFilePathCheck(nullptr);
    EXPECT_EQ(out,
              (std::vector<std::string>{
                  "trace:3,3,True,True", "trace:3,2,3,4,0", "trace:Cannot access a closed file.",
                  "trace:Stream does not support writing.", "trace:range", "trace:refused",
                  "trace:refused", "trace:Append access can be requested only in write-only mode.",
                  "trace:Combining FileMode: Create with FileAccess: Read is invalid.",
                  "trace:missing"}));
    // The file is read after the failed openings, two of which named this path with Append or
    // Create. It must still hold the three bytes, so a forbidden combination is refused before the
    // file is touched.
    EXPECT_EQ(test::ClientFolders::readText(folders.local() / "save.bin"), "\x02\x03\x04");
    // This is where "LOCAL/../outside.bin" would have ended up; the refusal has to come before a
    // file is created.
    EXPECT_FALSE(std::filesystem::exists(folders.root() / "outside.bin"));
}

}  // namespace
}  // namespace zoka
