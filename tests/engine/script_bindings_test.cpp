// The engine's host types as scripts use them: compiled and run in a script
// environment where they are registered under their own names.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "core/reflection.h"
#include "core/utf.h"
#include "engine/application.h"
#include "engine/contact.h"
#include "engine/content.h"
#include "engine/content_cache.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/engine_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/math_functions.h"
#include "engine/matrix.h"
#include "engine/mesh.h"
#include "engine/node.h"
#include "engine/physics.h"
#include "engine/quaternion.h"
#include "engine/random_source.h"
#include "engine/ray.h"
#include "engine/rect.h"
#include "engine/render.h"
#include "engine/screen.h"
#include "engine/sound_listener.h"
#include "engine/sound_source.h"
#include "engine/stored_settings.h"
#include "engine/vector_int.h"
#include "engine/web_request.h"
#include "recorder.h"
#include "script/environment/language_library.h"
#include "script/environment/zls_environment.h"
#include "script/runtime/class_type.h"
#include "script/runtime/reg_helper_type.h"
#include "tests/engine/client_folders.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_environment.h"

namespace zoka::engine {
namespace {

constexpr std::string_view kTracePrefix = "trace:";

class ScriptBindings : public ::testing::Test {
protected:
    ScriptBindings()
        : logger_(make<test::CaptureLogger>()),
          env_(make<ZLS_Environment>(logger_)),
          settings_(dir_.path() / "settings.bin"),
          scope_(settings_) {
        registerLanguageLibrary(*env_);
        for (const HostType* t : {&Vector2::staticType(),
                                  &Vector3::staticType(),
                                  &Vector4::staticType(),
                                  &Quaternion::staticType(),
                                  &Rect::staticType(),
                                  &Color::staticType(),
                                  &TouchPoint::staticType(),
                                  &PointerEvent::staticType(),
                                  &WebRequest::staticType(),
                                  &WebForm::staticType(),
                                  &AsyncOperation::staticType(),
                                  &randomType(),
                                  &storedSettingsType(),
                                  &screenType(),
                                  &inputType(),
                                  &applicationType(),
                                  &deviceInfoType(),
                                  &hostEnumType(Key{}),
                                  &hostEnumType(TouchPhase{}),
                                  &hostEnumType(ScreenOrientation{}),
                                  &hostEnumType(NetworkReachability{}),
                                  &Texture2::staticType(),
                                  &TextureBase::staticType(),
                                  &hostEnumType(TextureWrap{}),
                                  &hostEnumType(TextureFormat{}),
                                  &Shader::staticType(),
                                  &Material::staticType(),
                                  &hostEnumType(TextureFilter{}),
                                  &Vec2Int::staticType(),
                                  &Vec3Int::staticType(),
                                  &RectInt::staticType(),
                                  &Color32::staticType(),
                                  &Ray3::staticType(),
                                  &Ray2::staticType(),
                                  &Mat4::staticType(),
                                  &mathFType(),
                                  &engineLogType(),
                                  &moviePlayerType(),
                                  &hostEnumType(MovieControlMode{}),
                                  &hostEnumType(MovieScalingMode{}),
                                  &hostEnumType(PlatformKind{}),
                                  &hostEnumType(Language{}),
                                  &Node::staticType(),
                                  &Mesh::staticType(),
                                  &MeshSource::staticType(),
                                  &hostEnumType(MeshTopology{}),
                                  &hostEnumType(PrimitiveShape{}),
                                  &SphereCollider3::staticType(),
                                  &CapsuleCollider3::staticType(),
                                  &MeshCollider3::staticType(),
                                  &PolygonCollider2::staticType(),
                                  &Collider2::staticType(),
                                  &RayHit2::staticType(),
                                  &physics2Type(),
                                  &Collider3::staticType(),
                                  &RayHit3::staticType(),
                                  &LineDrawable::staticType(),
                                  &SoundListener::staticType(),
                                  &hostEnumType(PointerButton{})})
            env_->RegType(RegHelper_Type::MakeType(*t, t->name()));
        // The arrays of engine values the meshes and outlines take.
        for (const HostType* t : {&Vector3::staticType(), &Vector2::staticType()})
            env_->RegType(RegHelper_Type::MakeType(HostType::arrayOf(*t), t->name() + u"[]"));
    }

