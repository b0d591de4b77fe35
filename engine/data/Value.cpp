/*
 * Implements a variant that holds null, a scalar, a string, or a vector or map of further values.
 * `_type` says which member counts, and every accessor switches on it, converting where that makes
 * sense and otherwise returning a zero, false or empty result. Containers sit behind owning
 * pointers, so copies are deep while moves only hand the pointers over and leave the source Null.
 * The text and number helpers at the top serve those conversions.
 */
#include "data/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {
namespace {

// Shared fallbacks for the container accessors, so that these can return a reference even when the
// value holds no container.
const ValueVector s_emptyVector;
const ValueMap s_emptyMap;

std::string formatDouble(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
    char buffer[64];
    std::to_chars_result r;
    // Whole numbers print with all their digits ("1000000000000", not "1e+12"); a value that
    // came from a float prints as that float would ("0.1", not "0.10000000149...").
    if (std::fabs(d) < 1e17 && d == std::trunc(d))
        r = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::fixed);
    else if (float f = static_cast<float>(d); static_cast<double>(f) == d)
        r = std::to_chars(buffer, buffer + sizeof buffer, f);
    else
        r = std::to_chars(buffer, buffer + sizeof buffer, d);
    return std::string(buffer, r.ptr);
}

// Leading blanks and a decimal number, anything after it ignored; 0 when there is no number.
// Independent of the C locale, so "0.5" reads the same everywhere.
double parseNumber(const std::string& s) {
    const char* p = s.c_str();
    const char* end = p + s.size();
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
    // from_chars accepts a leading minus but not a plus, so "+5" would otherwise read as 0.
    if (p < end && *p == '+') ++p;
    double d = 0;
    auto r = std::from_chars(p, end, d);
    if (r.ec == std::errc::result_out_of_range) {
        // from_chars leaves `d` alone here; strtod knows which way it overflowed.
        return std::strtod(std::string(p, r.ptr).c_str(), nullptr);
    }
    return r.ec == std::errc() ? d : 0;
}

