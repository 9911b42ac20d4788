/*
 * Splits renderers into those drawn alone and groups keyed by the raw bytes of their material and
 * shadow flags. Groups outlive a build, so a merged mesh is reused until the signature of its
 * members changes. Items are appended to the output and point into renderers and groups, so they
 * must be used before the next Build or any change to those renderers.
 */
#include "platform/render/MeshBatcher.h"

#include <cstring>

#include "platform/render/MeshRenderer.h"

namespace ty {

namespace {
// Everything that must be equal for two renderers to share a draw call.
std::string Key(const MeshRenderer& r) {
    const Material& m = r.material();
    // Transparency is left out because transparent renderers never reach the grouping.
    struct Raw {
        const void* tex;
        glm::vec4 color;
        glm::vec3 emission;
        glm::vec2 offset, scale, scroll;
        float specular, shininess;
        bool unlit, cast, receive;
    } raw;
    // The key compares whole bytes, so padding must be zeroed or equal materials could land in
    // different groups.
    std::memset(&raw, 0, sizeof raw);
    raw.tex = m.mainTexture().get();
    raw.color = m.color;
    raw.emission = m.emission;
    raw.offset = m.mainTextureOffset;
    raw.scale = m.mainTextureScale;
    raw.scroll = m.textureScroll;
    raw.specular = m.specular;
    raw.shininess = m.shininess;
    raw.unlit = m.unlit;
    raw.cast = r.castShadows;
    raw.receive = r.receiveShadows;
    return std::string(reinterpret_cast<const char*>(&raw), sizeof raw);
}

unsigned long long Mix(unsigned long long h, unsigned long long v) {
    return (h ^ v) * 1099511628211ull;
}
}  // namespace

// A renderer seen for the first time adopts the current version and so counts as still. One that
// moved at build 100 is moving up to build 159 and static from 160.
bool MeshBatcher::Moving(const MeshRenderer& r) {
    const unsigned v = r.transform().version();
    auto [it, fresh] = motion_.try_emplace(&r);
    Motion& m = it->second;
    if (fresh) m.version = v;
    if (m.version != v) {
        m.version = v;
        m.lastMoved = builds_;
    }
    m.lastSeen = builds_;
    return builds_ - m.lastMoved < kSettleBuilds;
}

void MeshBatcher::Build(const std::vector<MeshRenderer*>& renderers, std::vector<DrawItem>& out) {
    rebuilt_ = 0;
    ++builds_;
    // Renderers not drawn for a while (gone, or their object inactive) are forgotten; one that
    // comes back starts as static.
    if (builds_ % kSettleBuilds == 0)
        std::erase_if(motion_, [&](const auto& e) { return builds_ - e.second.lastSeen > kSettleBuilds; });
    for (auto& [k, g] : groups_) {
        g.members.clear();
        g.used = false;
    }
    for (MeshRenderer* r : renderers) {
        const Material& m = r->material();
        // Evaluated before the other tests, so that short-circuiting can't skip the update of
        // lastSeen.
        const bool moving = Moving(*r);
        if (moving || m.transparent || r->mesh->vertices.size() > kMaxMergedVertices) {
            out.push_back({r->mesh.get(), r->transform().localToWorldMatrix(), &m, r->castShadows,
                           r->receiveShadows, moving});
            continue;
        }
        Group& g = groups_[Key(*r)];
        g.members.push_back(r);
        g.used = true;
    }
    for (auto it = groups_.begin(); it != groups_.end();) {
        Group& g = it->second;
        if (!g.used) {
            it = groups_.erase(it);
            continue;
        }
        ++it;
        MeshRenderer& first = *g.members.front();
        // Dropping the merged mesh also forces a rebuild if the group grows again, whatever its
        // old signature.
        if (g.members.size() == 1) {
            g.mesh.reset();
            out.push_back({first.mesh.get(), first.transform().localToWorldMatrix(), &first.material(),
                           first.castShadows, first.receiveShadows});
            continue;
        }
        // Order matters in the hash, so a member that joins, leaves, moves or changes its mesh
        // alters the result.
        unsigned long long sig = 1469598103934665603ull;
        for (MeshRenderer* r : g.members) {
            sig = Mix(sig, reinterpret_cast<uintptr_t>(r));
            sig = Mix(sig, reinterpret_cast<uintptr_t>(r->mesh.get()));
            sig = Mix(sig, r->mesh->version());
            sig = Mix(sig, r->transform().version());
        }
        if (!g.mesh || sig != g.signature) {
            if (!g.mesh) g.mesh = std::make_shared<Mesh>("batch");
            g.mesh->vertices.clear();
            g.mesh->indices.clear();
            for (MeshRenderer* r : g.members) g.mesh->Append(*r->mesh, r->transform().localToWorldMatrix());
            g.mesh->Apply();
            g.signature = sig;
            ++rebuilt_;
        }
        g.material = first.material();
        // Vertices were already baked into world space, hence the identity matrix.
        out.push_back({g.mesh.get(), glm::mat4(1.0f), &g.material, first.castShadows, first.receiveShadows});
    }
}

}  // namespace ty