    // Program.Main of `source` run; the traced texts, one a line, or the
    // script error.
    std::string run(std::string_view source) {
        ProjectMap project;
        project.set(u"a.cs", env_->ParserToken(utf8ToUtf16(source)));
        try {
            env_->Project_Compile(project, true);
        } catch (const HostError&) {
            // The compiler's error lines say why.
            std::string why = "<compile error>";
            for (const auto& text : logger_->texts(test::CaptureLogger::Level::Error))
                why += " " + text;
            return why;
        }
        auto* program = dynamic_cast<ZLS_Type_Class*>(env_->GetTypeByKeywordQuiet(u"Program"));
        if (!program) return "<compile error>";
        const std::size_t from = logger_->lines.size();
        try {
            program->stype().StaticCall(*env_->CreateContent(), u"Main", {}, nullptr);
        } catch (const HostError& e) {
            return "<error> " + utf16ToUtf8(e.message());
        }
        std::string out;
        for (std::size_t i = from; i < logger_->lines.size(); ++i) {
            if (logger_->lines[i].level != test::CaptureLogger::Level::Plain) continue;
            std::string line = utf16ToUtf8(logger_->lines[i].text);
            if (line.starts_with(kTracePrefix)) line.erase(0, kTracePrefix.size());
            out += line + "\n";
        }
        return out;
    }

    Ref<test::CaptureLogger> logger_;
    Ref<ZLS_Environment> env_;
    test::TempDir dir_;
    StoredSettings settings_;
    ScopedStoredSettings scope_;
};

TEST_F(ScriptBindings, VectorsAreValuesWithOperators) {
    EXPECT_EQ(run(R"(class Program { static void Main() {
        Vector3 a = new Vector3(1, 2, 3);
        Vector3 b = a + Vector3.one * 2;
        trace(b.ToString());
        trace(b.x);
        b.x = 10;
        trace(b.x + a.x);
        Vector3 z = Vector3.zero;
        z.y = 5;
        trace(Vector3.zero.y);
        trace(Vector3.Distance(new Vector3(0, 0, 0), new Vector3(3, 4, 0)));
        trace(a == new Vector3(1, 2, 3));
        trace(a != b);
        trace((-a).ToString());
        trace(Vector3.Lerp(a, new Vector3(3, 2, 1), 0.5f).ToString());
        Vector2 flat = new Vector3(7, 8, 9);
        trace(flat.ToString());
        trace(new Vector2(3, 4).magnitude);
        trace(new Vector4(1, 2, 3, 4).w);
    } })"),
              "(3, 4, 5)\n3\n11\n0\n5\nTrue\nTrue\n(-1, -2, -3)\n(2, 2, 2)\n(7, 8)\n5\n4\n");
}

TEST_F(ScriptBindings, RotationsRectanglesAndColours) {
    EXPECT_EQ(run(R"(class Program { static void Main() {
        Quaternion q = Quaternion.Euler(0, 180, 0);
        Vector3 p = q * new Vector3(1, 2, 3);
        trace(p.ToString());
        trace(Quaternion.identity.ToString());
        trace(Quaternion.Euler(new Vector3(30, 0, 0)).eulerAngles.x);
        Rect r = new Rect(1, 2, 3, 4);
        trace(r.yMax);
        trace(r.width);
        Color c = new Color(1, 0.5f, 0);
        trace(c.a);
        trace(Color.black.ToString());
    } })"),
              "(-1, 2, -3)\n(0, 0, 0, 1)\n30\n6\n3\n1\nRGBA(0, 0, 0, 1)\n");
}

TEST_F(ScriptBindings, RandomNumbersFollowTheirSeed) {
    RandomSource expected(42);
    const std::string first = std::to_string(expected.range(0, 62));
    const std::string second = std::to_string(expected.range(1, 10000));
    EXPECT_EQ(run(R"(class Program { static void Main() {
        Random.InitState(42);
        trace(Random.Range(0, 62));
        trace(Random.Range(1, 10000));
        float f = Random.Range(2.0f, 3.0f);
        trace(f >= 2.0f && f <= 3.0f);
    } })"),
              first + "\n" + second + "\nTrue\n");
}

TEST_F(ScriptBindings, StoredSettingsReadWriteAndSave) {
    EXPECT_EQ(run(R"(class Program { static void Main() {
        trace(StoredSettings.GetString("vqLastLoginServer"));
        trace(StoredSettings.GetString("firstTimeActiveApp", "1"));
        StoredSettings.SetInt("vqLastLoginServerId", 7);
        StoredSettings.SetString("UUID", "abc");
        StoredSettings.SetFloat("volume", 0.5f);
        trace(StoredSettings.GetInt("vqLastLoginServerId"));
        trace(StoredSettings.GetFloat("volume"));
        trace(StoredSettings.HasKey("UUID"));
        StoredSettings.DeleteKey("UUID");
        trace(StoredSettings.HasKey("UUID"));
        StoredSettings.Save();
    } })"),
              "\n1\n7\n0.5\nTrue\nFalse\n");
    EXPECT_EQ(StoredSettings(dir_.path() / "settings.bin").getInt(u"vqLastLoginServerId"), 7);
}

