/*
 * Checks a byte stream that keeps one position for both reading and writing, first through its C++
 * interface and then through the reflection calls that scripts use. A write or read starts at the
 * position and moves it forward, so the tests set it back before reading what they wrote. The
 * position may lie beyond the length, up to a fixed limit, and the length grows only when bytes
 * are written.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/array.h"
#include "core/exception.h"
#include "core/memory_stream.h"
#include "core/reflection.h"

namespace zoka {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The read returns how many bytes it delivered, and the buffer is cut to that count, so a short
// read compares equal to just the bytes that were left.
Bytes readAll(MemoryStream& s, std::size_t n) {
    Bytes out(n);
    out.resize(s.read(out));
    return out;
}

TEST(MemoryStream, WritesAndReadsAtOnePosition) {
    MemoryStream s;
    s.write(Bytes{1, 2, 3, 4});
    EXPECT_EQ(s.position(), 4u);
    EXPECT_EQ(s.length(), 4u);
    EXPECT_EQ(s.remaining(), 0u);
    EXPECT_TRUE(readAll(s, 2).empty());

    s.setPosition(1);
    EXPECT_EQ(readAll(s, 2), (Bytes{2, 3}));
    EXPECT_EQ(s.remaining(), 1u);
    // A read asks for more than is left.
    EXPECT_EQ(readAll(s, 10), (Bytes{4}));
    EXPECT_EQ(s.position(), 4u);
}

TEST(MemoryStream, OverwritesAndExtends) {
    MemoryStream s(Bytes{1, 2, 3});
    EXPECT_EQ(s.position(), 0u);
    s.setPosition(2);
    s.write(Bytes{9, 8, 7});
    EXPECT_EQ(s.buffer(), (Bytes{1, 2, 9, 8, 7}));
    EXPECT_EQ(s.position(), 5u);
}

TEST(MemoryStream, PositionBeyondTheEndReadsNothingAndWritesFillTheGap) {
    MemoryStream s(Bytes{1});
    s.setPosition(4);
    EXPECT_EQ(s.remaining(), 0u);
    EXPECT_TRUE(readAll(s, 3).empty());
    EXPECT_EQ(s.position(), 4u);
    EXPECT_EQ(s.length(), 1u);
    // The position is 4 and the length 1, so bytes 1 to 3 become zeros before the 5 goes in.
    s.write(Bytes{5});
    EXPECT_EQ(s.buffer(), (Bytes{1, 0, 0, 0, 5}));
}

TEST(MemoryStream, RefusesPositionsPastTheLargestLength) {
    MemoryStream s;
    s.setPosition(MemoryStream::kMaxLength);
    EXPECT_THROW(s.setPosition(MemoryStream::kMaxLength + 1), HostError);
    // Nothing more fits at the largest position.
    EXPECT_THROW(s.write(Bytes{1}), HostError);
    EXPECT_EQ(s.length(), 0u);
}

TEST(MemoryStream, IsBoundForScripts) {
    const HostType& type = MemoryStream::staticType();
    EXPECT_EQ(type.fullName(), u"System.IO.MemoryStream");
    const Var stream = reflect::createInstance(type);
    ASSERT_NE(stream.as<MemoryStream>(), nullptr);
    // The reflection calls below act on this same object, so get_Length has to report these three
    // bytes.
    stream.as<MemoryStream>()->write(Bytes{7, 8, 9});

    const MethodInfo* length = reflect::findMethod(type, u"get_Length");
    const MethodInfo* getPosition = reflect::findMethod(type, u"get_Position");
    const MethodInfo* setPosition = reflect::findMethod(type, u"set_Position");
    const MethodInfo* toArray = reflect::findMethod(type, u"ToArray");
    ASSERT_TRUE(length && getPosition && setPosition && toArray);
    EXPECT_EQ(reflect::invoke(*length, stream, {}).asSigned(), 3);
    const Var one[] = {Var(std::int64_t{1})};
    reflect::invoke(*setPosition, stream, one);
    EXPECT_EQ(reflect::invoke(*getPosition, stream, {}).asSigned(), 1);
    const Var negative[] = {Var(std::int64_t{-1})};
    try {
        reflect::invoke(*setPosition, stream, negative);
        FAIL() << "no error";
    } catch (const HostError& e) {
        EXPECT_TRUE(e.is(ErrorKind::ArgumentOutOfRange));
    }

    // The position is 1 by now, yet the array holds the whole content and not just the rest.
    const Var bytes = reflect::invoke(*toArray, stream, {});
    const Array* array = bytes.as<Array>();
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(&array->elementType(), types::scalar(Kind::Byte));
    ASSERT_EQ(array->length(), 3u);
    EXPECT_EQ(array->at(2).kind(), Kind::Byte);
    EXPECT_EQ(array->at(2).asUnsigned(), 9u);
}

}  // namespace
}  // namespace zoka
