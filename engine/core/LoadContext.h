#pragma once

#include "engine/core/LoadDiagnostics.h"
#include "engine/core/LocalObjects.h"
#include "engine/core/ObjectReference.h"

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class AssetDatabase;
class Object;

// What a reference read can check in the file being loaded before any object of it exists.
class LocalIdScope {
public:
    virtual ~LocalIdScope() = default;
    // Empty when the reference names an object or component that can be read as `wanted`; else the reason.
    [[nodiscard]] virtual std::string Check(const ObjectReference& reference, std::type_index wanted) const = 0;
};

// A reference waiting for the whole hierarchy to exist. `apply` returns an error text, empty on success.
struct Fixup {
    JsonNode at;
    ErrorSite site;
    std::function<std::string(const LocalObjects&)> apply;
};

// State shared by every field read of one load: where we are (for messages), whether the read is a dry
// run (values checked, nothing kept) and where deferred references go.
class LoadContext {
public:
    LoadContext(LoadDiagnostics& diagnostics, AssetDatabase& assets, const LocalIdScope* scope,
                std::vector<Fixup>* fixups)
        : _diagnostics(diagnostics), _assets(assets), _scope(scope), _fixups(fixups) {}

    ErrorSite site;

    // A dry run checks values against the types and the local ids, and loads referenced assets, but
    // records no references: the objects it would point into do not exist.
    [[nodiscard]] bool DryRun() const { return _fixups == nullptr; }
    // Null in data assets: they cannot point into a scene.
    [[nodiscard]] const LocalIdScope* Scope() const { return _scope; }
    [[nodiscard]] AssetDatabase& Assets() const { return _assets; }
    [[nodiscard]] LoadDiagnostics& Diagnostics() const { return _diagnostics; }

    // Always returns false, so readers can `return ctx.Error(...)`.
    bool Error(const JsonNode& at, std::string_view what) {
        _diagnostics.Error(at, site, what);
        return false;
    }
    void AddFixup(const JsonNode& at, std::function<std::string(const LocalObjects&)> apply) {
        if (_fixups)
            _fixups->push_back(Fixup{at, site, std::move(apply)});
    }
    // For readers that decode into a scratch value: how many references are pending, and dropping those
    // recorded since (they would point into the scratch).
    [[nodiscard]] size_t FixupCount() const { return _fixups ? _fixups->size() : 0; }
    void DropFixupsFrom(size_t count) {
        if (_fixups && _fixups->size() > count)
            _fixups->resize(count);
    }

private:
    LoadDiagnostics& _diagnostics;
    AssetDatabase& _assets;
    const LocalIdScope* _scope;
    std::vector<Fixup>* _fixups;
};

// Extends the field path of the context's error site for the lifetime of the scope: "_a" then "_a[2]".
class FieldPathScope {
public:
    FieldPathScope(LoadContext& ctx, std::string_view member) : _ctx(ctx), _length(ctx.site.field.size()) {
        if (_length > 0)
            _ctx.site.field += '.';
        _ctx.site.field += member;
    }
    FieldPathScope(LoadContext& ctx, size_t index) : _ctx(ctx), _length(ctx.site.field.size()) {
        _ctx.site.field += '[';
        _ctx.site.field += std::to_string(index);
        _ctx.site.field += ']';
    }
    // Truncates rather than restores a copy: no allocation per field once the buffer has grown.
    ~FieldPathScope() { _ctx.site.field.resize(_length); }
    FieldPathScope(const FieldPathScope&) = delete;
    FieldPathScope& operator=(const FieldPathScope&) = delete;

private:
    LoadContext& _ctx;
    size_t _length;
};

} // namespace engine