TEST_F(ScriptBindings, ScreenInputApplicationAndDevice) {
    input().setKeyDown(Key::Escape, true);
    input().setPointerButtonDown(PointerButton::Right, true);
    input().setPointerPosition(Vector2(100, 50));
    input().touchDown(3, Vector2(9, 8));
    input().beginFrame(0.0);
    EXPECT_EQ(run(R"(class Program { static void Main() {
        trace(Screen.width + "x" + Screen.height);
        Screen.sleepTimeout = Screen.NeverSleep;
        trace(Screen.sleepTimeout);
        Screen.autorotateToPortrait = false;
        trace(Screen.autorotateToPortrait);
        Key back = (Key)27;
        trace(back);
        trace(Input.GetKey(back));
        trace(Input.GetKeyDown(back));
        trace(Input.GetPointerButton(PointerButton.Right) + " " + Input.GetPointerButtonDown(PointerButton.Right) + " " + Input.GetPointerButton(PointerButton.Left));
        trace(Input.mousePosition.ToString());
        trace(Input.touchCount);
        TouchPoint t = Input.GetTouch(0);
        trace(t.fingerId + " " + t.phase + " " + t.position.ToString());
        trace(Application.internetReachability);
        trace(Application.isMobilePlatform);
        Application.OpenURL("https://example.org/");
        trace(DeviceInfo.processorCount > 0);
        trace(DeviceInfo.deviceModel);
    } })"),
              "1280x720\n-1\nFalse\nEscape\nTrue\nTrue\nTrue True False\n(100, 50, 0)\n1\n3 Began "
              "(9, 8)\n"
              "ViaLocalNetwork\n"
              "False\nTrue\nHeadless\n");
    EXPECT_EQ(screen().sleepTimeout(), Screen::kNeverSleep);
    EXPECT_EQ(application().openedUrls().back(), u"https://example.org/");
    EXPECT_EQ(
        run(R"(class Program { static void Main() { Input.GetTouch(1); } })").rfind("<error> ", 0),
        0u);
    screen().setSleepTimeout(Screen::kSystemSleepSetting);
    screen().setMayRotateTo(ScreenOrientation::Portrait, true);
    input().setKeyDown(Key::Escape, false);
    input().setPointerButtonDown(PointerButton::Right, false);
    input().touchUp(3);
    input().beginFrame(0.0);
    input().beginFrame(0.0);
}

TEST_F(ScriptBindings, PointerEventsAreReadOnlyRecordsOrNull) {
    // Far from any earlier click on the process-wide input, so none counts.
    input().setPointerPosition(Vector2(30, 40));
    input().setPointerButtonDown(PointerButton::Right, true);
    input().beginFrame(100.0);
    input().setPointerPosition(Vector2(33, 44));
    input().beginFrame(100.125);
    // The click count and time a press carries depend on earlier tests, so
    // they are read once it is released.
    const std::string read = R"(class Program { static void Main() {
        PointerEvent e = Input.GetPointerEvent(PointerButton.Right);
        trace(e.button + " " + e.isHeld + (e.isHeld ? "" : " " + e.clickCount + " " + e.clickTime));
        trace(e.pressPosition.ToString() + " " + e.position.ToString() + " " + e.delta.ToString());
        trace(Input.GetPointerEvent(PointerButton.Middle) == null);
        trace(Input.GetPointerEvent((PointerButton)9) == null);
        trace(e == Input.GetPointerEvent(PointerButton.Right));
    } })";
    EXPECT_EQ(run(read), "Right True\n(30, 40) (33, 44) (3, 4)\nTrue\nTrue\nTrue\n");
    input().setPointerButtonDown(PointerButton::Right, false);
    input().beginFrame(100.25);
    EXPECT_EQ(run(read), "Right False 1 100.25\n(30, 40) (33, 44) (0, 0)\nTrue\nTrue\nTrue\n");
    // Scripts only read the record.
    EXPECT_EQ(run(R"(class Program { static void Main() {
        Input.GetPointerEvent(PointerButton.Right).clickCount = 5;
    } })"),
              "<error> no member Engine.PointerEvent.clickCount");
    EXPECT_EQ(input().pointerEvent(PointerButton::Right)->clickCount, 1);
}

TEST_F(ScriptBindings, WebRequestsAndForms) {
    EXPECT_EQ(run(R"(class Program { static void Main() {
        WebForm form = new WebForm();
        form.AddField("iType", 1);
        form.AddField("v0", "a b");
        WebRequest w = WebRequest.Post("http://127.0.0.1:1/check", form);
        w.timeout = 30;
        trace(w.timeout);
        trace(w.isDone);
        trace(w.error == null);
        trace(WebRequest.EscapeURL("Pixel 7 Pro/é"));
        w.Dispose();
    } })"),
              "30\nFalse\nTrue\nPixel+7+Pro%2F%C3%A9\n");
}

