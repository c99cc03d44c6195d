// fuzz_make_seeds SOURCE-DIR OUT-DIR: writes the seed corpus of every fuzz
// target, OUT-DIR/<target>/<name>, from the test fixtures: the script files
// as text, as token-list streams and as project streams, and small inputs of
// the other formats in the shapes the unit tests use. The corpus in
// tests/fuzz/corpus/ is its output; run it again when a format changes.

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <png.h>

#include "codec/cipher.h"
#include "codec/middle_filter.h"
#include "core/exception.h"
#include "core/memory_stream.h"
#include "engine/bundle.h"
#include "engine/image_codec.h"
#include "script/compiler/token_stream.h"
#include "script/environment/project_stream.h"
#include "shell/boot_image.h"
#include "shell/client_settings.h"
#include "tests/codec/wire_fixtures.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/login/gateway_fixtures.h"

using namespace zoka;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes a view, so a plain C string is copied up to its terminating zero, which is not part of the
// seed.
Bytes bytesOf(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// Writes one file per seed below a root folder. Target and name together form the path, so a
// second add with the same pair replaces the first: names must be unique within a target.
class Corpus {
public:
    explicit Corpus(fs::path root) : root_(std::move(root)) {}

    void add(const std::string& target, const std::string& name, const Bytes& bytes) {
        const fs::path dir = root_ / target;
        // Makes the root and the target folder as needed and does nothing when they exist, so the
        // output folder need not be there before the first add.
        fs::create_directories(dir);
        std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // A failed open leaves the stream in a failed state too, so this one test covers both the
        // open and the write.
        if (!out) throw std::runtime_error("cannot write " + (dir / name).string());
    }

private:
    fs::path root_;
};

// Every script fixture, by its path below tests/.
std::map<fs::path, Bytes> scriptFixtures(const fs::path& source) {
    // An ordered map, because a directory walk has no set order. Sorted paths add the scripts to
    // the joint project in the same order on every machine.
    std::map<fs::path, Bytes> files;
    for (const char* folder : {"tests/scripts", "tests/script/data"}) {
        for (const auto& entry : fs::recursive_directory_iterator(source / folder)) {
            if (entry.path().extension() != ".cs") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            files[fs::relative(entry.path(), source / "tests")] =
                Bytes(std::istreambuf_iterator<char>(in), {});
        }
    }
    return files;
}

// The fixtures one by one, and the game-like scripts of tests/script/data
// together as one project.
void scripts(Corpus& corpus, const fs::path& source) {
    ProjectMap together;
    for (const auto& [path, bytes] : scriptFixtures(source)) {
        // The seed name is the path with its slashes replaced, script/data/a.cs giving
        // script_data_a.cs. Corpus::add makes only the target's folder, so a slash left in the
        // name would point into a folder that does not exist.
        std::string name = path.string();
        for (char& c : name)
            if (c == '/') c = '_';
        // Both text seeds are written before the tokenizer runs, so a script it refuses still
        // seeds these two targets and is left out of the stream seeds alone.
        corpus.add("tokenizer", name, bytes);
        corpus.add("script_run", name, bytes);
        TokenList tokens;
        try {
            tokens = fuzz::freshEnvironment()->ParserToken(fuzz::inputText(bytes));
        } catch (const HostError&) {
            continue;  // a fixture of a tokenizer error
        }
        MemoryStream list;
        saveTokenList(tokens, list);
        corpus.add("token_stream", name + ".tokens", list.buffer());
        ProjectMap one;
        one.set(fuzz::inputText(bytesOf(name)), tokens);
        MemoryStream project;
        writeProjectStream(one, project);
        corpus.add("project_stream", name + ".project", project.buffer());
        // The paths are relative to tests/, so this matches only files directly in script/data. In
        // the joint project they go by bare file name, not by the flattened seed name.
        if (path.parent_path() == "script/data")
            together.set(fuzz::inputText(bytesOf(path.filename().string())), tokens);
    }
    MemoryStream project;
    writeProjectStream(together, project);
    corpus.add("project_stream", "script_data.project", project.buffer());
}

void json(Corpus& corpus) {
    const char* const texts[] = {
        R"({"a":1,"b":"x","c":true,"d":false,"e":null})",
        R"([1,2.5,3])",
        R"([1,"a",2,null,[],{}])",
        R"({"a":1"b":2,,})",
        R"({"name":"\u00e9\ud83d\ude00\"q\\/","list":["a",{"n":-2.5e1}],"t":true})",
        R"({"\ud800":1,"\ufffd":2,"\udc00\ud800":"\udbff"})",
        R"(["\b\f\n\r\t","a\qb",123456789012345678,1e-400,0.30000000000000004])",
        "{\"a\":\t[\r\n{\"b\":[[]]}]}",
    };
    // The number in a seed's name is its place in the list, so a text put in the middle renames
    // the ones after it. Append new texts at the end to keep the names.
    int n = 0;
    for (const char* t : texts)
        corpus.add("json", "case" + std::to_string(n++) + ".json", bytesOf(t));
}

