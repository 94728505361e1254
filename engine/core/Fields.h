#pragma once
#include "engine/core/Color.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Maths.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Object;
class Component;

// A scene file error: the message names the file, the object path and the field.
class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the loader is, for error messages and for references resolved after the tree is built.
struct LoadContext {
    // May be empty; messages then show "<no file>".
    std::string file;
    std::string objectPath;
    std::string component;
    // Works as a stack: a part is pushed before a value is read and popped after it, so while
    // reading it spells the way from the component to the current value.
    std::vector<std::string> fieldPath;
    // Objects that the first segment of a reference path names (scene roots, or a template's root).
    std::function<Object*(std::string_view path)> resolveObject;
    // A reference that was read but not yet looked up. `where` keeps the location for a later
    // error, `path` holds the whole reference text and `typeName` is empty when the reference
    // names no component type.
    struct Pending {
        std::string where;
        std::string path;
        std::string typeName;
        // Gets the resolved object; returns an error text, or empty when the value was assigned.
        std::function<std::string(Object*, const std::string&)> assign;
    };
    // Filled by fieldio::readRef. Each entry's assign writes through a raw pointer to the field,
    // so run the entries while the loaded objects are alive and unmoved.
    std::vector<Pending> pending;

    std::string where() const;
    [[noreturn]] void fail(const std::string& what) const;
    // Steps into element `index` of the list being read (one level of fieldPath).
    void enterIndex(size_t index);
};

// The visitor a component's fields() receives: the same list serves loading and inspection.
//   void fields(engine::Fields& f) { f("forwardMoveSpeed", forwardMoveSpeed); ... }
class Fields {
public:
    enum class Mode { Read, Write };
    // Reads from or writes to the fields of `json` (an object).
    Fields(Mode mode, nlohmann::json& json, LoadContext* context)
        : mode_(mode), json_(json), context_(context) {}

    Mode mode() const { return mode_; }
    bool reading() const { return mode_ == Mode::Read; }
    LoadContext* context() const { return context_; }
    const std::vector<std::string>& visited() const { return visited_; }

    // Reads or writes one named value, depending on the mode. When reading, a name missing from
    // the JSON leaves `value` untouched, so the initial value in the code serves as the default.
    template <class T> void operator()(const char* name, T& value);

    // Never returns, so functions such as readEnum can end in a call to it without a return value.
    [[noreturn]] void fail(const std::string& what) const;

    // One field's value: read, null when the object lacks it; written, made when missing.
    const nlohmann::json* member(const char* name) const;
    nlohmann::json& slot(const char* name);

private:
    Mode mode_;
    // Held by reference: the JSON must outlive this visitor, and in Write mode it is changed in
    // place.
    nlohmann::json& json_;
    // May be null. Values can then still be read, except for references, which need the pending
    // list.
    LoadContext* context_;
    // Every name that fields() asked for, including names the JSON lacks. Comparing it with the
    // keys present reveals unknown fields.
    std::vector<std::string> visited_;
};

// Reference paths: "@Root/Child/Leaf" names an object, "@Root/Child:TypeName" a component on it.
struct RefPath {
    std::string objectPath;
    std::string typeName;
    static bool parse(const std::string& text, RefPath& out);
};
Component* componentByTypeName(Object& object, const std::string& typeName);
std::string refPathOf(const Object* object);

// These traits choose the branch in readAny and writeAny. HasFields is true when a T can be called
// as fields(Fields&), which marks it as a nested record.
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T, class = void> struct HasFields : std::false_type {};
template <class T>
struct HasFields<T, std::void_t<decltype(std::declval<T&>().fields(std::declval<Fields&>()))>>
    : std::true_type {};