TEST_F(ScriptBindings, ContentLoadsByTypeAndSourcesPlayClips) {
    Engine engine;
    engine.content().addClip("audio/click", 0.5);
    for (const HostType* t : {&resourcesType(), &Node::staticType(), &SoundClip::staticType(),
                              &SoundSource::staticType(), &LoadRequest::staticType()})
        env_->RegType(RegHelper_Type::MakeType(*t, t->name()));
    EXPECT_EQ(run(R"(class Program { static void Main() {
        SoundClip click = BuiltInResources.load<SoundClip>("audio/click");
        trace(click.name + " " + click.length);
        trace(BuiltInResources.load<Node>("audio/click") == null);
        LoadRequest later = BuiltInResources.loadAsync<SoundClip>("audio/click");
        trace(later.isDone);
        Node speaker = new Node("Speaker");
        SoundSource source = speaker.addAttachment<SoundSource>();
        source.clip = click;
        source.volume = 2;
        trace(source.volume);
        source.play();
        trace(source.isPlaying);
    } })"),
              "click 0.5\nTrue\nFalse\n1\nTrue\n");
    engine.runFrames(5, 0.1);
    const Node* speaker = engine.world().find("Speaker");
    ASSERT_NE(speaker, nullptr);
    EXPECT_FALSE(speaker->attachment<SoundSource>()->isPlaying());
}

TEST_F(ScriptBindings, TexturesPixelsPicturesAndMaterials) {
    Shader::define("Test/Script");
    EXPECT_EQ(run(R"(class Program { static void Main() {
        Texture2 t = new Texture2(2, 2);
        t.SetPixel(1, 0, new Color(1, 0, 0, 1));
        trace(t.GetPixel(1, 0).ToString());
        trace(t.GetPixel(2, 0).r);
        t.wrapMode = TextureWrap.Clamp;
        trace(t.GetPixel(2, 0).r);
        trace(t.GetPixels().Length);
        Texture2 u = new Texture2(1, 1);
        trace(u.LoadImage(t.EncodeToJPG(90)));
        trace(u.width + "x" + u.height + " " + u.format);
        Material m = new Material(Shader.Find("Test/Script"));
        m.SetFloat("_Progress", 0.5f);
        Material own = new Material(m);
        own.SetFloat("_Progress", 1);
        trace(m.GetFloat("_Progress"));
        m.mainTexture = t;
        trace(m.mainTexture.width);
        trace(Shader.Find("Nowhere") == null);
    } })"),
              "RGBA(1, 0, 0, 1)\n0\n1\n4\nTrue\n2x2 RGB24\n0.5\n2\nTrue\n");
    EXPECT_EQ(run(R"(class Program { static void Main() { Texture2 t = new Texture2(0, 4); } })"),
              "<error> a texture side must be 1 to 8192 pixels\nParameter name: width\nActual "
              "value was 0.");
}

TEST_F(ScriptBindings, WholeNumberCellsBytesColoursAndRays) {
    EXPECT_EQ(run(R"(class Program { static void Main() {
        Vec3Int c = new Vec3Int(1, 2, 3) + Vec3Int.one * 2;
        trace(c.ToString() + " " + (c == new Vec3Int(3, 4, 5)));
        Vector3 f = c;
        trace(f.z);
        RectInt area = new RectInt(0, 0, 4, 2);
        trace(area.Contains(new Vec2Int(3, 1)) + " " + area.Contains(new Vec2Int(4, 1)));
        trace(area.Overlaps(new RectInt(3, 1, 5, 5)) + " " + area.xMax + " " + area.size.ToString());
        Color32 red = new Color32(255, 0, 0, 128);
        Color fr = red;
        trace(fr.a > 0.5f && fr.a < 0.51f);
        Color32 back = new Color(0, 1, 0.5f, 1);
        trace(back.ToString());
        try { new Color32(0, 256, 0, 0); } catch (ArgumentOutOfRangeException) { trace("range"); }
        Ray3 ray = new Ray3(new Vector3(0, 1, 0), new Vector3(0, 0, 10));
        trace(ray.GetPoint(3).ToString() + " " + ray.direction.ToString());
        Ray2 flat = new Ray2(Vector2.zero, new Vector2(0, 2));
        trace(flat.GetPoint(1.5f).y);
    } })"),
              "(3, 4, 5) True\n5\nTrue False\nTrue 4 (4, 2)\nTrue\nRGBA(0, 255, 128, 255)\nrange\n"
              "(0, 1, 3) (0, 0, 1)\n1.5\n");
}

