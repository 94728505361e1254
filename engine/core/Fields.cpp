#include "engine/core/Fields.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

void LoadContext::enterIndex(size_t index) {
    fieldPath.push_back(std::string("[").append(std::to_string(index)).append("]"));
}

// Joins only the parts that are set. The field parts "points", "[2]" and "x" come out as
// points[2].x, because an index part gets no dot in front of it.
std::string LoadContext::where() const {
    std::string w = file.empty() ? std::string("<no file>") : file;
    if (!objectPath.empty()) w += ": object \"" + objectPath + "\"";
    if (!component.empty()) w += ": component " + component;
    if (!fieldPath.empty()) {
        std::string p;
        for (auto& part : fieldPath)
            p += (p.empty() || part.front() == '[') ? part : "." + part;
        w += ": field \"" + p + "\"";
    }
    return w;
}

void LoadContext::fail(const std::string& what) const {
    throw SceneError(where() + ": " + what);
}

// LoadContext::fail throws, so the second throw is reached only when context_ is null; the message
// then carries no location.
void Fields::fail(const std::string& what) const {
    if (context_) context_->fail(what);
    throw SceneError(what);
}

const json* Fields::member(const char* name) const {
    auto it = json_.find(name);
    return it == json_.end() ? nullptr : &*it;
}

json& Fields::slot(const char* name) {
    return json_[name];
}

// Splits at the last colon: "@Root/Door:Hinge" gives objectPath "Root/Door" and typeName "Hinge".
// A lone "@", an empty path ("@:Hinge") and an empty type after a colon ("@Root:") return false.
// `out` may already be changed when the result is false, so use it only after true.
bool RefPath::parse(const std::string& text, RefPath& out) {
    if (text.size() < 2 || text.front() != '@') return false;
    const std::string body = text.substr(1);
    const size_t colon = body.rfind(':');
    out.objectPath = colon == std::string::npos ? body : body.substr(0, colon);
    out.typeName = colon == std::string::npos ? std::string() : body.substr(colon + 1);
    return !out.objectPath.empty() && (colon == std::string::npos || !out.typeName.empty());
}

Component* componentByTypeName(Object& object, const std::string& typeName) {
    return object.getComponent(typeName);
}

// Null gives an empty text, which RefPath::parse rejects; writeAny therefore tests for null first
// and writes a JSON null instead.
std::string refPathOf(const Object* object) {
    return object ? std::string("@").append(object->path()) : std::string();
}

namespace fieldio {

namespace {
float number(Fields& f, const json& j) {
    if (!j.is_number()) f.fail("expected a number, found " + j.dump());
    // 1e39 is a valid double but too large for a float, so it is refused here, before the
    // conversion.
    if (std::abs(j.get<double>()) > std::numeric_limits<float>::max()) f.fail("number out of range");
    return j.get<float>();
}
// `keys` holds one letter per component. A list must have exactly N numbers, but a record may
// leave keys out, and those components keep their present value: {"y": 2} read into (1, 1, 1)
// gives (1, 2, 1).
template <int N, class V> void readVec(Fields& f, const json& j, V& v, const char* keys) {
    if (j.is_array()) {
        if (j.size() != N) f.fail("expected a list of " + std::to_string(N) + " numbers, found " + j.dump());
        for (int i = 0; i < N; ++i)
            v[i] = number(f, j[i]);
    } else if (j.is_object()) {
        for (int i = 0; i < N; ++i) {
            const std::string k(1, keys[i]);
            if (j.contains(k)) v[i] = number(f, j[k]);
        }
    } else {
        f.fail("expected a list of " + std::to_string(N) + " numbers, found " + j.dump());
    }
}
// Takes the two hex digits at `at`: in "FF8000", at 2 reads "80", which is 128 / 255, about 0.502.
// The caller must have checked the length and the digits, since std::stoi throws its own
// exceptions and not a SceneError.
float channel(const std::string& hex, size_t at) {
    return static_cast<float>(std::stoi(hex.substr(at, 2), nullptr, 16)) / 255.0f;
}
} // namespace

// The integers 0 and 1 also count as false and true; any other number is an error.
void read(Fields& f, const json& j, bool& v) {
    if (j.is_boolean())
        v = j.get<bool>();
    else if (j.is_number_integer() && (j == 0 || j == 1))
        v = j == 1;
    else
        f.fail("expected true or false, found " + j.dump());
}

// The parser stores non-negative integers as unsigned and negative ones as signed, so each kind
// gets its own range check before it is narrowed to int.
void read(Fields& f, const json& j, int& v) {
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
            f.fail("integer out of range");
        v = j.get<int>();
    } else if (j.is_number_integer()) {
        const auto x = j.get<int64_t>();
        if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
            f.fail("integer out of range");
        // A float with no fraction is accepted too: 3.0 reads as 3, while 3.5 falls through to the
        // error below.
        v = static_cast<int>(x);
    } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
        const double x = j.get<double>();
        if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
            f.fail("integer out of range");
        v = static_cast<int>(x);
    } else {
        f.fail("expected an integer, found " + j.dump());
    }
}

void read(Fields& f, const json& j, float& v) {
    v = number(f, j);
}
void read(Fields& f, const json& j, double& v) {
    v = number(f, j);
}

void read(Fields& f, const json& j, std::string& v) {
    if (j.is_string())
        v = j.get<std::string>();
    else if (j.is_null())
        v.clear();
    else
        f.fail("expected a string, found " + j.dump());
}

