#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
// Sorted by key: the catalogues are looked up by key, and only arrays promise file order.
using ValueMap = std::map<std::string, Value>;

// One value of a property list: null, bool, int, double, string, array or dictionary.
// The as...() conversions never throw; a value of the wrong kind converts to 0, false, "" or
// an empty container.
class Value {
public:
    enum class Type { Null, Bool, Integer, Double, String, Vector, Map };

    Value();
    explicit Value(bool v);
    explicit Value(int v);
    explicit Value(float v);
    explicit Value(double v);
    explicit Value(const char* v);
    explicit Value(std::string v);
    explicit Value(ValueVector v);
    explicit Value(ValueMap v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::Null; }

    // Numbers print in their shortest exact form ("2", "0.5"); bools as "true"/"false";
    // null and containers as "".
    std::string asString() const;
    // Strings are read as decimal numbers (leading blanks allowed, trailing text ignored);
    // text that is no number gives 0. Doubles are truncated and clamped to the int range.
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    // Numbers: non-zero. Strings: "true"/"yes" or a non-zero number.
    bool asBool() const;
    // The contained array or dictionary; any other kind gives a shared empty one.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    // A one-line, JSON-like rendering for logs and test failures.
    std::string getDescription() const;

    static const Value Null;

private:
    void reset();
    void copyFrom(const Value& other);
    void moveFrom(Value& other) noexcept;

    Type _type = Type::Null;
    union {
        bool b;
        int i;
        double d;
    } _scalar{};
    std::string _string;
    std::unique_ptr<ValueVector> _vector;
    std::unique_ptr<ValueMap> _map;
};

}  // namespace engine