TEST_F(ScriptBindings, MatricesAndFloatMaths) {
    EXPECT_EQ(run(R"(class Program { static void Main() {
        Mat4 m = Mat4.TRS(new Vector3(1, 2, 3), Quaternion.identity, new Vector3(2, 2, 2));
        trace(m.MultiplyPoint3x4(new Vector3(1, 1, 1)).ToString());
        trace(m.m03 + " " + m[12] + " " + m[0] + " " + m.determinant);
        m.m13 = 0;
        m[14] = 5;
        trace(m.MultiplyPoint(Vector3.zero).ToString());
        trace((m * m.inverse == Mat4.identity) + " " + (Mat4.zero.inverse == Mat4.zero));
        trace(MathF.Clamp(7, 0, 5) + " " + MathF.Clamp(0.25f, 0.5f, 1) + " " + MathF.Abs(-3));
        trace(MathF.Lerp(0, 10, 2) + " " + MathF.LerpUnclamped(0, 10, 2) + " " + MathF.InverseLerp(2, 4, 3));
        trace(MathF.RoundToInt(2.5f) + " " + MathF.RoundToInt(3.5f) + " " + MathF.FloorToInt(-0.5f));
        trace(MathF.Approximately(MathF.Sin(MathF.PI / 2), 1) + " " + MathF.Rad2Deg * MathF.Atan2(1, 1));
        trace(MathF.Max(2, 3) + " " + MathF.Sign(-0.5f) + " " + MathF.Repeat(370, 360));
        try { MathF.Abs(-2147483647 - 1); } catch (OverflowException) { trace("overflow"); }
        try { float x = m[16]; } catch (IndexOutOfRangeException) { trace("index"); }
        try { float x = m[-1]; } catch (IndexOutOfRangeException) { trace("index"); }
    } })"),
              "(3, 4, 5)\n1 1 2 8\n(1, 0, 5)\nTrue True\n5 0.5 3\n10 20 0.5\n2 4 -1\nTrue 45\n"
              "3 -1 10\noverflow\nindex\nindex\n");
}

TEST_F(ScriptBindings, PlatformLanguageMoviesFiltersAndTheEngineLog) {
    CaptureLogSink sink;
    ScopedLogSink scope(sink);
    screen() = Screen();
    EXPECT_EQ(run(R"(class Program { static void Main() {
        trace(Application.platform + " " + Application.systemLanguage + " " + Application.isMobilePlatform);
        MoviePlayer.PlayFullScreenMovie("intro.mp4", Color.black, MovieControlMode.CancelOnInput);
        MoviePlayer.PlayFullScreenMovie("outro.mp4", Color.white, MovieControlMode.Hidden, MovieScalingMode.Fill);
        Texture2 t = new Texture2(2, 2);
        trace(t.filterMode);
        t.filterMode = TextureFilter.Point;
        trace(t.filterMode + " " + (int)TextureFilter.Trilinear);
        EngineLog.Log("hello");
        EngineLog.LogWarning(12);
        EngineLog.LogError(null);
    } })"),
              "Linux English False\nBilinear\nPoint 2\n");
    const auto& movies = screen().movieRequests();
    ASSERT_EQ(movies.size(), 2u);
    EXPECT_EQ(movies[0].mode, MovieControlMode::CancelOnInput);
    EXPECT_EQ(movies[0].scaling, MovieScalingMode::AspectFit);
    EXPECT_EQ(movies[1].path, u"outro.mp4");
    EXPECT_EQ(movies[1].background, Color::white());
    EXPECT_EQ(movies[1].scaling, MovieScalingMode::Fill);
    screen() = Screen();
    EXPECT_EQ(sink.entries(),
              (std::vector<CaptureLogSink::Entry>{{LogSeverity::Information, "hello"},
                                                  {LogSeverity::Warning, "12"},
                                                  {LogSeverity::Error, "Null"}}));
}