void csv(Corpus& corpus) {
    // The texts vary the line ends (LF, CRLF, a lone CR, none at the end), rows shorter than the
    // header, an empty line, quoted fields, a leading byte order mark and a repeated column name.
    const char* const texts[] = {
        "id,name,level\n1,a,10\n2,b,20\n",
        "id,sub,lv,ex\n1,2,3,4\n1,2,x\n\n5\n",
        "id,a,b\r\nx,\"1,2\"\r\n\"y\",\"q\",r\r",
        "\xEF\xBB\xBFid,v\n1,a\n1,b",
        "id,id\n1,2\n",
    };
    int n = 0;
    for (const char* t : texts)
        corpus.add("csv", "case" + std::to_string(n++) + ".csv", bytesOf(t));
}

// The eight section lengths, then each section enciphered under the default
// mask with the default key, as the script-bundle tool makes the asset.
Bytes renameAsset(const std::array<std::string, 8>& sections) {
    // Each length is four bytes, low byte first, and counts the plain text. The first section of
    // all.asset has 22 characters and so begins the asset with 16 00 00 00 in hex. The eight
    // lengths take 32 bytes.
    Bytes out;
    for (const std::string& s : sections)
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<std::uint8_t>(s.size() >> shift));
    const BlockCipher cipher;
    for (const std::string& s : sections) {
        Bytes b = bytesOf(s);
        // The mask comes from default-built settings, so rerunning the tool follows a changed
        // default.
        cipher.encrypt(b, ClientSettings{}.renameTableMask);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

void renameAssets(Corpus& corpus) {
    corpus.add("rename_asset", "all.asset",
               renameAsset({"Caption=MSG_A\nx=k\ny=k\n", "gold=i1\n", "acct=o1\n", "nick=s1",
                            "flag=b1\n", "speed=f1\n", "bag=m1\n", "cd=t1\n"}));
    // The one filled section holds the odd lines: two equals signs, none, an empty key, an empty
    // value and a CRLF end. The other seven have length zero.
    corpus.add("rename_asset", "some.asset",
               renameAsset({"", "a=b=c\nplain\n=e\nf=\nv=w\r\n", "", "", "", "", "", ""}));
}

void bundles(Corpus& corpus) {
    const std::uint8_t raw[] = {0, 1, 2, 255};
    engine::BundleWriter w;
    // The last text starts with a UTF-8 byte order mark. Its literal is split in two because a hex
    // escape takes every hex digit that follows, and the b of beta is one.
    w.addText("a", "alpha")
        .add("raw", engine::AssetType::Bytes, raw)
        .addText("b",
                 "\xEF\xBB\xBF"
                 "beta");
    corpus.add("bundle", "three.bundle", w.bytes());
    corpus.add("bundle", "empty.bundle", engine::BundleWriter().bytes());
}

void ciphers(Corpus& corpus) {
    // Step mask, key size, key data length, key data, data.
    const auto input = [](std::uint32_t mask, std::uint16_t keySize, const Bytes& key,
                          std::string_view data) {
        // The key length has a single byte, so a key may have at most 255 bytes here. The key size
        // has two and is independent of that length: 256 is written as 00 01.
        Bytes out;
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<std::uint8_t>(mask >> shift));
        out.push_back(static_cast<std::uint8_t>(keySize));
        out.push_back(static_cast<std::uint8_t>(keySize >> 8));
        out.push_back(static_cast<std::uint8_t>(key.size()));
        out.insert(out.end(), key.begin(), key.end());
        out.insert(out.end(), data.begin(), data.end());
        return out;
    };
    Bytes key(32);
    // Gives 3, 10, 17 and so on up to 31 * 7 + 3 = 220, so no value wraps and all 32 bytes differ.
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i * 7 + 3);
    corpus.add("cipher", "all_steps",
               input(0xFFFFFFFF, 32, key, "two blocks and a tail of text..."));
    corpus.add("cipher", "rename_mask", input(ClientSettings{}.renameTableMask, 0, key, "x=y\n"));
    // The stated key size, 256, is far more than the three bytes of key data that follow.
    corpus.add("cipher", "short_key", input(0x0000000F, 256, Bytes{5, 1, 2}, "0123456789abcdef"));
}

// One connection's stream as the server sends it, through the send chain,
// from the default key on.
class WireStream {
public:
    // The expanded key belongs to NetCipher, not to this object. Building a stream puts the
    // default key back after an earlier stream changed it, so streams must be made one after
    // another, never interleaved.
    WireStream() { NetCipher::KeyExpansion(defaultKeyMaterial(), AES_CODE_MAX); }