void read(Fields& f, const json& j, glm::vec2& v) {
    readVec<2>(f, j, v, "xy");
}
void read(Fields& f, const json& j, glm::vec3& v) {
    readVec<3>(f, j, v, "xyz");
}
void read(Fields& f, const json& j, glm::vec4& v) {
    readVec<4>(f, j, v, "xyzw");
}

void read(Fields& f, const json& j, glm::quat& v) {
    // Three numbers are Euler angles in degrees; four are a quaternion x, y, z, w.
    if (j.is_array() && j.size() == 3) {
        glm::vec3 e;
        read(f, j, e);
        v = maths::euler(e);
    } else if (j.is_array() && j.size() == 4) {
        glm::vec4 q;
        read(f, j, q);
        if (!(glm::length(q) > 1e-6f)) f.fail("a rotation quaternion cannot be all zeros");
        v = glm::normalize(glm::quat(q.w, q.x, q.y, q.z));
    } else {
        f.fail("expected Euler angles [x, y, z] or a quaternion [x, y, z, w], found " + j.dump());
    }
}

void read(Fields& f, const json& j, Color& v) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s.front() == '#') s.erase(0, 1);
        if ((s.size() != 6 && s.size() != 8) ||
            s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            f.fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + j.dump());
        // Six digits carry no alpha, so the colour is opaque.
        v = Color(channel(s, 0), channel(s, 2), channel(s, 4), s.size() == 8 ? channel(s, 6) : 1.0f);
    } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // A list of three numbers leaves the fourth entry, alpha, at 1.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i)
            c[i] = number(f, j[i]);
        v = Color(c[0], c[1], c[2], c[3]);
    } else {
        f.fail("expected a colour [r, g, b, a] or \"#RRGGBB\", found " + j.dump());
    }
}

// Returns the index into `names`, which readAny casts to the enum, so the names must stand in the
// order of the values 0 to count - 1. An unknown name fails with the whole list of choices in the
// message.
int readEnum(Fields& f, const json& j, const std::string_view* names, int count) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (int i = 0; i < count; ++i)
            if (names[i] == s) return i;
        std::string all;
        for (int i = 0; i < count; ++i)
            all += (i ? ", " : "") + std::string(names[i]);
        f.fail("unknown value \"" + s + "\" (expected one of " + all + ")");
    }
    // A plain number is accepted as well, if it is below `count`.
    if (j.is_number_unsigned() && j.get<uint64_t>() < static_cast<uint64_t>(count)) return j.get<int>();
    f.fail("expected a value name, found " + j.dump());
}

void writeEnum(json& j, int value, const std::string_view* names, int count) {
    if (value >= 0 && value < count)
        j = std::string(names[value]);
    else
        j = value;
}

size_t listSize(Fields& f, const json& j) {
    if (!j.is_array()) f.fail("expected a list");
    return j.size();
}

const json& listElement(const json& j, size_t index) {
    return j[index];
}

void startList(json& j) {
    j = json::array();
}

json& appendElement(json& j) {
    j.push_back(nullptr);
    return j.back();
}

void readRecord(Fields& f, const json& j, const std::function<void(Fields&)>& visit) {
    if (!j.is_object()) f.fail("expected a record (an object of fields)");
    json copy = j;
    Fields nested(Fields::Mode::Read, copy, f.context());
    visit(nested);
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(nested.visited().begin(), nested.visited().end(), it.key()) == nested.visited().end())
            f.fail("unknown field \"" + it.key() + "\" in the record");
}

void writeRecord(Fields& f, json& j, const std::function<void(Fields&)>& visit) {
    j = json::object();
    Fields nested(Fields::Mode::Write, j, f.context());
    visit(nested);
}

void writeRef(json& j, const Object* object) {
    j = object ? json(refPathOf(object)) : json(nullptr);
}

// Null queues nothing, so the field keeps the value it had.
void readRef(Fields& f, const json& j, std::function<std::string(Object*, const std::string&)> assign) {
    if (j.is_null()) return;
    RefPath p;
    if (!j.is_string() || !RefPath::parse(j.get<std::string>(), p))
        f.fail("expected a reference \"@Path\" or \"@Path:Type\", found " + j.dump());
    if (!f.context()) f.fail("references can only be read from a scene or template file");
    LoadContext::Pending pending;
    // The location is stored as text now, because the context will have moved on to other fields
    // by the time the reference is resolved.
    pending.where = f.context()->where();
    // This is the full text with its "@" and any ":Type", not RefPath::objectPath.
    pending.path = j.get<std::string>();
    pending.typeName = p.typeName;
    pending.assign = std::move(assign);
    f.context()->pending.push_back(std::move(pending));
}

void write(json& j, const bool& v) {
    j = v;
}
void write(json& j, const int& v) {
    j = v;
}
void write(json& j, const float& v) {
    j = v;
}
void write(json& j, const double& v) {
    j = v;
}
void write(json& j, const std::string& v) {
    j = v;
}
// A braced list of numbers becomes a JSON array, the list form that readVec accepts.
void write(json& j, const glm::vec2& v) {
    j = {v.x, v.y};
}
void write(json& j, const glm::vec3& v) {
    j = {v.x, v.y, v.z};
}
void write(json& j, const glm::vec4& v) {
    j = {v.x, v.y, v.z, v.w};
}
// Written as x, y, z, w, the four-number form that read() takes, so no Euler conversion is
// involved.
void write(json& j, const glm::quat& v) {
    j = {v.x, v.y, v.z, v.w};
}
void write(json& j, const Color& v) {
    j = {v.r, v.g, v.b, v.a};
}

} // namespace fieldio
} // namespace engine