TEST_F(ScriptBindings, MeshesPrimitiveShapesAndColliders) {
    Engine engine;
    EXPECT_EQ(run(R"(class Program { static void Main() {
        Mesh m = new Mesh();
        Vector3[] v = new Vector3[3];
        v[1] = new Vector3(1, 0, 0);
        v[2] = new Vector3(0, 1, 0);
        m.vertices = v;
        int[] t = new int[3];
        t[1] = 1;
        t[2] = 2;
        m.triangles = t;
        v[2].y = 9;
        trace(m.vertexCount + " " + m.GetTopology() + " " + m.triangles.Length + " " + m.vertices[2].y);
        m.SetIndices(new int[2], MeshTopology.Lines);
        trace(m.GetTopology() + " " + m.triangles.Length + " " + m.GetIndices().Length);
        int[] bad = new int[1];
        bad[0] = 5;
        try { m.SetIndices(bad, MeshTopology.Points); } catch (ArgumentException) { trace("no vertex 5"); }
        Node ball = Node.createPrimitive(PrimitiveShape.Sphere);
        MeshSource source = new MeshSource();
        source.sharedMesh = m;
        m.name = "lines";
        trace(ball.name + " " + source.sharedMesh.name + " " + new SphereCollider3().radius);
        trace(source.mesh == m);
        PolygonCollider2 poly = new PolygonCollider2();
        Vector2[] outline = poly.points;
        outline[0] = new Vector2(-5, -5);
        trace(poly.OverlapPoint(Vector2.zero) + " " + poly.OverlapPoint(new Vector2(-0.7f, -0.7f)));
        poly.points = outline;
        trace(poly.OverlapPoint(new Vector2(-0.7f, -0.7f)) + " " + poly.points.Length);
        CapsuleCollider3 capsule = new CapsuleCollider3();
        capsule.direction = 0;
        trace(capsule.direction + " " + capsule.height);
        try { capsule.direction = 3; } catch (ArgumentOutOfRangeException) { trace("no axis 3"); }
    } })"),
              "3 Triangles 3 1\nLines 0 2\nno vertex 5\nSphere lines 0.5\nFalse\nTrue False\n"
              "True 4\n0 2\n"
              "no axis 3\n");
}

TEST_F(ScriptBindings, RaysAndPointsFindTheCollidersOfTheWorld) {
    Engine engine;
    Node& wall = engine.world().create("wall");
    wall.setLocalPosition({0, 6, 0});
    wall.add<PolygonCollider2>().isTrigger = true;
    EXPECT_EQ(run(R"(class Program { static void Main() {
        RayHit2 hit = Physics2.Raycast(Vector2.zero, new Vector2(0, 3));
        trace(hit.distance + " " + hit.point.ToString() + " " + hit.normal.ToString() + " " + hit.collider.isTrigger);
        bool met = hit;
        if (met) trace("hit");
        RayHit2 miss = Physics2.Raycast(Vector2.zero, new Vector2(0, 3), 5);
        met = miss;
        if (!met) trace("missed " + (miss.collider == null));
        trace(Physics2.OverlapPoint(new Vector2(0.2f, 6.2f)) == hit.collider);
        trace(Physics2.OverlapPoint(Vector2.one) == null);
    } })"),
              "5.5 (0, 5.5) (0, -1) True\nhit\nmissed True\nTrue\nTrue\n");
}

TEST_F(ScriptBindings, CollidersTakeRaysAndLinesTakePoints) {
    Engine engine;
    Node& target = engine.world().create("target");
    target.setLocalPosition({0, 0, 10});
    Ref<SphereCollider3> ball(&target.add<SphereCollider3>());
    Var ballVar(ball);
    EXPECT_EQ(run(R"(class Program { static void Main() {
        Ray3 ray = new Ray3(Vector3.zero, new Vector3(0, 0, 2));
        LineDrawable line = new LineDrawable();
        line.positionCount = 2;
        line.SetPosition(1, ray.GetPoint(4));
        Vector3[] points = line.GetPositions();
        points[0].x = 7;
        trace(line.GetPosition(0).x + " " + line.GetPosition(1).ToString() + " " + points.Length);
        try { line.GetPosition(2); } catch (IndexOutOfRangeException) { trace("no point 2"); }
        SoundListener.volume = 3;
        SoundListener.pause = true;
        trace(SoundListener.volume + " " + SoundListener.pause);
    } })"),
              "0 (0, 0, 4) 2\nno point 2\n1 True\n");
    EXPECT_TRUE(engine.sound().paused());
    const HostType& collider = Collider3::staticType();
    const MethodInfo* cast = reflect::findMethod(collider, u"Raycast");
    ASSERT_NE(cast, nullptr);
    const Var args[] = {Var(make<Ray3>(Vector3(), Vector3(0, 0, 1))), Var(20.0f)};
    const Var hit = reflect::invoke(*cast, ballVar, args);
    ASSERT_NE(hit.as<RayHit3>(), nullptr);
    EXPECT_EQ(hit.as<RayHit3>()->distance, 9.5f);
    EXPECT_EQ(hit.as<RayHit3>()->collider, ball);
}

