/*
 * Turns skeleton text into SkeletonData in one pass. The constructor cuts the text into lines,
 * wordsOf cuts a line into words, and Reader::entry picks the kind from the first word while
 * Fields hands out the key=value pairs. Bones and slots go into the data as they are read; images
 * gather in the reader's skins until its finish passes them on, so that call must follow the last
 * line. The words and fields are views into the source's own text, which stays unchanged while it
 * is read.
 */
#include "engine/skeletal_source.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <string_view>
#include <vector>

#include "core/binder.h"
#include "core/exception.h"
#include "core/utf.h"

namespace zoka::engine::skeletal {
namespace {

using Text = std::u16string;
using View = std::u16string_view;

// A failure of one line, with what went wrong.
[[noreturn]] void fail(std::size_t line, View why) {
    throwError(ErrorKind::Format,
               u"skeleton source line " + utf8ToUtf16(std::to_string(line)) + u": " + Text(why));
}

// The words are views into the line, so its text must outlive them. Runs of blanks give no empty
// words: "bone  hip x=2" gives "bone", "hip" and "x=2".
std::vector<View> wordsOf(View line) {
    std::vector<View> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == u' ' || line[i] == u'\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != u' ' && line[i] != u'\t') ++i;
        // Blanks at the end of a line leave start equal to i; without this test they would add an
        // empty word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The key=value fields of one entry; each key may be read once.
class Fields {
public:
    // Words 0 and 1 are the kind and the name, so fields begin at 2. The split is at the first
    // "=", so "path=a=b" has the key "path" and the value "a=b", and "x=" has an empty value.
    Fields(std::size_t line, const std::vector<View>& words) : line_(line) {
        for (std::size_t i = 2; i < words.size(); ++i) {
            const std::size_t eq = words[i].find(u'=');
            if (eq == View::npos || eq == 0) fail(line, u"expected key=value: " + Text(words[i]));
            const View key = words[i].substr(0, eq);
            if (!fields_.emplace(key, words[i].substr(eq + 1)).second)
                fail(line, u"key given twice: " + Text(key));
        }
    }

    // Reading a field removes it, which is how finish can tell the unknown ones. The fallback
    // stands in for an absent key only: "skin=" gives an empty name, not "default".
    Text text(View key, View fallback = {}) {
        const auto it = fields_.find(key);
        if (it == fields_.end()) return Text(fallback);
        Text value(it->second);
        fields_.erase(it);
        return value;
    }
    Text required(View key) {
        // Only the key's presence is checked; "bone=" with nothing after it passes here and goes
        // on as an empty name.
        if (!fields_.contains(key)) fail(line_, u"missing " + Text(key) + u"=");
        return text(key);
    }
    float number(View key, float fallback) {
        if (!fields_.contains(key)) return fallback;
        const std::string digits = utf16ToUtf8(text(key));
        float value = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // from_chars stops at the first character it can't use, so the end must be compared too:
        // "1.5x" stops at "x" and is refused. An empty value and a leading "+" are refused as
        // well. It does accept "inf" and "nan", hence the finite test.
        if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value))
            fail(line_, u"not a number: " + Text(key) + u"=" + utf8ToUtf16(digits));
        return value;
    }
    // Every key read: one left over is unknown.
    void finish() const {
        // The map is sorted, so with several keys left over the error names the first in sort
        // order, not the first on the line.
        if (!fields_.empty()) fail(line_, u"unknown key: " + Text(fields_.begin()->first));
    }

private:
    std::size_t line_;
    std::map<View, View> fields_;
};

// The data's own refusal (a taken name, an unknown bone), as the line's.
template <class F>
void onLine(std::size_t line, F&& add) {
    try {
        add();
    } catch (const HostError& e) {
        const View message = e.message();
        // Keeps the message's first line; without a line break find gives npos and substr keeps it
        // whole.
        fail(line, message.substr(0, message.find(u'\n')));
    }
}

// Carries what must last from one line to the next: the slot names seen so far and the skins being
// filled. It holds the data by reference, so the data must outlive it.
class Reader {
public:
    explicit Reader(SkeletonData& data) : data_(data) {}

