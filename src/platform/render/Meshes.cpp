/*
 * Builds the vertex and index lists of simple shapes and keeps one shared mesh for each set of
 * parameters. A shape function hands its parameters and a build lambda to Cached, which runs the
 * lambda through a Builder only when the key is new. The lambda adds corners with outward normals,
 * and Tri settles the winding from those normals, so a wrong normal also turns the face round.
 * Corners are repeated wherever normals, texture coordinates or colours must differ.
 */
#include "platform/render/Meshes.h"

// Sections: builder helpers, cache, flat shapes, round shapes, wheel.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include <glm/gtc/constants.hpp>

namespace ty {

namespace {

// --- builder helpers ---

// Collects triangles; each is wound so its face normal agrees with its vertex normals, which
// keeps every shape's front faces consistent without hand-ordering corners.
struct Builder {
    Mesh& m;
    // Always appends, so two triangles share a corner only when they are given the same index.
    // Calls passed as arguments may run in any order; each index still names its own corner.
    uint32_t Add(glm::vec3 p, glm::vec3 n, glm::vec2 uv, glm::vec4 c = glm::vec4(1.0f)) {
        m.vertices.push_back({p, n, uv, c});
        return static_cast<uint32_t>(m.vertices.size() - 1);
    }
    // Accepts either order. A negative dot product means a, b, c faces against the normals, so b
    // and c change places. Corners (0,0,0), (1,0,0), (0,0,1) give the cross product (0,-1,0); with
    // normals (0,1,0) the dot product is -3 and the swap makes the triangle face up. Zero area
    // gives 0 and keeps the order.
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        const Vertex& va = m.vertices[a];
        const Vertex& vb = m.vertices[b];
        const Vertex& vc = m.vertices[c];
        const glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
        const glm::vec3 n = va.normal + vb.normal + vc.normal;
        if (glm::dot(face, n) < 0.0f) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    // The corners must follow the outline, either way round, because the split runs from a to c.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
};

// The six faces of a box: normal n and in-face axes u, v (v is "up" on the sides).
struct Face {
    glm::vec3 n, u, v;
};
const Face kFaces[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
};

// --- cache ---

std::map<std::string, MeshPtr>& Cache() {
    static std::map<std::string, MeshPtr> c;
    return c;
}

// The key is the kind and each parameter at four significant digits, such as "cylinder 0.5 1 20",
// so 12.341 and 12.344 share whichever mesh was built first. A parameter that changes the shape
// has to be in the list, or different shapes would get the same mesh. Callers share the returned
// object, so an edit to it shows wherever it is used.
template <class F>
MeshPtr Cached(const char* kind, std::initializer_list<float> params, F build) {
    std::string key = kind;
    char buf[32];
    for (float p : params) {
        std::snprintf(buf, sizeof buf, " %.4g", static_cast<double>(p));
        key += buf;
    }
    auto& c = Cache();
    if (auto it = c.find(key); it != c.end()) return it->second;
    auto mesh = std::make_shared<Mesh>(key);
    Builder b{*mesh};
    build(b);
    mesh->Apply();
    c[key] = mesh;
    return mesh;
}

// Picks the component of size along an axis, whatever its sign: (2, 3, 4) with (0, 0, -1) gives 4.
float Axis(glm::vec3 size, glm::vec3 axis) {
    return std::abs(glm::dot(size, glm::abs(axis)));
}

// Circle point in the plane normal to `axis` (x or y).
glm::vec2 CirclePoint(int i, int segments) {
    // i may equal segments, which returns to the start point apart from rounding; callers use that
    // to close the ring.
    const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
    return {std::cos(a), std::sin(a)};
}

}  // namespace

// --- flat shapes ---

MeshPtr Meshes::Box(glm::vec3 size) { return RoundedBox(size, 0.0f, 1); }

// Lays a flat grid over each face and pulls its vertices onto the rounded surface. Flooring the
// size keeps the upper limit of the radius above zero. A zero radius forces segments to 1, so
// sharp boxes of one size share a cache entry whatever count was asked for.
MeshPtr Meshes::RoundedBox(glm::vec3 size, float radius, int segments) {
    const glm::vec3 h = glm::max(size, glm::vec3(1e-4f)) * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    segments = radius > 0.0f ? std::clamp(segments, 1, 12) : 1;
    return Cached("roundedbox", {size.x, size.y, size.z, radius, float(segments)},
                  [&](Builder& b) {
        const glm::vec3 inner = h - glm::vec3(radius);
        for (const Face& f : kFaces) {
            const float hu = Axis(h, f.u), hv = Axis(h, f.v), hn = Axis(h, f.n);
            const float eu = hu - radius, ev = hv - radius;
            // Grid lines: the flat middle plus tangent-spaced steps over each rounded edge, so
            // the projected vertices fall at even angles.
            auto lines = [&](float e) {
                // With size 2, radius 0.5 and one segment, e is 0.5 and the lines are -1, -0.5,
                // 0.5 and 1: tan(45 degrees) is 1, so the outer lines land on the face's border.
                // When the radius equals the half side, e is 0 and the two middle lines coincide.
                std::vector<float> out;
                if (radius <= 0.0f) return std::vector<float>{-e, e};
                for (int k = segments; k >= 0; --k)
                    out.push_back(-e - radius * std::tan(glm::quarter_pi<float>() * k / segments));
                for (int k = 0; k <= segments; ++k)
                    out.push_back(e + radius * std::tan(glm::quarter_pi<float>() * k / segments));
                return out;
            };
            const auto us = lines(eu), vs = lines(ev);
            const auto base = static_cast<uint32_t>(b.m.vertices.size());
            for (float bv : vs)
                for (float au : us) {
                    glm::vec3 p = f.n * hn + f.u * au + f.v * bv;
                    glm::vec3 n = f.n;
                    if (radius > 0.0f) {
                        // c is the nearest point of the inner box. p is at least one radius away
                        // from it, so normalize never gets a zero vector, and on the flat middle p
                        // stays put. With size 2 and radius 0.5, the grid point (1, 0.5, 1) in u,
                        // v, n has c at (0.5, 0.5, 0.5) and moves to about (0.85, 0.5, 0.85),
                        // where the neighbouring face's border also lands.
                        const glm::vec3 c = glm::clamp(p, -inner, inner);
                        n = glm::normalize(p - c);
                        p = c + n * radius;
                    }
                    // Taken from the flat grid, not the moved point, so the coordinates run from 0
                    // to the side's full length.
                    b.Add(p, n, glm::vec2(au + hu, bv + hv));
                }
            const auto nu = static_cast<uint32_t>(us.size());
            for (uint32_t j = 0; j + 1 < vs.size(); ++j)
                for (uint32_t i = 0; i + 1 < nu; ++i) {
                    const uint32_t a = base + j * nu + i;
                    b.Quad(a, a + 1, a + nu + 1, a + nu);
                }
        }
    });
}

MeshPtr Meshes::Ramp(float width, float height, float length) {
    return Cached("ramp", {width, height, length}, [&](Builder& b) {
        const float w = width * 0.5f, l = length * 0.5f;
        // The slope runs along (0, height, length); this vector is at right angles to it and
        // points up.
        const glm::vec3 slopeN = glm::normalize(glm::vec3(0.0f, length, -height));
        // Keeps the texture in metres along the slope: length 4 and height 3 give 5.
        const float slopeLen = std::sqrt(length * length + height * height);
        auto quad = [&](glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec3 n,
                        glm::vec2 size) {
            b.Quad(b.Add(p0, n, {0, 0}), b.Add(p1, n, {size.x, 0}), b.Add(p2, n, {size.x, size.y}),
                   b.Add(p3, n, {0, size.y}));
        };
        quad({-w, 0, -l}, {w, 0, -l}, {w, 0, l}, {-w, 0, l}, {0, -1, 0}, {width, length});
        quad({-w, 0, -l}, {w, 0, -l}, {w, height, l}, {-w, height, l}, slopeN, {width, slopeLen});
        quad({-w, 0, l}, {w, 0, l}, {w, height, l}, {-w, height, l}, {0, 0, 1}, {width, height});
        for (float sx : {-1.0f, 1.0f}) {
            const glm::vec3 n(sx, 0, 0);
            b.Tri(b.Add({sx * w, 0, -l}, n, {0, 0}), b.Add({sx * w, 0, l}, n, {length, 0}),
                  b.Add({sx * w, height, l}, n, {length, height}));
        }
    });
}

// The tiling is stored in the vertices, so it is part of the key.
MeshPtr Meshes::Plane(float width, float length, glm::vec2 uvTiling) {
    return Cached("plane", {width, length, uvTiling.x, uvTiling.y}, [&](Builder& b) {
        const float w = width * 0.5f, l = length * 0.5f;
        const glm::vec3 n(0, 1, 0);
        b.Quad(b.Add({-w, 0, -l}, n, {0, 0}), b.Add({w, 0, -l}, n, {uvTiling.x, 0}),
               b.Add({w, 0, l}, n, uvTiling), b.Add({-w, 0, l}, n, {0, uvTiling.y}));
    });
}

MeshPtr Meshes::Quad() {
    return Cached("quad", {}, [&](Builder& b) {
        const glm::vec3 n(0, 0, 1);
        b.Quad(b.Add({-0.5f, -0.5f, 0}, n, {0, 0}), b.Add({0.5f, -0.5f, 0}, n, {1, 0}),
               b.Add({0.5f, 0.5f, 0}, n, {1, 1}), b.Add({-0.5f, 0.5f, 0}, n, {0, 1}));
    });
}

// --- round shapes ---

MeshPtr Meshes::Cylinder(float radius, float height, int segments) {
    segments = std::clamp(segments, 3, 128);
    return Cached("cylinder", {radius, height, float(segments)}, [&](Builder& b) {
        const float y0 = -height * 0.5f, y1 = height * 0.5f;
        for (int i = 0; i < segments; ++i) {
            // Each panel has its own four vertices. The last ends at u = 1 where the first starts
            // at u = 0; sharing that vertex would squeeze the whole texture backwards into one
            // panel.
            const glm::vec2 c0 = CirclePoint(i, segments), c1 = CirclePoint(i + 1, segments);
            const float u0 = float(i) / segments, u1 = float(i + 1) / segments;
            const glm::vec3 n0(c0.x, 0, c0.y), n1(c1.x, 0, c1.y);
            b.Quad(b.Add(n0 * radius + glm::vec3(0, y0, 0), n0, {u0, 0}),
                   b.Add(n1 * radius + glm::vec3(0, y0, 0), n1, {u1, 0}),
                   b.Add(n1 * radius + glm::vec3(0, y1, 0), n1, {u1, 1}),
                   b.Add(n0 * radius + glm::vec3(0, y1, 0), n0, {u0, 1}));
        }
        // The caps repeat the rim points with straight up or down normals, which keeps a hard edge
        // against the side.
        for (float s : {-1.0f, 1.0f}) {
            const glm::vec3 n(0, s, 0);
            const uint32_t centre = b.Add({0, s * height * 0.5f, 0}, n, {0.5f, 0.5f});
            for (int i = 0; i < segments; ++i) {
                const glm::vec2 c0 = CirclePoint(i, segments), c1 = CirclePoint(i + 1, segments);
                b.Tri(centre,
                      b.Add({c0.x * radius, s * height * 0.5f, c0.y * radius}, n,
                            c0 * 0.5f + 0.5f),
                      b.Add({c1.x * radius, s * height * 0.5f, c1.y * radius}, n,
                            c1 * 0.5f + 0.5f));
            }
        }
    });
}

namespace {
// A side's normal must be at right angles to the line from rim to tip, which makes its upward part
// radius / height: 3 and 4 give 0.75, normalized to 0.8 outwards and 0.6 up. The floor on height
// protects only the division; the tip still uses the height passed in.
void ConeSides(Builder& b, float radius, float height, int segments) {
    const float slope = radius / std::max(height, 1e-4f);
    for (int i = 0; i < segments; ++i) {
        const glm::vec2 c0 = CirclePoint(i, segments), c1 = CirclePoint(i + 1, segments);
        // The angle halfway between c0 and c1. Each triangle has its own tip vertex with this
        // normal, because the tip has no single outward direction.
        const glm::vec2 cm = CirclePoint(2 * i + 1, 2 * segments);
        auto n = [&](glm::vec2 c) { return glm::normalize(glm::vec3(c.x, slope, c.y)); };
        b.Tri(b.Add({c0.x * radius, 0, c0.y * radius}, n(c0), {float(i) / segments, 0}),
              b.Add({c1.x * radius, 0, c1.y * radius}, n(c1), {float(i + 1) / segments, 0}),
              b.Add({0, height, 0}, n(cm), {(i + 0.5f) / segments, 1}));
    }
}
}  // namespace

MeshPtr Meshes::Cone(float radius, float height, int segments) {
    segments = std::clamp(segments, 3, 128);
    return Cached("cone", {radius, height, float(segments)}, [&](Builder& b) {
        ConeSides(b, radius, height, segments);
        const glm::vec3 down(0, -1, 0);
        const uint32_t centre = b.Add({0, 0, 0}, down, {0.5f, 0.5f});
        for (int i = 0; i < segments; ++i) {
            const glm::vec2 c0 = CirclePoint(i, segments), c1 = CirclePoint(i + 1, segments);
            b.Tri(centre, b.Add({c0.x * radius, 0, c0.y * radius}, down, c0 * 0.5f + 0.5f),
                  b.Add({c1.x * radius, 0, c1.y * radius}, down, c1 * 0.5f + 0.5f));
        }
    });
}

// Its own kind in the key keeps a spire from returning a cone made with the same numbers.
MeshPtr Meshes::Spire(float radius, float height, int segments) {
    segments = std::clamp(segments, 3, 128);
    return Cached("spire", {radius, height, float(segments)},
                  [&](Builder& b) { ConeSides(b, radius, height, segments); });
}

MeshPtr Meshes::Sphere(float radius, int segments) {
    segments = std::clamp(segments, 4, 64);
    return Cached("sphere", {radius, float(segments)}, [&](Builder& b) {
        // 16 segments give 9 rings, so 10 rows of 17 vertices, the last column repeating the first
        // with u = 1. A whole row sits on each pole, so one triangle of each pair there has next
        // to no area.
        const int rings = segments / 2 + 1;
        const auto base = static_cast<uint32_t>(b.m.vertices.size());
        for (int r = 0; r <= rings; ++r) {
            const float v = float(r) / rings;
            const float phi = glm::pi<float>() * v;
            for (int s = 0; s <= segments; ++s) {
                const float u = float(s) / segments;
                const float th = glm::two_pi<float>() * u;
                const glm::vec3 n(std::sin(phi) * std::cos(th), -std::cos(phi),
                                  std::sin(phi) * std::sin(th));
                b.Add(n * radius, n, {u, v});
            }
        }
        const auto row = static_cast<uint32_t>(segments + 1);
        for (uint32_t r = 0; r < uint32_t(rings); ++r)
            for (uint32_t s = 0; s < uint32_t(segments); ++s) {
                const uint32_t a = base + r * row + s;
                b.Tri(a, a + 1, a + row + 1);
                b.Tri(a, a + row + 1, a + row);
            }
    });
}

// --- wheel ---

MeshPtr Meshes::Wheel(float radius, float width, int segments) {
    segments = std::clamp(segments, 6, 96);
    return Cached("wheel", {radius, width, float(segments)}, [&](Builder& b) {
        const glm::vec4 tyre(0.16f, 0.16f, 0.18f, 1.0f);
        const glm::vec4 rim(0.86f, 0.87f, 0.9f, 1.0f);
        const glm::vec4 hub(0.55f, 0.57f, 0.62f, 1.0f);
        const float hw = width * 0.5f;
        const float rimR = radius * 0.62f;
        // How far the rim face lies inside the sidewall: radius 0.5 and width 0.35 give min(0.063,
        // 0.05) = 0.05.
        const float inset = std::min(width * 0.18f, radius * 0.1f);
        // Around the x axis: circle in the yz plane.
        auto ring = [&](float r, float x, int i) {
            const glm::vec2 c = CirclePoint(i, segments);
            return glm::vec3(x, c.x * r, c.y * r);
        };
        auto radial = [&](int i) {
            const glm::vec2 c = CirclePoint(i, segments);
            return glm::vec3(0, c.x, c.y);
        };
        // Tread, slightly rounded into the sidewalls by a bevel ring.
        const float bevel = std::min(width, radius) * 0.12f;
        // The bevel is at most 12% of both width and radius, so the tread keeps at least 76% of
        // the width and the sidewall starts outside the rim. Each step round adds 20 triangles:
        // two of tread and nine on either side.
        for (int i = 0; i < segments; ++i) {
            const float u0 = float(i) / segments, u1 = float(i + 1) / segments;
            b.Quad(b.Add(ring(radius, -hw + bevel, i), radial(i), {u0, 0}, tyre),
                   b.Add(ring(radius, -hw + bevel, i + 1), radial(i + 1), {u1, 0}, tyre),
                   b.Add(ring(radius, hw - bevel, i + 1), radial(i + 1), {u1, 1}, tyre),
                   b.Add(ring(radius, hw - bevel, i), radial(i), {u0, 1}, tyre));
            for (float s : {-1.0f, 1.0f}) {
                const glm::vec3 side(s, 0, 0);
                auto bn = [&](int k) { return glm::normalize(radial(k) + side); };
                b.Quad(b.Add(ring(radius, s * (hw - bevel), i), bn(i), {u0, 0}, tyre),
                       b.Add(ring(radius, s * (hw - bevel), i + 1), bn(i + 1), {u1, 0}, tyre),
                       b.Add(ring(radius - bevel, s * hw, i + 1), bn(i + 1), {u1, 1}, tyre),
                       b.Add(ring(radius - bevel, s * hw, i), bn(i), {u0, 1}, tyre));
                // Sidewall down to the rim, the rim's lip going in, then the rim face and hub.
                b.Quad(b.Add(ring(radius - bevel, s * hw, i), side, {u0, 0}, tyre),
                       b.Add(ring(radius - bevel, s * hw, i + 1), side, {u1, 0}, tyre),
                       b.Add(ring(rimR, s * hw, i + 1), side, {u1, 1}, tyre),
                       b.Add(ring(rimR, s * hw, i), side, {u0, 1}, tyre));
                // The lip is the wall of a recess, so its normals point to the axle; outward ones
                // would make Tri wind it to face into the tyre.
                b.Quad(b.Add(ring(rimR, s * hw, i), -radial(i), {u0, 0}, rim),
                       b.Add(ring(rimR, s * hw, i + 1), -radial(i + 1), {u1, 0}, rim),
                       b.Add(ring(rimR, s * (hw - inset), i + 1), -radial(i + 1), {u1, 1}, rim),
                       b.Add(ring(rimR, s * (hw - inset), i), -radial(i), {u0, 1}, rim));
                const float hubR = rimR * 0.35f;
                b.Quad(b.Add(ring(rimR, s * (hw - inset), i), side, {u0, 0}, rim),
                       b.Add(ring(rimR, s * (hw - inset), i + 1), side, {u1, 0}, rim),
                       b.Add(ring(hubR, s * (hw - inset), i + 1), side, {u1, 1}, rim),
                       b.Add(ring(hubR, s * (hw - inset), i), side, {u0, 1}, rim));
                // The hub's middle stands out from the rim face by 0.6 of the inset, yet stays 0.4
                // of it inside the sidewall.
                const uint32_t c = b.Add({s * (hw - inset * 0.4f), 0, 0}, side, {0.5f, 0.5f}, hub);
                b.Tri(c, b.Add(ring(hubR, s * (hw - inset), i), glm::normalize(side + radial(i) * 0.5f), {0, 0}, hub),
                      b.Add(ring(hubR, s * (hw - inset), i + 1),
                            glm::normalize(side + radial(i + 1) * 0.5f), {1, 0}, hub));
            }
        }
    });
}

// Drops only the cache's own handles: a mesh still held elsewhere lives on, and the next request
// builds a separate one.
void Meshes::ClearCache() { Cache().clear(); }

}  // namespace ty