TEST_F(ScriptBindings, AMemberTheBindingLacksIsAScriptError) {
    Engine engine;
    // A missing instance member names the type and the member; a static one
    // that no type of the chain has is the runtime's not-implemented error.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"new Vector3(1, 2, 3).Wobble();",
         "<error> \u51fd\u6570\u4e0d\u5b58\u5728function:Engine.Vector3.Wobble"},
        {"trace(new Vector3(1, 2, 3).w);", "<error> no member Engine.Vector3.w"},
        {"trace(new Node(\"N\").layer);", "<error> no member Engine.Node.layer"},
        {"new Node(\"N\").layer = 3;", "<error> no member Engine.Node.layer"},
        {"trace(Screen.dpi);", "<error> The method or operation is not implemented."},
        {"Screen.dpi = 3;", "<error> The method or operation is not implemented."},
    };
    for (const auto& [body, expected] : cases) {
        const std::string source =
            "class Program { static void Main() { " + std::string(body) + " } }";
        EXPECT_EQ(run(source), expected) << body;
    }
}

// What the test hands to scripts: contacts, as a script would get them in a
// contact hook, and a behaviour.
struct Handed {
    static inline Ref<Contact2> contact2;
    static inline Ref<Contact3> contact3;
    static inline Ref<Behaviour> behaviour;
    static inline Ref<Node> node;
    static const HostType& type() {
        static const HostType t = describe<Object>(
            u"Test", u"Handed",
            [](TypeBuilder<Object>& b) {
                b.staticProperty(u"contact2", [] { return contact2; })
                    .staticProperty(u"contact3", [] { return contact3; })
                    .staticProperty(u"behaviour", [] { return behaviour; })
                    .staticProperty(u"node", [] { return node; });
            },
            TypeFlags::Abstract);
        return t;
    }
    ~Handed() {
        contact2 = nullptr;
        contact3 = nullptr;
        behaviour = nullptr;
        node = nullptr;
    }
};

TEST_F(ScriptBindings, ContactsNameBothCollidersAndTheOtherNode) {
    testing::Journal journal;  // before the engine, whose end still writes to it
    Engine engine;
    Node& tile = engine.world().create("tile");
    Node& piece = engine.world().create("piece");
    const testing::Recorder& seen = tile.add<testing::Recorder>(journal, "tile");
    tile.add<BoxCollider2>();
    piece.add<Body2>();
    piece.add<CircleCollider2>().isTrigger = true;
    tile.add<BoxCollider3>();
    piece.add<Body3>();
    piece.add<SphereCollider3>();
    ASSERT_EQ(Physics2::touch(piece, tile), ContactKind::Trigger);
    ASSERT_EQ(Physics3::touch(piece, tile), ContactKind::Collision);
    const Handed handed;
    Handed::contact2 = seen.contact2;
    Handed::contact3 = seen.contact3;
    for (const HostType* t : {&Handed::type(), &Contact2::staticType(), &Contact3::staticType(),
                              &CircleCollider2::staticType(), &BoxCollider2::staticType()})
        env_->RegType(RegHelper_Type::MakeType(*t, t->name()));
    EXPECT_EQ(run(R"(class Program { static void Main() {
        Contact2 c = Handed.contact2;
        trace(c.other.name + " " + c.isTrigger + " " + c.collider.isTrigger + " " + c.ownCollider.isTrigger);
        trace((c.collider is CircleCollider2) + " " + (c.ownCollider is BoxCollider2));
        Contact3 d = Handed.contact3;
        trace(d.other.name + " " + d.isTrigger + " " + (d.collider is SphereCollider3) + " " + (d.ownCollider.node.name));
    } })"),
              "piece True True False\nTrue True\npiece False True tile\n");
}

TEST_F(ScriptBindings, ScriptsMakeWaitsThatRoutinesWaitOn) {
    testing::Journal journal;  // before the engine, whose end still writes to it
    Engine engine;
    const Handed handed;
    Handed::behaviour =
        Ref<Behaviour>(&engine.world().create("host").add<testing::Recorder>(journal, "R"));
    journal.take();
    for (const HostType* t :
         {&Handed::type(), &WaitSeconds::staticType(), &Behaviour::staticType()})
        env_->RegType(RegHelper_Type::MakeType(*t, t->name()));
    EXPECT_EQ(run(R"(class Program { static void Main() {
        WaitSeconds w = new WaitSeconds(0.25f);
        trace(w.seconds + " " + Handed.behaviour.startRoutine("Wait", w));
        try { WaitSeconds bad = new WaitSeconds(float.NaN); } catch (ArgumentOutOfRangeException) { trace("not a number"); }
    } })"),
              "0.25 True\nnot a number\n");
    // The routine's steps, without the frame hooks.
    const auto steps = [&] {
        testing::Lines lines = journal.take();
        std::erase_if(lines, [](const std::string& l) { return !l.starts_with("R:wait"); });
        return lines;
    };
    EXPECT_EQ(steps(), (testing::Lines{"R:wait"}));
    engine.runFrames(2, 0.1);
    EXPECT_TRUE(steps().empty());
    engine.runFrames(1, 0.1);
    EXPECT_EQ(steps(), (testing::Lines{"R:waited"}));
}

