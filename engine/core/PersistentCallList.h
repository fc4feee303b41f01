#pragma once

#include "engine/core/FieldCodec.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

// Calls written in designer data, as a button's click list: target + method name + optional constant
// argument, resolved against the target class's MethodTable when the scene or template loads (an unknown
// method fails the load). In JSON, an array of
//   {"target": "door", "method": "Open"}                 no argument
//   {"target": 12, "method": "SetLevel", "arg": 3}       int (a method taking float accepts it too)
//   {"target": "hud", "method": "Show", "arg": "Shop"}   float / string / bool likewise
//   {"target": "hud", "method": "Focus", "arg": {"object": "shopPanel"}}
// A target id naming a game object means the first of its components that has the method; the target may
// also be an object inside a template instance ({"instance": id, "path": "Root/Child"}). Two switches need
// no method table: "SetActive" (bool) on a game object id switches the object on or off, "SetEnabled"
// (bool) on a component id sets the component's enabled flag, so a button can open and close a panel:
//   {"target": "settingsPanel", "method": "SetActive", "arg": true}
class PersistentCallList {
public:
    struct Call {
        Ref<Component> target;
        const MethodTable::Method* method = nullptr;
        MethodArg arg;
    };

    // Runs every call in order; calls whose target has been destroyed are skipped. Main thread.
    void Invoke() const;
    // Adds a call from code; false (logged) when the target class has no such method for that argument.
    bool Add(Component& target, std::string_view methodName, MethodArg arg = {});
    [[nodiscard]] size_t Count() const { return _calls.size(); }
    [[nodiscard]] const std::vector<Call>& Calls() const { return _calls; }

    // Finds the method a call means: exact argument kind, or float for an int constant. Null with the
    // reason in `error`. `resolved` gets the argument converted for the method found.
    [[nodiscard]] static const MethodTable::Method* Resolve(const Component& target, std::string_view methodName,
                                                            const MethodArg& arg, MethodArg& resolved,
                                                            std::string& error);

private:
    friend struct FieldCodec<PersistentCallList>;
    std::vector<Call> _calls;
};

template <>
struct FieldCodec<PersistentCallList> {
    static bool Read(const JsonNode& value, PersistentCallList& out, LoadContext& ctx);
};

} // namespace engine
