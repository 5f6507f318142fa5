#include "engine/json/AttributeReaders.h"
#include "engine/json/JsonStreamWriter.h"
#include "engine/json/JsonText.h"
#include "engine/json/JsonValueWriter.h"
#include "engine/json/ObjectInputContext.h"
#include "engine/json/ObjectOutputContext.h"

#include <gtest/gtest.h>
#include <limits>

namespace F2::json {
namespace {

TEST(ObjectBindingTest, MandatoryStringReportsWhyItFailed) {
    struct Case {
        const char* text;
        bool ok;
        const char* error;
    };
    const Case cases[] = {
        {R"({"title":"T"})", true, ""},
        {R"({"title":""})", true, ""},
        {R"({"title":5})", false, "Attribute has incompatible type: title"},
        {R"({"title":null})", false, "Attribute is not nullable: title"},
        {R"({})", false, "Missing mandatory attribute: title"},
        {R"({"Title":"T"})", false, "Missing mandatory attribute: title"},
        {R"(["title"])", false, "Object is expected"},
        {R"("title")", false, "Object is expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const JsonValue value = parseString(c.text);
        std::string title = "unchanged";
        ErrorContext context;
        EXPECT_EQ(readMandatoryAttribute(attribute("title", title), context, value), c.ok);
        EXPECT_EQ(context.failed(), !c.ok);
        EXPECT_EQ(context.error(), c.error);
        if (!c.ok) {
            EXPECT_EQ(title, "unchanged");
        }
    }
}

TEST(ObjectBindingTest, OptionalAttributesKeepTheDefaultWhenAbsentOrNull) {
    struct Case {
        const char* text;
        bool ok;
        bool flag;
        const char* error;
    };
    const Case cases[] = {
        {R"({})", true, false, ""},
        {R"({"flag":null})", true, false, ""},
        {R"({"flag":1})", true, true, ""},
        {R"({"flag":2.5})", true, true, ""},
        {R"({"flag":true})", true, true, ""},
        {R"({"flag":0})", true, false, ""},
        {R"({"flag":NaN})", true, true, ""},
        {R"({"flag":"true"})", false, false, "Attribute has incompatible type: flag"},
        {R"({"flag":[]})", false, false, "Attribute has incompatible type: flag"},
        {R"([])", false, false, "Object is expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const JsonValue value = parseString(c.text);
        bool flag = false;
        ErrorContext context;
        EXPECT_EQ(readOptionalAttribute(attribute("flag", flag), context, value), c.ok);
        EXPECT_EQ(flag, c.flag);
        EXPECT_EQ(context.error(), c.error);
    }
    std::string text = "default";
    ErrorContext context;
    EXPECT_TRUE(readOptionalAttribute(attribute("text", text), context, parseString(R"({"text":null})")));
    EXPECT_EQ(text, "default");
}

TEST(ObjectBindingTest, TheFirstErrorOfAChainIsKept) {
    const JsonValue value = parseString(R"({"a":5,"c":"x"})");
    ObjectInputContext context(value);
    std::string a, b, c;
    context.readAttribute("a", a);
    context.readAttribute("b", b);
    EXPECT_FALSE(context.readAttribute("c", c)); // skipped after the first failure
    EXPECT_TRUE(context.failed());
    EXPECT_EQ(context.error(), "Attribute has incompatible type: a");
    EXPECT_TRUE(c.empty());

    ErrorContext direct;
    direct.setError("");
    EXPECT_FALSE(direct.failed());
    direct.setError("first");
    direct.setError("second");
    EXPECT_EQ(direct.error(), "first");

    ErrorContext outer;
    context.passErrorTo(outer);
    EXPECT_EQ(outer.error(), "Attribute has incompatible type: a");
}

TEST(ObjectBindingTest, NumericAttributesConvertScalarsOnly) {
    const JsonValue value = parseString(R"({"i":"12","d":true,"big":4294967301,"o":{},"n":null})");
    ObjectInputContext context(value);
    int64_t i = 0;
    double d = 0;
    int32_t big = 0;
    EXPECT_TRUE(context.readAttribute("i", i));
    EXPECT_TRUE(context.readAttribute("d", d));
    EXPECT_TRUE(readMandatoryIntegerAttribute(attribute("big", big), context, value));
    EXPECT_EQ(i, 12);
    EXPECT_EQ(d, 1.0);
    EXPECT_EQ(big, 5);
    EXPECT_TRUE(context.readOptionalAttribute("n", d));
    EXPECT_FALSE(context.readOptionalAttribute("o", d));
    EXPECT_EQ(context.error(), "Attribute has incompatible type: o");
}

TEST(ObjectBindingTest, OutputContextOverAValueWriterClosesTheObjectOnDestruction) {
    JsonValueWriter writer;
    std::string name = "n";
    bool flag = true;
    int64_t count = -3;
    uint32_t size = 7;
    double ratio = 0.5;
    {
        ObjectOutputContext<JsonValueWriter> context(writer);
        context.write(attribute("name", name))
            .write(attribute("flag", flag))
            .write(attribute("count", count));
        context.write(attribute("size", size)).write(attribute("ratio", ratio));
        context.writeIntegerAttribute("i", -1).writeUnsignedAttribute("u", 1).writeFloatAttribute("f", 1.5f);
        context.writeDoubleAttribute("d", 2.5);
        EXPECT_FALSE(context.failed());
        EXPECT_TRUE(writer.result().isNull()); // still open
    }
    JsonValue value = writer.result();
    ASSERT_TRUE(value.isObject());
    EXPECT_EQ(value.size(), 9u);
    EXPECT_EQ(value.get("name").asString(), "n");
    EXPECT_EQ(value.get("count").type(), JsonValue::Int64);
    EXPECT_EQ(value.get("size").type(), JsonValue::UInt64);
    EXPECT_EQ(value.get("f").asDouble(), 1.5);
}

TEST(ObjectBindingTest, OutputContextOverAStreamWriterEmitsTextWhenDestroyed) {
    StringOutputStream sink;
    std::string name = "a\"b";
    {
        JsonStreamWriter writer(sink);
        ObjectOutputContext<JsonStreamWriter> context(writer);
        context.write(attribute("name", name));
        context.writeNested("list", [](JsonStreamWriter& w, ErrorContext&) {
            w.startArray();
            w.writeInt64(1);
            w.endArray();
            return true;
        });
        EXPECT_TRUE(sink.str().empty());
    }
    EXPECT_EQ(sink.str(), R"({"name":"a\"b","list":[1]})");
}

TEST(ObjectBindingTest, AFailedAttributeLeavesValidJsonAndTheFirstText) {
    StringOutputStream sink;
    double nan = std::numeric_limits<double>::quiet_NaN();
    int32_t after = 1;
    {
        JsonStreamWriter writer(sink);
        ObjectOutputContext<JsonStreamWriter> context(writer);
        context.write(attribute("v", nan)).write(attribute("after", after));
        EXPECT_EQ(context.error(), "Failed to write attribute: v");
    }
    EXPECT_EQ(sink.str(), R"({"v":null})");
    bool ok = false;
    parseString(sink.str(), &ok);
    EXPECT_TRUE(ok);

    JsonValueWriter writer;
    {
        ObjectOutputContext<JsonValueWriter> context(writer);
        context.writeNested("records", [](JsonValueWriter&, ErrorContext& inner) {
            inner.setError("Missing mandatory attribute: id");
            return false;
        });
        EXPECT_EQ(context.error(), "Missing mandatory attribute: id");
        context.writeNested("other", [](JsonValueWriter& w, ErrorContext&) { return w.writeNull(); });
        EXPECT_EQ(context.error(), "Missing mandatory attribute: id");
    }
    {
        JsonValueWriter arrayOnTop;
        ObjectOutputContext<JsonValueWriter> context(arrayOnTop);
        arrayOnTop.startArray(); // keys are refused while an array is open
        int32_t x = 1;
        context.write(attribute("x", x));
        EXPECT_EQ(context.error(), "Failed to write attribute name: x");
        arrayOnTop.endArray();
    }
}

} // namespace
} // namespace F2::json