// Casting a double outside int's range is undefined, so the ends are clamped first and NaN becomes
// 0. Inside the range the fraction is cut toward zero: 3.9 gives 3, -3.9 gives -3, 1e10 gives
// 2147483647.
int clampToInt(double d) {
    if (std::isnan(d)) return 0;
    if (d >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (d <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}

std::string quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

}  // namespace

const Value Value::Null;

Value::Value() = default;
Value::Value(bool v) : _type(Type::Bool) { _scalar.b = v; }
Value::Value(int v) : _type(Type::Integer) { _scalar.i = v; }
// Widening a float is exact, which lets formatDouble recognise the number later and print 0.1f as
// "0.1".
Value::Value(float v) : _type(Type::Double) { _scalar.d = v; }
Value::Value(double v) : _type(Type::Double) { _scalar.d = v; }
// Without this overload a string literal would pick the bool constructor, since pointer to bool is
// a built-in conversion and beats the one to std::string. A null pointer becomes an empty string.
Value::Value(const char* v) : _type(Type::String), _string(v ? v : "") {}
Value::Value(std::string v) : _type(Type::String), _string(std::move(v)) {}
Value::Value(ValueVector v) : _type(Type::Vector), _vector(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : _type(Type::Map), _map(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& other) { copyFrom(other); }
Value::Value(Value&& other) noexcept { moveFrom(other); }

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // Copy first: `other` may live inside this value's own container.
        Value copy(other);
        reset();
        moveFrom(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        // Emptying `other` into a local first matters when it sits inside this value's own
        // container, which reset destroys.
        Value taken(std::move(other));
        reset();
        moveFrom(taken);
    }
    return *this;
}

Value::~Value() = default;

void Value::reset() {
    _type = Type::Null;
    _scalar = {};
    _string.clear();
    _vector.reset();
    _map.reset();
}

// Expects a target that holds no container: one is assigned only if the source has it, so an old
// one would stay behind. The constructor starts empty, and copy assignment goes through a fresh
// temporary.
void Value::copyFrom(const Value& other) {
    _type = other._type;
    _scalar = other._scalar;
    _string = other._string;
    if (other._vector) _vector = std::make_unique<ValueVector>(*other._vector);
    if (other._map) _map = std::make_unique<ValueMap>(*other._map);
}

void Value::moveFrom(Value& other) noexcept {
    _type = other._type;
    _scalar = other._scalar;
    _string = std::move(other._string);
    _vector = std::move(other._vector);
    _map = std::move(other._map);
    // Moving the pointers leaves the type as it was; without the reset the source would still call
    // itself a Vector, and asValueVector would dereference null.
    other.reset();
}

std::string Value::asString() const {
    switch (_type) {
    case Type::Bool: return _scalar.b ? "true" : "false";
    case Type::Integer: return std::to_string(_scalar.i);
    case Type::Double: return formatDouble(_scalar.d);
    case Type::String: return _string;
    // Null and both containers give an empty string; getDescription is the one that spells them
    // out.
    default: return {};
    }
}

int Value::asInt() const {
    switch (_type) {
    case Type::Bool: return _scalar.b ? 1 : 0;
    case Type::Integer: return _scalar.i;
    case Type::Double: return clampToInt(_scalar.d);
    // A numeric prefix is enough: "12abc" gives 12, "abc" gives 0.
    case Type::String: return clampToInt(parseNumber(_string));
    default: return 0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

double Value::asDouble() const {
    switch (_type) {
    case Type::Bool: return _scalar.b ? 1 : 0;
    case Type::Integer: return _scalar.i;
    case Type::Double: return _scalar.d;
    case Type::String: return parseNumber(_string);
    default: return 0;
    }
}

bool Value::asBool() const {
    switch (_type) {
    case Type::Bool: return _scalar.b;
    case Type::Integer: return _scalar.i != 0;
    case Type::Double: return _scalar.d != 0;
    // The two words must match exactly, and other text counts by its number: "2" is true, while
    // "0", "no" and "TRUE" are false.
    case Type::String: return _string == "true" || _string == "yes" || parseNumber(_string) != 0;
    default: return false;
    }
}

// The reference points into this value, so it must not be used after the value is reassigned or
// destroyed.
const ValueVector& Value::asValueVector() const {
    return _type == Type::Vector ? *_vector : s_emptyVector;
}

const ValueMap& Value::asValueMap() const {
    return _type == Type::Map ? *_map : s_emptyMap;
}

bool Value::operator==(const Value& other) const {
    // No conversion takes place: Integer 1 and Double 1.0 are unequal, although asDouble gives 1
    // for both.
    if (_type != other._type) return false;
    switch (_type) {
    case Type::Null: return true;
    case Type::Bool: return _scalar.b == other._scalar.b;
    case Type::Integer: return _scalar.i == other._scalar.i;
    case Type::Double: return _scalar.d == other._scalar.d;
    case Type::String: return _string == other._string;
    // Compares the contents, not the pointers, and comes back to this operator for each pair of
    // elements it checks.
    case Type::Vector: return *_vector == *other._vector;
    case Type::Map: return *_map == *other._map;
    }
    return false;
}

// Builds JSON-like text recursively, for example {"a": [1, "1", null]}. Strings are quoted and
// escaped, so the number 1 and the string "1" stay distinguishable, which asString does not offer.
std::string Value::getDescription() const {
    switch (_type) {
    case Type::Null: return "null";
    case Type::String: return quote(_string);
    case Type::Vector: {
        std::string out = "[";
        for (size_t i = 0; i < _vector->size(); ++i) out += (i ? ", " : "") + (*_vector)[i].getDescription();
        return out + "]";
    }
    case Type::Map: {
        std::string out = "{";
        bool first = true;
        for (const auto& [k, v] : *_map) {
            out += (first ? "" : ", ") + quote(k) + ": " + v.getDescription();
            first = false;
        }
        return out + "}";
    }
    default: return asString();
    }
}

}  // namespace engine