    void entry(std::size_t line, const std::vector<View>& words) {
        // A second word with "=" means the name was left out: "bone x=1" fails here instead of
        // making a bone called "x=1". No entry's name can contain "=" for that reason.
        if (words.size() < 2 || words[1].find(u'=') != View::npos) fail(line, u"missing name");
        const Text name(words[1]);
        Fields f(line, words);
        if (words[0] == u"bone") {
            const Text parent = f.text(u"parent");
            const float x = f.number(u"x", 0), y = f.number(u"y", 0);
            const float rotation = f.number(u"rotation", 0);
            // Comes before the bone is added, so an unknown key is reported ahead of a taken name
            // or an unknown parent.
            f.finish();
            onLine(line, [&] { data_.AddBone(name, parent, x, y, rotation); });
        } else if (words[0] == u"slot") {
            const Text bone = f.required(u"bone");
            const Text attachment = f.text(u"attachment");
            f.finish();
            onLine(line, [&] { data_.AddSlot(name, bone, attachment); });
            // Noted only once the data has taken the slot. Images are checked against this list,
            // so an image line must come after its slot's line.
            slots_.push_back(name);
        } else if (words[0] == u"image") {
            image(line, name, f);
        } else {
            fail(line, u"unknown entry: " + Text(words[0]));
        }
    }

    // The skins, into the data.
    void finish() {
        for (const auto& [name, skin] : skins_) data_.AddSkin(skin);
    }

private:
    void image(std::size_t line, const Text& name, Fields& f) {
        const Text slot = f.required(u"slot");
        const Text skinName = f.text(u"skin", u"default");
        auto image = make<ImageAttachment>(name);
        image->path = f.text(u"path");
        image->x = f.number(u"x", 0);
        image->y = f.number(u"y", 0);
        image->rotation = f.number(u"rotation", 0);
        image->scaleX = f.number(u"scaleX", 1);
        image->scaleY = f.number(u"scaleY", 1);
        image->width = f.number(u"width", 0);
        image->height = f.number(u"height", 0);
        f.finish();
        if (std::find(slots_.begin(), slots_.end(), slot) == slots_.end())
            fail(line, u"no slot of that name: " + slot);
        // A skin's first image inserts a null entry here, which the next line fills; later images
        // with that skin name share the skin.
        Ref<Skin>& skin = skins_[skinName];
        if (!skin) skin = make<Skin>(skinName);
        skin->SetAttachment(slot, image);
    }

    SkeletonData& data_;
    std::vector<Text> slots_;
    std::map<Text, Ref<Skin>> skins_;
};

}  // namespace

SkeletonSource::SkeletonSource(std::u16string text) : text_(std::move(text)) {
    auto data = make<SkeletonData>();
    Reader reader(*data);
    std::size_t line = 0;
    // The test is <= so that the text after the last line break is read too. For "a\nb" (size 3)
    // from goes 0, 2, 4 and the loop ends; a text ending in a line break gives one more, empty
    // line.
    for (std::size_t from = 0; from <= text_.size(); ++line) {
        std::size_t end = text_.find(u'\n', from);
        if (end == Text::npos) end = text_.size();
        View current = View(text_).substr(from, end - from);
        // wordsOf splits at spaces and tabs only, so a "\r" left here would become part of the
        // line's last word.
        if (current.ends_with(u'\r')) current.remove_suffix(1);
        from = end + 1;
        const std::vector<View> words = wordsOf(current);
        // The "#" test looks at the first word, so an indented comment line is skipped too; a "#"
        // further along is ordinary text. Skipped lines still count, which keeps the numbers in
        // errors right.
        if (!words.empty() && !words[0].starts_with(u'#')) reader.entry(line + 1, words);
    }
    reader.finish();
    data_ = std::move(data);
}

const HostType& SkeletonSource::staticType() {
    static const HostType type = describe<SkeletonSource>(
        u"Engine.Skeletal", u"SkeletonSource", [](TypeBuilder<SkeletonSource>& b) {
            b.ctor<std::u16string>()
                .arg(u"text")
                .property(u"text", &SkeletonSource::text)
                .property(u"skeletonData", &SkeletonSource::skeletonData);
        });
    return type;
}

}  // namespace zoka::engine::skeletal

ZOKA_DESCRIBE_AT_START(zoka::engine::skeletal::SkeletonSource::staticType())
