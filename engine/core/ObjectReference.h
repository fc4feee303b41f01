#pragma once

#include <string>

namespace engine {

// A reference to a scene object as designer data writes it: a local id of the file ("door", 12), or an
// object inside a template instance placed in the file, {"instance": "crate1", "path": "Crate/Lid"}, where
// the path is the object's path in the template file (its root's name first).
struct ObjectReference {
    std::string id;
    std::string path; // empty: the object or component with local id `id` itself

    [[nodiscard]] bool IntoInstance() const { return !path.empty(); }
    // "'door'" or "'Crate/Lid' of instance 'crate1'", for messages.
    [[nodiscard]] std::string Describe() const {
        return IntoInstance() ? "'" + path + "' of instance '" + id + "'" : "'" + id + "'";
    }
};

} // namespace engine
