/*
 * Reads a key by its name and turns it into a key code, failing with the name when it is unknown.
 */
#include "engine/motor/MotorInputKey.h"

#include "engine/core/Fields.h"

namespace engine {

void MotorInputKey::fields(Fields& f) {
    f("Input", Input);
    if (!f.reading()) {
        int code = static_cast<int>(Key);
        f("Key", code);
        return;
    }
    std::string name;
    f("Key", name);
    const auto key = Input::keyFromName(name);
    if (!key) f.fail("\"" + name + "\" is not a key name");
    Key = *key;
}

} // namespace engine