TEST_F(ScriptBindings, TheContentCacheGivesCheckedPathsAndItsSize) {
    test::ClientFolders dirs;
    env_->RegType(RegHelper_Type::MakeType(contentCacheType(), u"ContentCache"));
    test::ClientFolders::writeText(dirs.local() / "cache/pics/a.png", "1234");
    EXPECT_EQ(run(R"(class Program { static void Main() {
        trace(ContentCache.PathOf("pics/a.png") == ContentCache.path + "/pics/a.png");
        trace(ContentCache.IsCached("pics/a.png") + " " + ContentCache.IsCached("pics/b.png") + " " + ContentCache.spaceOccupied);
        try { ContentCache.PathOf("../settings.bin"); } catch (ArgumentException e) { trace(e.Message); }
        trace(ContentCache.Clear() + " " + ContentCache.IsCached("pics/a.png") + " " + ContentCache.spaceOccupied);
    } })"),
              "True\nTrue False 4\npath leaves its folder: ../settings.bin\nParameter name: name\n"
              "True False 0\n");
}

TEST_F(ScriptBindings, EngineObjectsAreNodesAttachmentsAndAssets) {
    Engine engine;
    engine.scenes().add("Next", [](World&) {});
    Shader::define("Test/Object");
    for (const HostType* t : {&engineObjectType(), &BoxCollider3::staticType(),
                              &Texture2::staticType(), &Material::staticType()})
        env_->RegType(RegHelper_Type::MakeType(*t, t->name()));
    EXPECT_EQ(run(R"(class Program {
        static string Show(EngineObject o) { return o.name + "|" + o.ToString(); }
        static void Main() {
            Node crate = new Node("Crate");
            BoxCollider3 box = crate.addAttachment<BoxCollider3>();
            EngineObject o = crate;
            trace(Show(o) + " " + Show(box));
            trace((o.GetInstanceID() == crate.GetInstanceID()) + " " + (o.GetInstanceID() == box.GetInstanceID()));
            Texture2 t = new Texture2(2, 2);
            t.name = "Pixels";
            Material m = new Material(Shader.Find("Test/Object"));
            trace(Show(t) + " " + Show(Shader.Find("Test/Object")));
            EngineObject copy = EngineObject.Instantiate(crate);
            EngineObject boxCopy = EngineObject.Instantiate(box);
            trace((copy is Node) + " " + (boxCopy is BoxCollider3) + " " + (((BoxCollider3)boxCopy).node == box.node));
            EngineObject.Destroy(t);
            trace(EngineObject.isAlive(t) + " " + t.ToString() + " " + EngineObject.isAlive(m) + " " + EngineObject.isAlive(null));
            try { EngineObject.Destroy(m); } catch (ArgumentException) { trace("material kept"); }
            try { EngineObject.Instantiate(m); } catch (ArgumentException) { trace("material not copied"); }
            EngineObject.Destroy(box);
            EngineObject.Destroy(copy, 1);
            Node kept = new Node("Kept");
            EngineObject.DontDestroyOnLoad(kept.addAttachment<BoxCollider3>());
        } })"),
              "Crate|Crate (Node) Crate|Crate (BoxCollider3)\nTrue False\n"
              "Pixels|Pixels (Texture2) Test/Object|Test/Object (Shader)\n"
              "True True False\nFalse null True False\nmaterial kept\nmaterial not copied\n");
    Node* crate = engine.world().find("Crate");
    ASSERT_NE(crate, nullptr);
    const Handed handed;
    Handed::node = Ref<Node>(crate);
    engine.runFrames(1, 0.1);
    EXPECT_EQ(crate->attachment<BoxCollider3>(), nullptr);
    EXPECT_EQ(engine.world().roots().size(), 4u);
    engine.runFrames(10, 0.1);
    EXPECT_EQ(engine.world().roots().size(), 3u);
    engine.scenes().load("Next");
    engine.runFrames(1, 0.1);
    ASSERT_EQ(engine.world().roots().size(), 1u);
    EXPECT_EQ(engine.world().roots()[0]->name(), "Kept");
    // A kept reference to a node the load destroyed.
    env_->RegType(RegHelper_Type::MakeType(Handed::type(), u"Handed"));
    EXPECT_EQ(run(R"(class Program { static void Main() {
        EngineObject gone = Handed.node;
        trace(EngineObject.isAlive(gone) + " " + gone.ToString() + " " + (gone == null));
        try { trace(gone.name); } catch (NullReferenceException) { trace("no name"); }
        EngineObject.Destroy(gone);
    } })"),
              "False null False\nno name\n");
}

}  // namespace
}  // namespace zoka::engine
