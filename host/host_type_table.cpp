// The table of host types registered for scripts, in registration order.
// The keywords of the program's own types and of the language library are
// the ones the deployed scripts write; the engine, toolkit and skeletal rows
// name the stand-ins' types in their own namespaces ("Engine", "Engine.UI",
// "Engine.Skeletal").

#include <algorithm>
#include <array>

#include "host/host_types.h"

namespace zoka {
namespace {

using enum HostTypeGroup;
using enum HostTypeBinding;

constexpr std::array<HostTypeRow, 391> kRows{{
    // Own: Game shell.
    {Own, General, u"Main", u"Main"},
    {Own, General, u"GlobalData", u"GlobalData"},
    {Own, General, u"CsvTable", u"CsvTable"},
    {Own, General, u"JsonEx", u"JsonEx"},
    {Own, General, u"Logger", u"Logger"},
    {Own, General, u"DiversePlatformPath", u"DiversePlatformPath"},
    // Own: Script host, with the script event delegate types.
    {Own, General, u"DynScirptBehaviour", u"DynScirptBehaviour"},
    {Own, General, u"ScriptInstanceHelper", u"ScriptInstanceHelper"},
    {Own, General, u"ForTestScript", u"ForTestScript"},
    {Own, General, u"BgTheadManager", u"BgTheadManager"},
    {Own, General, u"AsyncTheadOperation", u"AsyncTheadOperation"},
    {Own, General, u"MyThreadParam", u"MyThreadParam"},
    {Own, General, u"MyThread", u"MyThread"},
    {Own, General, u"DynNetObject", u"DynNetObject"},
    {Own, General, u"DynNetGroup", u"DynNetGroup"},
    {Own, General, u"DynObject", u"DynObject"},
    {Own, General, u"DynObjectDataType", u"DynObjectDataType"},
    {Own, Delegate, u"DynScirptBehaviour.OnEvenVoid", u"DynScirptBehaviour+OnEvenVoid"},
    {Own, Delegate, u"DynScirptBehaviour.OnEvenInt", u"DynScirptBehaviour+OnEvenInt"},
    {Own, Delegate, u"DynScirptBehaviour.OnEvenFloat", u"DynScirptBehaviour+OnEvenFloat"},
    {Own, Delegate, u"DynScirptBehaviour.OnEvenBool", u"DynScirptBehaviour+OnEvenBool"},
    {Own, Delegate, u"DynScirptBehaviour.OnEvenString", u"DynScirptBehaviour+OnEvenString"},
    {Own, Delegate, u"DynScirptBehaviour.OnEvenIntList", u"DynScirptBehaviour+OnEvenIntList"},
    {Own, Delegate, u"DynScirptBehaviour.OnEvenStringList", u"DynScirptBehaviour+OnEvenStringList"},
    {Own, Delegate, u"DynScirptBehaviour.OnEvenIntMap", u"DynScirptBehaviour+OnEvenIntMap"},
    {Own, Delegate, u"DynScirptBehaviour.OnEvenStringMap", u"DynScirptBehaviour+OnEvenStringMap"},
    {Own, Delegate, u"DynScirptBehaviour.OnEvenDynObject", u"DynScirptBehaviour+OnEvenDynObject"},
    // Own: Network.
    {Own, General, u"PacketBuff", u"Orvask.Network.PacketBuff"},
    {Own, General, u"RPCHeader", u"RPCHeader"},
    {Own, General, u"RPCContext", u"RPCContext"},
    {Own, General, u"SessionID", u"SessionID"},
    {Own, General, u"RPCNetID", u"RPCNetID"},
    {Own, General, u"RPCMask", u"RPCMask"},
    {Own, General, u"NetObject", u"Orvask.Network.NetObject"},
    {Own, General, u"NetGroup", u"Orvask.Network.NetGroup"},
    {Own, General, u"CRC", u"Orvask.Math.CRC"},
    {Own, General, u"AHuffman", u"Orvask.Math.AHuffman"},
    {Own, General, u"NetCipher", u"Orvask.Math.NetCipher"},
    {Own, General, u"DataCipher", u"Orvask.Math.DataCipher"},
    {Own, General, u"MiddleFilter", u"MiddleFilter"},
    {Own, General, u"TcpNetClient", u"TcpNetClient"},
    {Own, General, u"RPCManager", u"RPCManager"},
    {Own, General, u"LoginService", u"LoginService"},
    {Own, General, u"NetPlayer", u"NetPlayer"},
    // Own: Assets, dialogs and presentation, with the dialogs' callback delegate types.
    {Own, General, u"ResourceManager", u"ResourceManager"},
    {Own, General, u"ResourceManager.AssetKind", u"ResourceManager+AssetKind"},
    {Own, General, u"RenderTextureRoot", u"RenderTextureRoot"},
    {Own, General, u"SkeletonLayer", u"SkeletonLayer"},
    {Own, General, u"TextureDissolutionEffect", u"TextureDissolutionEffect"},
    {Own, General, u"AnimationPerfabScript", u"AnimationPerfabScript"},
    {Own, General, u"MusicControl", u"MusicControl"},
    {Own, General, u"playAnimSE", u"playAnimSE"},
    {Own, General, u"ParabolaScript", u"ParabolaScript"},
    {Own, General, u"CAStar", u"CAStar"},
    {Own, General, u"OneTipsBox", u"OneTipsBox"},
    {Own, General, u"OneTipsTop", u"OneTipsTop"},
    {Own, General, u"HidePopup", u"HidePopup"},
    {Own, General, u"UIManager", u"UIManager"},
    {Own, General, u"UIManager.PanelType", u"UIManager+PanelType"},
    {Own, General, u"UIButtonMessageEx", u"UIButtonMessageEx"},
    {Own, General, u"OneRelicScale", u"OneRelicScale"},
    {Own, General, u"OneRelicRiftScale", u"OneRelicRiftScale"},
    {Own, General, u"CollisionEvents", u"CollisionEvents"},
    {Own, General, u"TweenFillAmount", u"TweenFillAmount"},
    {Own, General, u"TweenEulerAngle", u"TweenEulerAngle"},
    {Own, General, u"TweenNumber", u"TweenNumber"},
    {Own, General, u"TweenNumberSprite", u"TweenNumberSprite"},
    {Own, General, u"TweenMaterialDissolve", u"TweenMaterialDissolve"},
    {Own, Delegate, u"MessageBox.OnPopupConfirm", u"MessageBox+OnPopupConfirm"},
    {Own, Delegate, u"MessageBox2.OnConfirm", u"MessageBox2+OnConfirm"},
    {Own, Delegate, u"MessageBox2.OnCancel", u"MessageBox2+OnCancel"},
    // Own: Login, patch and loading (the loading screen is registered twice).
    {Own, General, u"PanelVQLogin", u"PanelVQLogin"},
    {Own, General, u"PanelVQLogin.AssetContent", u"PanelVQLogin+AssetContent"},
    {Own, General, u"ServerList", u"ServerList"},
    {Own, General, u"PanelConfrimUpdate", u"PanelConfrimUpdate"},
    {Own, General, u"PanelDownloadAndLoading", u"PanelDownloadAndLoading"},
    {Own, General, u"PanelUser", u"PanelUser"},
    {Own, General, u"UserSystem", u"UserSystem"},
    {Own, General, u"LoginHash", u"LoginHash"},
    {Own, General, u"PanelVQHorseLight", u"PanelVQHorseLight"},
    {Own, General, u"PanelVQHorseLight.OneHorseLight", u"PanelVQHorseLight+OneHorseLight"},
    {Own, General, u"PanelVQWorldHorseLight", u"PanelVQWorldHorseLight"},
    {Own, General, u"PanelDownloadAndLoading", u"PanelDownloadAndLoading"},
    // Own: Platform SDK bridges.
    {Own, General, u"KestravSDK", u"KestravSDK"},
    {Own, General, u"IAPApple", u"IAPApple"},
    // OwnArrays: Arrays of own types; the blank before "[,]" is dropped when registering.
    {OwnArrays, General, u"UIButtonMessageEx[]", u""},
    {OwnArrays, General, u"TweenEulerAngle[]", u""},
    {OwnArrays, General, u"DynScirptBehaviour[]", u""},
    {OwnArrays, General, u"DynScirptBehaviour [,]", u""},
    // OwnCollections: Collections of the language library over own types.
    {OwnCollections, General, u"Dictionary<int,DynNetObject>", u""},
    {OwnCollections, General, u"SortedDictionary<int,DynNetObject>", u""},
    {OwnCollections, General, u"Dictionary<int,DynObject>", u""},
    {OwnCollections, General, u"SortedDictionary<int,DynObject>", u""},
    {OwnCollections, General, u"Dictionary<int,DynScirptBehaviour>", u""},
    {OwnCollections, General, u"SortedDictionary<int,DynScirptBehaviour>", u""},
    {OwnCollections, General, u"SortedDictionary<int,List<DynNetObject>>", u""},
    {OwnCollections, General, u"List<DynNetObject>", u""},
    {OwnCollections, General, u"List<DynObject>", u""},
    {OwnCollections, General, u"List<DynNetGroup>", u""},
    {OwnCollections, General, u"DynNetObject[]", u""},
    {OwnCollections, General, u"KeyValuePair<int,DynNetObject>", u""},
    {OwnCollections, General, u"KeyValuePair<int,DynObject>", u""},
    // ScriptEngine: The script engine.
    {ScriptEngine, General, u"ZLS_Environment", u"ZOKA.ZLS_Environment"},
    {ScriptEngine, General, u"List<ZLS_Environment>", u""},
    {ScriptEngine, General, u"IZLS_Type", u"ZOKA.IZLS_Type"},
    {ScriptEngine, General, u"List<IZLS_Type>", u""},
    {ScriptEngine, General, u"IZLS_TokenParser", u"ZOKA.IZLS_TokenParser"},
    {ScriptEngine, General, u"IZLS_Expression_Compiler", u"ZOKA.IZLS_Expression_Compiler"},
    {ScriptEngine, General, u"Token", u"ZOKA.Token"},
    {ScriptEngine, General, u"TokenType", u"ZOKA.TokenType"},
    {ScriptEngine, General, u"List<Token>", u""},
    {ScriptEngine, General, u"Dictionary<string,List<Token>>", u""},
    {ScriptEngine, General, u"KeyValuePair<string,List<Token>>", u""},
    // Engine: Scene objects, scenes and components: audio, camera, animation, particles.
    {Engine, General, u"EngineObject", u"Engine.EngineObject"},
    {Engine, General, u"Node", u"Engine.Node"},
    {Engine, General, u"Scenes", u"Engine.Scenes"},
    {Engine, General, u"Attachment", u"Engine.Attachment"},
    {Engine, General, u"Behaviour", u"Engine.Behaviour"},
    {Engine, General, u"Drawable", u"Engine.Drawable"},
    {Engine, General, u"SpriteDrawable", u"Engine.SpriteDrawable"},
    {Engine, General, u"MeshDrawable", u"Engine.MeshDrawable"},
    {Engine, General, u"MeshSource", u"Engine.MeshSource"},
    {Engine, General, u"LineDrawable", u"Engine.LineDrawable"},
    {Engine, General, u"ViewCamera", u"Engine.ViewCamera"},
    {Engine, General, u"SoundSource", u"Engine.SoundSource"},
    {Engine, General, u"SoundClip", u"Engine.SoundClip"},
    {Engine, General, u"SoundListener", u"Engine.SoundListener"},
    {Engine, General, u"ClipPlayer", u"Engine.ClipPlayer"},
    {Engine, General, u"AnimClip", u"Engine.AnimClip"},
    {Engine, General, u"AnimClipState", u"Engine.AnimClipState"},
    {Engine, General, u"ParticleEmitter", u"Engine.ParticleEmitter"},
    {Engine, General, u"ParticleDrawable", u"Engine.ParticleDrawable"},
    // Engine: Vectors, quaternion, matrix, rectangles, colours, rays, maths.
    {Engine, General, u"Vector2", u"Engine.Vector2"},
    {Engine, General, u"Vector3", u"Engine.Vector3"},
    {Engine, General, u"Vector4", u"Engine.Vector4"},
    {Engine, General, u"Vec2Int", u"Engine.Vec2Int"},
    {Engine, General, u"Vec3Int", u"Engine.Vec3Int"},
    {Engine, General, u"Quaternion", u"Engine.Quaternion"},
    {Engine, General, u"Mat4", u"Engine.Mat4"},
    {Engine, General, u"Rect", u"Engine.Rect"},
    {Engine, General, u"RectInt", u"Engine.RectInt"},
    {Engine, General, u"Color", u"Engine.Color"},
    {Engine, General, u"Color32", u"Engine.Color32"},
    {Engine, General, u"Ray3", u"Engine.Ray3"},
    {Engine, General, u"Ray2", u"Engine.Ray2"},
    {Engine, General, u"MathF", u"Engine.MathF"},
    // Engine: Sprites, shaders, materials, textures, render targets, meshes, shapes.
    {Engine, General, u"Sprite", u"Engine.Sprite"},
    {Engine, General, u"Shader", u"Engine.Shader"},
    {Engine, General, u"Material", u"Engine.Material"},
    {Engine, General, u"TextureBase", u"Engine.TextureBase"},
    {Engine, General, u"Texture2", u"Engine.Texture2"},
    {Engine, General, u"TextureFormat", u"Engine.TextureFormat"},
    {Engine, General, u"TextureWrap", u"Engine.TextureWrap"},
    {Engine, General, u"TextureFilter", u"Engine.TextureFilter"},
    {Engine, General, u"RenderTarget", u"Engine.RenderTarget"},
    {Engine, General, u"Mesh", u"Engine.Mesh"},
    {Engine, General, u"MeshTopology", u"Engine.MeshTopology"},
    {Engine, General, u"PrimitiveShape", u"Engine.PrimitiveShape"},
    // Engine: Colliders, bodies, contacts, ray hits and 2D physics.
    {Engine, General, u"Collider3", u"Engine.Collider3"},
    {Engine, General, u"BoxCollider3", u"Engine.BoxCollider3"},
    {Engine, General, u"SphereCollider3", u"Engine.SphereCollider3"},
    {Engine, General, u"CapsuleCollider3", u"Engine.CapsuleCollider3"},
    {Engine, General, u"MeshCollider3", u"Engine.MeshCollider3"},
    {Engine, General, u"Collider2", u"Engine.Collider2"},
    {Engine, General, u"BoxCollider2", u"Engine.BoxCollider2"},
    {Engine, General, u"CircleCollider2", u"Engine.CircleCollider2"},
    {Engine, General, u"PolygonCollider2", u"Engine.PolygonCollider2"},
    {Engine, General, u"Body3", u"Engine.Body3"},
    {Engine, General, u"Body2", u"Engine.Body2"},
    {Engine, General, u"Contact3", u"Engine.Contact3"},
    {Engine, General, u"Contact2", u"Engine.Contact2"},
    {Engine, General, u"RayHit3", u"Engine.RayHit3"},
    {Engine, General, u"RayHit2", u"Engine.RayHit2"},
    {Engine, General, u"Physics2", u"Engine.Physics2"},
    // Engine: Input, touches and pointer events.
    {Engine, General, u"Input", u"Engine.Input"},
    {Engine, General, u"TouchPoint", u"Engine.TouchPoint"},
    {Engine, General, u"TouchPhase", u"Engine.TouchPhase"},
    {Engine, General, u"Key", u"Engine.Key"},
    {Engine, General, u"PointerEvent", u"Engine.PointerEvent"},
    {Engine, General, u"PointerButton", u"Engine.PointerButton"},
    // Engine: Application, platform, device, screen, movies, settings, cache, log, time.
    {Engine, General, u"Application", u"Engine.Application"},
    {Engine, General, u"PlatformKind", u"Engine.PlatformKind"},
    {Engine, General, u"Language", u"Engine.Language"},
    {Engine, General, u"NetworkReachability", u"Engine.NetworkReachability"},
    {Engine, General, u"DeviceInfo", u"Engine.DeviceInfo"},
    {Engine, General, u"Screen", u"Engine.Screen"},
    {Engine, General, u"ScreenOrientation", u"Engine.ScreenOrientation"},
    {Engine, General, u"MovieControlMode", u"Engine.MovieControlMode"},
    {Engine, General, u"MovieScalingMode", u"Engine.MovieScalingMode"},
    {Engine, General, u"MoviePlayer", u"Engine.MoviePlayer"},
    {Engine, General, u"StoredSettings", u"Engine.StoredSettings"},
    {Engine, General, u"ContentCache", u"Engine.ContentCache"},
    {Engine, General, u"EngineLog", u"Engine.EngineLog"},
    {Engine, General, u"Time", u"Engine.Time"},
    // Engine: Resources, bundles, text assets and load operations.
    {Engine, General, u"BuiltInResources", u"Engine.BuiltInResources"},
    {Engine, General, u"Bundle", u"Engine.Bundle"},
    {Engine, General, u"TextAsset", u"Engine.TextAsset"},
    {Engine, General, u"AsyncOperation", u"Engine.AsyncOperation"},
    {Engine, General, u"LoadRequest", u"Engine.LoadRequest"},
    // Engine: Web requests and forms; timed waits of routines.
    {Engine, General, u"WebRequest", u"Engine.WebRequest"},
    {Engine, General, u"WebForm", u"Engine.WebForm"},
    {Engine, General, u"WaitSeconds", u"Engine.WaitSeconds"},
    // Toolkit: Widgets and layout.
    {Toolkit, General, u"WidgetRect", u"Engine.UI.WidgetRect"},
    {Toolkit, General, u"Widget", u"Engine.UI.Widget"},
    {Toolkit, General, u"Label", u"Engine.UI.Label"},
    {Toolkit, General, u"BasicSprite", u"Engine.UI.BasicSprite"},
    {Toolkit, General, u"SpriteWidget", u"Engine.UI.SpriteWidget"},
    {Toolkit, General, u"TextureWidget", u"Engine.UI.TextureWidget"},
    {Toolkit, General, u"WidgetRoot", u"Engine.UI.WidgetRoot"},
    {Toolkit, General, u"WidgetAnchor", u"Engine.UI.WidgetAnchor"},
    {Toolkit, General, u"WidgetStretch", u"Engine.UI.WidgetStretch"},
    {Toolkit, General, u"WidgetGrid", u"Engine.UI.WidgetGrid"},
    {Toolkit, General, u"WidgetTable", u"Engine.UI.WidgetTable"},
    {Toolkit, General, u"WidgetContainer", u"Engine.UI.WidgetContainer"},
    // Toolkit: Panels, scrolling and bars.
    {Toolkit, General, u"Panel", u"Engine.UI.Panel"},
    {Toolkit, General, u"ScrollView", u"Engine.UI.ScrollView"},
    {Toolkit, General, u"ScrollBar", u"Engine.UI.ScrollBar"},
    {Toolkit, General, u"ProgressBar", u"Engine.UI.ProgressBar"},
    {Toolkit, General, u"Slider", u"Engine.UI.Slider"},
    {Toolkit, General, u"WrapContent", u"Engine.UI.WrapContent"},
    // Toolkit: Atlases and fonts.
    {Toolkit, General, u"Atlas", u"Engine.UI.Atlas"},
    {Toolkit, General, u"AtlasSprite", u"Engine.UI.AtlasSprite"},
    {Toolkit, General, u"Font", u"Engine.UI.Font"},
    {Toolkit, General, u"BitmapFont", u"Engine.UI.BitmapFont"},
    // Toolkit: Buttons and controls.
    {Toolkit, General, u"Button", u"Engine.UI.Button"},
    {Toolkit, General, u"ButtonColour", u"Engine.UI.ButtonColour"},
    {Toolkit, General, u"ButtonScale", u"Engine.UI.ButtonScale"},
    {Toolkit, General, u"ButtonOffset", u"Engine.UI.ButtonOffset"},
    {Toolkit, General, u"ButtonRotation", u"Engine.UI.ButtonRotation"},
    {Toolkit, General, u"ButtonActivate", u"Engine.UI.ButtonActivate"},
    {Toolkit, General, u"ButtonMessage", u"Engine.UI.ButtonMessage"},
    {Toolkit, General, u"ButtonKeys", u"Engine.UI.ButtonKeys"},
    {Toolkit, General, u"ButtonSoundEffect", u"Engine.UI.ButtonSoundEffect"},
    {Toolkit, General, u"Toggle", u"Engine.UI.Toggle"},
    {Toolkit, General, u"ToggledObjects", u"Engine.UI.ToggledObjects"},
    {Toolkit, General, u"InputField", u"Engine.UI.InputField"},
    {Toolkit, General, u"PopupList", u"Engine.UI.PopupList"},
    {Toolkit, General, u"DragObject", u"Engine.UI.DragObject"},
    {Toolkit, General, u"DragScrollView", u"Engine.UI.DragScrollView"},
    {Toolkit, General, u"DragDropItem", u"Engine.UI.DragDropItem"},
    {Toolkit, General, u"DragDropContainer", u"Engine.UI.DragDropContainer"},
    {Toolkit, General, u"CenterOnChild", u"Engine.UI.CenterOnChild"},
    {Toolkit, General, u"CenterOnClick", u"Engine.UI.CenterOnClick"},
    {Toolkit, General, u"EventTrigger", u"Engine.UI.EventTrigger"},
    {Toolkit, General, u"PlayTween", u"Engine.UI.PlayTween"},
    {Toolkit, General, u"PlayAnimation", u"Engine.UI.PlayAnimation"},
    // Toolkit: Stock tweens and springs.
    {Toolkit, General, u"Tween", u"Engine.UI.Tween"},
    {Toolkit, General, u"PositionTween", u"Engine.UI.PositionTween"},
    {Toolkit, General, u"ScaleTween", u"Engine.UI.ScaleTween"},
    {Toolkit, General, u"RotationTween", u"Engine.UI.RotationTween"},
    {Toolkit, General, u"AlphaTween", u"Engine.UI.AlphaTween"},
    {Toolkit, General, u"ColourTween", u"Engine.UI.ColourTween"},
    {Toolkit, General, u"WidthTween", u"Engine.UI.WidthTween"},
    {Toolkit, General, u"HeightTween", u"Engine.UI.HeightTween"},
    {Toolkit, General, u"TransformTween", u"Engine.UI.TransformTween"},
    {Toolkit, General, u"VolumeTween", u"Engine.UI.VolumeTween"},
    {Toolkit, General, u"FovTween", u"Engine.UI.FovTween"},
    {Toolkit, General, u"OrthoSizeTween", u"Engine.UI.OrthoSizeTween"},
    {Toolkit, General, u"PositionSpring", u"Engine.UI.PositionSpring"},
    {Toolkit, General, u"PanelSpring", u"Engine.UI.PanelSpring"},
    // Toolkit: Arrays of toolkit types.
    {Toolkit, General, u"Tween[]", u""},
    {Toolkit, General, u"PositionTween[]", u""},
    {Toolkit, General, u"ScaleTween[]", u""},
    {Toolkit, General, u"AlphaTween[]", u""},
    {Toolkit, General, u"ColourTween[]", u""},
    {Toolkit, General, u"Widget[]", u""},
    {Toolkit, General, u"Label[]", u""},
    {Toolkit, General, u"SpriteWidget[]", u""},
    {Toolkit, General, u"Button[]", u""},
    {Toolkit, General, u"Toggle[]", u""},
    // Toolkit: Enumerations; the play trigger is registered twice and the pivot has two names.
    {Toolkit, General, u"Tween.Method", u"Engine.UI.Tween+Method"},
    {Toolkit, General, u"Tween.Style", u"Engine.UI.Tween+Style"},
    {Toolkit, General, u"PlayTrigger", u"Engine.UI.PlayTrigger"},
    {Toolkit, General, u"PlayTrigger", u"Engine.UI.PlayTrigger"},
    {Toolkit, General, u"PlayDirection", u"Engine.UI.PlayDirection"},
    {Toolkit, General, u"Widget.Pivot", u"Engine.UI.Widget+Pivot"},
    {Toolkit, General, u"Label.Pivot", u"Engine.UI.Widget+Pivot"},
    {Toolkit, General, u"Label.Overflow", u"Engine.UI.Label+Overflow"},
    {Toolkit, General, u"Label.Effect", u"Engine.UI.Label+Effect"},
    {Toolkit, General, u"Label.Modifier", u"Engine.UI.Label+Modifier"},
    {Toolkit, General, u"BasicSprite.Type", u"Engine.UI.BasicSprite+Type"},
    {Toolkit, General, u"BasicSprite.FillDirection", u"Engine.UI.BasicSprite+FillDirection"},
    {Toolkit, General, u"BasicSprite.Flip", u"Engine.UI.BasicSprite+Flip"},
    {Toolkit, General, u"Panel.Clipping", u"Engine.UI.Panel+Clipping"},
    {Toolkit, General, u"ScrollView.Movement", u"Engine.UI.ScrollView+Movement"},
    {Toolkit, General, u"ScrollView.DragEffect", u"Engine.UI.ScrollView+DragEffect"},
    {Toolkit, General, u"ScrollView.ShowCondition", u"Engine.UI.ScrollView+ShowCondition"},
    {Toolkit, General, u"InputField.InputType", u"Engine.UI.InputField+InputType"},
    {Toolkit, General, u"InputField.Validation", u"Engine.UI.InputField+Validation"},
    {Toolkit, General, u"InputField.KeyboardType", u"Engine.UI.InputField+KeyboardType"},
    {Toolkit, General, u"PopupList.Position", u"Engine.UI.PopupList+Position"},
    {Toolkit, General, u"ProgressBar.FillDirection", u"Engine.UI.ProgressBar+FillDirection"},
    {Toolkit, General, u"WidgetGrid.Arrangement", u"Engine.UI.WidgetGrid+Arrangement"},
    {Toolkit, General, u"WidgetGrid.Sorting", u"Engine.UI.WidgetGrid+Sorting"},
    {Toolkit, General, u"WidgetTable.Direction", u"Engine.UI.WidgetTable+Direction"},
    {Toolkit, General, u"WidgetStretch.Style", u"Engine.UI.WidgetStretch+Style"},
    {Toolkit, General, u"WidgetAnchor.Side", u"Engine.UI.WidgetAnchor+Side"},
    {Toolkit, General, u"ButtonColour.State", u"Engine.UI.ButtonColour+State"},
    // Toolkit: The event listener and its delegate; the toolkit camera and tools.
    {Toolkit, General, u"EventListener", u"Engine.UI.EventListener"},
    {Toolkit, Delegate, u"EventListener.NodeDelegate", u"Engine.UI.EventListener+NodeDelegate"},
    {Toolkit, General, u"ToolkitCamera", u"Engine.UI.ToolkitCamera"},
    {Toolkit, General, u"ToolkitCamera.Touch", u"Engine.UI.ToolkitCamera+Touch"},
    {Toolkit, General, u"ToolkitTools", u"Engine.UI.ToolkitTools"},
    {Toolkit, General, u"ToolkitMath", u"Engine.UI.ToolkitMath"},
    {Toolkit, General, u"DragDropRoot", u"Engine.UI.DragDropRoot"},
    // Skeletal: Skeletons and their parts, poses, tracks and events (event data twice).
    {Skeletal, General, u"Skeleton", u"Engine.Skeletal.Skeleton"},
    {Skeletal, General, u"Bone", u"Engine.Skeletal.Bone"},
    {Skeletal, General, u"Slot", u"Engine.Skeletal.Slot"},
    {Skeletal, General, u"Skin", u"Engine.Skeletal.Skin"},
    {Skeletal, General, u"PoseAnimation", u"Engine.Skeletal.PoseAnimation"},
    {Skeletal, General, u"PoseState", u"Engine.Skeletal.PoseState"},
    {Skeletal, General, u"PoseStateData", u"Engine.Skeletal.PoseStateData"},
    {Skeletal, General, u"PoseTrack", u"Engine.Skeletal.PoseTrack"},
    {Skeletal, General, u"PoseEvent", u"Engine.Skeletal.PoseEvent"},
    {Skeletal, General, u"PoseEventData", u"Engine.Skeletal.PoseEventData"},
    {Skeletal, General, u"PoseEventData", u"Engine.Skeletal.PoseEventData"},
    // Skeletal: Attachments, formats, skeleton data, components and bone anchors.
    {Skeletal, General, u"ImageAttachment", u"Engine.Skeletal.ImageAttachment"},
    {Skeletal, General, u"MeshAttachment", u"Engine.Skeletal.MeshAttachment"},
    {Skeletal, General, u"HitBoxAttachment", u"Engine.Skeletal.HitBoxAttachment"},
    {Skeletal, General, u"AttachmentKind", u"Engine.Skeletal.AttachmentKind"},
    {Skeletal, General, u"AtlasFormat", u"Engine.Skeletal.AtlasFormat"},
    {Skeletal, General, u"AtlasFilter", u"Engine.Skeletal.AtlasFilter"},
    {Skeletal, General, u"SkeletonData", u"Engine.Skeletal.SkeletonData"},
    {Skeletal, General, u"SkeletonSource", u"Engine.Skeletal.SkeletonSource"},
    {Skeletal, General, u"SkeletonView", u"Engine.Skeletal.SkeletonView"},
    {Skeletal, General, u"SkeletonPlayer", u"Engine.Skeletal.SkeletonPlayer"},
    {Skeletal, General, u"BoneAnchor", u"Engine.Skeletal.BoneAnchor"},
    // Language: Basic values; "String" is the other spelling of "string".
    {Language, General, u"object", u"System.Object"},
    {Language, General, u"char", u"System.Char"},
    {Language, General, u"bool", u"System.Boolean"},
    {Language, General, u"string", u"System.String"},
    {Language, General, u"String", u"System.String"},
    {Language, General, u"ushort", u"System.UInt16"},
    // Language: Arrays of basic values.
    {Language, General, u"int[]", u""},
    {Language, General, u"string[]", u""},
    {Language, General, u"float[]", u""},
    {Language, General, u"double[]", u""},
    {Language, General, u"byte[]", u""},
    {Language, General, u"long[]", u""},
    {Language, General, u"char[]", u""},
    {Language, General, u"object[]", u""},
    // Language: The untyped list and hash table.
    {Language, General, u"ArrayList", u"System.Collections.ArrayList"},
    {Language, General, u"Hashtable", u"System.Collections.Hashtable"},
    // Language: The open list and map, and generic instances (the list of 3D vectors twice).
    {Language, General, u"List", u"System.Collections.Generic.List`1"},
    {Language, General, u"Dictionary", u"System.Collections.Generic.Dictionary`2"},
    {Language, General, u"List<int>", u""},
    {Language, General, u"List<String>", u""},
    {Language, General, u"List<string>", u""},
    {Language, General, u"List<float>", u""},
    {Language, General, u"List<double>", u""},
    {Language, General, u"List<long>", u""},
    {Language, General, u"List<bool>", u""},
    {Language, General, u"List<byte>", u""},
    {Language, General, u"List<object>", u""},
    {Language, General, u"List<List<int>>", u""},
    {Language, General, u"Dictionary<int,int>", u""},
    {Language, General, u"Dictionary<int,string>", u""},
    {Language, General, u"Dictionary<string,string>", u""},
    {Language, General, u"Dictionary<string,int>", u""},
    {Language, General, u"Dictionary<int,float>", u""},
    {Language, General, u"Dictionary<string,float>", u""},
    {Language, General, u"Dictionary<int,object>", u""},
    {Language, General, u"Dictionary<string,object>", u""},
    {Language, General, u"Dictionary<int,List<int>>", u""},
    {Language, General, u"SortedDictionary<int,int>", u""},
    {Language, General, u"SortedDictionary<int,string>", u""},
    {Language, General, u"SortedDictionary<string,int>", u""},
    {Language, General, u"SortedDictionary<string,string>", u""},
    {Language, General, u"KeyValuePair<int,int>", u""},
    {Language, General, u"KeyValuePair<int,string>", u""},
    {Language, General, u"KeyValuePair<string,int>", u""},
    {Language, General, u"KeyValuePair<string,string>", u""},
    {Language, General, u"Queue<int>", u""},
    {Language, General, u"Queue<string>", u""},
    {Language, General, u"List<Vector3>", u""},
    {Language, General, u"List<Vector3>", u""},
    {Language, General, u"List<Vector2>", u""},
    {Language, General, u"List<SpriteWidget>", u""},
    // Language: Threads, conversions, maths, culture, text buffers, dates and times.
    {Language, General, u"Thread", u"System.Threading.Thread"},
    {Language, General, u"Convert", u"System.Convert"},
    {Language, General, u"Math", u"System.Math"},
    {Language, General, u"CultureInfo", u"System.Globalization.CultureInfo"},
    {Language, General, u"StringBuilder", u"System.Text.StringBuilder"},
    {Language, General, u"DateTime", u"System.DateTime"},
    {Language, General, u"TimeSpan", u"System.TimeSpan"},
    {Language, General, u"TimeZone", u"System.TimeZone"},
    {Language, General, u"DayOfWeek", u"System.DayOfWeek"},
    // Language: File streams and iteration.
    {Language, General, u"FileStream", u"System.IO.FileStream"},
    {Language, General, u"FileMode", u"System.IO.FileMode"},
    {Language, General, u"FileAccess", u"System.IO.FileAccess"},
    {Language, General, u"IEnumerator", u"System.Collections.IEnumerator"},
}};

constexpr std::size_t countOf(HostTypeGroup g) {
    return static_cast<std::size_t>(std::count_if(
        kRows.begin(), kRows.end(), [g](const HostTypeRow& r) { return r.group == g; }));
}
static_assert(countOf(Own) == 85);
static_assert(countOf(OwnArrays) == 4);
static_assert(countOf(OwnCollections) == 13);
static_assert(countOf(ScriptEngine) == 11);
static_assert(countOf(Engine) == 89);
static_assert(countOf(Toolkit) == 103);
static_assert(countOf(Skeletal) == 22);
static_assert(countOf(Language) == 64);

constexpr std::size_t delegateRows() {
    return static_cast<std::size_t>(std::count_if(
        kRows.begin(), kRows.end(), [](const HostTypeRow& r) { return r.binding == Delegate; }));
}
static_assert(delegateRows() == 14, "fourteen delegate types");

// 387 distinct keywords: the four that stand twice name the same type both
// times, and every array or generic row names none.
constexpr bool keywordsFit() {
    std::size_t distinct = 0;
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        if (kRows[i].typeName.empty() !=
            (kRows[i].keyword.back() == u']' || kRows[i].keyword.back() == u'>'))
            return false;
        bool seen = false;
        for (std::size_t j = 0; j < i && !seen; ++j) {
            if (kRows[j].keyword != kRows[i].keyword) continue;
            if (kRows[j].typeName != kRows[i].typeName) return false;
            seen = true;
        }
        distinct += seen ? 0 : 1;
    }
    return distinct == 387;
}
static_assert(keywordsFit());

}  // namespace

std::span<const HostTypeRow> hostTypeTable() {
    return kRows;
}

}  // namespace zoka