    // The key packet: its header, then the key bytes plain, which take
    // effect when there are all 256.
    void keyPacket(const Bytes& key) {
        // The length field counts the header as well: a full key gives 8 + 256 = 264, sent as 08
        // 01, and a key of 10 bytes gives 18.
        const auto size =
            static_cast<std::uint16_t>(MiddleFilter::BUFFER_OVERHEAD_SIZE + key.size());
        // The layout is the length in two bytes, a check value of zero in four, then the RPC id
        // 0xFFFF in two.
        const Bytes header{std::uint8_t(size), std::uint8_t(size >> 8), 0, 0, 0, 0, 0xFF, 0xFF};
        bytes.insert(bytes.end(), header.begin(), header.end());
        bytes.insert(bytes.end(), key.begin(), key.end());
        // The switch comes at the point where the receiver makes it, after this packet, so later
        // frames are enciphered under the new key. A short key leaves the old one in force.
        if (key.size() == MiddleFilter::kKeySize)
            NetCipher::KeyExpansion(key, static_cast<std::uint16_t>(key.size()));
    }

    void frame(PacketBuff& b, std::uint32_t mask) {
        // Encodes in place, so the size read below is that of the coded frame. The coder adapts to
        // what it has coded: frames must be encoded once each and in sending order, or the
        // receiver's tree falls out of step.
        MiddleFilter::EncodeFrame(b, coder_, mask);
        bytes.insert(bytes.end(), b.GetData().begin(), b.GetData().begin() + b.GetSize());
    }

    Bytes bytes;

private:
    AHuffman coder_;
};

// The read size, the masks (RPC id, mask), then the stream.
Bytes receiveInput(std::uint8_t readSize,
                   const std::vector<std::pair<std::uint16_t, std::uint32_t>>& masks,
                   const Bytes& stream) {
    // The mask count is one byte, so at most 255 masks fit. Each takes six bytes: id 101 with mask
    // 0x0F becomes 65 00 0F 00 00 00 in hex.
    Bytes out{readSize, static_cast<std::uint8_t>(masks.size())};
    for (const auto& [id, mask] : masks) {
        out.push_back(static_cast<std::uint8_t>(id));
        out.push_back(static_cast<std::uint8_t>(id >> 8));
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<std::uint8_t>(mask >> shift));
    }
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

// The wire-vector connection (key packet, login, server time), in one read
// and in reads of 5 bytes; frames of several sizes and masks ending in a
// short key packet; a stream cut by a bad length field.
void receiveChains(Corpus& corpus) {
    RPCContext shared;
    shared.sessionId.socketId = 77;
    const std::vector<std::pair<std::uint16_t, std::uint32_t>> loginMasks{
        {test::kLoginRpcId, test::kLoginMask}, {test::kServerTimeRpcId, test::kServerTimeMask}};
    {
        WireStream s;
        // Must precede both frames, since they are enciphered under the key it brings.
        s.keyPacket(test::lcgBytes(test::kServerKeySeed, MiddleFilter::kKeySize));
        PacketBuff login, time;
        test::buildLoginRequest(login, shared);
        s.frame(login, test::kLoginMask);
        test::buildServerTimeRequest(time, shared);
        s.frame(time, test::kServerTimeMask);
        corpus.add("receive_chain", "login", receiveInput(0, loginMasks, s.bytes));
        // The same stream again. Five bytes are fewer than the 8-byte header, so no header arrives
        // in a single read.
        corpus.add("receive_chain", "login_in_reads_of_5", receiveInput(5, loginMasks, s.bytes));
    }
    const std::vector<std::pair<std::uint16_t, std::uint32_t>> masks{{100, 0xFFFFFFFFu},
                                                                     {101, 0x0000000Fu}};
    WireStream s;
    // The size is written after the arguments because it depends on them, and before the frame is
    // encoded.
    const auto send = [&](std::uint16_t rpcId, std::uint32_t mask, auto&& arguments) {
        PacketBuff b;
        b.WritePackHeader(rpcId, shared);
        arguments(b);
        b.WritePackSize();
        s.frame(b, mask);
    };
    send(100, 0xFFFFFFFFu, [](PacketBuff& b) { b.Write(std::uint32_t{42}); });
    // Copied here, while the stream holds just one good frame, as the start of the bad_length seed
    // below.
    const Bytes first = s.bytes;
    send(101, 0x0000000Fu, [](PacketBuff& b) { b.Write(test::lcgBytes(5, 300)); });
    // Id 7 has no entry in the mask table, which the receive target treats as mask 0, so the frame
    // must be sent with 0 too.
    send(7, 0, [](PacketBuff& b) { b.Write(std::u16string_view(u"a frame sent plain")); });
    // Cuts the packet back to its header, giving a frame with no body for the coder.
    send(7, 0, [](PacketBuff& b) { b.SetSize(MiddleFilter::BUFFER_OVERHEAD_SIZE); });
    s.keyPacket(Bytes(10, 0x5A));
    corpus.add("receive_chain", "frames", receiveInput(3, masks, s.bytes));

    Bytes cut = first;
    // Eight bytes make a complete header whose length field says 3, less than the header itself.
    // The splitter hands on the good frame before it and then fails.
    cut.insert(cut.end(), {3, 0, 1, 2, 3, 4, 5, 6});
    corpus.add("receive_chain", "bad_length", receiveInput(0, masks, cut));
}

