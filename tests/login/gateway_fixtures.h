/*
 * Supplies constant reply texts that login tests hand to the gateway and server-state readers. The
 * large reply mixes usable values with broken ones, such as the state "up" and the size "x", so a
 * single read yields both a filled record and a list of warnings. The expectations repeat its
 * names, numbers and order literally, so an edit here needs the matching edit in the tests that
 * use it.
 */
#pragma once
// Gateway and server-state replies as the tests serve them.

namespace zoka::test {

// Several servers: one with two ports, one without an address, one in
// another group, one with a bad state; notices, banners, flags, patch and
// background entries.
inline constexpr const char* kGatewayReply = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <NewNotice>[{"maxLoginNum":3,"title":"Welcome"},{"maxLoginNum":5}]</NewNotice>
  <HorseLight>Double drops tonight</HorseLight>
  <HorseLight>Maintenance at 04:00</HorseLight>
  <Version>2.4.1</Version>
  <Version>9.9.9</Version>
  <ShowLoginName>1</ShowLoginName>
  <needUpdate> 0 </needUpdate>
  <ShowLoadPercent>+1</ShowLoadPercent>
  <needRemindDownloadSize>50</needRemindDownloadSize>
  <Num>271828</Num>
  <Num2>-4</Num2>
  <LatestInstaller>https://dl.example/game.apk</LatestInstaller>
  <ImagePath>https://img.example/</ImagePath>
  <servers>
    <Server><Server_Id>12</Server_Id><Server_Name>s12</Server_Name><name>Dawn</name><group>1</group>
      <Server_IP>10.0.0.12</Server_IP><Server_Port>9001,9002</Server_Port><Server_State>1</Server_State><count>5</count></Server>
    <Server><Server_Id>7</Server_Id><Server_Name>s7</Server_Name><name>Dawn</name><group>1</group>
      <Server_Port>9007</Server_Port><Server_State>2</Server_State><count>8</count></Server>
    <Server><Server_Id>40</Server_Id><rname>Star</rname><name>Dusk</name><group>2</group>
      <Server_IP>dusk.example</Server_IP><Server_State>1</Server_State><count>5</count></Server>
    <Server><Server_Id>3</Server_Id><name>Dawn</name><group>1</group><Server_IP>10.0.0.3</Server_IP>
      <Server_State>up</Server_State><count>9</count></Server>
  </servers>
  <specialCDNImage>1</specialCDNImage>
  <isTestMaxLevel>0</isTestMaxLevel>
  <Cs><a>no bar</a><b>https://cdn.example/cs/scripts.ab|1,024</b><c>https://cdn.example/cs/other.ab|1</c></Cs>
  <Csv>https://cdn.example/csv/tables.ab|2,048</Csv>
  <PatchLink><Actor>https://cdn.example/a/hero.ab|300</Actor><Image>https://cdn.example/i/bg.ab|400</Image><Other>x|1</Other></PatchLink>
  <PatchLink><Actor>https://cdn.example/a/bad.ab|x</Actor></PatchLink>
  <bgDownloads><Sound>https://cdn.example/s/bgm.ab|1,024</Sound><Bogus>https://cdn.example/s/x.ab|1</Bogus><Effect>https://cdn.example/e/fx.ab|10</Effect></bgDownloads>
</root>
)";

// The Server element has to stay beside Maintain: the gateway test expects an empty server list,
// and without a server in the text that check would prove nothing.
inline constexpr const char* kMaintenanceReply =
    "<root><Server><Server_Id>1</Server_Id></Server><Maintain>Back at 06:00</Maintain></root>";

// Interface occurs in both PatchLink elements, so a reader that stopped at the first would miss
// more.ab. The entries under Interface and Sound add up to 1,000 + 20 + 5 = 1,025 bytes. Mystery
// matches no asset kind name.
inline constexpr const char* kStatePatches = R"(<root>
  <PatchLink><Interface>https://cdn.example/ui/main.ab|1,000</Interface><Sound>https://cdn.example/s/a.ab|20</Sound></PatchLink>
  <PatchLink><Interface>https://cdn.example/ui/more.ab|5</Interface><Mystery>https://cdn.example/m.ab|1</Mystery></PatchLink>
</root>)";

}  // namespace zoka::test
