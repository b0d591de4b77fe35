/*
 * Pins down how a value of one kind reads as another, what container access gives for the wrong
 * kind, and how copying and assignment treat nested trees. Conversions give a defined result
 * instead of throwing, and wrong-kind container reads share one empty object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/Value.h"

using namespace engine;

TEST(Value, ConvertsBetweenKindsWithoutThrowing) {
    // Each row lists one value and its four readings. Fractions are cut toward zero, so -3.9 gives
    // -3, and numbers beyond the int range stop at its limits, so 1e12 gives the largest int. Text
    // is read up to the first character that does not fit: " 3.75px" gives 3.75. As a bool, "true"
    // counts as true although its number is 0.
    const struct {
        Value value;
        std::string asString;
        int asInt;
        double asDouble;
        bool asBool;
    } cases[] = {
        {Value(), "", 0, 0, false},
        {Value(true), "true", 1, 1, true},
        {Value(false), "false", 0, 0, false},
        {Value(42), "42", 42, 42, true},
        {Value(-7), "-7", -7, -7, true},
        {Value(2.0), "2", 2, 2, true},
        {Value(0.5), "0.5", 0, 0.5, true},
        {Value(0.1f), "0.1", 0, static_cast<double>(0.1f), true},
        {Value(-3.9), "-3.9", -3, -3.9, true},
        {Value(1e12), "1000000000000", std::numeric_limits<int>::max(), 1e12, true},
        {Value(-1e12), "-1000000000000", std::numeric_limits<int>::min(), -1e12, true},
        {Value(std::nan("")), "nan", 0, std::nan(""), true},
        {Value("12"), "12", 12, 12, true},
        {Value(" 3.75px"), " 3.75px", 3, 3.75, true},
        {Value("+8"), "+8", 8, 8, true},
        {Value("abc"), "abc", 0, 0, false},
        {Value(""), "", 0, 0, false},
        {Value("true"), "true", 0, 0, true},
        {Value("0"), "0", 0, 0, false},
        {Value("99999999999"), "99999999999", std::numeric_limits<int>::max(), 99999999999.0, true},
        {Value(ValueVector{Value(1)}), "", 0, 0, false},
        {Value(ValueMap{{"k", Value(1)}}), "", 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.getDescription());
        EXPECT_EQ(c.value.asString(), c.asString);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        // NaN is unequal to itself, so an equality check would fail even for the right result.
        if (std::isnan(c.asDouble)) {
            EXPECT_TRUE(std::isnan(c.value.asDouble()));
        } else {
            EXPECT_EQ(c.value.asDouble(), c.asDouble);
            EXPECT_EQ(c.value.asFloat(), static_cast<float>(c.asDouble));
        }
        EXPECT_EQ(c.value.asBool(), c.asBool);
    }
}

TEST(Value, ContainersOfTheWrongKindAreEmpty) {
    const Value values[] = {Value(), Value(3), Value("dict"), Value(ValueVector{Value(1)})};
    for (const auto& v : values) {
        EXPECT_TRUE(v.asValueMap().empty());
        // Comparing addresses, not contents, proves that no new map is made per call.
        EXPECT_EQ(&v.asValueMap(), &Value::Null.asValueMap());  // one shared empty, no copies
    }
    EXPECT_TRUE(Value(ValueMap{{"a", Value(1)}}).asValueVector().empty());
    EXPECT_EQ(Value(ValueMap{{"a", Value(1)}}).getType(), Value::Type::Map);
    EXPECT_TRUE(Value().isNull());
    EXPECT_FALSE(Value("").isNull());
}

TEST(Value, CopiesAreDeepAndAssignmentFromAnInnerValueIsSafe) {
    ValueMap record{{"sliced", Value(ValueVector{Value("a.png"), Value("b.png")})}, {"distance", Value(120)}};
    Value original{ValueMap{{"mint", Value(record)}}};
    Value copy = original;
    EXPECT_EQ(copy, original);
    // Overwriting the copy must leave the original's nested map as it was.
    copy = Value(1);
    EXPECT_EQ(original.asValueMap().at("mint").asValueMap().at("distance").asInt(), 120);

    // The right-hand side lives inside the left-hand side's own tree.
    Value tree = original;
    // The assignment has to take over the inner value before it releases the old tree, or it would
    // read from a map that has been destroyed.
    tree = tree.asValueMap().at("mint");
    EXPECT_EQ(tree.asValueMap().at("sliced").asValueVector().at(1).asString(), "b.png");
    Value list = tree.asValueMap().at("sliced");
    // The accessor returns a const reference, from which std::move would only copy; the cast makes
    // this the move assignment, again from inside its own target.
    list = std::move(const_cast<Value&>(list.asValueVector()[0]));
    EXPECT_EQ(list, Value("a.png"));

    EXPECT_NE(Value(1), Value(1.0));  // kinds differ
    EXPECT_NE(Value("1"), Value(1));
}