// A small picture with a gradient and some clear pixels, as a PNG with and
// without alpha and as a JPEG.
Bytes png(const Bytes& pixels, int side, png_uint_32 format) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = static_cast<png_uint_32>(side);
    image.format = format;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only works out the size needed; the second call writes. The row
    // stride of 0 means tightly packed rows, so the pixels must fill side * side * channels bytes:
    // 256 for the 8 by 8 RGBA picture.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("cannot write a PNG seed");
    // The second call sets the size to the bytes really written, which the buffer is trimmed to.
    out.resize(size);
    return out;
}

void images(Corpus& corpus) {
    constexpr int kSide = 8;
    Bytes rgba, rgb;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // The largest value is 7 * 32 = 224, so the gradient stays within a byte.
            const std::uint8_t px[] = {std::uint8_t(x * 32), std::uint8_t(y * 32), 128};
            rgb.insert(rgb.end(), std::begin(px), std::end(px));
            rgba.insert(rgba.end(), std::begin(px), std::end(px));
            // Only the diagonal is clear, 8 pixels of 64.
            rgba.push_back(x == y ? 0 : 255);
        }
    corpus.add("image", "gradient_alpha.png", png(rgba, kSide, PNG_FORMAT_RGBA));
    corpus.add("image", "gradient.png", png(rgb, kSide, PNG_FORMAT_RGB));
    corpus.add("image", "gradient.jpg", engine::encodeJpeg(rgba, kSide, kSide, 75));
}

void loginReplies(Corpus& corpus) {
    corpus.add("gateway_reply", "fixture.xml", bytesOf(test::kGatewayReply));
    corpus.add("gateway_reply", "maintenance.xml", bytesOf(test::kMaintenanceReply));
    corpus.add("state_reply", "patches.xml", bytesOf(test::kStatePatches));
    corpus.add("state_reply", "refusal", bytesOf("failed:Server is full"));
    corpus.add("state_reply", "notice", bytesOf("faild_open"));
    int n = 0;
    // The patch_entry target reads each text both as one entry and as a stored cache list. The
    // last is shaped as a list, with a comma inside a path and empty items between bars.
    for (const char* t :
         {"a/b/x.ab|1,234,567",
          "https://h/x.ab|5|5994471abb01112afcc18159f6cc74b4f511b99806da59b3caf5a9c173cacfc5",
          "StreamingAssetsPath/ui.ab|5", "/d/a.ab,738890|/d/b,c.ab,738891||x"})
        corpus.add("patch_entry", "case" + std::to_string(n++), bytesOf(t));
}

// Boot images as the packer writes them, and a trailer with an offset past
// the text.
void bootImages(Corpus& corpus) {
    // Only the JPEG start and end markers, with no picture data between them.
    const Bytes jpeg{0xFF, 0xD8, 0xFF, 0xD9};
    corpus.add("boot_image", "ascii", PackImageText(jpeg, "ok=1;", 0x10, 0x20));
    corpus.add("boot_image", "utf8", PackImageText(jpeg, "var s=\"\xE4\xB8\xAD\";", 0, 255));
    Bytes past(16, 0);
    // Four equal bytes give 0xFFFFFFFF in either byte order, and no text stands before these 16
    // bytes.
    past[0] = past[1] = past[2] = past[3] = 0xFF;
    corpus.add("boot_image", "offset_past", past);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_make_seeds SOURCE-DIR OUT-DIR\n");
        return 2;
    }
    // The first failure ends the run with status 1 and leaves the seeds already written in place.
    // Wrong usage gives 2.
    try {
        Corpus corpus{fs::path(argv[2])};
        scripts(corpus, argv[1]);
        json(corpus);
        csv(corpus);
        renameAssets(corpus);
        bundles(corpus);
        ciphers(corpus);
        receiveChains(corpus);
        images(corpus);
        loginReplies(corpus);
        bootImages(corpus);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz_make_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
