/*
 * Reads small JSON texts straight through FieldCodec, without a scene or a library, and checks
 * both the error and the value left behind. readInto parses the text, runs the codec with a
 * CollectingContext and returns the first message, or an empty string when the value was read. The
 * caller owns the target, so a test can set it beforehand and see whether a refused value changed
 * it.
 */
#include <cstdint>

#include "ContentTestSupport.h"
#include "engine/content/FieldCodec.h"

namespace dw::contenttest {
namespace {

// A context that only collects what the readers report.
class CollectingContext final : public LoadContext {
public:
    std::vector<std::string> errors;
    void error(std::string message) override { errors.push_back(std::move(message)); }
    // Paths are dropped: the tests compare bare messages.
    void pushPath(std::string) override {}
    void popPath() override {}
    void deferObject(std::string, std::function<void(SceneObject*)>) override {}
    TemplateRef findTemplate(std::string_view) override { return nullptr; }
    // Goes to the real registry, so a test that reads resources has to register them first.
    std::shared_ptr<void> findResource(std::type_index type, std::string_view name) override {
        return Resources::getErased(type, name);
    }
};

template <class T>
std::string readInto(T& out, const char* json) {
    CollectingContext ctx;
    FieldCodec<T>::read(out, Json::parse(json), ctx);
    return ctx.errors.empty() ? "" : ctx.errors.front();
}

TEST(FieldCodec, WholeNumbersFitTheirFieldOrAreRefused) {
    struct Case {
        const char* json;
        const char* error;  // empty: read
        long long expected;
    };
    // Each case is read into an int8, a uint8 and an int64 the same way: the fault being
    // guarded is a cast beyond the target's range, which is undefined.
    const Case int8Cases[] = {{"127", "", 127},
                              {"-128", "", -128},
                              {"128", "number out of range", 0},
                              {"-129", "number out of range", 0},
                              {"3.0", "", 3},
                              {"3.5", "expected a whole number", 0},
                              {"\"3\"", "expected a whole number", 0}};
    for (const Case& c : int8Cases) {
        std::int8_t v = 0;
        EXPECT_EQ(readInto(v, c.json), c.error) << c.json;
        if (!*c.error) {
            EXPECT_EQ(v, c.expected) << c.json;
        }
    }
    std::uint8_t u = 9;
    EXPECT_EQ(readInto(u, "-1"), "number out of range");
    EXPECT_EQ(u, 9) << "a refused value leaves the field as it was";
    EXPECT_EQ(readInto(u, "255"), "");
    EXPECT_EQ(u, 255);

    long long big = 0;
    // The largest int64 and the number one above it round to the same double, so a reader that
    // went through floating point could not tell them apart. 9.3e18 is past the limit of about
    // 9.22e18.
    EXPECT_EQ(readInto(big, "9223372036854775807"), "");
    EXPECT_EQ(big, 9223372036854775807LL);
    EXPECT_EQ(readInto(big, "9223372036854775808"), "number out of range");
    EXPECT_EQ(readInto(big, "9.3e18"), "number out of range");
    EXPECT_EQ(readInto(big, "-9.3e18"), "number out of range");
    unsigned long long ubig = 0;
    EXPECT_EQ(readInto(ubig, "18446744073709551615"), "");
    EXPECT_EQ(ubig, 18446744073709551615ULL);
}

TEST(FieldCodec, FloatsAndVectors) {
    float f = 0;
    EXPECT_EQ(readInto(f, "1.5"), "");
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(readInto(f, "3"), "");
    EXPECT_EQ(f, 3.0f);
    // A float ends near 3.4e38, so 1e39 is refused here while the double below takes it.
    EXPECT_EQ(readInto(f, "1e39"), "number out of range");
    double d = 0;
    EXPECT_EQ(readInto(d, "1e39"), "");

    // Starts with alpha 0, so the 1 expected below can only come from the reader.
    Vec4 colour{0.0f};
    EXPECT_EQ(readInto(colour, "[0.5, 0.25, 1]"), "");
    EXPECT_EQ(colour, Vec4(0.5f, 0.25f, 1, 1)) << "a colour of three numbers is opaque";
    Quat q{1, 0, 0, 0};
    EXPECT_EQ(readInto(q, "[0, 90, 0]"), "");
    EXPECT_NEAR(glm::dot(q, eulerToQuat({0, 90, 0})), 1.0f, 1e-6f);
    Vec3 v{7.0f};
    // The first two numbers are good, yet v keeps its sevens: no part may be stored until all
    // three have passed.
    EXPECT_EQ(readInto(v, "[1, 2, 1e39]"), "number out of range");
    EXPECT_EQ(v, Vec3(7.0f)) << "a vector with one bad part is left whole";
}

TEST(FieldCodec, EnumerationsByNameOrNumber) {
    Mode m = Mode::Idle;
    EXPECT_EQ(readInto(m, "\"Patrol\""), "");
    EXPECT_EQ(m, Mode::Patrol);
    EXPECT_EQ(readInto(m, "7"), "");
    EXPECT_EQ(m, Mode::Chase);
    // Chase is numbered 7, so 2 falls in a gap: a number has to match a declared value, not a
    // position in the list.
    EXPECT_EQ(readInto(m, "2"), "no value numbered 2 (expected one of Idle, Patrol, Chase)");
    EXPECT_EQ(readInto(m, "1.5"), "expected a whole number");
    // This is 2 to the power 32, which would turn into 0 if it were cut to 32 bits before the
    // check.
    EXPECT_EQ(readInto(m, "4294967296"), "number out of range");

    enum class Unnamed : std::uint8_t { A, B };
    Unnamed n = Unnamed::A;
    EXPECT_EQ(readInto(n, "1"), "");
    EXPECT_EQ(n, Unnamed::B);
    EXPECT_EQ(readInto(n, "300"), "number out of range");
}

TEST(FieldCodec, ArraysAndVectorsOfBool) {
    // Elements of vector<bool> are proxies, so there is no bool& to read into as with other
    // vectors.
    std::vector<bool> flags;
    EXPECT_EQ(readInto(flags, "[true, false, true]"), "");
    EXPECT_EQ(flags, (std::vector<bool>{true, false, true}));
    std::array<int, 3> slots{9, 9, 9};
    EXPECT_EQ(readInto(slots, "[1]"), "");
    EXPECT_EQ(slots, (std::array<int, 3>{1, 9, 9})) << "a short array sets only its first entries";
    std::vector<std::string> names;
    EXPECT_EQ(readInto(names, "\"one\""), "expected an array");
}

TEST(FieldCodec, ResourcesByNameOrKindAndName) {
    addTestResources();
    std::shared_ptr<Texture2D> t;
    EXPECT_EQ(readInto(t, "\"on\""), "");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, "on");
    EXPECT_EQ(readInto(t, R"({"kind": "texture", "name": "off"})"), "");
    EXPECT_EQ(t->name, "off");
    EXPECT_EQ(readInto(t, R"({"kind": "sprite", "name": "off"})"),
              "this field takes a texture, not a sprite");
    EXPECT_EQ(readInto(t, R"({"kind": "texture"})"), "expected \"name\": the name of a texture");
    // null is a valid value: it clears the pointer set by the reads above.
    EXPECT_EQ(readInto(t, "null"), "");
    EXPECT_EQ(t, nullptr);
    std::shared_ptr<Glyph> g;
    EXPECT_EQ(readInto(g, R"({"kind": "letter", "name": "A"})"), "");
    EXPECT_NE(g, nullptr);
}

}  // namespace
}  // namespace dw::contenttest