namespace fieldio {

void read(Fields& f, const nlohmann::json& j, bool& v);
void read(Fields& f, const nlohmann::json& j, int& v);
void read(Fields& f, const nlohmann::json& j, float& v);
void read(Fields& f, const nlohmann::json& j, double& v);
void read(Fields& f, const nlohmann::json& j, std::string& v);
void read(Fields& f, const nlohmann::json& j, glm::vec2& v);
void read(Fields& f, const nlohmann::json& j, glm::vec3& v);
void read(Fields& f, const nlohmann::json& j, glm::vec4& v);
void read(Fields& f, const nlohmann::json& j, glm::quat& v);
void read(Fields& f, const nlohmann::json& j, Color& v);
int readEnum(Fields& f, const nlohmann::json& j, const std::string_view* names, int count);
void readRef(Fields& f, const nlohmann::json& j,
             std::function<std::string(Object*, const std::string&)> assign);

void write(nlohmann::json& j, const bool& v);
void write(nlohmann::json& j, const int& v);
void write(nlohmann::json& j, const float& v);
void write(nlohmann::json& j, const double& v);
void write(nlohmann::json& j, const std::string& v);
void write(nlohmann::json& j, const glm::vec2& v);
void write(nlohmann::json& j, const glm::vec3& v);
void write(nlohmann::json& j, const glm::vec4& v);
void write(nlohmann::json& j, const glm::quat& v);
void write(nlohmann::json& j, const Color& v);

// The shapes that the templates below read and write through (the json stays in Fields.cpp).
void writeEnum(nlohmann::json& j, int value, const std::string_view* names, int count);
// A list's length (a failure when j is no list) and its elements.
size_t listSize(Fields& f, const nlohmann::json& j);
const nlohmann::json& listElement(const nlohmann::json& j, size_t index);
// Makes j an empty list; appends an element to write.
void startList(nlohmann::json& j);
nlohmann::json& appendElement(nlohmann::json& j);
// A record: its fields visited by `visit`; reading fails on a field it does not know.
void readRecord(Fields& f, const nlohmann::json& j, const std::function<void(Fields&)>& visit);
void writeRecord(Fields& f, nlohmann::json& j, const std::function<void(Fields&)>& visit);
// A reference as its path ("@Root/Child"), or null.
void writeRef(nlohmann::json& j, const Object* object);

template <class T> void readAny(Fields& f, const nlohmann::json& j, T& value);
template <class T> void writeAny(Fields& f, nlohmann::json& j, T& value);

template <class T> void readAny(Fields& f, const nlohmann::json& j, T& value) {
    if constexpr (std::is_enum_v<T>) {
        static_assert(EnumNames<T>::defined, "give the enum its names with ENGINE_ENUM_NAMES");
        value = static_cast<T>(readEnum(f, j, EnumNames<T>::names, EnumNames<T>::count));
    } else if constexpr (IsVector<T>::value) {
        const size_t n = listSize(f, j);
        value.clear();
        value.resize(n);
        for (size_t i = 0; i < n; ++i) {
            if (f.context()) f.context()->enterIndex(i);
            readAny(f, listElement(j, i), value[i]);
            if (f.context()) f.context()->fieldPath.pop_back();
        }
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        T* slot = &value;
        readRef(f, j, [slot](Object* o, const std::string& typeName) -> std::string {
            if constexpr (std::is_same_v<Target, Object>) {
                if (!typeName.empty()) return "names a component where an object is expected";
                slot->reset(o);
                return {};
            } else {
                Target* t = nullptr;
                if (typeName.empty()) {
                    t = o->getComponent<Target>();
                    if (!t) return "names an object without a component of the field's type";
                } else {
                    Component* c = componentByTypeName(*o, typeName);
                    if (!c) return "names an object without a " + typeName + " component";
                    t = dynamic_cast<Target*>(c);
                    if (!t) return "names a " + typeName + ", which is not of the field's type";
                }
                slot->reset(t);
                return {};
            }
        });
    } else if constexpr (HasFields<T>::value) {
        readRecord(f, j, [&value](Fields& nested) { value.fields(nested); });
    } else {
        read(f, j, value); // types of other modules: a read() in namespace engine, found through Fields
    }
}

template <class T> void writeAny(Fields& f, nlohmann::json& j, T& value) {
    if constexpr (std::is_enum_v<T>) {
        writeEnum(j, static_cast<int>(value), EnumNames<T>::names, EnumNames<T>::count);
    } else if constexpr (IsVector<T>::value) {
        startList(j);
        for (auto& e : value)
            writeAny(f, appendElement(j), e);
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        if constexpr (std::is_same_v<Target, Object>)
            writeRef(j, value.get());
        else
            writeRef(j, value ? &value->object() : nullptr);
    } else if constexpr (HasFields<T>::value) {
        writeRecord(f, j, [&value](Fields& nested) { value.fields(nested); });
    } else {
        write(j, value);
    }
}

} // namespace fieldio

template <class T> void Fields::operator()(const char* name, T& value) {
    visited_.emplace_back(name);
    if (mode_ == Mode::Write) {
        fieldio::writeAny(*this, slot(name), value);
        return;
    }
    const nlohmann::json* j = member(name);
    if (!j) return;
    if (context_) context_->fieldPath.emplace_back(name);
    fieldio::readAny(*this, *j, value);
    if (context_) context_->fieldPath.pop_back();
}

} // namespace engine
